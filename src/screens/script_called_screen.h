// The base of the screens a script opens for an answer (the choice, the
// heroine and the place screens): the option button opens the system menu
// and the shortcut keys their screens, both leaving the script paused and
// the screen to be entered again; an answer is written for the script, and
// the script resumes at the end of the frame in which the screen ended.
#pragma once

#include <cstdint>
#include <optional>

#include "core/common_general.h"

class CScriptCalledScreen : public CCommonGeneral {
 public:
  using CCommonGeneral::CCommonGeneral;

  // With the resume flag: ApplyAnswer, then the script runs again.
  void OnFinish() override;

 protected:
  // Hands the answer to the script before it resumes (a variable, a case
  // jump); the default does nothing.
  virtual void ApplyAnswer() {}

  // The option button's frame: the calc's result when it opened the system
  // menu (take the save point, return here afterwards) or when its click is
  // still animating (-1); nothing when it was idle.
  std::optional<int32_t> CalcOptionButton();
  // The shortcut keys: the calc's result when one opened its screen.
  std::optional<int32_t> CalcShortcutKeys();
  // Leaves toward a screen that returns here (the history, the system
  // menu): the script stays paused.
  int32_t LeaveAndReturn(int32_t mode);
  // Ends with an answer: variable (when 0 or above) = value, the resume flag set.
  int32_t FinishWithAnswer(int32_t variable, int32_t value);
};
