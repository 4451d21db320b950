// The plain twirl row and the choice of the fastest version.
#include "effects/twirl_rows.h"

#include <algorithm>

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

}  // namespace

const TwirlRowKernel& PlainTwirlRow() { return kPlain; }

TwirlRowKernel FastestTwirlRow() {
  static const TwirlRowKernel fastest = [] {
    if (TwirlRowKernel k = Avx2TwirlRow()) return k;
    return kPlain;
  }();
  return fastest;
}
