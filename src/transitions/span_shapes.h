// Transition patterns 6, 7, 9, 24, 25, 36, 37, 48-59, 65-68.
// The span-mask transition patterns: shapes that only say, row by row, which
// runs of the screen show the old picture and which the new one (with a soft
// blended edge for the soft wipes); the span base copies the runs.
#pragma once

#include "transitions/span_mask_pattern.h"

// A circle of the new picture grows from the screen centre (reversed: a
// circle of the old picture shrinks into it).
class CCirclePattern : public CSpanMaskPattern {
 public:
  CCirclePattern(CTransitionPatternSet* owner, int reverse);
  void BuildSpans(int step, int total) override;
};

// A hand sweeps clockwise from 12 o'clock, the new picture filling behind it.
class CClockPattern : public CSpanMaskPattern {
 public:
  explicit CClockPattern(CTransitionPatternSet* owner);
  void BuildSpans(int step, int total) override;
};

// A wipe from the left in which every row has its own start and speed, taken
// from the set's row random table.
class CRandomRowWipePattern : public CSpanMaskPattern {
 public:
  CRandomRowWipePattern(CTransitionPatternSet* owner, int reverse, int soft, int edge);
  void BuildSpans(int step, int total) override;
};

// A wipe from the left whose edge wobbles with three sine waves.
class CWavyWipePattern : public CSpanMaskPattern {
 public:
  CWavyWipePattern(CTransitionPatternSet* owner, int reverse, int soft, int edge);
  void BuildSpans(int step, int total) override;
};

// A soft diagonal edge swept from the top-left corner (direction 0) or the
// bottom-left one (1); 2 and 3 run those backwards.
class CDiagonalWipePattern : public CSpanMaskPattern {
 public:
  CDiagonalWipePattern(CTransitionPatternSet* owner, int direction);
  void BuildSpans(int step, int total) override;

 private:
  int direction_;
};
