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
    // Only full weight copies the picture: u = 256 with a mask of 255 gives 65280. With u = 128
    // and a mask of 200, 25600 >> 8 = 100, so the weights are 100 and 156.
    if (um > 65279)
      dst[k] = src[k];
    else if (um >> 8)
      dst[k] = fx::WeightedSum(src[k], dst[k], uint32_t(um >> 8), uint32_t(256 - (um >> 8)));
  }
}

void PlainLit(uint32_t* dst, const uint8_t* a, const uint8_t* b, int n, const uint32_t* adds, const uint32_t* takes) {
  for (int i = 0; i < n; ++i) {
    const int mA = a[i], mB = b[i];
    // A full mask hands the other byte through unchanged: 255 and 100 give 100, where the product
    // would give 25500 >> 8 = 99.
    const int k = mA == 255 ? (mB == 255 ? 256 : mB) : mB == 255 ? mA : (mA * mB) >> 8;
    // max(0, v - t) is the complement of min(255, (255 - v) + t).
    dst[i] = ~fx::SatAdd(~fx::SatAdd(dst[i], adds[k]), takes[k]);
  }
}

void PlainShone(uint32_t* dst, const uint32_t* src, const uint8_t* mask, const uint32_t* levels, int step, int n) {
  for (int i = 0; i < n; ++i) {
    const int m = mask[i];
    if (m != 0) dst[i] = fx::MaskOver(fx::SatAdd(src[i], levels[size_t(i) * size_t(step)]), dst[i], m);
  }
}

constexpr MaskedRows kPlain = {PlainOver, PlainLevelled, PlainLit, PlainShone};

}  // namespace

const MaskedRows& PlainMaskedRows() { return kPlain; }

const MaskedRows& FastestMaskedRows() {
  // The processor is asked only on the first call. Both tables are constants that last as long as
  // the program, so keeping a reference is enough.
  static const MaskedRows& fastest = Avx2MaskedRows() ? *Avx2MaskedRows() : kPlain;
  return fastest;
}
