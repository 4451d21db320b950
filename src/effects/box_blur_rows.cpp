// The box blur's row kernels: the per-byte loops and, on x86, their SSE2 forms.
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

void PlainColumns(uint32_t* sums, const uint32_t* entering, const uint32_t* leaving, int width) {
  for (int c = 0; c < width; ++c)
    for (int k = 0; k < 4; ++k) {
      sums[size_t(c) * 4 + size_t(k)] += (entering[c] >> (8 * k)) & 0xFF;
      if (leaving) sums[size_t(c) * 4 + size_t(k)] -= (leaving[c] >> (8 * k)) & 0xFF;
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

// Four pixels at a time: the bytes of each pixel widened to four 32-bit
// lanes, the order of its sums.
void Sse2Columns(uint32_t* sums, const uint32_t* entering, const uint32_t* leaving, int width) {
  const __m128i zero = _mm_setzero_si128();
  const auto slide = [&](int c, __m128i in, __m128i out) {
    auto* at = reinterpret_cast<__m128i*>(sums + size_t(c) * 4);
    const __m128i inLow = _mm_unpacklo_epi8(in, zero), inHigh = _mm_unpackhi_epi8(in, zero);
    const __m128i outLow = _mm_unpacklo_epi8(out, zero), outHigh = _mm_unpackhi_epi8(out, zero);
    const __m128i delta[4] = {_mm_sub_epi32(_mm_unpacklo_epi16(inLow, zero), _mm_unpacklo_epi16(outLow, zero)),
                              _mm_sub_epi32(_mm_unpackhi_epi16(inLow, zero), _mm_unpackhi_epi16(outLow, zero)),
                              _mm_sub_epi32(_mm_unpacklo_epi16(inHigh, zero), _mm_unpacklo_epi16(outHigh, zero)),
                              _mm_sub_epi32(_mm_unpackhi_epi16(inHigh, zero), _mm_unpackhi_epi16(outHigh, zero))};
    for (int j = 0; j < 4; ++j) _mm_storeu_si128(at + j, _mm_add_epi32(_mm_loadu_si128(at + j), delta[j]));
  };
  int c = 0;
  for (; c + 4 <= width; c += 4) {
    const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entering + c));
    slide(c, in, leaving ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(leaving + c)) : zero);
  }
  PlainColumns(sums + size_t(c) * 4, entering + c, leaving ? leaving + c : nullptr, width - c);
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

ColumnSumsKernel PlainColumnSums() { return PlainColumns; }

ColumnSumsKernel FastestColumnSums() {
#if defined(__x86_64__)
  return Sse2Columns;
#else
  return PlainColumns;
#endif
}
