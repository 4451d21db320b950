// The box blur's row kernels: the per-byte loop and, on x86, its SSE2 form.
#include "effects/box_blur_rows.h"

#include "effects/effect_kernels.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

void PlainRow(const BoxBlurRow& row, uint32_t* out) {
  const uint32_t* sums = row.columnSums;
  uint32_t window[4] = {};
  for (int c = 0; c < row.boxWidth; ++c)
    for (int k = 0; k < 4; ++k) window[k] += sums[size_t(c) * 4 + size_t(k)];
  int left = 0;
  for (int x = 0; x < row.width; ++x) {
    for (const int wanted = row.lefts[x]; left < wanted; ++left)
      for (int k = 0; k < 4; ++k)
        window[k] += sums[size_t(left + row.boxWidth) * 4 + size_t(k)] - sums[size_t(left) * 4 + size_t(k)];
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= uint32_t(fx::BoxAverage(int(window[k]), row.reciprocal)) << (8 * k);
    out[x] = v;
  }
}

#if defined(__x86_64__)

// The four sums of a column in one register. A sum is at most 65535, so its
// half fits a signed 16-bit lane; the high half of the product with the
// reciprocal, doubled, is at most 32766, and the unsigned saturating pack
// holds it to 255.
void Sse2Row(const BoxBlurRow& row, uint32_t* out) {
  const auto* sums = reinterpret_cast<const __m128i*>(row.columnSums);
  const int32_t* lefts = row.lefts;
  const int width = row.width, boxWidth = row.boxWidth;
  const __m128i q = _mm_set1_epi16(int16_t(row.reciprocal));
  __m128i window = _mm_setzero_si128();
  for (int c = 0; c < boxWidth; ++c) window = _mm_add_epi32(window, _mm_loadu_si128(sums + c));
  int left = 0;
  for (int x = 0; x < width; ++x) {
    for (const int wanted = lefts[x]; left < wanted; ++left)
      window = _mm_add_epi32(window, _mm_sub_epi32(_mm_loadu_si128(sums + left + boxWidth), _mm_loadu_si128(sums + left)));
    const __m128i halves = _mm_packs_epi32(_mm_srli_epi32(window, 1), _mm_setzero_si128());
    const __m128i average = _mm_slli_epi16(_mm_mulhi_epi16(halves, q), 1);
    out[x] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(average, _mm_setzero_si128())));
  }
}

#endif

}  // namespace

BoxBlurRowKernel PlainBoxBlurRow() { return PlainRow; }

BoxBlurRowKernel FastestBoxBlurRow() {
#if defined(__x86_64__)
  return Sse2Row;
#else
  return PlainRow;
#endif
}
