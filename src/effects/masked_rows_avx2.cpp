// The AVX2 versions of the masked rows, compiled for AVX2 in this file only
// and used only when the processor reports it: eight pixels a step, their
// bytes widened to 16-bit lanes, where every product of a byte and a weight
// up to 256 fits; the pixels whose mask keeps the screen or stores the
// picture are chosen afterwards.
#include "effects/masked_rows.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace {

// The eight mask bytes at mask as 32-bit lanes.
__m256i MaskLanes(const uint8_t* mask) {
  // The load takes exactly eight bytes, so it does not read beyond a group at the end of a row.
  return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(mask)));
}

// (p * wp + d * wd) >> 8 (sum) or ((p * wp) >> 8) + ((d * wd) >> 8) on each
// byte, with one weight a pixel in its 32-bit lane (up to 256, the sums up
// to 65535).
template <bool kSplit>
__m256i Weighted(__m256i p, __m256i d, __m256i wp, __m256i wd) {
  const __m256i zero = _mm256_setzero_si256();
  // Each lane's weight in both of its 16-bit halves, then doubled to the
  // pixels' order after unpacking: pixels 0, 1 (4, 5) low, 2, 3 (6, 7) high.
  const __m256i wp2 = _mm256_or_si256(wp, _mm256_slli_epi32(wp, 16)), wd2 = _mm256_or_si256(wd, _mm256_slli_epi32(wd, 16));
  const __m256i wpLow = _mm256_unpacklo_epi32(wp2, wp2), wpHigh = _mm256_unpackhi_epi32(wp2, wp2);
  const __m256i wdLow = _mm256_unpacklo_epi32(wd2, wd2), wdHigh = _mm256_unpackhi_epi32(wd2, wd2);
  // Unpacking works inside each 128-bit half, which leaves pixels 0, 1, 4, 5 in the low part and
  // 2, 3, 6, 7 in the high part. The weights above are unpacked alike, so bytes and weights still
  // line up.
  const __m256i pLow = _mm256_unpacklo_epi8(p, zero), pHigh = _mm256_unpackhi_epi8(p, zero);
  const __m256i dLow = _mm256_unpacklo_epi8(d, zero), dHigh = _mm256_unpackhi_epi8(d, zero);
  __m256i low, high;
  if (kSplit) {
    // Each product loses its low byte before the addition, and this rounding can differ by one
    // from shifting the sum. The shift is logical because products above 32767 use the top bit.
    low = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(pLow, wpLow), 8),
                           _mm256_srli_epi16(_mm256_mullo_epi16(dLow, wdLow), 8));
    high = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(pHigh, wpHigh), 8),
                            _mm256_srli_epi16(_mm256_mullo_epi16(dHigh, wdHigh), 8));
  } else {
    // The two weights must add up to no more than 256: then the sum is at most 255 * 256 = 65280
    // and does not wrap in 16 bits.
    low = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(pLow, wpLow), _mm256_mullo_epi16(dLow, wdLow)), 8);
    high = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(pHigh, wpHigh), _mm256_mullo_epi16(dHigh, wdHigh)), 8);
  }
  // The pack also works inside each 128-bit half, so it undoes the unpacking and restores the
  // pixel order with no further shuffle. After the shift the values are at most 255, so its
  // saturation changes nothing.
  return _mm256_packus_epi16(low, high);
}

void Over(uint32_t* dst, const uint32_t* src, const uint8_t* mask, int n) {
  const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi32(255);
  int k = 0;
  for (; k + 8 <= n; k += 8) {
    const __m256i m = MaskLanes(mask + k);
    const __m256i kept = _mm256_cmpeq_epi32(m, zero);
    // With all eight mask bytes at 0 the screen is neither read nor written.
    if (_mm256_movemask_epi8(kept) == -1) continue;
    auto* at = reinterpret_cast<__m256i*>(dst + k);
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + k)), d = _mm256_loadu_si256(at);
    const __m256i blended = Weighted<true>(p, d, m, _mm256_sub_epi32(full, m));
    // A mask of 255 must bypass the blend, which would turn a picture byte of 255 into (255 * 255)
    // >> 8 = 254.
    const __m256i shown = _mm256_blendv_epi8(blended, p, _mm256_cmpeq_epi32(m, full));
    // Pixels with mask 0 take their old value back, since the blend would darken them: (200 * 255)
    // >> 8 is 199.
    _mm256_storeu_si256(at, _mm256_blendv_epi8(shown, d, kept));
  }
  // The last 0 to 7 pixels go through the plain loop, which also handles rows shorter than one
  // group.
  PlainMaskedRows().over(dst + k, src + k, mask + k, n - k);
}

void Levelled(uint32_t* dst, const uint32_t* src, const uint8_t* mask, int n, int u) {
  const __m256i zero = _mm256_setzero_si256(), all = _mm256_set1_epi32(256);
  const __m256i level = _mm256_set1_epi32(u), copied = _mm256_set1_epi32(65279);
  int k = 0;
  for (; k + 8 <= n; k += 8) {
    const __m256i um = _mm256_mullo_epi32(MaskLanes(mask + k), level);
    const __m256i a = _mm256_srli_epi32(um, 8);
    const __m256i kept = _mm256_cmpeq_epi32(a, zero);
    if (_mm256_movemask_epi8(kept) == -1) continue;
    auto* at = reinterpret_cast<__m256i*>(dst + k);
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + k)), d = _mm256_loadu_si256(at);
    const __m256i blended = Weighted<false>(p, d, a, _mm256_sub_epi32(all, a));
    // The test uses the product before its shift, with the same limit as the plain loop, so both
    // forms copy exactly the same pixels.
    const __m256i shown = _mm256_blendv_epi8(blended, p, _mm256_cmpgt_epi32(um, copied));
    _mm256_storeu_si256(at, _mm256_blendv_epi8(shown, d, kept));
  }
  PlainMaskedRows().levelled(dst + k, src + k, mask + k, n - k, u);
}

void Lit(uint32_t* dst, const uint8_t* a, const uint8_t* b, int n, const uint32_t* adds, const uint32_t* takes) {
  const __m256i full = _mm256_set1_epi32(255), both = _mm256_set1_epi32(256);
  const auto* addTable = reinterpret_cast<const int*>(adds);
  const auto* takeTable = reinterpret_cast<const int*>(takes);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i mA = MaskLanes(a + i), mB = MaskLanes(b + i);
    const __m256i fullA = _mm256_cmpeq_epi32(mA, full), fullB = _mm256_cmpeq_epi32(mB, full);
    __m256i k = _mm256_srli_epi32(_mm256_mullo_epi32(mA, mB), 8);
    // The order of the two choices matters. Where b is full the weight becomes a; then, where a is
    // full, it becomes b, or 256 if both are full, replacing the first choice.
    k = _mm256_blendv_epi8(k, mA, fullB);
    k = _mm256_blendv_epi8(k, _mm256_blendv_epi8(mB, both, fullB), fullA);
    auto* at = reinterpret_cast<__m256i*>(dst + i);
    // k reaches 256, so the gather may read a table's 257th entry.
    const __m256i lit = _mm256_adds_epu8(_mm256_loadu_si256(at), _mm256_i32gather_epi32(addTable, k, 4));
    // Taking away must follow the saturated addition: 250 + 10 - 20 gives 235 this way, not 240.
    _mm256_storeu_si256(at, _mm256_subs_epu8(lit, _mm256_i32gather_epi32(takeTable, k, 4)));
  }
  PlainMaskedRows().lit(dst + i, a + i, b + i, n - i, adds, takes);
}

void Shone(uint32_t* dst, const uint32_t* src, const uint8_t* mask, const uint32_t* levels, int step, int n) {
  const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi32(255), all = _mm256_set1_epi32(256);
  // levels is read here only if at least one group of eight follows, so an empty row does not
  // touch it.
  const __m256i level = _mm256_set1_epi32(n >= 8 ? int(levels[0]) : 0);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i m = MaskLanes(mask + i);
    const __m256i kept = _mm256_cmpeq_epi32(m, zero);
    if (_mm256_movemask_epi8(kept) == -1) continue;
    const __m256i l = step ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(levels + i)) : level;
    // The picture is brightened before the masks are applied, so a full mask stores the brightened
    // pixel.
    const __m256i p = _mm256_adds_epu8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)), l);
    auto* at = reinterpret_cast<__m256i*>(dst + i);
    const __m256i d = _mm256_loadu_si256(at);
    // The screen's weight is 256 - m here but 255 - m in Over; the two must not be swapped, as
    // each has to match its own plain loop byte for byte.
    const __m256i blended = Weighted<true>(p, d, m, _mm256_sub_epi32(all, m));
    const __m256i shown = _mm256_blendv_epi8(blended, p, _mm256_cmpeq_epi32(m, full));
    _mm256_storeu_si256(at, _mm256_blendv_epi8(shown, d, kept));
  }
  // With a step of 0 the levels pointer stays on its single word; with 1 it moves along with the
  // pixels.
  PlainMaskedRows().shone(dst + i, src + i, mask + i, levels + size_t(i) * size_t(step), step, n - i);
}

constexpr MaskedRows kAvx2 = {Over, Levelled, Lit, Shone};

}  // namespace

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// This function stands outside the AVX2 region, so a processor without AVX2 can run it to find
// that out.
const MaskedRows* Avx2MaskedRows() { return __builtin_cpu_supports("avx2") ? &kAvx2 : nullptr; }

#else

// Null makes FastestMaskedRows fall back to the plain loops on other platforms.
const MaskedRows* Avx2MaskedRows() { return nullptr; }

#endif
