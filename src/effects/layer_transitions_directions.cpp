/*
 * Fills a ripple's direction table by working each distance once and writing it to up to four
 * mirrored pixels. The builder picks the rows and columns to work, hands them in chunks to a
 * kernel, then scatters the lanes into the table. The kernel is the vector one where available,
 * else the plain loop here.
 */
#include "effects/layer_transitions_directions.h"

#include <algorithm>
#include <utility>

namespace {

void Lanes(double cx, double dy, int x0, int n, double maxRadius, RippleLanes* out) {
  for (int i = 0; i < n; ++i) RippleLane(cx, dy, x0 + i, maxRadius, out, i);
}

constexpr RippleKernel kScalar = {Lanes};

}  // namespace

const RippleKernel& ScalarRippleKernel() { return kScalar; }

const RippleKernel& ActiveRippleKernel() {
  // The static's initialiser runs once, on the first call; later calls reuse its choice.
  static const RippleKernel* const fastest = [] {
    if (const RippleKernel* k = Avx2RippleKernel()) return k;
    return &kScalar;
  }();
  return *fastest;
}

void BuildRippleDirections(std::span<RippleDirection> table, int width, int height, int32_t cx, int32_t cy,
                           int maxRadius, const RippleKernel& kernel) {
  const int w = std::max(width, 0), h = std::max(height, 0);
  // A table too small for the screen is left untouched.
  if (table.size() < size_t(w) * size_t(h)) return;
  // Column x is worked with its mirror 2cx - x when that lies on the screen
  // right of it: the columns worked are [0, s0) and [s1, w).
  const int64_t c = cx;
  // With w = 10 and c = 7, s0 = 5 and s1 = 7: columns 0 to 4 have no mirror on screen, and 7, 8, 9
  // also fill 7, 6, 5.
  const int s0 = int(std::clamp<int64_t>(2 * c - w + 1, 0, w));
  const int s1 = int(std::clamp<int64_t>(c, s0, w));
  const double centreX = double(cx), limit = double(std::max(maxRadius, 0));
  RippleLanes lanes;
  for (int y = 0; y < h; ++y) {
    const int64_t my = 2 * int64_t(cy) - y;
    const bool rowMirrored = my >= 0 && my < h && my != y;
    if (rowMirrored && my > y) continue;  // worked with its mirror row
    const double dy = double(y) - cy;
    RippleDirection* row = table.data() + size_t(y) * size_t(w);
    RippleDirection* mirrorRow = rowMirrored ? table.data() + size_t(my) * size_t(w) : nullptr;
    for (const auto& [from, to] : {std::pair{0, s0}, std::pair{s1, w}}) {
      for (int x0 = from; x0 < to; x0 += kRippleChunk) {
        const int n = std::min(kRippleChunk, to - x0);
        kernel.lanes(centreX, dy, x0, n, limit, &lanes);
        for (int i = 0; i < n; ++i) {
          const int x = x0 + i;
          const auto ux = int16_t(lanes.ux[i]), uy = int16_t(lanes.uy[i]);
          // Not simply -ux, since truncation is toward zero: a quotient of 10.7 gives 11, its
          // mirror -10.
          const auto mirrorUx = int16_t(lanes.mirrorUx[i]), mirrorUy = int16_t(lanes.mirrorUy[i]);
          const auto radius = uint16_t(lanes.radius[i]);
          const int64_t mx = 2 * c - x;
          const bool columnMirrored = mx >= 0 && mx < w && mx != x;
          row[x] = {ux, uy, radius};
          if (columnMirrored) row[mx] = {mirrorUx, uy, radius};
          if (!mirrorRow) continue;
          mirrorRow[x] = {ux, mirrorUy, radius};
          if (columnMirrored) mirrorRow[mx] = {mirrorUx, mirrorUy, radius};
        }
      }
    }
  }
}
