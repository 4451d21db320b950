// The AVX2 version of the twirl row, compiled for AVX2 in this file only and
// used only when the processor reports it: four pixels per step in double
// lanes, with the plain version's operations in the same order.
#include <algorithm>

#include "effects/rounded_polar.h"
#include "effects/twirl_rows.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace {

// The cosines and sines of the turns of four a: one 16-byte load of each
// pair, the pairs of lanes 0 and 2 in one register and of 1 and 3 in the
// other, so that unpacking puts the cosines and the sines in lane order.
void TurnsOf(const double* turns, __m128i a, __m256d& cosine, __m256d& sine) {
  const auto pair = [turns](int index) { return _mm_loadu_pd(turns + 2 * size_t(uint32_t(index))); };
  const __m256d even = _mm256_insertf128_pd(_mm256_castpd128_pd256(pair(_mm_cvtsi128_si32(a))), pair(_mm_extract_epi32(a, 2)), 1);
  const __m256d odd = _mm256_insertf128_pd(_mm256_castpd128_pd256(pair(_mm_extract_epi32(a, 1))), pair(_mm_extract_epi32(a, 3)), 1);
  cosine = _mm256_unpacklo_pd(even, odd);
  sine = _mm256_unpackhi_pd(even, odd);
}

void Row(const TwirlRow& row, const TwirlOffsets& out) {
  // Held in locals: the stores below could otherwise be taken to change them.
  const double *distance = row.distance, *cosine = row.cosine, *sine = row.sine;
  const double* turns = row.turns;
  int32_t *outX = out.x, *outY = out.y;
  uint8_t* outSure = out.sure;
  const int count = row.count;
  const __m256d unit = _mm256_set1_pd(row.unit), ten = _mm256_set1_pd(10), one = _mm256_set1_pd(1);
  const __m256d half = _mm256_set1_pd(0.5), error = _mm256_set1_pd(fx::polar_detail::kSumError);
  const __m256d floorError = _mm256_set1_pd(1e-12);
  int k = 0;
  for (; k + 4 <= count; k += 4) {
    const __m256d i = _mm256_div_pd(_mm256_loadu_pd(distance + k), unit);
    // The row's a stay below the turn table's length, far below 2^31.
    const __m128i a = _mm256_cvttpd_epi32(_mm256_mul_pd(i, ten));
    __m256d ct, st;
    TurnsOf(turns, a, ct, st);
    const __m256d r = _mm256_max_pd(_mm256_round_pd(i, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC), one);
    const __m256d cb = _mm256_loadu_pd(cosine + k), sb = _mm256_loadu_pd(sine + k);
    // r >= 1: its absolute value is itself.
    const __m256d e = _mm256_add_pd(_mm256_mul_pd(r, error), floorError);
    const __m256d vx = _mm256_add_pd(_mm256_mul_pd(r, _mm256_sub_pd(_mm256_mul_pd(cb, ct), _mm256_mul_pd(sb, st))), half);
    const __m256d vy = _mm256_add_pd(_mm256_mul_pd(r, _mm256_add_pd(_mm256_mul_pd(sb, ct), _mm256_mul_pd(cb, st))), half);
    const __m128i xLo = _mm256_cvttpd_epi32(_mm256_sub_pd(vx, e)), xHi = _mm256_cvttpd_epi32(_mm256_add_pd(vx, e));
    const __m128i yLo = _mm256_cvttpd_epi32(_mm256_sub_pd(vy, e)), yHi = _mm256_cvttpd_epi32(_mm256_add_pd(vy, e));
    const __m128i sure = _mm_and_si128(_mm_cmpeq_epi32(xLo, xHi), _mm_cmpeq_epi32(yLo, yHi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(outX + k), xLo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(outY + k), yLo);
    // One byte of each lane's all-ones or zero, made 1 or 0.
    const __m128i bytes = _mm_shuffle_epi8(sure, _mm_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1));
    const int flags = _mm_cvtsi128_si32(_mm_and_si128(bytes, _mm_set1_epi8(1)));
    __builtin_memcpy(outSure + k, &flags, 4);
  }
  if (k < row.count) {
    const TwirlRow rest = {row.distance + k, row.cosine + k, row.sine + k, row.count - k, row.unit, row.turns};
    PlainTwirlRow()(rest, {out.x + k, out.y + k, out.sure + k});
  }
}

}  // namespace

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

TwirlRowKernel Avx2TwirlRow() { return __builtin_cpu_supports("avx2") ? Row : nullptr; }

#else

TwirlRowKernel Avx2TwirlRow() { return nullptr; }

#endif
