// The plain twirl row and drawing, and the choice of the fastest versions.
#include "effects/twirl_rows.h"

#include <algorithm>

#include "effects/effect_kernels.h"
#include "effects/rounded_polar.h"

namespace {

void PlainRow(const TwirlRow& row, const TwirlOffsets& out) {
  for (int k = 0; k < row.count; ++k) {
    const double i = row.distance[k] / row.unit;
    const auto a = size_t(int64_t(i * 10));
    const double radius = double(std::max<int64_t>(int64_t(i), 1));
    int64_t x = 0, y = 0;
    out.sure[k] = fx::RoundedPolarSum(radius, row.cosine[k], row.sine[k], row.turns[2 * a], row.turns[2 * a + 1], x, y);
    out.x[k] = int32_t(x);
    out.y[k] = int32_t(y);
  }
}

constexpr TwirlRowKernel kPlain = PlainRow;

// The picture pixels of a row are scattered over the picture: those of a
// stretch are all asked for before the first is drawn, so that their
// fetches overlap.
void PlainDraw(const TwirlPicture& pic, const int32_t* offsetX, const int32_t* offsetY, int count, uint32_t* out) {
  constexpr int kStretch = 64;
  constexpr size_t kNowhere = ~size_t(0);
  size_t source[kStretch];
  for (int first = 0; first < count; first += kStretch) {
    const int n = std::min(kStretch, count - first);
    for (int k = 0; k < n; ++k) {
      const int64_t sx = offsetX[first + k] + pic.ox, sy = offsetY[first + k] + pic.oy;
      source[k] = kNowhere;
      if (sx < 0 || sy < 0 || sx >= pic.width || sy >= pic.height) continue;
      source[k] = size_t(sy) * size_t(pic.width) + size_t(sx);
      __builtin_prefetch(pic.mask + source[k]);
      __builtin_prefetch(pic.pixels + source[k]);
    }
    for (int k = 0; k < n; ++k) {
      const size_t at = source[k];
      if (at == kNowhere) continue;
      int m = pic.mask[at];
      if (m == 0) continue;
      if (pic.opacity < 100) m = pic.opacity * m / 100;
      uint32_t& o = out[first + k];
      o = m == 255 ? pic.pixels[at] : fx::WeightedSum(pic.pixels[at], o, uint32_t(m), uint32_t(256 - m)) & 0x00FFFFFFu;
    }
  }
}

constexpr TwirlDrawKernel kPlainDraw = PlainDraw;

}  // namespace

const TwirlRowKernel& PlainTwirlRow() { return kPlain; }
const TwirlDrawKernel& PlainTwirlDraw() { return kPlainDraw; }

// The vector version where the processor has one; chosen once.
TwirlRowKernel FastestTwirlRow() {
  static const TwirlRowKernel fastest = Avx2TwirlRow() ? Avx2TwirlRow() : kPlain;
  return fastest;
}
TwirlDrawKernel FastestTwirlDraw() {
  static const TwirlDrawKernel fastest = Avx2TwirlDraw() ? Avx2TwirlDraw() : kPlainDraw;
  return fastest;
}
