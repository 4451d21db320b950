// SSE2 versions of the blitter and colour-effect row loops (four pixels per
// step). SSE2 is part of every x86-64 processor, so no run-time check is needed.
#include <cstdint>
#include <cstring>

#include "graphics/blitters_rows.h"
#include "graphics/colour_effects_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include "graphics/blitters_rows_simd.h"

namespace {

// The set of vector operations that the simd_rows templates are instantiated with. Sse2BlitRows
// and Sse2ColourRows pass it as the template argument, so those loops reach SSE2 only through
// these names. A register holds kPixels pixels, and a loop must step by that number.
struct V128 {
  using R = __m128i;
  static constexpr int kPixels = 4;

  // The unaligned forms are needed because a span may start at any pixel, not only on a 16-byte
  // boundary. Sixteen bytes must be readable here, and writable in Store.
  static R Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void Store(uint32_t* p, R v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  // Each pixel's four bytes hold its mask byte.
  static R MaskBytes(const uint8_t* m) {
    uint32_t word;
    std::memcpy(&word, m, 4);
    return MaskWord(word);
  }
  // The mask bytes at four places, as MaskBytes.
  static R MaskBytesAt(const uint8_t* m, const uint32_t* at) {
    return MaskWord(uint32_t(m[at[0]]) | uint32_t(m[at[1]]) << 8 | uint32_t(m[at[2]]) << 16 | uint32_t(m[at[3]]) << 24);
  }
  // Doubles the bytes, then the 16-bit pairs, so each byte fills one pixel: 0x44332211 gives the
  // pixels 0x11111111, 0x22222222, 0x33333333 and 0x44444444.
  static R MaskWord(uint32_t word) {
    const R x = _mm_cvtsi32_si128(int32_t(word));
    const R twice = _mm_unpacklo_epi8(x, x);
    return _mm_unpacklo_epi16(twice, twice);
  }
  // The pixels at four places.
  static R LoadAt(const uint32_t* p, const uint32_t* at) {
    return _mm_setr_epi32(int32_t(p[at[0]]), int32_t(p[at[1]]), int32_t(p[at[2]]), int32_t(p[at[3]]));
  }
  static R Zero() { return _mm_setzero_si128(); }
  static R Set32(uint32_t x) { return _mm_set1_epi32(int32_t(x)); }
  static R Set16(int x) { return _mm_set1_epi16(int16_t(x)); }
  // The pattern is repeated because a widened half holds two pixels. Lane a meets a pixel's lowest
  // byte and d its highest.
  static R Set16x4(int a, int b, int c, int d) { return _mm_setr_epi16(int16_t(a), int16_t(b), int16_t(c), int16_t(d), int16_t(a), int16_t(b), int16_t(c), int16_t(d)); }
  static R Lo(R v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
  static R Hi(R v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
  // Each byte as the high byte of a 16-bit lane (byte << 8).
  static R LoHigh(R v) { return _mm_unpacklo_epi8(_mm_setzero_si128(), v); }
  static R HiHigh(R v) { return _mm_unpackhi_epi8(_mm_setzero_si128(), v); }
  // Saturates signed lanes: 300 becomes 255, but a lane of 0x8000 or more counts as negative and
  // becomes 0.
  static R Pack(R lo, R hi) { return _mm_packus_epi16(lo, hi); }
  static R Mul16(R a, R b) { return _mm_mullo_epi16(a, b); }
  // Keeps the top half of the product. With a byte from LoHigh this is a multiply and shift in
  // one: 200 << 8 times 128 gives 100.
  static R MulHiU16(R a, R b) { return _mm_mulhi_epu16(a, b); }
  static R MulHiS16(R a, R b) { return _mm_mulhi_epi16(a, b); }
  static R Add16(R a, R b) { return _mm_add_epi16(a, b); }
  static R Sub16(R a, R b) { return _mm_sub_epi16(a, b); }
  static R Add32(R a, R b) { return _mm_add_epi32(a, b); }
  static R AddSatU16(R a, R b) { return _mm_adds_epu16(a, b); }
  static R AddSatU8(R a, R b) { return _mm_adds_epu8(a, b); }
  static R SubSatU8(R a, R b) { return _mm_subs_epu8(a, b); }
  template <int N> static R Shr16(R a) { return _mm_srli_epi16(a, N); }
  template <int N> static R Shl16(R a) { return _mm_slli_epi16(a, N); }
  template <int N> static R Shr32(R a) { return _mm_srli_epi32(a, N); }
  template <int N> static R Shl32(R a) { return _mm_slli_epi32(a, N); }
  static R And(R a, R b) { return _mm_and_si128(a, b); }
  static R AndNot(R mask, R b) { return _mm_andnot_si128(mask, b); }
  static R Or(R a, R b) { return _mm_or_si128(a, b); }
  static R Xor(R a, R b) { return _mm_xor_si128(a, b); }
  static R CmpEq32(R a, R b) { return _mm_cmpeq_epi32(a, b); }
  static R CmpEq16(R a, R b) { return _mm_cmpeq_epi16(a, b); }
  // Looks only at the top bit of each byte, so it suits masks from the compares, whose lanes are
  // all ones or all zeros.
  static bool AllSet(R mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }
};

}  // namespace

const BlitRows* Sse2BlitRows() { return &simd_rows::kBlitRows<V128>; }
const ColourRows* Sse2ColourRows() { return &simd_rows::kColourRows<V128>; }

#else

// Null tells the code choosing a version that this one is not built in.
const BlitRows* Sse2BlitRows() { return nullptr; }
const ColourRows* Sse2ColourRows() { return nullptr; }

#endif
