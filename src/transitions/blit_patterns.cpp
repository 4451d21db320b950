// Transition patterns 0, 10-21, 23, 61-64, 69-77, 84-87.

#include "transitions/blit_patterns.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "transitions/transition_pattern_set.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"

namespace {

// a x b / c with c >= 1, truncated towards zero; the product cannot overflow.
int MulDiv(int64_t a, int64_t b, int64_t c) { return int(a * b / c); }

}  // namespace

// Unlike the other patterns here, this one does its own setup instead of calling PrepareForward,
// because it also has to work without an old picture. The checks come before the blend, so a
// failed one leaves the screen as it was.
void CCrossFadePattern::Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total,
                             const PictureOffset* oldOffset, const PictureOffset* newOffset) {
  // A total of at least 1 keeps the division below valid, and the clamped step keeps the
  // percentage within 0..100.
  total_ = std::max(total, 1);
  step_ = std::clamp(step, 0, total_);
  old_ = oldPicture;
  new_ = newPicture;
  PictureOffset oldAt = oldOffset ? *oldOffset : PictureOffset{}, newAt = newOffset ? *newOffset : PictureOffset{};
  // The swap and the counted-back step balance each other: step 3 of 10 becomes step 7 towards the
  // caller's old picture, which still leaves 30 percent of the new one. Without an old picture,
  // new_ is null after the swap and nothing is drawn.
  if (reverse_ == 1) {
    std::swap(old_, new_);
    std::swap(oldAt, newAt);
    step_ = total_ - step_;
  }
  auto usable = [](const CPicture* p) { return p->HasPixels() && !p->IsPaletteKept(); };
  if (!new_ || !usable(new_) || (old_ && !usable(old_))) return;
  width_ = owner_->Width();
  height_ = owner_->Height();
  if (!GetScreenPixels() || GetScreenWidth() != width_ || GetScreenHeight() != height_) return;
  if (!FitOffset(new_->GetWidth(), new_->GetHeight(), newAt.x, newAt.y)) return;
  if (old_ && !FitOffset(old_->GetWidth(), old_->GetHeight(), oldAt.x, oldAt.y)) return;

  // Truncation means 100 is reached only at the last step; step 1 of 3 gives 33.
  const int percent = MulDiv(step_, 100, total_);
  if (old_)
    old_->CrossFadeToScreen(new_, percent, oldAt.x, oldAt.y, newAt.x, newAt.y);
  else
    new_->BlendOntoScreen(percent, newAt.x, newAt.y);
}

CSlideInPattern::CSlideInPattern(CTransitionPatternSet* owner, int reverse, int direction)
    : CTransitionPattern(owner, 1), direction_(direction) {
  SetReverse(reverse);
}

void CSlideInPattern::Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total,
                           const PictureOffset* oldOffset, const PictureOffset* newOffset) {
  if (!PrepareForward(oldPicture, newPicture, step, total, oldOffset, newOffset)) return;
  const int w = width_, h = height_;
  const int m = std::clamp(total_ - step_, 0, total_);  // how much of the old picture still shows
  // Rows and columns of the old picture still uncovered. With h = 480 at step 3 of 10, m is 7 and
  // r is 336: from the top, old rows 144..479 stay and the new picture sits at y = -336, so the
  // two meet at row 144.
  const int r = MulDiv(h, m, total_), t = MulDiv(w, m, total_);
  switch (direction_) {
    case 0:
      DrawOld(0, h - r, 0, h - r, w, r);
      DrawNew(0, -r, 0, 0, w, h);
      break;
    case 1:
      DrawOld(0, 0, 0, 0, t, h);
      DrawNew(t, 0, 0, 0, w, h);
      break;
    case 2:
      DrawOld(0, 0, 0, 0, w, r);
      DrawNew(0, r, 0, 0, w, h);
      break;
    case 3:
      DrawOld(w - t, 0, w - t, 0, t, h);
      DrawNew(-t, 0, 0, 0, w, h);
      break;
    // Other directions leave the screen untouched.
    default:
      break;
  }
}

CDoorPattern::CDoorPattern(CTransitionPatternSet* owner, int reverse, int columns)
    : CTransitionPattern(owner, 1), columns_(columns) {
  SetReverse(reverse);
}

void CDoorPattern::Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total,
                        const PictureOffset* oldOffset, const PictureOffset* newOffset) {
  if (!PrepareForward(oldPicture, newPicture, step, total, oldOffset, newOffset)) return;
  const int w = width_, h = height_;
  // Each door moves by its own width, so that on an odd size the wider second
  // door starts wholly off the screen too.
  if (columns_) {
    // b and b2 are the distances the doors still have to travel. With w = 640 at step 1 of 4 both
    // are 240: the old picture shows in columns 80..559, the left door's inner edge fills 0..79
    // and the right door starts at 560.
    const int half = w / 2, b = MulDiv(half, total_ - step_, total_), b2 = MulDiv(w - half, total_ - step_, total_);
    DrawOld(half - b, 0, half - b, 0, b + b2, h);
    DrawNew(-b, 0, 0, 0, half, h);
    DrawNew(half + b2, 0, half, 0, w - half, h);
  } else {
    const int half = h / 2, e = MulDiv(half, total_ - step_, total_), e2 = MulDiv(h - half, total_ - step_, total_);
    DrawOld(0, half - e, 0, half - e, w, e + e2);
    DrawNew(0, -e, 0, 0, w, half);
    DrawNew(0, half + e2, 0, half, w, h - half);
  }
}

CPushPattern::CPushPattern(CTransitionPatternSet* owner, int direction)
    : CTransitionPattern(owner, 1), direction_(direction) {}

void CPushPattern::Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total,
                        const PictureOffset* oldOffset, const PictureOffset* newOffset) {
  static constexpr int kMove[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
  // The constructor stores the direction unchecked, so it must be tested before it indexes kMove.
  if (direction_ < 0 || direction_ > 3) return;
  if (!PrepareForward(oldPicture, newPicture, step, total, oldOffset, newOffset)) return;
  const int w = width_, h = height_, fx = kMove[direction_][0], fy = kMove[direction_][1];
  // Offset of the old picture; the new one follows exactly one screen behind, so rounding opens no
  // gap between them. Moving left with w = 640 at step 1 of 4, the old picture is at x = -160 and
  // the new one at 480.
  const int o = MulDiv(w * fx, step_, total_), r = MulDiv(h * fy, step_, total_);
  DrawOld(o, r, 0, 0, w, h);
  DrawNew(o - w * fx, r - h * fy, 0, 0, w, h);
}

CBouncePattern::CBouncePattern(CTransitionPatternSet* owner, int variant)
    : CTransitionPattern(owner, 1), variant_(variant) {}

int CBouncePattern::FallHeight(int a, int b, int height) {
  // The fall takes 9/17 of the time, the first bounce 6/17, the second the rest.
  const int e = std::max(MulDiv(b, 9, 17), 1), f = std::max(MulDiv(b, 6, 17), 1);
  double g = 0.0;
  if (a < e) {
    const double q = double(a) / e;
    g = std::trunc(height * (1.0 - q * q) + 0.5);
  } else {
    // k is the acceleration of the fall and v a third of the landing speed, so the first bounce
    // peaks at a ninth of the height and the second, a third as fast again, at 1/81. With b = 17
    // and height 810, k is 20 and v is 60: step 12 gives 90 and step 16 gives 10.
    const double k = 2.0 * height / (double(e) * e), v = e * k * 0.3333333333333333;
    // For tiny totals the minimum of 1 for e and f can exceed b; the second bounce is then empty.
    const int64_t end = int64_t(b) - f - e < 0 ? int64_t(e) + f : b;
    if (a < int64_t(e) + f) {
      const double d = double(a) - e;
      g = std::trunc(v * d - k * d * d * 0.5 + 0.5);
    } else if (a < end) {
      const double d = double(a) - e - f;
      g = std::trunc(d * (v * 0.3333333333333333) - k * d * d * 0.5 + 0.5);
    }
  }
  // Truncated phase lengths can outlast their parabola: with b = 16, step 15 falls below zero and
  // is held at 0.
  return int(std::clamp(g, 0.0, double(height)));
}

void CBouncePattern::Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total,
                          const PictureOffset* oldOffset, const PictureOffset* newOffset) {
  if (!PrepareForward(oldPicture, newPicture, step, total, oldOffset, newOffset)) return;
  const int w = width_, h = height_, g = FallHeight(step_, total_, h);
  if (variant_ == 0) {
    DrawOld(0, h - g, 0, h - g, w, g);
    DrawNew(0, -g, 0, 0, w, h);
  } else {
    DrawNew(0, 0, 0, 0, w, h - g);
    DrawOld(0, h - g, 0, 0, w, h);
  }
}

// The count divides the screen and indexes the five speeds, hence 1..5.
CBandScrollPattern::CBandScrollPattern(CTransitionPatternSet* owner, int count, int rows)
    : CTransitionPattern(owner, 1), count_(std::clamp(count, 1, 5)), rows_(rows) {}

void CBandScrollPattern::Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total,
                              const PictureOffset* oldOffset, const PictureOffset* newOffset) {
  static constexpr int kSpeed[5] = {2, 3, 5, 4, 1};
  if (!PrepareForward(oldPicture, newPicture, step, total, oldOffset, newOffset)) return;
  const int w = width_, h = height_;
  // Step 0 is drawn by the bands, which then still show the old picture.
  if (step_ > 0 && step_ >= total_ - 1) {
    DrawNew(0, 0, 0, 0, w, h);
    return;
  }
  const int across = rows_ ? h : w, d = rows_ ? w : h;
  const int band = across / count_;
  for (int i = 0; i < count_; ++i) {
    // An odd number of picture lengths to travel makes step 0 show the old picture in place and
    // the end the new one.
    const int64_t k = 2 * kSpeed[i] + 1;
    // Each band comes to rest one step after the one before: a total of 20 with 3 bands gives 16,
    // 17 and 18.
    const int64_t t2 = std::max<int64_t>(int64_t(total_) - count_ + i - 1, 1);
    const int64_t rem = std::clamp<int64_t>(t2 - step_, 0, t2);
    // rem^2 x K x D / T^2 without overflow: rem <= T, so rem^2 / T^2 <= 1.
    __extension__ using Wide = __int128;
    int64_t o = int64_t(Wide(rem) * rem * k * d / (Wide(t2) * t2)) % (2 * int64_t(d));
    if (i & 1) o = (2 * int64_t(d) - o) % (2 * int64_t(d));
    const int t = int((d + o) % (2 * int64_t(d)));
    // The last band takes the remainder: 640 columns in 3 bands give 213, 213 and 214.
    const int at = i * band, size = i == count_ - 1 ? across - at : band;
    // Old and new copies alternate at intervals of d. As t lies in 0..2d - 1, these four cover the
    // band wherever it has scrolled to.
    const int along[4] = {t - 2 * d, t - d, t, t + d};
    for (int j = 0; j < 4; ++j) {
      const bool fromNew = j & 1;
      const int dx = rows_ ? along[j] : at, dy = rows_ ? at : along[j];
      const int ax = rows_ ? 0 : at, ay = rows_ ? at : 0;
      const int bw = rows_ ? w : size, bh = rows_ ? size : h;
      if (fromNew)
        DrawNew(dx, dy, ax, ay, bw, bh);
      else
        DrawOld(dx, dy, ax, ay, bw, bh);
    }
  }
}

CZoomBoxPattern::CZoomBoxPattern(CTransitionPatternSet* owner, int reverse, int translucent)
    : CTransitionPattern(owner), translucent_(translucent) {
  SetReverse(reverse);
}

void CZoomBoxPattern::Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total,
                           const PictureOffset* oldOffset, const PictureOffset* newOffset) {
  if (!PrepareForward(oldPicture, newPicture, step, total, oldOffset, newOffset)) return;
  const int w = width_, h = height_;
  // The halved box sizes would miss the last column or row of an odd screen, so the ends are drawn
  // whole.
  if (step_ <= 0 || step_ >= total_) {
    if (step_ <= 0)
      DrawOld(0, 0, 0, 0, w, h);
    else
      DrawNew(0, 0, 0, 0, w, h);
    return;
  }
  // On 640 x 480 at step 1 of 4, half is 80 and g is 120, so the box spans columns 240..399 and
  // rows 180..299.
  const int g = MulDiv(step_, h, total_), half = MulDiv(step_, w, total_) / 2;
  const int x0 = std::max(w / 2 - half, 0), x1 = std::min(w / 2 + half, w);
  const int y0 = std::max(h / 2 - g / 2, 0), y1 = std::min(h / 2 + g / 2, h);
  // A translucent box blends with what lies beneath, so the old picture must be drawn there first;
  // an opaque one needs only the four strips around it.
  if (translucent_) {
    DrawOld(0, 0, 0, 0, w, h);
  } else {
    DrawOld(0, 0, 0, 0, w, y0);
    DrawOld(0, y1, 0, y1, w, h - y1);
    DrawOld(0, y0, 0, y0, x0, y1 - y0);
    DrawOld(x1, y0, x1, y0, w - x1, y1 - y0);
  }
  // In the first steps of a long transition the box can still be empty; the old picture then
  // already fills the screen.
  if (x1 <= x0 || y1 <= y0) return;
  new_->BltZoom(x0, y0, x1 - x0, y1 - y0, newX_, newY_, w, h, translucent_ ? MulDiv(step_, 100, total_) : 100,
                translucent_);
}
