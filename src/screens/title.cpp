/*
 * Runs the title menu and acts on the chosen button, or leaves by itself after an idle time or at
 * the end of the back script, if so configured. A new game starts in two steps: StartNewGame
 * stores the value and ends the mode, and OnFinish then begins the game. The other screens are
 * opened by ending with their mode, and those that can come back here get the title as their
 * return mode first.
 */
#include "screens/title.h"

#include <iterator>

#include "core/common_game.h"
#include "core/mode_table.h"
#include "graphics/screen_buffer.h"
#include "ui/button_menu.h"

namespace {

// The screen each basic button opens (0: none); a button whose screen this
// game does not make stays disabled.
constexpr int32_t kButtonScreens[] = {0, mode::kLoad, mode::kConfig, mode::kOmake, 0};

}  // namespace

CTitle::CTitle(CCommonGame* game) : CMenuScreenBase(game, "title", 5, 3, "title_bg") {
  ownMode_ = mode::kTitle;
  GetSettingInt(&autoRestartTime_, "autoRestartTime");
  GetSettingInt(&scriptEndIsModeEnd_, "scriptEndIsModeEnd");
  GetSettingMode("restartNextMode", &restartNextMode_);
}

void CTitle::Init() {
  newGamePending_ = 0;
  game_->SetLayerVisibility(0);
  appearCounter_ = 0;
  game_->CountPlay();
  game_->StopVoicesAndSounds();
  game_->ResetGameState();
  // The row comes from a variable, so it is read after the game state is reset and before the
  // row's pictures are loaded.
  SetRowFromVariable();
  idleCounter_ = 0;
  game_->ResetFrameTime();
  LoadBackgroundPicture();
  ReloadRowPictures();
  DisableMissingScreens(kButtonScreens, int32_t(std::size(kButtonScreens)));
  menu_->Reset();
}

int32_t CTitle::StartNewGame(int32_t value) {
  newGamePending_ = 1;
  newGameValue_ = value;
  return EndMode(-1);
}

int32_t CTitle::Decide(int32_t value) {
  game_->SetBackScriptFlag(0);
  game_->ResetFrameTime();
  switch (value) {
    case kNewGame:
      return StartNewGame(0);
    case kLoad:
      game_->TakeSavePoint();
      game_->SetSceneReplayMode(0);
      game_->SetReturnModeOf(mode::kLoad, mode::kTitle);
      return EndMode(mode::kLoad);
    case kConfig:
      game_->TakeSavePoint();
      game_->SetReturnModeOf(mode::kConfig, mode::kTitle);
      return EndMode(mode::kConfig);
    case kExtras:
      return EndMode(mode::kOmake);
    case kQuit:
      game_->Quit();
      return -1;
    default: {
      const int32_t special = menuSetting_->GetExtButtonSpecialMode(value - kFirstExtended);
      game_->SetSceneReplayMode(0);
      if (special > 0) {
        game_->SetReturnModeOf(special, mode::kTitle);
        return EndMode(special);
      }
      // An extended button without a special mode starts a new game with its own number: value 7
      // gives 3.
      return StartNewGame(value - 4);
    }
  }
}

int32_t CTitle::Calc() {
  if (GetIntroState() != kIntroDone) {
    AdvanceIntro();
  } else {
    const int32_t value = DecodeButtonResult(menu_->Calc(inputState_));
    if (value >= 0) return Decide(value);
  }
  // The count also runs during the entrance, and a time of 600 ends the screen on the 600th
  // counted call. Zero or less turns this off.
  if (autoRestartTime_ > 0 && ++idleCounter_ >= autoRestartTime_) return EndMode(restartNextMode_);
  if (scriptEndIsModeEnd_ && backScript_.flag && backScript_.ended) return EndMode(restartNextMode_);
  return -1;
}

int32_t CTitle::Print() {
  PrintMenu(1);
  return -1;
}

int32_t CTitle::PrintForCapture() {
  RequestFullUpdate();
  // Calculating without input lets the capture be drawn without acting on a click.
  menu_->Calc(nullptr);
  return Print();
}

void CTitle::OnFinish() {
  if (!newGamePending_) return;
  if (fade_.createExitScreen) CaptureExitScreen();
  game_->SetSceneReplayMode(0);
  // A value of 0, as the plain new game button gives, passes -1 in place of returnVariable_.
  game_->NewGame(0, 0, newGameValue_ != 0 ? returnVariable_ : -1, newGameValue_);
  game_->SetScriptRunFlag(1);
  newGamePending_ = 0;
}
