/*
 * Offers the extras buttons and turns a choice into the next mode. Init restarts the intro and
 * prepares the row, the buttons and their pictures; Calc first runs the intro, then feeds input to
 * the menu and hands a decoded button to Decide. As long as nothing is chosen Calc answers -1.
 */
#include "screens/omake.h"

#include "core/common_game.h"
#include "core/mode_table.h"
#include "ui/button_menu.h"

COmake::COmake(CCommonGame* game) : CMenuScreenBase(game, "omake", 4, 3, "title_bg2") {
  ownMode_ = mode::kOmake;
  GetSettingInt(&autoCGCharaFlag_, "autoCGCharaFlag");
  GetSettingInt(&autoSceneCharaFlag_, "autoSceneCharaFlag");
  GetSettingInt(&cgModeExistFlag_, "cgModeExistFlag");
  GetSettingInt(&sceneModeExistFlag_, "sceneModeExistFlag");
  GetSettingInt(&bgmModeExistFlag_, "bgmModeExistFlag");
  menu_->SetCancelButton(kTitle);
}

void COmake::Init() {
  appearCounter_ = 0;
  game_->ResetFrameTime();
  SetRowFromVariable();
  game_->StopSkip();
  game_->SetWaitWindowHidden(0);
  LoadBackgroundPicture();
  const int32_t exist[] = {cgModeExistFlag_, sceneModeExistFlag_, bgmModeExistFlag_};
  // The indexes match kCG, kScenes and kMusic; the title button has no exist flag.
  for (int32_t c = 0; c < 3; ++c)
    if (!exist[c]) menu_->SetButtonExist(c, 0, -1);
  // The screen each basic button opens; one this game does not make stays disabled.
  const int32_t screens[] = {autoCGCharaFlag_ ? mode::kSelectCG : mode::kSelectCGChara,
                             autoSceneCharaFlag_ ? mode::kSelectScene : mode::kSelectSceneChara, mode::kListenBgm,
                             mode::kTitle};
  DisableMissingScreens(screens, 4);
  menu_->Reset();
  ReloadRowPictures();
}

int32_t COmake::Decide(int32_t value) {
  game_->SetBackScriptFlag(0);
  game_->ResetFrameTime();
  switch (value) {
    case kCG:
      // With the auto flag set the character choice is passed over: entry 0 is preset, and the
      // gallery's return mode becomes this menu.
      if (!autoCGCharaFlag_) return EndMode(mode::kSelectCGChara);
      game_->SetCurrentCGList(0);
      game_->SetReturnModeOf(mode::kSelectCG, mode::kOmake);
      return EndMode(mode::kSelectCG);
    case kScenes:
      if (!autoSceneCharaFlag_) return EndMode(mode::kSelectSceneChara);
      game_->SetCurrentSceneChara(0);
      game_->SetReturnModeOf(mode::kSelectScene, mode::kOmake);
      return EndMode(mode::kSelectScene);
    case kMusic:
      return EndMode(mode::kListenBgm);
    case kTitle:
      return EndMode(mode::kTitle);
    default: {
      const int32_t special = menuSetting_->GetExtButtonSpecialMode(value - kFirstExtended);
      game_->SetSceneReplayMode(0);
      if (special > 0) {
        game_->SetReturnModeOf(special, mode::kOmake);
        return EndMode(special);
      }
      // The first extended button, value 4, passes 1. The new game is started right here, so the
      // answer names no mode.
      game_->NewGame(0, 0, returnVariable_, value - 3);
      game_->SetScriptRunFlag(1);
      return -1;
    }
  }
}

int32_t COmake::Calc() {
  if (GetIntroState() != kIntroDone) {
    AdvanceIntro();
    return -1;
  }
  const int32_t value = DecodeButtonResult(menu_->Calc(inputState_));
  return value >= 0 ? Decide(value) : -1;
}

int32_t COmake::Print() {
  PrintMenu(0);
  return -1;
}

int32_t COmake::PrintForCapture() {
  // Runs the menu without input and drops the result, so drawing for a capture decides no button.
  menu_->Calc(nullptr);
  return Print();
}
