// Transition patterns 1-5, 8, 22, 26, 27, 39, 41-47.

#include "transitions/row_patterns.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/random.h"
#include "graphics/picture.h"
#include "host/debug_log.h"

namespace {

// One run of a row: n pixels from the old (0) or the new (1) picture.
struct Run {
  int fromNew, n;
};

}  // namespace

// ---- Blinds ----

namespace {

// The runs of the blinds along a length of `blocks` blocks of 32 at the
// front m: fully new blocks, the blocks in transition, fully old blocks.
template <typename Emit>
void Slats(int blocks, int m, Emit emit) {
  const int t = std::clamp(m - 15, 0, blocks), u = std::max(blocks - m, 0);
  int c = blocks - u - t;
  if (c < 0) {
    host::DebugLog("Error in Curtain()\n");
    c = 0;
  }
  emit(1, t * 32);
  const int v = std::min(m + 1, 15);
  for (int i = 0; i < c; ++i) {
    const int open = std::clamp(v - i, 0, 16);
    emit(1, open);
    emit(0, 16 - open);
    emit(1, open);
    emit(0, 16 - open);
  }
  emit(0, u * 32);
}

}  // namespace

// A width that is not a multiple of 32 ends in a narrower block, cut at the
// screen's edge as the row blinds cut theirs.
void CCurtainPattern::Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total,
                           const PictureOffset* oldOffset, const PictureOffset* newOffset) {
  if (!PrepareForward(oldPicture, newPicture, step, total, oldOffset, newOffset)) return;
  const int blocks = (width_ + 31) / 32, m = int(int64_t(blocks + 16) * step_ / total_);
  for (int y = 0; y < height_; ++y) {
    uint32_t* dst = ScreenRow(y);
    const uint32_t *o = OldRow(y), *n = NewRow(y);
    int x = 0;
    Slats(blocks, m, [&](int fromNew, int count) {
      count = std::min(count, width_ - x);
      std::memcpy(dst + x, (fromNew ? n : o) + x, size_t(count) * 4);
      x += count;
    });
  }
}

void CRowCurtainPattern::Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total,
                              const PictureOffset* oldOffset, const PictureOffset* newOffset) {
  if (!PrepareForward(oldPicture, newPicture, step, total, oldOffset, newOffset)) return;
  const int blocks = (height_ + 31) / 32, m = int(int64_t(blocks + 16) * step_ / total_);
  int y = 0;
  Slats(blocks, m, [&](int fromNew, int count) {
    for (int end = std::min(y + count, height_); y < end; ++y)
      std::memcpy(ScreenRow(y), fromNew ? NewRow(y) : OldRow(y), size_t(width_) * 4);
  });
}

// ---- Interlace ----

// At the front r, r even rows from the bottom and r odd rows from the top
// show the new picture; an odd height's last row goes with the lowest even
// row, the first to turn.
void CInterlacePattern::Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total,
                             const PictureOffset* oldOffset, const PictureOffset* newOffset) {
  if (!PrepareForward(oldPicture, newPicture, step, total, oldOffset, newOffset)) return;
  const int half = height_ / 2, r = int(int64_t(half) * step_ / total_);
  auto copy = [&](int y, bool fromNew) {
    std::memcpy(ScreenRow(y), fromNew ? NewRow(y) : OldRow(y), size_t(width_) * 4);
  };
  for (int i = half; i >= 1; --i) {
    const int p = half - i;
    copy(2 * p, i <= r);
    copy(2 * p + 1, !(i <= half - r));
  }
  if (height_ & 1) copy(height_ - 1, r >= 1);
}

// ---- Diagonal slide and push ----

void CDiagonalSlidePattern::Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total,
                                 const PictureOffset* oldOffset, const PictureOffset* newOffset) {
  if (!PrepareForward(oldPicture, newPicture, step, total, oldOffset, newOffset)) return;
  const int64_t front = int64_t(width_ + height_) * (total_ - step_) / total_;
  for (int y = 0; y < height_; ++y) {
    const int n = int(std::clamp<int64_t>(front - y, 0, width_));
    uint32_t* dst = ScreenRow(y);
    std::memcpy(dst, OldRow(y) + (push_ ? width_ - n : 0), size_t(n) * 4);
    std::memcpy(dst + n, NewRow(y), size_t(width_ - n) * 4);
  }
}

// ---- Split circle ----

void CSplitCirclePattern::Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total,
                               const PictureOffset* oldOffset, const PictureOffset* newOffset) {
  if (!PrepareForward(oldPicture, newPicture, step, total, oldOffset, newOffset)) return;
  const int cx = width_ / 2, cy = height_ / 2;
  const int64_t reach = int64_t(std::sqrt(double(cx) * cx + double(cy) * cy)) + 1;
  const int64_t r = int64_t(std::min(step_, total_)) * reach / total_;
  for (int j = 0; j < height_; ++j) {
    const int64_t q = r * r - int64_t(j - cy) * (j - cy);
    int h = 0;
    if (q > 0) {
      const double root = std::sqrt(double(q)) + 0.5;
      h = root >= cx ? cx : int(root);
    }
    // On an odd width the middle column opens with the circle.
    const int n = cx - h, gap = h > 0 ? width_ - 2 * n : 0;
    uint32_t* dst = ScreenRow(j);
    const uint32_t* o = OldRow(j);
    std::memcpy(dst, o, size_t(n) * 4);
    std::memcpy(dst + n, NewRow(j), size_t(gap) * 4);
    std::memcpy(dst + n + gap, o + n, size_t(width_ - n - gap) * 4);
  }
}

// ---- Smear ----

void CSmearPattern::Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total,
                         const PictureOffset* oldOffset, const PictureOffset* newOffset) {
  if (!PrepareForward(oldPicture, newPicture, step, total, oldOffset, newOffset)) return;
  const int64_t w = width_;
  const int o = int(std::clamp<int64_t>(w * step_ * 2 / total_, 0, 2 * w));
  for (int y = 0; y < height_; ++y) {
    uint32_t* dst = ScreenRow(y);
    if (o < width_) {
      const uint32_t* row = OldRow(y);
      if (o > 0) std::fill_n(dst, o, row[o - 1]);
      std::memcpy(dst + o, row + o, size_t(width_ - o) * 4);
    } else {
      const int c = o - width_;
      const uint32_t* row = NewRow(y);
      std::memcpy(dst, row, size_t(c) * 4);
      if (c < width_) std::fill_n(dst + c, width_ - c, row[c]);
    }
  }
}

// ---- Wave ----

void CWavePattern::Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total,
                        const PictureOffset* oldOffset, const PictureOffset* newOffset) {
  if (!PrepareForward(oldPicture, newPicture, step, total, oldOffset, newOffset)) return;
  // A total of 1 has a first half of 1 step, so that step 0 is the old picture.
  const int s0 = step_, t = total_, w = width_, half = std::max(t / 2, 1);
  const bool fromNew = !(s0 < half);
  const double f = s0;
  const double amplitude = s0 < t ? w * 0.9 * (s0 < half ? f : t - f) / (t * 0.5) : 0.0;
  for (int j = 0; j < height_; ++j) {
    const double wave = amplitude * std::cos(6.28318 / height_ * 4 * (f * 10 + j)) + 0.5;
    const int s = int(std::clamp(std::trunc(wave), double(1 - w), double(w - 1)));
    const uint32_t* src = fromNew ? NewRow(j) : OldRow(j);
    uint32_t* dst = ScreenRow(j);
    if (s < 0) {
      std::fill_n(dst, -s, fill_ ? 0u : src[0]);
      std::memcpy(dst - s, src, size_t(w + s) * 4);
    } else {
      std::memcpy(dst, src + s, size_t(w - s) * 4);
      std::fill_n(dst + w - s, s, fill_ ? 0u : src[w - 1]);
    }
  }
}

// ---- Random rows ----

void CRandomRowsPattern::Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total,
                              const PictureOffset* oldOffset, const PictureOffset* newOffset) {
  if (!PrepareForward(oldPicture, newPicture, step, total, oldOffset, newOffset)) return;
  for (int y = 0; y < height_; ++y) {
    const bool fromNew = base::Rand() % total_ < step_;
    std::memcpy(ScreenRow(y), fromNew ? NewRow(y) : OldRow(y), size_t(width_) * 4);
  }
}

// ---- Mirror roll ----

void CMirrorRollPattern::Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total,
                              const PictureOffset* oldOffset, const PictureOffset* newOffset) {
  if (!PrepareForward(oldPicture, newPicture, step, total, oldOffset, newOffset)) return;
  const int h = height_;
  const int c2 = int(std::clamp<int64_t>(int64_t(step_) * h / total_, 0, h));
  const int c3 = std::min(std::max(c2 - 1, 0), h - c2);
  const size_t bytes = size_t(width_) * 4;
  for (int y = 0; y < c2; ++y) std::memcpy(ScreenRow(y), NewRow(y), bytes);
  for (int k = 0; k < c3; ++k) std::memcpy(ScreenRow(c2 + k), NewRow(c2 - 2 - k), bytes);
  for (int y = c2 + c3; y < h; ++y) std::memcpy(ScreenRow(y), OldRow(y), bytes);
}

// ---- Falling rows ----

CFallingRowsPattern::CFallingRowsPattern(CTransitionPatternSet* owner, int reverse, int mode)
    : CTransitionPattern(owner), mode_(mode) {
  SetReverse(reverse);
}

// Old row start + j lands j rows further plus the gaps before it: one row of
// the new picture after the second row, two after the third, and so on up
// to eight.
void CFallingRowsPattern::Fall(int start, int first, int last, int down) const {
  const size_t bytes = size_t(width_) * 4;
  const int sign = down ? 1 : -1;
  // Rows between first and the start stay old in place.
  if (down) {
    for (int y = first; y <= std::min(start - 1, last); ++y) std::memcpy(ScreenRow(y), OldRow(y), bytes);
  } else {
    for (int y = std::max(start + 1, first); y <= last; ++y) std::memcpy(ScreenRow(y), OldRow(y), bytes);
  }
  int64_t at = start, from = start;
  for (int j = 0;; ++j) {
    if (j > 0) {
      const int gap = std::min(j - 1, 8);
      for (int g = 1; g <= gap; ++g) {
        const int64_t y = at + sign * g;
        if (y >= first && y <= last) std::memcpy(ScreenRow(int(y)), NewRow(int(y)), bytes);
      }
      at += sign * (gap + 1);
      from += sign;
    }
    if (down ? at > last : at < first) break;
    if (down ? at < first : at > last) continue;
    const bool inside = from >= first && from <= last;
    std::memcpy(ScreenRow(int(at)), inside ? OldRow(int(from)) : NewRow(int(at)), bytes);
  }
}

void CFallingRowsPattern::Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total,
                               const PictureOffset* oldOffset, const PictureOffset* newOffset) {
  if (!PrepareForward(oldPicture, newPicture, step, total, oldOffset, newOffset)) return;
  const int h = height_;
  const int64_t d = std::min(step_, total_), b = h / 8 + h + 8;
  switch (mode_) {
    case 0:
      Fall(int(h - d * b / total_), 0, h - 1, 1);
      break;
    case 1:
      Fall(int(d * b / total_), 0, h - 1, 0);
      break;
    default: {
      // Each half falls as a screen of half the height would: with B / 2 the
      // rows near the middle would still show the old picture at the end.
      const int64_t b2 = h / 2 / 8 + h / 2 + 8;
      const int k = int(d * b2 / total_);
      Fall(k, 0, h / 2 - 1, 0);
      Fall(h - k, h / 2, h - 1, 1);
      break;
    }
  }
}
