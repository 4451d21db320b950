// The game's window procedure: keys, mouse and wheel into the keyboard and
// mouse states, the skip and exit keys, the boss-screen key, painting and
// closing; the shortcut keys that screens use; and what the game keeps when
// the window closes.
#include "core/common_game.h"
#include "core/common_general.h"
#include "core/mode_table.h"
#include "host/event_pump.h"
#include "host/window.h"
#include "platform/direct_draw_display.h"
#include "platform/movie_player.h"
#include "sysdata/system_file.h"
#include "ui/keyboard_state.h"
#include "ui/mouse_state.h"

namespace {

constexpr int32_t kMessageMode = 10;
constexpr int32_t kNameInputMode = 29;
// A setting number for GetSystemSetting, not an offset: setting 4 is read from offset 84 of the
// settings block.
constexpr int32_t kFullScreenSetting = 4;
constexpr int32_t kLoadMode = 5, kSaveMode = 6, kConfigMode = 12, kSystemMenuMode = 13;

// Through int16_t the word keeps its sign: 0xFFF6 gives -10, the place of a window partly off the
// left edge.
int16_t LowWord(host::LPARAM v) { return int16_t(uint16_t(uintptr_t(v) & 0xFFFF)); }
int16_t HighWord(uintptr_t v) { return int16_t(uint16_t((v >> 16) & 0xFFFF)); }

// 《◆姓》 and 《◆名》: the text writer's default hero names.
constexpr char kDefaultFamilyName[] = "\x81\x73\x81\x9F\x90\xA9\x81\x74";
constexpr char kDefaultGivenName[] = "\x81\x73\x81\x9F\x96\xBC\x81\x74";

}  // namespace

// A case that returns ends the message here; one that breaks also passes it to the default
// procedure at the bottom. Changing one into the other changes whether the default handling
// follows.
host::LRESULT CCommonGame::WindowProc(host::Window* window, uint32_t message, host::WPARAM wParam,
                                      host::LPARAM lParam) {
  switch (message) {
    case host::WM_PAINT:
      // In the movie screen the movie's picture is shown again.
      if (GetCurrentMode() != mode::kPrintMovie)
        RecordPaintRect(0, 0, screenWidth_, screenHeight_);
      else if (moviePlayer_)
        moviePlayer_->RepaintVideo(window);
      break;
    case host::WM_DISPLAYCHANGE:
      if (GetCurrentMode() == mode::kPrintMovie && moviePlayer_) moviePlayer_->DisplayModeChanged();
      break;
    case kMovieNotice:
      if (moviePlayer_) moviePlayer_->HandleEvents();
      break;
    case host::WM_SIZE:
      if (wParam == host::SIZE_MAXIMIZED) ToFullScreenMode();
      break;
    case host::WM_ACTIVATEAPP:
      if (display_) {
        const int activated = wParam != 0;
        if (display_->RestoreSurfaces(activated) && activated) RequestFullScreenUpdate();
      }
      break;
    case host::WM_SETCURSOR:
      // The game draws its own mouse; in the movie screen the movie cursor
      // (none) is shown only with movies through the mixing renderer.
      if (window && (GetCurrentMode() != mode::kPrintMovie ||
                     (systemFile_ && systemFile_->GetSystemInt(sysfile::SystemField::kUseVmr9))))
        window->SetCursorVisible(false);
      break;
    case host::MM_MCINOTIFY:
      return 1;
    // The music stops and the variables are stored first; the break then lets the default
    // procedure go on with the close.
    case host::WM_CLOSE:
      StopMusic(-1);
      PrepareExit();
      break;
    case host::WM_KEYDOWN: {
      // Codes beyond the keyboard state's 256 reach no key below either.
      const int key = wParam > 0xFFFF ? -1 : int(wParam);
      CKeyboardState& keys = *keyboardState_;
      keys.SetKey(key, 1);
      // Codes 64 to 90, which hold the letters, are only recorded: 'S' (83) stops here and never
      // reaches MonitorKey or the switch. CheckShortcutKeys asks for its letters through CheckKey
      // instead.
      if (key >= 64 && key <= 90) return 0;
      MonitorKey(key);
      const bool exitBlocked = GetModeAtLevel(0) == kNameInputMode;
      switch (key) {
        case host::VK_SHIFT:
          input_.shiftHeld = 1;
          // Shift flips the skip and its release leaves the skip alone, while Ctrl turns it on and
          // its release turns it off.
          SetControlSkip(GetControlSkip() ? 0 : 1);
          break;
        case host::VK_CONTROL:
          input_.ctrlHeld = 1;
          SetControlSkip(1);
          break;
        case host::VK_ESCAPE:
          if (!exitBlocked && !config_.escKeyExitOffFlag) Quit();
          break;
        case host::VK_F9:
          if (!exitBlocked && !config_.f9KeyExitOffFlag) Quit();
          break;
        case host::VK_F12:
          ToggleScreenMode();
          break;
        case host::VK_F4:
        case host::VK_F5:
          // Each key has its own switch in the config, and both work only in the message mode
          // outside scene replay. StartSkip gets true for F4 and false for F5.
          if ((key == host::VK_F4 ? config_.f4Ok : config_.f5Ok) && GetCurrentMode() == kMessageMode &&
              !sceneReplayMode_)
            StartSkip(key == host::VK_F4);
          break;
        case host::VK_INSERT:
          keys.SetKey(host::VK_PRIOR, 1);
          break;
        case host::VK_DELETE:
          keys.SetKey(host::VK_NEXT, 1);
          break;
        // Up and numpad 8 also act as one wheel notch upward, so code that reads only the wheel
        // follows the keys too. Unlike the real wheel, they are not held back by wheelIgnoreCount.
        case host::VK_UP:
        case host::VK_NUMPAD0 + 8:
          HookArrowKey(0);
          keys.SetKey(host::VK_UP, 1);
          frame_.wheelMoved = 1;
          input_.wheelDelta = host::WHEEL_DELTA;
          break;
        case host::VK_DOWN:
        case host::VK_NUMPAD0 + 2:
          HookArrowKey(1);
          keys.SetKey(host::VK_DOWN, 1);
          frame_.wheelMoved = 1;
          input_.wheelDelta = -host::WHEEL_DELTA;
          break;
        case host::VK_LEFT:
        case host::VK_NUMPAD0 + 4:
          HookArrowKey(2);
          keys.SetKey(host::VK_LEFT, 1);
          break;
        case host::VK_RIGHT:
        case host::VK_NUMPAD0 + 6:
          HookArrowKey(3);
          keys.SetKey(host::VK_RIGHT, 1);
          break;
        case host::VK_MULTIPLY:
          PrintVersionLines();
          break;
        case host::VK_SUBTRACT:
          SetBossScreenOn(IsBossScreenOn() ? 0 : 1);
          // The state is read again after the switch, so the hook runs when the boss screen
          // appears and not when it goes.
          if (IsBossScreenOn()) HookBossScreenShown();
          break;
        default:
          break;
      }
      return 0;
    }
    case host::WM_KEYUP:
      if (wParam == host::VK_SHIFT) {
        input_.shiftHeld = 0;
        keyboardState_->SetKey(host::VK_SHIFT, 0);
      }
      if (wParam == host::VK_CONTROL) {
        keyboardState_->SetKey(host::VK_CONTROL, 0);
        SetControlSkip(0);
        input_.ctrlHeld = 0;
      }
      return 0;
    // Alt+Enter arrives as a system key, not as WM_KEYDOWN. The break lets the default procedure
    // still see the system keys, such as Alt+F4.
    case host::WM_SYSKEYDOWN:
      if (wParam == host::VK_RETURN) ToggleScreenMode();
      break;
    case host::WM_MOUSEMOVE: {
      CMouseState& mouse = *mouseState_;
      mouse.SetPosition(int32_t(uintptr_t(lParam) & 0xFFFF), int32_t((uintptr_t(lParam) >> 16) & 0xFFFF));
      // A button held in the move but not down was pressed elsewhere: down
      // without a press. A down button no longer held was let go unseen.
      constexpr uintptr_t masks[3] = {host::MK_LBUTTON, host::MK_RBUTTON, host::MK_MBUTTON};
      // Index 0 is left, 1 right and 2 middle; the order of the masks must match the numbers that
      // the button messages below use.
      for (int b = 0; b < 3; ++b) {
        const bool held = (wParam & masks[b]) != 0;
        if (held && !mouse.IsDown(b)) mouse.SetButtonDown(b, 1);
        if (!held && mouse.IsDown(b)) mouse.SetButton(b, 0);
      }
      return 0;
    }
    case host::WM_LBUTTONDOWN:
    case host::WM_RBUTTONDOWN:
    case host::WM_MBUTTONDOWN:
    case host::WM_LBUTTONUP:
    case host::WM_RBUTTONUP:
    case host::WM_MBUTTONUP: {
      const bool down = message == host::WM_LBUTTONDOWN || message == host::WM_RBUTTONDOWN ||
                        message == host::WM_MBUTTONDOWN;
      const int b = message == host::WM_LBUTTONDOWN || message == host::WM_LBUTTONUP   ? 0
                    : message == host::WM_RBUTTONDOWN || message == host::WM_RBUTTONUP ? 1
                                                                                       : 2;
      mouseState_->SetButton(b, down ? 1 : 0);
      return 0;
    }
    case host::WM_MOUSEWHEEL:
      if (frame_.wheelIgnoreCount <= 0) {
        frame_.wheelMoved = 1;
        // The wheel turn is signed: 0xFF88 in the high word gives -120, one notch toward the user.
        input_.wheelDelta = HighWord(wParam);
      }
      return 0;
    case host::WM_MOVE:
      // Only the place of the window in window mode is kept.
      if (!GetSystemSetting(kFullScreenSetting) && !(window && window->IsMaximized())) {
        windowX_ = LowWord(lParam);
        windowY_ = HighWord(uintptr_t(lParam));
        if (systemFile_) systemFile_->SetWindowPosition(windowX_, windowY_);
        RequestFullScreenUpdate();
      }
      if (display_) {
        display_->UpdateWindowOrigin();
        RequestFullScreenUpdate();
      }
      break;
    default:
      break;
  }
  return host::DefWindowProc(window, message, wParam, lParam);
}

// Returns the mode to go to, or -1 when no shortcut applies. The keys are tested in the order
// load, save, config, system menu, so with L and S both down load wins. Each branch makes the
// calling mode the return mode of its target.
int32_t CCommonGame::CheckShortcutKeys(int32_t mode) {
  const bool saveLoad = (GetModeClass(kLoadMode) || GetModeClass(kSaveMode)) && !sceneReplayMode_;
  CCommonGeneral* caller = GetModeClass(mode);
  // The setting is one more than the system sound it names: 3 plays sound 2, and 0 or less plays
  // nothing.
  auto sound = [this](int32_t s) {
    if (s > 0) PlaySystemSound(s - 1, 0);
  };
  if (saveLoad && CheckKey('L')) {
    TakeSavePoint();
    sound(config_.shortCutLoadSound);
    SetReturnModeOf(kLoadMode, mode);
    if (caller) caller->CaptureExitScreen();
    return kLoadMode;
  }
  if (saveLoad && CheckKey('S')) {
    TakeSavePoint();
    sound(config_.shortCutSaveSound);
    SetSaveSourceMode(mode);
    CaptureMiniCG();
    SetReturnModeOf(kSaveMode, mode);
    if (caller) caller->CaptureExitScreen();
    return kSaveMode;
  }
  if (GetModeClass(kConfigMode) && CheckKey('C')) {
    TakeSavePoint();
    sound(config_.shortCutConfigSound);
    SetReturnModeOf(kConfigMode, mode);
    if (caller) caller->CaptureExitScreen();
    return kConfigMode;
  }
  if (GetModeClass(kSystemMenuMode) && (CheckKey('M') || CheckKey('O') || mouseState_->IsTriggered(2))) {
    TakeSavePoint();
    sound(config_.shortCutSystemMenuSound);
    SetSaveSourceMode(mode);
    CaptureMiniCG();
    // Save, load and config get this return mode along with the menu, so that going on to one of
    // them from the menu does not meet an older return mode.
    for (int32_t m : {kSaveMode, kLoadMode, kConfigMode, kSystemMenuMode}) SetReturnModeOf(m, mode);
    return kSystemMenuMode;
  }
  return -1;
}

void CCommonGame::HideCursor() {
  if (window_) window_->SetCursorVisible(false);
}

// Posting the message lets the current handling finish first; the close then takes the same
// WM_CLOSE path as the window's own close button.
void CCommonGame::Quit() { host::PostMessage(window_, host::WM_CLOSE, 0, 0); }

void CCommonGame::StoreSystemVariables() {
  if (!systemFile_) return;
  // Variables 200 to 299 become system variables 0 to 99: variable 205 is stored as number 5.
  for (int32_t i = 0; i < 100; ++i) systemFile_->SetSystemVariable(i, variables_[size_t(200 + i)]);
  systemFile_->SetHeroFamilyName(kDefaultFamilyName);
  systemFile_->SetHeroGivenName(kDefaultGivenName);
}

void CCommonGame::PrepareExit() {
  StoreSystemVariables();
  DisableFrame();
}

void CCommonGame::SaveSystemFile() {
  // The variables must be copied first, or the queued save would go out without their latest
  // values.
  StoreSystemVariables();
  // Handed to the queued writes: the frame does not wait for the disk.
  if (systemFile_) systemFile_->QueueSave(0);
}
