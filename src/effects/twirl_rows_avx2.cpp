// The AVX2 versions of the twirl offsets and their drawing, compiled for AVX2
// in this file only and used only when the processor reports it: four u per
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

// trunc(f) in 32-bit lanes, and all-ones in the 64-bit lanes of sure where
// no integer lies within e of f (fx::SureTrunc; never for NaN).
__m128i SureTrunc(__m256d f, __m256d e, __m256d& sure) {
  const __m256d nearest = _mm256_round_pd(f, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  const __m256d apart = _mm256_andnot_pd(_mm256_set1_pd(-0.0), _mm256_sub_pd(f, nearest));
  sure = _mm256_and_pd(sure, _mm256_cmp_pd(apart, e, _CMP_GT_OQ));
  return _mm256_cvttpd_epi32(f);
}

void Quadrants(const TwirlQuadrants& row, const TwirlQuadrantOffsets& out) {
  // Held in locals: the stores below could otherwise be taken to change them.
  const double* turns = row.turns;
  int32_t* const x[4] = {out.x[0], out.x[1], out.x[2], out.x[3]};
  int32_t* const y[4] = {out.y[0], out.y[1], out.y[2], out.y[3]};
  uint8_t* outSure = out.sure;
  const int count = row.count;
  const __m256d unit = _mm256_set1_pd(row.unit), ten = _mm256_set1_pd(10), one = _mm256_set1_pd(1);
  const __m256d half = _mm256_set1_pd(0.5), error = _mm256_set1_pd(fx::polar_detail::kSumError);
  const __m256d floorError = _mm256_set1_pd(1e-12), v = _mm256_set1_pd(row.v);
  const __m256d vv = _mm256_mul_pd(v, v), steps = _mm256_setr_pd(0, 1, 2, 3);
  const __m256d allSure = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
  int k = 0;
  for (; k + 4 <= count; k += 4) {
    const __m256d u = _mm256_add_pd(_mm256_set1_pd(row.u0 + k), steps);
    const __m256d d = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(u, u), vv));
    const __m256d i = _mm256_div_pd(d, unit);
    // The row's a stay below the turn table's length, far below 2^31.
    const __m128i a = _mm256_cvttpd_epi32(_mm256_mul_pd(i, ten));
    __m256d ct, st;
    TurnsOf(turns, a, ct, st);
    const __m256d r = _mm256_max_pd(_mm256_round_pd(i, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC), one);
    const __m256d inverse = _mm256_div_pd(one, d);
    const __m256d cb = _mm256_mul_pd(u, inverse), sb = _mm256_mul_pd(v, inverse);
    const __m256d p = _mm256_mul_pd(cb, ct), q = _mm256_mul_pd(sb, st);
    const __m256d s = _mm256_mul_pd(sb, ct), t = _mm256_mul_pd(cb, st);
    const __m256d sum = _mm256_mul_pd(r, _mm256_sub_pd(p, q)), across = _mm256_mul_pd(r, _mm256_add_pd(p, q));
    const __m256d up = _mm256_mul_pd(r, _mm256_add_pd(s, t)), down = _mm256_mul_pd(r, _mm256_sub_pd(s, t));
    // r >= 1: its absolute value is itself.
    const __m256d e = _mm256_add_pd(_mm256_mul_pd(r, error), floorError);
    __m256d sure = allSure;
    // (u, v), (-u, v), (u, -v), (-u, -v): cb and sb change sign, and -w + 0.5
    // is 0.5 - w.
    const __m128i xs[4] = {SureTrunc(_mm256_add_pd(sum, half), e, sure), SureTrunc(_mm256_sub_pd(half, across), e, sure),
                           SureTrunc(_mm256_add_pd(across, half), e, sure), SureTrunc(_mm256_sub_pd(half, sum), e, sure)};
    const __m128i ys[4] = {SureTrunc(_mm256_add_pd(up, half), e, sure), SureTrunc(_mm256_add_pd(down, half), e, sure),
                           SureTrunc(_mm256_sub_pd(half, down), e, sure), SureTrunc(_mm256_sub_pd(half, up), e, sure)};
    for (int j = 0; j < 4; ++j) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(x[j] + k), xs[j]);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(y[j] + k), ys[j]);
    }
    // Bit j of the mask is lane j's sure.
    const int flags = _mm256_movemask_pd(sure);
    for (int j = 0; j < 4; ++j) outSure[k + j] = uint8_t((flags >> j) & 1);
  }
  if (k < count) {
    const TwirlQuadrants rest = {row.u0 + k, row.v, count - k, row.unit, row.turns};
    PlainTwirlQuadrants()(rest, {{x[0] + k, x[1] + k, x[2] + k, x[3] + k}, {y[0] + k, y[1] + k, y[2] + k, y[3] + k},
                                 outSure + k});
  }
}

// (p * m + s * (256 - m)) >> 8 on each byte, m in 0..255 in each 32-bit
// lane (fx::WeightedSum): in 16-bit lanes, where the sums stay below 65536.
__m256i Weigh(__m256i p, __m256i s, __m256i m) {
  const __m256i twice = _mm256_or_si256(m, _mm256_slli_epi32(m, 16)), all = _mm256_set1_epi16(256);
  const __m256i mLo = _mm256_unpacklo_epi32(twice, twice), mHi = _mm256_unpackhi_epi32(twice, twice);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), mLo),
                                      _mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), _mm256_sub_epi16(all, mLo)));
  const __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), mHi),
                                      _mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), _mm256_sub_epi16(all, mHi)));
  return _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8));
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
  const __m256i full = _mm256_set1_epi32(255), colour = _mm256_set1_epi32(0x00FFFFFF);
  const bool scaled = pic.opacity < 100;
  const __m256i opacity = _mm256_set1_epi32(pic.opacity), hundredth = _mm256_set1_epi32(5243);
  // The picture pixels of a row are scattered over the picture: those of the
  // next stretch are placed and asked for while a stretch is drawn, so that
  // their fetches overlap, and fetched one by one (this processor family's
  // gathers are slower than plain loads).
  constexpr int kStretch = 64;
  // Places outside the picture are its first pixel, marked outside.
  alignas(32) int32_t places[2][kStretch];
  __m256i insides[2][kStretch / 8];
  const uint32_t* const pixels = pic.pixels;
  const uint8_t* const mask = pic.mask;
  const auto place = [&](int first, int n, int32_t* to, __m256i* in) {
    for (int j = 0; j < n; j += 8) {
      const auto* x = reinterpret_cast<const __m256i*>(offsetX + first + j);
      const auto* y = reinterpret_cast<const __m256i*>(offsetY + first + j);
      const __m256i sx = _mm256_add_epi32(_mm256_loadu_si256(x), ox), sy = _mm256_add_epi32(_mm256_loadu_si256(y), oy);
      const __m256i inside =
          _mm256_and_si256(_mm256_and_si256(_mm256_cmpgt_epi32(sx, minusOne), _mm256_cmpgt_epi32(width, sx)),
                           _mm256_and_si256(_mm256_cmpgt_epi32(sy, minusOne), _mm256_cmpgt_epi32(height, sy)));
      in[j / 8] = inside;
      _mm256_store_si256(reinterpret_cast<__m256i*>(to + j),
                         _mm256_and_si256(_mm256_add_epi32(_mm256_mullo_epi32(sy, width), sx), inside));
      if (_mm256_testz_si256(inside, inside)) continue;
      for (int i = j; i < j + 8; ++i) {
        __builtin_prefetch(mask + to[i]);
        __builtin_prefetch(pixels + to[i]);
      }
    }
  };
  const int whole = count & ~7;
  if (whole > 0) place(0, std::min(kStretch, whole), places[0], insides[0]);
  for (int first = 0, turn = 0; first < whole; first += kStretch, turn ^= 1) {
    const int n = std::min(kStretch, whole - first);
    const int next = first + kStretch;
    if (next < whole) place(next, std::min(kStretch, whole - next), places[turn ^ 1], insides[turn ^ 1]);
    const int32_t* at32 = places[turn];
    for (int j = 0; j < n; j += 8) {
      // Eight places outside the picture leave the screen as it is.
      const int32_t* at = at32 + j;
      const __m256i inside = insides[turn][j / 8];
      if (_mm256_testz_si256(inside, inside)) continue;
      uint64_t maskWord = 0;
      for (int i = 0; i < 8; ++i) maskWord |= uint64_t(mask[at[i]]) << (8 * i);
      __m256i m = _mm256_and_si256(_mm256_cvtepu8_epi32(_mm_cvtsi64_si128(int64_t(maskWord))), inside);
      const __m256i drawn = _mm256_xor_si256(_mm256_cmpeq_epi32(m, zero), minusOne);
      if (_mm256_testz_si256(drawn, drawn)) continue;
      const auto pixel = [&](int i) { return int32_t(pixels[at[i]]); };
      const __m256i p = _mm256_setr_epi32(pixel(0), pixel(1), pixel(2), pixel(3), pixel(4), pixel(5), pixel(6), pixel(7));
      // opacity x m / 100 in the low 16 bits of each lane: the product stays
      // below 25501, and (x * 5243) >> 19 is x / 100 there.
      if (scaled) m = _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_mullo_epi16(m, opacity), hundredth), 3);
      auto* row = reinterpret_cast<__m256i*>(out + first + j);
      const __m256i s = _mm256_loadu_si256(row);
      const __m256i blended = _mm256_and_si256(Weigh(p, s, m), colour);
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

TwirlQuadrantKernel Avx2TwirlQuadrants() { return __builtin_cpu_supports("avx2") ? Quadrants : nullptr; }
TwirlDrawKernel Avx2TwirlDraw() { return __builtin_cpu_supports("avx2") ? Draw : nullptr; }

#else

TwirlQuadrantKernel Avx2TwirlQuadrants() { return nullptr; }
TwirlDrawKernel Avx2TwirlDraw() { return nullptr; }

#endif
