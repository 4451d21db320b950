// The plain twirl offsets and drawing, and the choice of the fastest versions.
#include "effects/twirl_rows.h"

#include <algorithm>
#include <cmath>

#include "effects/effect_kernels.h"
#include "effects/rounded_polar.h"

namespace {

void PlainQuadrants(const TwirlQuadrants& row, const TwirlQuadrantOffsets& out) {
  const double v = row.v, vv = v * v;
  for (int k = 0; k < row.count; ++k) {
    const double u = row.u0 + k, d = std::sqrt(u * u + vv), i = d / row.unit;
    const auto a = size_t(int64_t(i * 10));
    const double r = double(std::max<int64_t>(int64_t(i), 1));
    const double ct = row.turns[2 * a], st = row.turns[2 * a + 1];
    // At the centre the quotients are NaN, which is never sure.
    const double inverse = 1 / d, cb = u * inverse, sb = v * inverse;
    const double p = cb * ct, q = sb * st, s = sb * ct, t = cb * st;
    const double sum = r * (p - q), across = r * (p + q), up = r * (s + t), down = r * (s - t);
    // (u, v), (-u, v), (u, -v), (-u, -v): cb and sb change sign.
    const double x[4] = {sum, -across, across, -sum}, y[4] = {up, down, -down, -up};
    const double e = fx::SumMargin(r);
    bool sure = true;
    for (int j = 0; j < 4; ++j) {
      int64_t ox = 0, oy = 0;
      sure = fx::SureTrunc(x[j] + 0.5, e, ox) & fx::SureTrunc(y[j] + 0.5, e, oy) & sure;
      out.x[j][k] = int32_t(ox);
      out.y[j][k] = int32_t(oy);
    }
    out.sure[k] = sure;
  }
}

constexpr TwirlQuadrantKernel kPlain = PlainQuadrants;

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

const TwirlQuadrantKernel& PlainTwirlQuadrants() { return kPlain; }
const TwirlDrawKernel& PlainTwirlDraw() { return kPlainDraw; }

// The vector version where the processor has one; chosen once.
TwirlQuadrantKernel FastestTwirlQuadrants() {
  static const TwirlQuadrantKernel fastest = Avx2TwirlQuadrants() ? Avx2TwirlQuadrants() : kPlain;
  return fastest;
}
TwirlDrawKernel FastestTwirlDraw() {
  static const TwirlDrawKernel fastest = Avx2TwirlDraw() ? Avx2TwirlDraw() : kPlainDraw;
  return fastest;
}
