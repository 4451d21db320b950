// The start mode (mode 1, section "nothing"): it fills the screen with one
// colour and, after a single frame, moves on to its next mode (the logos by
// default), to the codec error screen when the movie codec is too old (the
// check runs once that frame's colour is on the screen), or straight into a
// new game when the game starts at its script.
#pragma once

#include <cstdint>

#include "core/common_general.h"

class CNothing : public CCommonGeneral {
 public:
  explicit CNothing(CCommonGame* game);

  int32_t Calc() override;
  int32_t Print() override;
  void Init() override {}

 private:
  int32_t fillColorR_ = 255, fillColorG_ = 255, fillColorB_ = 255;
  int32_t codecCheckFlag_ = 0;
  int32_t codecLevel_ = -1;  // -1 until the codec has been checked
  int32_t codecLimit_ = 3;
  int32_t startupJumpScriptFlag_ = 0;
  int32_t nextMode_ = 2;
};
