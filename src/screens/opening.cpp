/*
 * Print draws the background and answers -1; Calc alone ends the screen, by answering nextMode_
 * once the back script has ended or either mouse button is clicked.
 */
#include "screens/opening.h"

#include "core/common_game.h"
#include "core/mode_table.h"

COpening::COpening(CCommonGame* game) : CCommonGeneral(game) {
  ownMode_ = mode::kOpening;
  LoadSettings("opening", 64);
  GetSettingMode("nextMode", &nextMode_);
  // The opening plays its script once unless the section says otherwise.
  backScript_.loop = 0;
  LoadBackScriptSettings();
}

void COpening::Init() {
  game_->SetLayerVisibility(0);
  game_->ResetFrameTime();
}

int32_t COpening::Calc() {
  return backScript_.ended || CheckMouseButton(0) || CheckMouseButton(1) ? nextMode_ : -1;
}

int32_t COpening::Print() {
  PrintBackground();
  return -1;
}
