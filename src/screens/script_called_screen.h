// The base of the screens a script opens for an answer (the choice, the
// heroine and the place screens), over the mode base or over an interface
// the game knows the screen by: the option button opens the system menu and
// the shortcut keys their screens, both leaving the script paused and the
// screen to be entered again; an answer is written for the script, and the
// script resumes at the end of the frame in which the screen ended.
#pragma once

#include <cstdint>
#include <optional>

#include "core/common_game.h"
#include "core/common_general.h"
#include "core/mode_table.h"
#include "ui/button_result.h"

template <class Base = CCommonGeneral>
class CScriptCalledScreen : public Base {
 public:
  using Base::Base;

  // With the resume flag: ApplyAnswer, then the script runs again.
  void OnFinish() override {
    if (!this->resumeFlag_) return;
    ApplyAnswer();
    this->game_->SetScriptRunFlag(1);
  }

 protected:
  // Hands the answer to the script before it resumes (a variable, a case
  // jump); the default does nothing.
  virtual void ApplyAnswer() {}

  // The option button's frame: the calc's result when it opened the system
  // menu (the save point taken, the menu returning here) or when its click
  // is still animating (-1); nothing when it was idle. The heroine and place
  // screens switch to the menu at once (viaEndMode 0): no exit fade, and the
  // resume flag stays as it was.
  std::optional<int32_t> CalcOptionButton(bool viaEndMode = true) {
    CCommonGame* game = this->game_;
    const int32_t r = game->CalcOptionButton();
    if (r == kButtonNothing) return std::nullopt;
    if (this->DecodeButtonResult3(r) == 0) {
      game->TakeSavePoint();
      game->SetSaveSourceMode(this->ownMode_);
      game->CaptureMiniCG();
      if (viaEndMode) return LeaveAndReturn(mode::kSystemMenu);
      game->SetReturnModeOf(mode::kSystemMenu, this->ownMode_);
      return mode::kSystemMenu;
    }
    const int32_t code = GetButtonResultCode(r);
    if (code == kButtonClicked || code == kButtonAnimating) return -1;
    return std::nullopt;
  }
  // The shortcut keys: the calc's result when one opened its screen.
  std::optional<int32_t> CalcShortcutKeys() {
    const int32_t m = this->game_->CheckShortcutKeys(this->ownMode_);
    if (m == -1) return std::nullopt;
    this->resumeFlag_ = 0;
    return this->EndMode(m);
  }
  // Leaves toward a screen that returns here (the history, the system
  // menu): the script stays paused.
  int32_t LeaveAndReturn(int32_t mode) {
    this->game_->SetReturnModeOf(mode, this->ownMode_);
    this->resumeFlag_ = 0;
    return this->EndMode(mode);
  }
  // Ends with an answer: variable (when 0 or above) = value, the resume flag set.
  int32_t FinishWithAnswer(int32_t variable, int32_t value) {
    if (variable >= 0) this->game_->SetVariable(variable, value);
    this->resumeFlag_ = 1;
    return this->EndMode(-1);
  }
};
