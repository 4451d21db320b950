// Transition patterns 28-33, 78, 79.
// The span-mask shapes with up to three runs of each picture in a row: a
// five-pointed star and a heart growing from the screen centre, and a star
// that turns while it grows. Inside the shape is the new picture.
#pragma once

#include "transitions/span_mask_pattern.h"

// A regular five-pointed star with one point straight up.
class CStarPattern : public CSpanMaskPattern {
 public:
  CStarPattern(CTransitionPatternSet* owner, int reverse);
  void BuildSpans(int step, int total) override;
};

// Two round lobes over a point, growing until it is twice the screen wide.
class CHeartPattern : public CSpanMaskPattern {
 public:
  CHeartPattern(CTransitionPatternSet* owner, int reverse);
  void BuildSpans(int step, int total) override;
};

// The star turning clockwise: ten times its symmetry angle over the
// transition, or three times with the slow flag.
class CRotatingStarPattern : public CSpanMaskPattern {
 public:
  CRotatingStarPattern(CTransitionPatternSet* owner, int reverse, int slow);
  void BuildSpans(int step, int total) override;

 private:
  int slow_;
};
