// The game's display and the switch between window and full screen: the
// display is deleted and made anew around every mode change, the pixel
// converter takes the new display's layout, and the wheel is ignored for two
// frames while the window settles. A movie that plays is suspended around
// the switch and goes on from where it was.
#include "core/common_game.h"
#include "core/config_screen.h"
#include "core/mode_table.h"
#include "platform/pixel_converter.h"
#include "host/clock.h"
#include "host/debug_log.h"
#include "host/message_box.h"
#include "host/window.h"
#include "platform/direct_draw_display.h"
#include "platform/movie_player.h"

namespace {

constexpr int32_t kFullScreenSetting = 4;
constexpr int32_t kWheelIgnoreFrames = 2;

// The names of the display-change results that the failure box shows.
const char* DisplayChangeName(int result) {
  switch (result) {
    case 1: return "DISP_CHANGE_RESTART";
    case -4: return "DISP_CHANGE_BADFLAGS";
    case -5: return "DISP_CHANGE_BADPARAM";
    case -2: return "DISP_CHANGE_BADMODE";
    case -3: return "DISP_CHANGE_NOTUPDATED";
    default: return "DISP_CHANGE_FAILED";
  }
}

}  // namespace

void CCommonGame::SetDisplayFactory(DisplayFactory* factory) {
  displayFactory_ = factory ? factory : &platformDisplays_;
}

void CCommonGame::CreateDisplay() {
  const bool fullScreen = GetSystemSetting(kFullScreenSetting) != 0;
  // The mode changes before the display is made, so that it is made for the
  // full-screen window.
  if (fullScreen && window_) displayFactory_->ChangeScreenMode(window_, 1);
  AttachNewDisplay();
  if (fullScreen) display_->SetClipSize(screenWidth_, screenHeight_);
}

void CCommonGame::AttachNewDisplay() {
  display_ = displayFactory_->CreateDisplay(window_, screenWidth_, screenHeight_);
  if (!converter_) converter_ = std::make_unique<CPixelConverter>();
  converter_->SetRgb565(display_->Is565());
  converter_->SetRedHigh24(display_->IsRedHigh24());
  converter_->SetRedHigh32(display_->IsRedHigh32());
}

void CCommonGame::SetDesktopSize(int32_t width, int32_t height) {
  // Kept only: the display presents in game coordinates inside the window,
  // so the desktop never clips it.
  desktopWidth_ = width;
  desktopHeight_ = height;
}

void CCommonGame::ToggleScreenMode() {
  if (GetSystemSetting(kFullScreenSetting))
    ToWindowMode();
  else
    ToFullScreenMode();
}

void CCommonGame::RefreshConfigScreenMode() {
  if (GetCurrentMode() != mode::kConfig) return;
  if (auto* config = dynamic_cast<CConfigScreen*>(GetModeClass(mode::kConfig))) config->RefreshScreenModeButtons();
}

void CCommonGame::ToWindowMode() {
  if (!GetSystemSetting(kFullScreenSetting)) return;
  SetSystemSetting(kFullScreenSetting, 0);
  const bool movie = GetCurrentMode() == mode::kPrintMovie && moviePlayer_;
  if (movie) moviePlayer_->Suspend();
  display_.reset();
  // Back from full screen cannot fail in a way the player could mend.
  displayFactory_->ChangeScreenMode(window_, 0);
  AttachNewDisplay();
  if (window_) {
    window_->SetBordered(true);
    window_->SetClientSize(screenWidth_, screenHeight_);
    window_->SetPosition(windowX_, windowY_);
  }
  display_->UpdateWindowOrigin();
  if (movie) moviePlayer_->Resume();
  RefreshConfigScreenMode();
  RequestFullScreenUpdate();
  frame_.wheelIgnoreCount = kWheelIgnoreFrames;
}

void CCommonGame::ToFullScreenMode() {
  host::DebugLog("[0]");
  if (GetSystemSetting(kFullScreenSetting)) return;
  host::DebugLog("[1]");
  const bool movie = GetCurrentMode() == mode::kPrintMovie && moviePlayer_;
  if (movie) {
    moviePlayer_->Suspend();
    host::SystemClock().SleepMs(50);
  }
  SetSystemSetting(kFullScreenSetting, 1);
  display_.reset();
  // A failed change is reported and the switch goes on: the window still
  // becomes the borderless full-screen one.
  const int result = displayFactory_->ChangeScreenMode(window_, 1);
  if (result != 0) host::ShowMessageBox(DisplayChangeName(result), "er", host::kMbOk);
  host::DebugLog("[3]");
  AttachNewDisplay();
  host::DebugLog("[4]");
  display_->SetClipSize(screenWidth_, screenHeight_);
  display_->UpdateWindowOrigin();
  if (movie) moviePlayer_->Resume();
  RefreshConfigScreenMode();
  RequestFullScreenUpdate();
  frame_.wheelIgnoreCount = kWheelIgnoreFrames;
}
