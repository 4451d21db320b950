/*
 * Builds a table of transition patterns once, indexed by effect number, and passes each drawing
 * call to the pattern with that number. Numbers without a drawing class of their own get a
 * cross-fade. Every pattern receives a pointer to the set, which also holds a span buffer and a
 * table of random numbers made on first request.
 */
#include "effects/transition_pattern_set.h"

#include <algorithm>
#include <new>

#include "base/random.h"
#include "effects/blit_patterns.h"
#include "graphics/screen_buffer.h"

namespace {

using Table = std::array<std::unique_ptr<CTransitionPattern>, kPatternTableSize>;

template <typename T, typename... Args>
void Put(Table& table, int n, CTransitionPatternSet* set, Args... args) {
  table[n] = std::make_unique<T>(set, args...);
}

// The row, pixel, span-mask and shatter patterns are drawn as the
// cross-fade until they exist.
void PutStandIn(Table& table, int first, int last, CTransitionPatternSet* set) {
  for (int n = first; n <= last; ++n) Put<CCrossFadePattern>(table, n, set);
}

}  // namespace

CTransitionPatternSet::CTransitionPatternSet()
    : width_(GetScreenWidth()), height_(GetScreenHeight()), spans_(size_t(std::max(width_, height_)) * 8) {
  Table& t = table_;
  Put<CCrossFadePattern>(t, 0, this);
  PutStandIn(t, 1, 9, this);
  for (int d = 0; d < 4; ++d) Put<CSlideInPattern>(t, 10 + d, this, 0, d);
  for (int d = 0; d < 4; ++d) Put<CSlideInPattern>(t, 14 + d, this, 1, d);
  Put<CDoorPattern>(t, 18, this, 0, 0);
  Put<CDoorPattern>(t, 19, this, 0, 1);
  Put<CDoorPattern>(t, 20, this, 1, 0);
  Put<CDoorPattern>(t, 21, this, 1, 1);
  PutStandIn(t, 22, 22, this);
  Put<CBouncePattern>(t, 23, this, 0);
  PutStandIn(t, 24, 60, this);
  for (int d = 0; d < 4; ++d) Put<CPushPattern>(t, 61 + d, this, d);
  PutStandIn(t, 65, 68, this);
  // 69..72 and 74..77 take the same values 2..5 and differ in the last argument.
  for (int c = 0; c < 4; ++c) Put<CBandScrollPattern>(t, 69 + c, this, 2 + c, 0);
  Put<CBouncePattern>(t, 73, this, 1);
  for (int c = 0; c < 4; ++c) Put<CBandScrollPattern>(t, 74 + c, this, 2 + c, 1);
  PutStandIn(t, 78, 83, this);
  Put<CZoomBoxPattern>(t, 84, this, 0, 0);
  Put<CZoomBoxPattern>(t, 85, this, 1, 0);
  Put<CZoomBoxPattern>(t, 86, this, 0, 1);
  Put<CZoomBoxPattern>(t, 87, this, 1, 1);
}

CTransitionPatternSet::~CTransitionPatternSet() {
  // Both buffers are gone before the patterns' Release runs, so Release must not count on them.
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

const int32_t* CTransitionPatternSet::GetRowRandoms() {
  // Later calls return the same numbers. After a failed allocation the result is null, and the
  // next call tries again.
  if (!rowRandoms_) FillRowRandoms();
  return rowRandoms_.get();
}

void CTransitionPatternSet::FillRowRandoms() {
  const size_t n = 2 * size_t(height_);
  // An existing table is refilled in place, so pointers already handed out stay valid.
  if (!rowRandoms_) rowRandoms_.reset(new (std::nothrow) int32_t[n]);
  if (!rowRandoms_) return;
  for (size_t i = 0; i < n; ++i) rowRandoms_[i] = base::Rand() & 0x7FFF;
}
