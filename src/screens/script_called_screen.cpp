/*
 * Ends or suspends a screen that a script waits on. resumeFlag_ decides which: FinishWithAnswer
 * sets it, LeaveAndReturn and CalcShortcutKeys clear it, and OnFinish applies the answer and
 * restarts the script only when it is set.
 */
#include "screens/script_called_screen.h"

#include "core/common_game.h"
#include "ui/button_result.h"

void CScriptCalledScreen::OnFinish() {
  if (!resumeFlag_) return;
  ApplyAnswer();
  game_->SetScriptRunFlag(1);
}

int32_t CScriptCalledScreen::LeaveAndReturn(int32_t mode) {
  game_->SetReturnModeOf(mode, ownMode_);
  resumeFlag_ = 0;
  return EndMode(mode);
}

std::optional<int32_t> CScriptCalledScreen::CalcOptionButton() {
  const int32_t r = game_->CalcOptionButton();
  // An empty result lets the caller go on to its other controls, while -1 keeps the screen open
  // and ends its frame.
  if (r == kButtonNothing) return std::nullopt;
  if (DecodeButtonResult3(r) == 0) {
    game_->TakeSavePoint();
    game_->SetSaveSourceMode(ownMode_);
    game_->CaptureMiniCG();
    return LeaveAndReturn(13);
  }
  const int32_t code = GetButtonResultCode(r);
  if (code == kButtonClicked || code == kButtonAnimating) return -1;
  return std::nullopt;
}

std::optional<int32_t> CScriptCalledScreen::CalcShortcutKeys() {
  const int32_t m = game_->CheckShortcutKeys(ownMode_);
  if (m == -1) return std::nullopt;
  resumeFlag_ = 0;
  return EndMode(m);
}

int32_t CScriptCalledScreen::FinishWithAnswer(int32_t variable, int32_t value) {
  if (variable >= 0) game_->SetVariable(variable, value);
  resumeFlag_ = 1;
  return EndMode(-1);
}
