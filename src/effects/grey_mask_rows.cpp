// The plain grey-mask row, and the choice of the fastest version.
#include "effects/grey_mask_rows.h"

#include <algorithm>

namespace {

void PlainRow(const GreyMaskRow& row, uint32_t* out) {
  // The new picture's weight for every mask byte.
  int weight[256];
  for (int m = 0; m < 256; ++m) weight[m] = std::clamp(m * row.softness + row.offset, 0, 255);
  for (int x = 0; x < row.count; ++x) {
    uint32_t v = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const int k = weight[(row.mask[x] >> shift) & 0xFF];
      v |= uint32_t((int((row.old[x] >> shift) & 0xFF) * (256 - k) + int((row.fresh[x] >> shift) & 0xFF) * k) >> 8)
           << shift;
    }
    out[x] = v;
  }
}

}  // namespace

GreyMaskRowKernel PlainGreyMaskRow() { return PlainRow; }

GreyMaskRowKernel FastestGreyMaskRow() {
  static const GreyMaskRowKernel fastest = Avx2GreyMaskRow() ? Avx2GreyMaskRow() : PlainRow;
  return fastest;
}
