// Transition patterns 38, 40, 60, 80-83.

#include "transitions/pixel_patterns.h"

#include <algorithm>

#include "base/random.h"
#include "graphics/blitters_rows.h"
#include "transitions/transition_pattern_set.h"

void CMosaicPattern::Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total,
                          const PictureOffset* oldOffset, const PictureOffset* newOffset) {
  if (!PrepareForward(oldPicture, newPicture, step, total, oldOffset, newOffset)) return;
  const int half = std::max(total_ / 2, 1);
  int s = step_;
  if (step_ >= half) {
    Reverse();
    s = std::min(half, total_ - step_);
  }
  const int w = width_, h = height_;
  // The ends show the pictures whole whatever the total.
  const int b = int(std::min<int64_t>((int64_t(s) + 1) * 64 / half, 64));
  if (s == 0 || b <= 1) {
    for (int y = 0; y < h; ++y) std::copy_n(OldRow(y), w, ScreenRow(y));
    return;
  }
  const int rx = base::Rand() % (w % b ? w % b : b);
  const int ry = base::Rand() % (h % b ? h % b : b);
  for (int by = 0; by < h; by += b) {
    const uint32_t* row = OldRow(by + ry);
    const int rows = std::min(b, h - by);
    for (int y = by; y < by + rows; ++y) {
      uint32_t* dst = ScreenRow(y);
      for (int bx = 0; bx < w; bx += b) std::fill_n(dst + bx, std::min(b, w - bx), row[bx + rx]);
    }
  }
}

void CAddFadePattern::Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total,
                           const PictureOffset* oldOffset, const PictureOffset* newOffset) {
  if (!PrepareForward(oldPicture, newPicture, step, total, oldOffset, newOffset)) return;
  int half = std::max(total_ / 2, 1);
  int64_t f = step_;
  if (step_ >= half) {
    Reverse();
    f = total_ - step_;
    half = std::max(total_ - half, 1);
  }
  const int k = int(std::clamp<int64_t>(f * 256 / half, 0, 256));
  // Each byte min(((new * k) >> 8) + old, 255), which is
  // min(old * 256 + new * k, 65535) >> 8: the blend of two rows.
  const BlitRows& rows = ActiveBlitRows();
  for (int y = 0; y < height_; ++y) rows.blendTwo(ScreenRow(y), OldRow(y), NewRow(y), width_, 256, k);
}

void CMultiplyFadePattern::Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total,
                                const PictureOffset* oldOffset, const PictureOffset* newOffset) {
  if (!PrepareForward(oldPicture, newPicture, step, total, oldOffset, newOffset)) return;
  const int half = std::max(total_ / 2, 1);
  // The middle step is the product from either half; with a total of 1 the
  // only step after 0 is the new picture's.
  const bool first = step_ < half;
  const int k = int(std::clamp<int64_t>(int64_t(first ? step_ : total_ - step_) * 256 / half, 0, 256));
  // Each byte ((256 - k) * a + k * ((b * a) >> 8)) >> 8: the product's row,
  // then the blend of a with it (whose sum stays below 65536, as
  // (b * a) >> 8 is at most a).
  const BlitRows& rows = ActiveBlitRows();
  for (int y = 0; y < height_; ++y) {
    const uint32_t* a = first ? OldRow(y) : NewRow(y);
    const uint32_t* b = first ? NewRow(y) : OldRow(y);
    uint32_t* dst = ScreenRow(y);
    rows.multiply(dst, a, b, width_);
    rows.blendTwo(dst, a, dst, width_, 256 - k, k);
  }
}

void CZoomThroughPattern::Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total,
                               const PictureOffset* oldOffset, const PictureOffset* newOffset) {
  if (!PrepareForward(oldPicture, newPicture, step, total, oldOffset, newOffset)) return;
  const int64_t z = int64_t(2) << (std::clamp(depth_, 0, 3) + 1);
  const int64_t half = std::max(total_ / 2, 1);
  int64_t s = step_;
  if (step_ >= half) {
    Reverse();
    s = std::min<int64_t>(total_ - step_, half);
  }
  const int64_t w = width_, h = height_;
  const int64_t left = s * (w / 2 - w / z / 2) / half, top = (h / 2 - h / z / 2) * s / half;
  const int64_t right = std::min(w + (w / 2 + w / z / 2 - w) * s / half, w);
  const int64_t bottom = std::min(h + (h / 2 + h / z / 2 - h) * s / half, h);
  const int64_t dx = ((right - left) << 16) / w, dy = ((bottom - top) << 16) / h;
  // The source column of every screen column, in the set's span buffer.
  int32_t* columns = owner_->GetSpanBuffer();
  for (int64_t x = 0; x < w; ++x) columns[x] = int32_t(left + ((x * dx) >> 16));
  for (int64_t y = 0; y < h; ++y) {
    const uint32_t* src = OldRow(int(top + ((y * dy) >> 16)));
    uint32_t* dst = ScreenRow(int(y));
    for (int64_t x = 0; x < w; ++x) dst[x] = src[columns[x]];
  }
}
