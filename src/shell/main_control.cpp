#include "shell/main_control.h"

#include <algorithm>

#include "base/encoding.h"
#include "base/random.h"
#include "core/frame_time.h"
#include "graphics/screen_buffer.h"
#include "host/debug_log.h"
#include "host/event_pump.h"
#include "host/game_folder.h"
#include "host/message_box.h"
#include "host/scripted_input.h"
#include "shell/shell_host.h"
#include "shell/shell_texts.h"
#include "text/config_file.h"
#include "text/text_table.h"

namespace {

// The program-wide references the window procedure works with.
CMainControl* g_shell = nullptr;
CShellGame* g_runningGame = nullptr;
CWheelMessageTranslator* g_wheel = nullptr;

constexpr char kDefaultClassName[] = "qvxcommongamebypalmo";
constexpr char kDefaultMutexName[] = "QVXCommonGameByPalmo";
constexpr int kMaxCgLists = 256;
// The largest window side: a screen buffer of that size still fits in memory.
constexpr int32_t kMaxWindowSize = 8192;

int32_t ReadInt(const CConfigFile* settings, const char* key, int32_t fallback) {
  int32_t v = fallback;
  settings->GetInt(&v, key);
  return v;
}

std::string ReadString(const CConfigFile* settings, const char* key, const char* fallback) {
  const char* v = fallback;
  settings->GetString(&v, key);
  return v ? v : "";
}

}  // namespace

CMainControl::CMainControl(CSystemFile* systemFile, CWheelMessageTranslator* wheel, CShellHost* host) {
  g_shell = this;
  if (!host) {
    ownedHost_ = std::make_unique<CShellHost>();
    host = ownedHost_.get();
  }
  host_ = host;

  mainTable_ = std::make_unique<CTextTable>();
  gameTable_ = std::make_unique<CTextTable>();
  mainTable_->Load("init\\mainControl.xtx", 0);
  gameTable_->Load("init\\game.xtx", 0);
  mainSettings_ = std::make_unique<CConfigFile>();
  mainSettings_->SetTable(mainTable_.get());
  gameSettings_ = std::make_unique<CConfigFile>();
  gameSettings_->SetTable(gameTable_.get());
  oldUseGeneralFlag_ = MainInt("oldUseGeneralFlag", 1);
  windowWidth_ = std::clamp(MainInt("windowSizeX", 800), 1, kMaxWindowSize);
  windowHeight_ = std::clamp(MainInt("windowSizeY", 600), 1, kMaxWindowSize);

  CountTables();

  bool layoutChanged = cgListCount_ != 0 && cgListCount_ != 20;
  layoutChanged = layoutChanged || (scriptCount_ != 0 && scriptCount_ != 64);
  host_->SetSystemFileCounts(cgListCount_, (cgListCount_ != 0 && cgListCount_ != 20) ? cgListCount_ : -1,
                             (scriptCount_ != 0 && scriptCount_ != 64) ? scriptCount_ : -1);
  if (systemFile) {
    systemFile_ = systemFile;
    if (layoutChanged) host_->RecomputeFlagDimensions(systemFile_);
  } else {
    systemFile_ = host_->CreateSystemFile();
    ownsSystemFile_ = systemFile_ != nullptr;
  }
  if (wheel) {
    wheel_ = wheel;
  } else {
    wheel_ = new CWheelMessageTranslator();
    ownsWheel_ = true;
  }
  g_wheel = wheel_;
  if (systemFile_) host_->LoadSystemFile(systemFile_, 1);

  desktopKnown_ = host_->QueryDesktop(&desktop_, &displayError_);
  if (!desktopKnown_ && displayError_.empty()) displayError_ = "no display";
}

CMainControl::~CMainControl() {
  Release();
  if (g_shell == this) g_shell = nullptr;
}

int32_t CMainControl::MainInt(const char* key, int32_t fallback) const {
  return ReadInt(mainSettings_.get(), key, fallback);
}
std::string CMainControl::MainString(const char* key, const char* fallback) const {
  return ReadString(mainSettings_.get(), key, fallback);
}
int32_t CMainControl::GameInt(const char* key, int32_t fallback) const {
  return ReadInt(gameSettings_.get(), key, fallback);
}
std::string CMainControl::GameString(const char* key, const char* fallback) const {
  return ReadString(gameSettings_.get(), key, fallback);
}

void CMainControl::CountTables() {
  cgListCount_ = 0;
  for (int i = 1; i <= kMaxCgLists; ++i) {
    if (!host::GameFileExists(CgListFileName(i))) break;
    ++cgListCount_;
  }
  if (GameInt("noScriptFlag", 0) != 0) {
    scriptCount_ = 1;
    return;
  }
  CTextTable project;
  scriptCount_ = project.Load("spt\\project.xtx", 0) ? project.GetCount() : 1;
}

void CMainControl::GetWindowSize(int32_t* width, int32_t* height) const {
  *width = windowWidth_;
  *height = windowHeight_;
}

void CMainControl::GetDesktopSize(int32_t* width, int32_t* height) const {
  *width = desktop_.width;
  *height = desktop_.height;
}

bool CMainControl::RefuseCheck(bool mustAbort, const std::string& message, const std::string& title) {
  if (mustAbort) {
    host::ShowMessageBox(message, title, host::kMbOk | host::kMbIconWarning);
    return true;
  }
  return host::ShowMessageBox(message, title, host::kMbYesNo | host::kMbIconWarning) == host::kIdYes;
}

int CMainControl::CheckStartup() {
  stoppedInChecks_ = true;
  if (!desktopKnown_) {
    host::ShowMessageBox(enc::GetBuiltInTexts().displayNotOpened + ("\n(" + displayError_ + ")"), "Error",
                         host::kMbOk | host::kMbIconWarning);
    return 0;
  }
  if (!host_->HasMmx()) {
    if (RefuseCheck(MainInt("mmxErrorMustAbortFlag", 0) != 0,
                    MainString("mmxErrorMessage", enc::GetBuiltInTexts().mmxMessage),
                    MainString("mmxErrorTitle", enc::GetBuiltInTexts().warningCaption)))
      return 0;
  }
  int32_t needBpp = MainInt("needBpp", 16);
  if (desktop_.bitsPerPixel < needBpp) {
    std::string text = MainString("bppErrorMessage", enc::GetBuiltInTexts().colourDepthMessage);
    if (MainInt("bppErrorMesAddNumFlag", 1) != 0) text = FillInNumbers(text, {needBpp});
    if (RefuseCheck(MainInt("bppErrorMustAbortFlag", 1) != 0, text, MainString("bppErrorTitle", "Error")))
      return 0;
  }
  // Without a display (a headless run) the desktop's size is made up: any window fits.
  if (!desktop_.headless && (desktop_.width < windowWidth_ || desktop_.height < windowHeight_)) {
    std::string text = MainString("windowSizeErrorMessage", enc::GetBuiltInTexts().screenSizeMessage);
    if (MainInt("windowSizeErrorMesAddNumFlag", 1) != 0) text = FillInNumbers(text, {windowWidth_, windowHeight_});
    if (RefuseCheck(MainInt("windowSizeErrorMustAbortFlag", 1) != 0, text,
                    MainString("windowSizeErrorTitle", "Error")))
      return 0;
  }
  if (MainInt("checkMutexFlag", 1) != 0) {
    std::string name = GameString("mutexName", kDefaultMutexName);
    if (!host_->TakeInstanceLock(name.c_str())) {
      host::ShowMessageBox(MainString("mutexErrorMessage", enc::GetBuiltInTexts().secondCopyMessage),
                           MainString("mutexErrorTitle", "Error"), host::kMbOk | host::kMbIconWarning);
      return 0;
    }
    instanceLocked_ = true;
    // The copy that was ending here wrote the system file after it was read.
    if (systemFile_ && host_->InstanceLockWaited()) host_->LoadSystemFile(systemFile_, 0);
  }
  // No other run of the game saves now: what an interrupted save left goes.
  host::RemoveStaleTemporaryFiles("sav");
  int32_t seed = MainInt("initRandomSeed", -1);
  if (seed == -1) {
    base::SeedRandom(host_->TimeSeed());
  } else if (seed > 0) {
    base::SeedRandom(uint32_t(seed));
  }
  stoppedInChecks_ = false;
  return 1;
}

host::Window* CMainControl::CreateMainWindow(host::WindowProcedure procedure) {
  MainString("className", kDefaultClassName);  // the window system here has no classes
  MainString("iconName", "");                  // read and not used, as the program's own icon is
  WindowTitleSettings t;
  t.title = MainString("windowTitle", enc::GetBuiltInTexts().defaultTitle);
  t.addVersionFlag = MainInt("addVersionToWindowTitleFlag", 1);
  if (t.addVersionFlag != 0) {
    // A negative flag asks for the version too; its numbers are read like a positive one's.
    t.highVersion = GameInt("highVersion", 0);
    t.middleVersion = GameInt("middleVersion", 0);
    t.lowVersion = GameInt("lowVersion", 0);
    t.versionMessage = MainString("versionTitleMessage", "");
    t.lowVersionNotPrint = MainInt("lowVersionNotPrintFlag", 0);
    t.middleVersionNotPrint = MainInt("middleVersionNotPrintFlag", 0);
  }
  windowTitle_ = FormatWindowTitle(t);

  int32_t outerWidth = windowWidth_ + 2 * host::kDialogFrameWidth;
  int32_t outerHeight = windowHeight_ + host::kCaptionHeight + 2 * host::kDialogFrameHeight;
  int32_t x = 0, y = 0;
  if (systemFile_) host_->GetStoredWindowPosition(systemFile_, &x, &y);
  // The stored position comes from a file: the sums are taken wide.
  if (int64_t(x) + windowWidth_ > desktop_.width) x = desktop_.width - outerWidth;
  if (x < 0) x = 0;
  if (int64_t(y) + windowHeight_ > desktop_.height) y = desktop_.height - outerHeight;
  if (y < 0) y = 0;

  host::WindowSettings s;
  s.title = windowTitle_;
  s.x = x;
  s.y = y;
  s.clientWidth = windowWidth_;
  s.clientHeight = windowHeight_;
  s.bordered = !(systemFile_ && host_->IsFullScreenSetting(systemFile_));
  s.visible = true;
  std::string error;
  window_ = host_->CreateWindow(s, procedure ? std::move(procedure) : host::WindowProcedure(&MainWindowProc), &error);
  if (!window_) {
    displayError_ = error.empty() ? "no window" : error;
    host::DebugLog("[window] %s", displayError_.c_str());
    return nullptr;
  }
  window_->Show();
  window_->Focus();
  return window_.get();
}

host::LRESULT CMainControl::MainWindowProc(host::Window* window, uint32_t message, host::WPARAM wParam,
                                           host::LPARAM lParam) {
  if (g_wheel) message = g_wheel->Translate(message);
  if (message == host::WM_DESTROY) {
    if (window) window->Hide();
    host::PostQuitMessage(0);
    return 0;
  }
  if (g_runningGame) return g_runningGame->WindowProc(window, message, wParam, lParam);
  return host::DefWindowProc(window, message, wParam, lParam);
}

int CMainControl::MainLoop(CCommonGame* game) {
  std::unique_ptr<CShellGame> driver = DriveCommonGame(game);
  return MainLoop(*driver);
}

int CMainControl::MainLoop(CShellGame& game) {
  g_runningGame = &game;
  if (!game.OnGameStart()) {
    g_runningGame = nullptr;
    return 0;
  }
  game.SetDesktopSize(desktop_.width, desktop_.height);
  // Scripts may set any frame time: the loop keeps to the range it can run with.
  auto framePeriod = [&game] { return std::clamp(game.GetFrameTime(), frametime::kMin, frametime::kMax); };
  int32_t period = framePeriod();
  if (window_) {
    window_->Show();
    window_->Send(host::WM_PAINT, 0, 0);
    window_->Focus();
  }
  host::Clock& clock = host_->GetClock();
  host::MessageSource& messages = host_->GetMessages();
  host::DebugLog(enc::GetBuiltInTexts().timerLine, int(clock.FinestPeriodMs()));

  host::ScriptedInput* scripted = window_ ? host_->GetScriptedInput() : nullptr;
  if (scripted) {
    window_->SetVirtualTime(!scripted->IsPaced());
    scripted->Begin(*window_);
  }

  uint32_t base = clock.NowMs();
  uint32_t last = base;
  for (;;) {
    uint32_t now;
    int32_t elapsed;
    for (;;) {
      host::Message m;
      while (messages.Next(&m)) {
        if (m.message == host::WM_QUIT) goto quit;
        host::DispatchMessage(m);
      }
      now = clock.NowMs();
      elapsed = host::ElapsedMs(base, now);
      if (elapsed >= period - 5) break;
      clock.SleepMs(1);
    }
    if (oldUseGeneralFlag_ != 0) {
      game.RunFrame(host::ElapsedMs(last, now));
    } else {
      game.RunCustomFrame(host::ElapsedMs(last, now));
    }
    if (scripted) scripted->AfterFrame(*window_, GetScreenPixels(), GetScreenWidth(), GetScreenHeight());
    host::ReportFailedQueuedWrites();
    int32_t d = elapsed < 0 ? 0 : elapsed;
    last = now;
    // On time the base advances by exactly one period; a whole period late, it
    // starts again from now and the lost time is dropped.
    base = d < period ? now - uint32_t(d) + uint32_t(period) : now;
    period = framePeriod();
    // A sleep after every frame, also after one that came late: between two
    // frames the program always gives the processor back at least once.
    clock.SleepMs(1);
  }
quit:
  // The window is gone: the saves that remain are written while the game is
  // taken down, and a start from now on waits for them instead of being refused.
  if (window_) window_->Hide();
  if (systemFile_) host_->QueueSystemFileSave(systemFile_, 1);
  if (instanceLocked_) host_->MarkInstanceEnding();
  g_runningGame = nullptr;
  return 1;
}

void CMainControl::Release() {
  if (released_) return;
  released_ = true;
  if (ownsWheel_) delete wheel_;
  if (g_wheel == wheel_) g_wheel = nullptr;
  wheel_ = nullptr;
  ownsWheel_ = false;
  if (systemFile_) {
    // A start refused by the checks writes nothing: a second copy must not
    // overwrite the running one's file.
    if (!stoppedInChecks_) host_->SaveSystemFile(systemFile_, 0);
    if (ownsSystemFile_) host_->DeleteSystemFile(systemFile_);
  }
  systemFile_ = nullptr;
  ownsSystemFile_ = false;
  gameSettings_.reset();
  mainSettings_.reset();
  gameTable_.reset();
  mainTable_.reset();
  window_.reset();
  // Everything this copy wrote is on disk before another may start here.
  host::WaitForQueuedWrites();
  if (instanceLocked_) host_->ReleaseInstanceLock();
  instanceLocked_ = false;
}
