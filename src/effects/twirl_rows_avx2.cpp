// The AVX2 versions of the twirl row and its drawing, compiled for AVX2 in
// this file only and used only when the processor reports it: four pixels per
// step in double lanes, with the plain version's operations in the same
// order; eight pixels per step drawn from the picture pixels and mask bytes
// fetched for them.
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

void Draw(const TwirlPicture& pic, const int32_t* offsetX, const int32_t* offsetY, int count, uint32_t* out) {
  // The sums below stay in 32 bits: offsets below 2^30 from a centre at most
  // 2^30 away, and picture indices below 2^31.
  constexpr int64_t kReach = int64_t(1) << 30;
  if (pic.ox < -kReach || pic.ox > kReach || pic.oy < -kReach || pic.oy > kReach ||
      int64_t(pic.width) * pic.height >= (int64_t(1) << 31) || int64_t(pic.width) * pic.height < 4) {
    PlainTwirlDraw()(pic, offsetX, offsetY, count, out);
    return;
  }
  const __m256i ox = _mm256_set1_epi32(int32_t(pic.ox)), oy = _mm256_set1_epi32(int32_t(pic.oy));
  const __m256i width = _mm256_set1_epi32(pic.width), height = _mm256_set1_epi32(pic.height);
  const __m256i minusOne = _mm256_set1_epi32(-1), zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi32(255), all = _mm256_set1_epi32(256);
  const __m256i pairs = _mm256_set1_epi32(0x00FF00FF), colour = _mm256_set1_epi32(0x00FFFFFF);
  const bool scaled = pic.opacity < 100;
  const __m256i opacity = _mm256_set1_epi32(pic.opacity), hundredth = _mm256_set1_epi32(5243);
  // The picture pixels of a row are scattered over the picture: those of the
  // next stretch are placed and asked for while a stretch is drawn, so that
  // their fetches overlap, and fetched one by one (this processor family's
  // gathers are slower than plain loads), mask 0 outside the picture.
  constexpr int kStretch = 64;
  alignas(32) int32_t places[2][kStretch];
  alignas(32) uint32_t fetched[kStretch];
  alignas(32) uint8_t masks[kStretch];
  const auto place = [&](int first, int n, int32_t* to) {
    for (int j = 0; j < n; j += 8) {
      const auto* x = reinterpret_cast<const __m256i*>(offsetX + first + j);
      const auto* y = reinterpret_cast<const __m256i*>(offsetY + first + j);
      const __m256i sx = _mm256_add_epi32(_mm256_loadu_si256(x), ox), sy = _mm256_add_epi32(_mm256_loadu_si256(y), oy);
      const __m256i inside =
          _mm256_and_si256(_mm256_and_si256(_mm256_cmpgt_epi32(sx, minusOne), _mm256_cmpgt_epi32(width, sx)),
                           _mm256_and_si256(_mm256_cmpgt_epi32(sy, minusOne), _mm256_cmpgt_epi32(height, sy)));
      const __m256i at =
          _mm256_or_si256(_mm256_add_epi32(_mm256_mullo_epi32(sy, width), sx), _mm256_andnot_si256(inside, minusOne));
      _mm256_store_si256(reinterpret_cast<__m256i*>(to + j), at);
    }
    for (int j = 0; j < n; ++j) {
      if (to[j] < 0) continue;
      __builtin_prefetch(pic.mask + to[j]);
      __builtin_prefetch(pic.pixels + to[j]);
    }
  };
  const int whole = count & ~7;
  if (whole > 0) place(0, std::min(kStretch, whole), places[0]);
  for (int first = 0, turn = 0; first < whole; first += kStretch, turn ^= 1) {
    const int n = std::min(kStretch, whole - first);
    const int next = first + kStretch;
    if (next < whole) place(next, std::min(kStretch, whole - next), places[turn ^ 1]);
    const int32_t* at32 = places[turn];
    for (int j = 0; j < n; ++j) {
      const int32_t at = at32[j];
      masks[j] = at < 0 ? 0 : pic.mask[at];
      fetched[j] = at < 0 ? 0 : pic.pixels[at];
    }
    for (int j = 0; j < n; j += 8) {
      __m256i m = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(masks + j)));
      const __m256i drawn = _mm256_xor_si256(_mm256_cmpeq_epi32(m, zero), minusOne);
      if (_mm256_testz_si256(drawn, drawn)) continue;
      // opacity x m / 100, exact for products below 43690.
      if (scaled) m = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_mullo_epi32(m, opacity), hundredth), 19);
      const __m256i p = _mm256_load_si256(reinterpret_cast<const __m256i*>(fetched + j));
      auto* row = reinterpret_cast<__m256i*>(out + first + j);
      const __m256i s = _mm256_loadu_si256(row);
      const __m256i rest = _mm256_sub_epi32(all, m);
      const __m256i low = _mm256_and_si256(
          _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(_mm256_and_si256(p, pairs), m),
                                             _mm256_mullo_epi32(_mm256_and_si256(s, pairs), rest)),
                            8),
          pairs);
      const __m256i high = _mm256_andnot_si256(
          pairs, _mm256_add_epi32(_mm256_mullo_epi32(_mm256_and_si256(_mm256_srli_epi32(p, 8), pairs), m),
                                  _mm256_mullo_epi32(_mm256_and_si256(_mm256_srli_epi32(s, 8), pairs), rest)));
      const __m256i blended = _mm256_and_si256(_mm256_or_si256(low, high), colour);
      const __m256i shown = _mm256_blendv_epi8(blended, p, _mm256_cmpeq_epi32(m, full));
      _mm256_storeu_si256(row, _mm256_blendv_epi8(s, shown, drawn));
    }
  }
  const int k = whole;
  if (k < count) PlainTwirlDraw()(pic, offsetX + k, offsetY + k, count - k, out + k);
}

}  // namespace

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

TwirlRowKernel Avx2TwirlRow() { return __builtin_cpu_supports("avx2") ? Row : nullptr; }
TwirlDrawKernel Avx2TwirlDraw() { return __builtin_cpu_supports("avx2") ? Draw : nullptr; }

#else

TwirlRowKernel Avx2TwirlRow() { return nullptr; }
TwirlDrawKernel Avx2TwirlDraw() { return nullptr; }

#endif
