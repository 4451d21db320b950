// The AVX2 version of the screen wave row, compiled for AVX2 in this file
// only and used only when the processor reports it: eight pixels a step,
// both groups of eight loaded before the step's store, and the steps
// walking away from the pixels still to be read, as the plain loop does.
#include "effects/screen_wave_rows.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace {

// (5 k) >> 3 + (3 t) >> 3 on each 16-bit lane.
__m256i MixHalf(__m256i k, __m256i t) {
  return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(k, _mm256_set1_epi16(5)), 3),
                          _mm256_srli_epi16(_mm256_mullo_epi16(t, _mm256_set1_epi16(3)), 3));
}

// The same on each byte, widened to 16-bit lanes.
__m256i Mix(__m256i kept, __m256i taken) {
  const __m256i zero = _mm256_setzero_si256();
  return _mm256_packus_epi16(MixHalf(_mm256_unpacklo_epi8(kept, zero), _mm256_unpacklo_epi8(taken, zero)),
                             MixHalf(_mm256_unpackhi_epi8(kept, zero), _mm256_unpackhi_epi8(taken, zero)));
}

__m256i Load(const uint32_t* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }

void Row(uint32_t* row, int width, int o) {
  if (o >= 0) {
    const int n = width - o;
    int x = 0;
    for (; x + 8 <= n; x += 8)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), Mix(Load(row + x), Load(row + x + o)));
    // The rest: pixels x.. of a row that ends o columns after them.
    PlainScreenWaveRow()(row + x, width - x, o);
    return;
  }
  // From the right end down to column -o; the rest is the row's first
  // x + 1 pixels.
  int x = width - 1;
  for (; x - 7 >= -o; x -= 8)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x - 7), Mix(Load(row + x - 7), Load(row + x - 7 + o)));
  PlainScreenWaveRow()(row, x + 1, o);
}

}  // namespace

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

ScreenWaveRowKernel Avx2ScreenWaveRow() { return __builtin_cpu_supports("avx2") ? Row : nullptr; }

#else

ScreenWaveRowKernel Avx2ScreenWaveRow() { return nullptr; }

#endif
