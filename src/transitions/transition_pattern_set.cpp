/*
 * Builds the table of transition patterns by number, passes each draw call to the pattern in its
 * slot, and owns the buffers the patterns share. The patterns keep a pointer back to the set and
 * read the screen size, span buffer and row randoms through it, so they can't outlive it. The size
 * is read once at construction, and Prepare turns down a screen of any other size. The row randoms
 * are made only when first asked for.
 */
#include "transitions/transition_pattern_set.h"

#include <algorithm>
#include <new>

#include "base/random.h"
#include "transitions/blit_patterns.h"
#include "transitions/pixel_patterns.h"
#include "transitions/row_patterns.h"
#include "transitions/shatter_pattern.h"
#include "transitions/span_shapes.h"
#include "transitions/star_shapes.h"
#include "graphics/screen_buffer.h"

namespace {

using Table = std::array<std::unique_ptr<CTransitionPattern>, kPatternTableSize>;

// The constructor arguments after the set are passed on as given. A slot filled twice would delete
// its first pattern without calling Release, so each number is used once.
template <typename T, typename... Args>
void Put(Table& table, int n, CTransitionPatternSet* set, Args... args) {
  table[n] = std::make_unique<T>(set, args...);
}

}  // namespace

// The span buffer's size is computed from width_ and height_, which must therefore stay declared
// before spans_. Eight ints per row leave room for the star shapes' records of six.
CTransitionPatternSet::CTransitionPatternSet()
    : width_(GetScreenWidth()), height_(GetScreenHeight()), spans_(size_t(std::max(width_, height_)) * 8) {
  Table& t = table_;
  Put<CCrossFadePattern>(t, 0, this);
  Put<CCurtainPattern>(t, 1, this);
  Put<CRowCurtainPattern>(t, 2, this);
  Put<CInterlacePattern>(t, 3, this);
  Put<CDiagonalSlidePattern>(t, 4, this);
  Put<CDiagonalPushPattern>(t, 5, this);
  Put<CCirclePattern>(t, 6, this, 0);
  Put<CCirclePattern>(t, 7, this, 1);
  Put<CSplitCirclePattern>(t, 8, this);
  Put<CClockPattern>(t, 9, this);
  for (int d = 0; d < 4; ++d) Put<CSlideInPattern>(t, 10 + d, this, 0, d);
  for (int d = 0; d < 4; ++d) Put<CSlideInPattern>(t, 14 + d, this, 1, d);
  Put<CDoorPattern>(t, 18, this, 0, 0);
  Put<CDoorPattern>(t, 19, this, 0, 1);
  Put<CDoorPattern>(t, 20, this, 1, 0);
  Put<CDoorPattern>(t, 21, this, 1, 1);
  Put<CSmearPattern>(t, 22, this);
  Put<CBouncePattern>(t, 23, this, 0);
  Put<CRandomRowWipePattern>(t, 24, this, 0, 0, 64);
  Put<CRandomRowWipePattern>(t, 25, this, 1, 0, 64);
  Put<CWavePattern>(t, 26, this, 0);
  Put<CWavePattern>(t, 27, this, 1);
  Put<CStarPattern>(t, 28, this, 0);
  Put<CStarPattern>(t, 29, this, 1);
  Put<CHeartPattern>(t, 30, this, 0);
  Put<CHeartPattern>(t, 31, this, 1);
  Put<CRotatingStarPattern>(t, 32, this, 0, 0);
  Put<CRotatingStarPattern>(t, 33, this, 1, 0);
  Put<CShatterPattern>(t, 34, this, 0);
  Put<CShatterPattern>(t, 35, this, 1);
  Put<CWavyWipePattern>(t, 36, this, 0, 0, 64);
  Put<CWavyWipePattern>(t, 37, this, 1, 0, 64);
  Put<CMosaicPattern>(t, 38, this);
  Put<CRandomRowsPattern>(t, 39, this);
  Put<CAddFadePattern>(t, 40, this);
  Put<CMirrorRollPattern>(t, 41, this);
  for (int k = 0; k < 6; ++k) Put<CFallingRowsPattern>(t, 42 + k, this, k & 1, k / 2);
  // Three edge widths, 64, 128 and 256, first forward and then reversed: k = 4 gives pattern 52,
  // reversed with an edge of 128.
  for (int k = 0; k < 6; ++k) Put<CRandomRowWipePattern>(t, 48 + k, this, k / 3, 1, 64 << (k % 3));
  for (int k = 0; k < 6; ++k) Put<CWavyWipePattern>(t, 54 + k, this, k / 3, 1, 64 << (k % 3));
  Put<CMultiplyFadePattern>(t, 60, this);
  for (int d = 0; d < 4; ++d) Put<CPushPattern>(t, 61 + d, this, d);
  for (int d = 0; d < 4; ++d) Put<CDiagonalWipePattern>(t, 65 + d, this, d);
  for (int c = 0; c < 4; ++c) Put<CBandScrollPattern>(t, 69 + c, this, 2 + c, 0);
  Put<CBouncePattern>(t, 73, this, 1);
  for (int c = 0; c < 4; ++c) Put<CBandScrollPattern>(t, 74 + c, this, 2 + c, 1);
  Put<CRotatingStarPattern>(t, 78, this, 0, 1);
  Put<CRotatingStarPattern>(t, 79, this, 1, 1);
  for (int d = 0; d < 4; ++d) Put<CZoomThroughPattern>(t, 80 + d, this, d);
  Put<CZoomBoxPattern>(t, 84, this, 0, 0);
  Put<CZoomBoxPattern>(t, 85, this, 1, 0);
  Put<CZoomBoxPattern>(t, 86, this, 0, 1);
  Put<CZoomBoxPattern>(t, 87, this, 1, 1);
}

// The shared buffers are emptied before the patterns are released, so a Release override can't
// count on their contents.
CTransitionPatternSet::~CTransitionPatternSet() {
  rowRandoms_.reset();
  spans_.clear();
  for (int n = kPatternTableSize - 1; n >= 0; --n) {
    if (!table_[n]) continue;
    table_[n]->Release();
    table_[n].reset();
  }
}

CTransitionPattern* CTransitionPatternSet::GetPattern(int n) const {
  return n >= 0 && n < kPatternTableSize ? table_[n].get() : nullptr;
}

void CTransitionPatternSet::Draw(int n, CPicture* oldPicture, CPicture* newPicture, int step, int total,
                                 const PictureOffset* oldOffset, const PictureOffset* newOffset) {
  if (CTransitionPattern* pattern = GetPattern(n)) pattern->Draw(oldPicture, newPicture, step, total, oldOffset, newOffset);
}

// After a failed allocation the pointer stays null, so the next call tries again.
const int32_t* CTransitionPatternSet::GetRowRandoms() {
  if (!rowRandoms_) FillRowRandoms();
  return rowRandoms_.get();
}

// Row i owns the values 2i and 2i + 1, which the random row wipe takes as its start and its speed.
// A repeated call keeps the buffer but draws new values, which changes the look of a wipe already
// under way.
void CTransitionPatternSet::FillRowRandoms() {
  const size_t n = 2 * size_t(height_);
  if (!rowRandoms_) rowRandoms_.reset(new (std::nothrow) int32_t[n]);
  if (!rowRandoms_) return;
  for (size_t i = 0; i < n; ++i) rowRandoms_[i] = base::Rand() & 0x7FFF;
}
