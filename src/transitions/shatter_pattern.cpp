// Transition patterns 34, 35.

#include "transitions/shatter_pattern.h"

#include <algorithm>
#include <cmath>

#include "transitions/transition_pattern_set.h"
#include "graphics/screen_buffer.h"

CShatterPattern::CShatterPattern(CTransitionPatternSet* owner, int reverse)
    : CTransitionPattern(owner),
      design_(owner->Width(), owner->Height()),
      centreX_(owner->Width() / 2),
      centreY_(owner->Height() / 2) {
  SetReverse(reverse);
  for (int k = 0; k < CShatterDesign::kPieceCount; ++k)
    design_.FlightVelocity(k, centreX_, centreY_, speed_, vx_[k], vy_[k]);
}

void CShatterPattern::Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total,
                           const PictureOffset* oldOffset, const PictureOffset* newOffset) {
  if (!PrepareForward(oldPicture, newPicture, step, total, oldOffset, newOffset)) return;
  DrawNew(0, 0, 0, 0, width_, height_);
  // The last step is the new picture whole, even where pieces of the old one
  // would still be on the screen (on small screens most of them are).
  if (step_ >= total_) return;

  // The pieces drift for the first part, then fly out, the farther from the
  // centre the faster, covering a hundredth of the screen's diagonal per
  // unit of velocity by the end.
  const int64_t driftSteps = int64_t(total_) * driftShare_ / 100;
  double factor;
  if (step_ <= driftSteps) {
    factor = drift_ * 0.001 * step_;
  } else {
    const double flight = std::sqrt(double(width_) * width_ + double(height_) * height_) * 0.03333333333333333 * 0.3;
    factor = drift_ * 0.001 * double(driftSteps) +
             double(step_ - driftSteps) * flight / double(std::max<int64_t>(total_ - driftSteps, 1));
  }
  const CShatterDesign::Source from{reinterpret_cast<const uint32_t*>(oldPixels_), size_t(oldPitch_) / 4, width_,
                                    height_};
  const CShatterDesign::Target to{GetScreenPixels(), width_, height_};
  int32_t* spans = owner_->GetSpanBuffer();
  for (int k = 0; k < CShatterDesign::kPieceCount; ++k) {
    // The offsets are held in single precision, as the velocities are.
    const float ox = float(vx_[k] * factor), oy = float(vy_[k] * factor);
    const int64_t dx = CShatterDesign::RoundOffset(ox), dy = CShatterDesign::RoundOffset(oy);
    const CShatterDesign::Box& box = design_.PieceBox(k);
    if (!CShatterDesign::Touches(box, dx, dy, width_, height_)) continue;
    const int rows = design_.PieceSpans(k, spans, owner_->GetSpanBufferInts());
    CShatterDesign::CopySpans(spans, rows, box.top, dx, dy, from, to);
  }
}
