// The AVX2 version of the grey-mask row, compiled for AVX2 in this file only
// and used only when the processor reports it: eight pixels a step, every
// byte widened to a 16-bit lane, where the weight's sum (at most 32641 in
// size) and the weighted sum (at most 65280, unsigned) fit.
#include "effects/grey_mask_rows.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace {

__m256i Load(const uint32_t* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }

// Eight bytes of the old and new pixels and of the mask, in 16-bit lanes.
__m256i Half(__m256i o, __m256i n, __m256i m, __m256i softness, __m256i offset) {
  const __m256i zero = _mm256_setzero_si256(), top = _mm256_set1_epi16(255), all = _mm256_set1_epi16(256);
  const __m256i k = _mm256_min_epi16(_mm256_max_epi16(_mm256_add_epi16(_mm256_mullo_epi16(m, softness), offset), zero), top);
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(o, _mm256_sub_epi16(all, k)), _mm256_mullo_epi16(n, k)), 8);
}

void Row(const GreyMaskRow& row, uint32_t* out) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i softness = _mm256_set1_epi16(int16_t(row.softness)), offset = _mm256_set1_epi16(int16_t(row.offset));
  int x = 0;
  for (; x + 8 <= row.count; x += 8) {
    const __m256i o = Load(row.old + x), n = Load(row.fresh + x), m = Load(row.mask + x);
    const __m256i low = Half(_mm256_unpacklo_epi8(o, zero), _mm256_unpacklo_epi8(n, zero),
                             _mm256_unpacklo_epi8(m, zero), softness, offset);
    const __m256i high = Half(_mm256_unpackhi_epi8(o, zero), _mm256_unpackhi_epi8(n, zero),
                              _mm256_unpackhi_epi8(m, zero), softness, offset);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_packus_epi16(low, high));
  }
  const GreyMaskRow rest = {row.old + x, row.fresh + x, row.mask + x, row.count - x, row.softness, row.offset};
  PlainGreyMaskRow()(rest, out + x);
}

}  // namespace

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

GreyMaskRowKernel Avx2GreyMaskRow() { return __builtin_cpu_supports("avx2") ? Row : nullptr; }

#else

GreyMaskRowKernel Avx2GreyMaskRow() { return nullptr; }

#endif
