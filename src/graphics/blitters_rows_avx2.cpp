// AVX2 versions of the blitter and colour-effect row loops (eight pixels per
// step), compiled for AVX2 in this file only and used only when the processor
// reports it. Byte unpacking works within each 128-bit half, and packing undoes
// it the same way, so pixels keep their order.
#include <cstdint>
#include <cstring>

#include "graphics/blitters_rows.h"
#include "graphics/colour_effects_rows.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

// Everything below is compiled for AVX2; nothing after this point is shared
// with other files except through the two tables.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "graphics/blitters_rows_simd.h"

namespace {

struct V256 {
  using R = __m256i;
  static constexpr int kPixels = 8;

  static R Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void Store(uint32_t* p, R v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  static R MaskBytes(const uint8_t* m) {
    uint64_t word;
    std::memcpy(&word, m, 8);
    return MaskWord(word);
  }
  // The mask bytes at eight places, as MaskBytes.
  static R MaskBytesAt(const uint8_t* m, const uint32_t* at) {
    uint64_t word = 0;
    for (int i = 0; i < 8; ++i) word |= uint64_t(m[at[i]]) << (8 * i);
    return MaskWord(word);
  }
  static R MaskWord(uint64_t word) {
    const R x = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(int64_t(word)));
    const R twice = _mm256_or_si256(x, _mm256_slli_epi32(x, 8));
    return _mm256_or_si256(twice, _mm256_slli_epi32(twice, 16));
  }
  // The pixels at eight places, fetched one by one (gathers are slower on
  // some processors of this family).
  static R LoadAt(const uint32_t* p, const uint32_t* at) {
    return _mm256_setr_epi32(int32_t(p[at[0]]), int32_t(p[at[1]]), int32_t(p[at[2]]), int32_t(p[at[3]]),
                             int32_t(p[at[4]]), int32_t(p[at[5]]), int32_t(p[at[6]]), int32_t(p[at[7]]));
  }
  static R Zero() { return _mm256_setzero_si256(); }
  static R Set32(uint32_t x) { return _mm256_set1_epi32(int32_t(x)); }
  static R Set16(int x) { return _mm256_set1_epi16(int16_t(x)); }
  static R Set16x4(int a, int b, int c, int d) { return _mm256_set1_epi64x(int64_t(uint64_t(uint16_t(a)) | uint64_t(uint16_t(b)) << 16 | uint64_t(uint16_t(c)) << 32 | uint64_t(uint16_t(d)) << 48)); }
  static R Lo(R v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
  static R Hi(R v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
  // Each byte as the high byte of a 16-bit lane (byte << 8).
  static R LoHigh(R v) { return _mm256_unpacklo_epi8(_mm256_setzero_si256(), v); }
  static R HiHigh(R v) { return _mm256_unpackhi_epi8(_mm256_setzero_si256(), v); }
  static R Pack(R lo, R hi) { return _mm256_packus_epi16(lo, hi); }
  static R Mul16(R a, R b) { return _mm256_mullo_epi16(a, b); }
  static R MulHiU16(R a, R b) { return _mm256_mulhi_epu16(a, b); }
  static R MulHiS16(R a, R b) { return _mm256_mulhi_epi16(a, b); }
  static R Add16(R a, R b) { return _mm256_add_epi16(a, b); }
  static R Sub16(R a, R b) { return _mm256_sub_epi16(a, b); }
  static R Add32(R a, R b) { return _mm256_add_epi32(a, b); }
  static R AddSatU16(R a, R b) { return _mm256_adds_epu16(a, b); }
  static R AddSatU8(R a, R b) { return _mm256_adds_epu8(a, b); }
  static R SubSatU8(R a, R b) { return _mm256_subs_epu8(a, b); }
  template <int N> static R Shr16(R a) { return _mm256_srli_epi16(a, N); }
  template <int N> static R Shl16(R a) { return _mm256_slli_epi16(a, N); }
  template <int N> static R Shr32(R a) { return _mm256_srli_epi32(a, N); }
  template <int N> static R Shl32(R a) { return _mm256_slli_epi32(a, N); }
  static R And(R a, R b) { return _mm256_and_si256(a, b); }
  static R AndNot(R mask, R b) { return _mm256_andnot_si256(mask, b); }
  static R Or(R a, R b) { return _mm256_or_si256(a, b); }
  static R Xor(R a, R b) { return _mm256_xor_si256(a, b); }
  static R CmpEq32(R a, R b) { return _mm256_cmpeq_epi32(a, b); }
  static R CmpEq16(R a, R b) { return _mm256_cmpeq_epi16(a, b); }
  static bool AllSet(R mask) { return _mm256_movemask_epi8(mask) == -1; }
};

}  // namespace

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

const BlitRows* Avx2BlitRows() { return __builtin_cpu_supports("avx2") ? &simd_rows::kBlitRows<V256> : nullptr; }
const ColourRows* Avx2ColourRows() { return __builtin_cpu_supports("avx2") ? &simd_rows::kColourRows<V256> : nullptr; }

#else

const BlitRows* Avx2BlitRows() { return nullptr; }
const ColourRows* Avx2ColourRows() { return nullptr; }

#endif
