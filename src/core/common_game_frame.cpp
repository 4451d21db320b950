// One frame of the game: time and lateness, input, calc and print of the
// current screen and its overlays, the shared parts, presentation, the script
// driver, the pending mode change and the end of the frame's input. The
// empty hook operations stand between the steps so a product can fill them.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/common_game.h"
#include "core/common_general.h"
#include "core/debug_text.h"
#include "core/frame_meter.h"
#include "core/frame_presentation.h"
#include "core/message_screen.h"
#include "core/script_codes.h"
#include "effects/effect_facade.h"
#include "platform/pixel_converter.h"
#include "graphics/screen_buffer.h"
#include "host/aligned_buffer.h"
#include "host/clock.h"
#include "host/page_memory.h"
#include "platform/direct_draw_display.h"
#include "platform/movie_player.h"
#include "sysdata/system_file.h"
#include "ui/mouse_state.h"

int CCommonGame::RunFrame(int32_t elapsed) {
  if (frame_.disabled) return 0;
  frameSkip_.AddFrameTime(elapsed);
  if (loadMeter_) loadMeter_->SetStartTime(host::SystemClock().NowMs());

  HookFrameStart(elapsed);
  frame_.optionButtonPrintRequest = 0;
  frame_.sceneButtonPrintRequest = 0;
  CountFrameTime(elapsed);
  PollMouse();
  if (effects_) effects_->SetPointerPosition(mouseState_->GetPosition().x, mouseState_->GetPosition().y);

  ResetUpdateRects();
  AddPendingUpdateRects();

  modes_.nextMode[size_t(modes_.level)] = -1;
  HookBeforeCalc();
  if (CCommonGeneral* screen = GetModeClass(GetCurrentMode())) SetNextMode(screen->FrameCalc());
  HookAfterCalc();
  HookBeforeOverlayCalc();
  RunOverlayCalc();
  HookAfterOverlayCalc();

  if (config_.floatingLayerFlashFlag && IsFullUpdateFrame())
    DiscardWorkPictures();
  else
    RestoreWorkPictures();

  const bool movieMode = GetCurrentMode() == mode::kPrintMovie;
  if (effects_) effects_->BeginFrame();

  HookBeforePrint();
  PrintStackedScreens();
  if (CCommonGeneral* screen = GetModeClass(GetCurrentMode())) screen->FramePrint();
  HookAfterPrint();
  HookBeforeOverlayPrint();
  RunOverlayPrint();
  HookAfterOverlayPrint();

  if (frame_.sceneButtonPrintRequest) PrintSceneButton();
  if (frame_.optionButtonPrintRequest) PrintOptionButton();
  if (frame_.messageCursorRequest) {
    const CMessageScreen* messages = GetMessageScreen();
    const int32_t kind = (GetSystemSetting(6) ? 1 : 0) + (messages && messages->IsFullScreenMessage() ? 2 : 0);
    PrintMessageCursorPart(kind);
    frame_.messageCursorRequest = 0;
  }
  if (CMouseState* mouse = GetMouseState()) {
    const Point at = mouse->GetPosition();
    if (at.x >= 0 && at.x < screenWidth_ && at.y >= 0 && at.y < screenHeight_) {
      PrintGameMousePart(at.x, at.y, frame_.miniGameHover);
      frame_.miniGameHover = 0;
    }
  }

  if (CCommonGeneral* screen = GetModeClass(GetCurrentMode())) screen->FinishAtFrameEnd();
  if (config_.bossComingType > 0 && bossScreenOn_) PrintBossScreen();
  if (monitorOn_) PrintMonitorPanel();
  if (loadMeter_) loadMeter_->Print(-1);
  // The debug title and lines show over the picture just presented.
  if (debugMode_) {
    if (!config_.noScriptFlag) PrintDebugTitle();
    debugText_->Print();
  }

  HookBeforeBlt();
  if (!movieMode) BltToScreen();
  HookAfterBlt();
  if (!movieMode) Flip();
  // The texture keeps the debug text and the monitor as shown.
  if (UnprintsAfterFlip()) MoveScreenHome();
  HookAfterFlip();
  if (afterPresent_) {
    const int32_t next = std::exchange(afterPresent_, nullptr)();
    if (next != -1) SetNextMode(next);
  }
  debugText_->Unprint();
  // The monitor's rows leave the buffer as soon as they are shown, so that no
  // capture of the script step or the next frame takes them in.
  if (monitorOn_) RefreshMonitor();

  if (frame_.restoreSavePointRequest) {
    RestoreSavePoint();
    frame_.restoreSavePointRequest = 0;
  }
  RunScriptDriver();

  if (GetNextMode() > 0) {
    HookBeforeModeChange();
    ChangeMode();
    HookAfterModeChange();
    if (GetCurrentMode() != mode::kPrintMessage) frameSkip_.Reset();
  }

  mouseState_->EndFrame();
  frame_.wheelMoved = 0;
  ClearKeyboard();
  ++frame_.frameCounter;
  if (frame_.wheelIgnoreCount > 0) --frame_.wheelIgnoreCount;
  HookFrameEnd();
  if (loadMeter_) loadMeter_->EndFrame(host::SystemClock().NowMs());
  frameSkip_.EndFrame();
  return 0;
}

void CCommonGame::CountFrameTime(int32_t elapsed) {
  frame_.totalTime += elapsed;
  const int32_t e = elapsed < 0 ? 0 : elapsed;
  frame_.frameElapsed = e;

  if (frame_.voiceWaitActive) {
    frame_.voiceWaitCountdown -= e;
    if (frame_.voiceWaitCountdown <= 0) {
      frame_.voiceWaitCountdown = 0;
      frame_.voiceWaitActive = 0;
    }
  }
  if (effects_) effects_->SetAnimationGate(frame_.voiceWaitActive);

  frame_.lateness += e - frame_.frameTime;
  if (frame_.lateness < 0) frame_.lateness = 0;
  if (frame_.warmUp > 0) {
    --frame_.warmUp;
    if (frame_.lateness >= frame_.frameTime) frame_.lateness = frame_.frameTime - 1;
  }
  if (!IsFrameSkipOff()) {
    const int64_t cap = int64_t(config_.maxSkipFrame) * frame_.frameTime;
    frame_.lateTime = int32_t(frame_.lateness > cap ? cap : frame_.lateness);
  }
}

void CCommonGame::ResetFrameCounters() {
  frame_.lateness = 0;
  frame_.lateTime = 0;
  frame_.frameCounter = 0;
  frame_.totalTime = 0;
  if (CMessageScreen* messages = GetMessageScreen()) messages->ResetRevealCarry();
  frame_.warmUp = 2;
}

void CCommonGame::SetFrameTime(int32_t ms) {
  frame_.frameTime = ms;
  frameSkip_.SetThreshold(ms);
}

void CCommonGame::RecordPaintRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (w <= 0 || h <= 0) return;
  if (int32_t(frame_.pendingRects.size()) >= kMaxPendingRects) return;
  frame_.pendingRects.push_back({x, y, w, h});
}

void CCommonGame::AddPendingUpdateRects() {
  for (const FrameState::Rect& r : frame_.pendingRects) AddUpdateRect(r.x, r.y, r.w, r.h);
  frame_.pendingRects.clear();
}

bool CCommonGame::IsFullUpdateFrame() const { return IsFullUpdate() != 0; }

void CCommonGame::RequestMessageCursor(int32_t x, int32_t y, int32_t kind) {
  frame_.messageCursorRequest = 1;
  frame_.messageCursorX = x;
  frame_.messageCursorY = y;
  frame_.messageCursorKind = kind;
  if (kind >= 2) SetMessageCursorTextEnd(x, y);
}

void CCommonGame::RequestMessageCursorAtWindow(int32_t kind) {
  RequestMessageCursor(frame_.messageCursorX, frame_.messageCursorY, kind);
}

int CCommonGame::PrintOptionButton() {
  frame_.optionButtonPrintRequest = 0;
  return 0;
}

int CCommonGame::PrintSceneButton() {
  frame_.sceneButtonPrintRequest = 0;
  return 0;
}

void CCommonGame::PrintStartMessage() {
  uint32_t* screen = GetScreenPixels();
  if (!config_.startMessageFlag || !screen) return;
  // The message goes over the window only: the screen buffer is put back as it was.
  constexpr uint32_t kWindowColour = 0xFFFFFF;
  const size_t pixels = size_t(screenWidth_) * size_t(screenHeight_);
  // Whole pages for the copy: it is made once, before anything else is shown.
  host::AlignedBuffer kept;
  if (!kept.Allocate(pixels * 4)) return;
  std::memcpy(kept.Data(), screen, pixels * 4);
  std::fill_n(screen, pixels, kWindowColour);
  debugText_->DrawText(config_.startMessage, 0, 0, 0x000000);
  RequestFullScreenUpdate();
  BltToScreen();
  Flip();
  // The window keeps the message: the screen leaves the texture before it
  // is put back, and is again where `screen` points.
  MoveScreenHome();
  std::memcpy(screen, kept.Data(), pixels * 4);
  RequestFullScreenUpdate();
}

void CCommonGame::BltToScreen() {
  if (!display_) return;
  // A full frame writes the whole texture, which moving the screen in does
  // instead, and the full frames after it have nothing to write. A partial
  // frame takes the screen out again: the texture then takes only the
  // frame's areas, as before, and not what else the screen may hold.
  if (!IsFullUpdate())
    MoveScreenHome();
  else if (!UnprintsAfterFlip())
    HoldScreenInDisplay();
  if (!display_->Lock()) return;
  // A texture that holds the screen has nothing to take from it.
  if (display_->GetLockedPixels() != GetScreenPixels()) {
    converter_->SetSource(GetScreenPixels(), screenWidth_ * 4, screenWidth_, screenHeight_);
    converter_->SetDestination(display_->GetLockedPixels(), display_->GetLockedPitch());
    // The depth of the surface actually made, which the converter writes.
    const int32_t depth = display_->GetDepth();
    ForEachFrameArea(screenWidth_, screenHeight_,
                     [&](int x, int y, int w, int h) { converter_->Convert(depth, x, y, w, h); });
  }
  display_->Unlock();
}

void CCommonGame::HoldScreenInDisplay() {
  if (display_->GetWidth() != screenWidth_ || display_->GetHeight() != screenHeight_) return;
  // The display gives the screen back before its texture goes or stops
  // being written in place; the screen then draws into its own memory
  // until a full frame moves it in again.
  if (uint32_t* texture = display_->LendTexture(screenHeight_ + kScreenSpareRows, [] { MoveScreenHome(); }))
    MoveScreenInto(texture);
}

void CCommonGame::Flip() {
  if (!display_) return;
  // Memory prepared for the next screen does not stay on top of what the
  // game has grown to since: each frame goes out holding no more.
  host::HandBackOutgrownReadyBlocks();
  ForEachFramePresent(screenWidth_, screenHeight_, config_.noWaitVSync ? 0 : 1,
                      [&](int x, int y, int w, int h, int wait) { display_->Present(x, y, w, h, wait); });
  display_->Flip();
  // The game is on the screen: its blank pictures are made resident while
  // it idles, before a frame first draws into them; not while the movie
  // libraries load, whose loading touches some 20 MB of their pages: the
  // two at once would be the run's most.
  if (!moviePlayer_ || !moviePlayer_->LibrariesLoading()) host::StartWarmingZeroedBlocks();
}

int CCommonGame::IsFrameSkipOff() {
  return systemFile_ && systemFile_->GetSystemInt(sysfile::SystemField::kNoFrameSkip) != 0;
}
