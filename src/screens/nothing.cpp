#include "screens/nothing.h"

#include "core/common_game.h"
#include "core/mode_table.h"
#include "graphics/colour_effects.h"
#include "graphics/screen_buffer.h"

CNothing::CNothing(CCommonGame* game) : CCommonGeneral(game) {
  LoadSettings("nothing", 256);
  GetSettingInt(&fillColorR_, "fillColorR");
  GetSettingInt(&fillColorG_, "fillColorG");
  GetSettingInt(&fillColorB_, "fillColorB");
  GetSettingMode("nextMode", &nextMode_);
  GetSettingInt(&codecCheckFlag_, "codecCheckFlag");
  GetSettingInt(&codecLimit_, "codecLimit");
  GetSettingInt(&startupJumpScriptFlag_, "startupJumpScriptFlag");
}

int32_t CNothing::Calc() {
  if (startupJumpScriptFlag_) {
    // The new game takes over from here; the start mode stays until it does.
    game_->SetSceneReplayMode(0);
    return game_->NewGame(0, 0, -1, 0);
  }
  // Shift and Control held at the start ask for the codec error screen.
  if (game_->IsShiftHeld() && game_->IsCtrlHeld()) game_->SetCodecCheckResult(1);
  if (codecCheckFlag_ && codecLevel_ < 0) {
    // The check opens the movie and the movie libraries: it waits until the
    // screen's colour is shown, and the frame then moves on by its answer.
    game_->RunAfterPresent([this] {
      codecLevel_ = game_->CheckCodec();
      return codecLevel_ < codecLimit_ ? mode::kCodecError : nextMode_;
    });
    return -1;
  }
  return nextMode_;
}

int32_t CNothing::Print() {
  RequestFullUpdate();
  FillScreen(fillColorR_, fillColorG_, fillColorB_);
  return 0;
}
