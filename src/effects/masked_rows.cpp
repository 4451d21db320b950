// The plain masked rows, and the choice of the fastest version.
#include "effects/masked_rows.h"

#include "effects/effect_kernels.h"

namespace {

void PlainOver(uint32_t* dst, const uint32_t* src, const uint8_t* mask, int n) {
  for (int k = 0; k < n; ++k) {
    const int m = mask[k];
    if (m == 255)
      dst[k] = src[k];
    else if (m != 0)
      dst[k] = fx::ShortSplitBlend(src[k], dst[k], m);
  }
}

void PlainLevelled(uint32_t* dst, const uint32_t* src, const uint8_t* mask, int n, int u) {
  for (int k = 0; k < n; ++k) {
    const int um = u * mask[k];
    if (um > 65279)
      dst[k] = src[k];
    else if (um >> 8)
      dst[k] = fx::WeightedSum(src[k], dst[k], uint32_t(um >> 8), uint32_t(256 - (um >> 8)));
  }
}

constexpr MaskedRows kPlain = {PlainOver, PlainLevelled};

}  // namespace

const MaskedRows& PlainMaskedRows() { return kPlain; }

const MaskedRows& FastestMaskedRows() {
  static const MaskedRows& fastest = Avx2MaskedRows() ? *Avx2MaskedRows() : kPlain;
  return fastest;
}
