// Transition patterns 34, 35.
// The shatter transition: the old picture breaks into the 32 pieces of the
// shatter design, which drift and then fly out from the screen centre over
// the new picture (reversed: pieces of the new picture fly in and assemble).
#pragma once

#include "transitions/shatter_design.h"
#include "transitions/transition_pattern.h"

class CShatterPattern : public CTransitionPattern {
 public:
  CShatterPattern(CTransitionPatternSet* owner, int reverse);
  void Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total, const PictureOffset* oldOffset,
            const PictureOffset* newOffset) override;

  float VelocityX(int piece) const { return vx_[piece]; }
  float VelocityY(int piece) const { return vy_[piece]; }

 private:
  CShatterDesign design_;
  // The share of the transition spent drifting (percent), the drift's speed
  // (thousandths of the velocity per step) and the flight's speed percent.
  int32_t driftShare_ = 20, drift_ = 10, speed_ = 100;
  int32_t centreX_, centreY_;
  float vx_[CShatterDesign::kPieceCount] = {}, vy_[CShatterDesign::kPieceCount] = {};
};
