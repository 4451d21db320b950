// Row kernels of the pixel converter: the per-pixel loops and, on x86, SSE2
// and SSSE3 forms that convert 8 or 16 pixels a step and finish with the loop.
#include "platform/pixel_converter_rows.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define PIXEL_ROWS_X86 1
#endif

namespace pixel_rows {
namespace {

// Writing byte by byte fixes the order as low byte first and needs no alignment of d; bits 16-31
// of v are dropped.
inline void Store16(uint8_t* d, uint32_t v) {
  d[0] = static_cast<uint8_t>(v);
  d[1] = static_cast<uint8_t>(v >> 8);
}

// Each channel keeps its top bits (5, 6 and 5) without rounding. For 0x00FF8040 the three terms
// are 0xF800, 0x0400 and 0x0008, so the value is 0xFC08, stored as 08 FC.
void PlainTo565(const uint32_t* s, uint8_t* d, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    uint32_t p = s[i];
    Store16(d + 2 * i, ((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F));
  }
}

// As PlainTo565 but with 5 bits of green, so bit 15 stays zero: 0x00FF8040 becomes 0x7C00 | 0x0200
// | 0x0008 = 0x7E08.
void PlainTo555(const uint32_t* s, uint8_t* d, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    uint32_t p = s[i];
    Store16(d + 2 * i, ((p >> 9) & 0x7C00) | ((p >> 6) & 0x03E0) | ((p >> 3) & 0x001F));
  }
}

void PlainToBgr24(const uint32_t* s, uint8_t* d, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    uint32_t p = s[i];
    d[3 * i] = static_cast<uint8_t>(p);
    d[3 * i + 1] = static_cast<uint8_t>(p >> 8);
    d[3 * i + 2] = static_cast<uint8_t>(p >> 16);
  }
}

void PlainToRgb24(const uint32_t* s, uint8_t* d, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    uint32_t p = s[i];
    d[3 * i] = static_cast<uint8_t>(p >> 16);
    d[3 * i + 1] = static_cast<uint8_t>(p >> 8);
    d[3 * i + 2] = static_cast<uint8_t>(p);
  }
}

void PlainToSwapped32(const uint32_t* s, uint8_t* d, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    uint32_t p = s[i];
    // Green stays in place while red and blue trade ends: 0x00112233 becomes 0x00332211, stored as
    // 11 22 33 00. Source bits 24-31 are masked away.
    uint32_t v = ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
    d[4 * i] = static_cast<uint8_t>(v);
    d[4 * i + 1] = static_cast<uint8_t>(v >> 8);
    d[4 * i + 2] = static_cast<uint8_t>(v >> 16);
    d[4 * i + 3] = 0;
  }
}

const RowSet kPlain = {PlainTo565, PlainTo555, PlainToBgr24, PlainToRgb24, PlainToSwapped32};

#ifdef PIXEL_ROWS_X86

inline __m128i Load4(const uint32_t* s) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)); }
inline void Store(uint8_t* d, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v); }

inline __m128i Pixels565(__m128i p) {
  __m128i r = _mm_and_si128(_mm_srli_epi32(p, 8), _mm_set1_epi32(0xF800));
  __m128i g = _mm_and_si128(_mm_srli_epi32(p, 5), _mm_set1_epi32(0x07E0));
  __m128i b = _mm_and_si128(_mm_srli_epi32(p, 3), _mm_set1_epi32(0x001F));
  __m128i v = _mm_or_si128(_mm_or_si128(r, g), b);
  // Sign-extend the low half so that the saturating pack keeps its bits.
  return _mm_srai_epi32(_mm_slli_epi32(v, 16), 16);
}

// The result never exceeds 0x7FFF, so the signed pack cannot saturate and the sign extension of
// Pixels565 is not needed.
inline __m128i Pixels555(__m128i p) {
  __m128i r = _mm_and_si128(_mm_srli_epi32(p, 9), _mm_set1_epi32(0x7C00));
  __m128i g = _mm_and_si128(_mm_srli_epi32(p, 6), _mm_set1_epi32(0x03E0));
  __m128i b = _mm_and_si128(_mm_srli_epi32(p, 3), _mm_set1_epi32(0x001F));
  return _mm_or_si128(_mm_or_si128(r, g), b);
}

void Sse2To565(const uint32_t* s, uint8_t* d, int32_t count) {
  int32_t i = 0;
  // A step runs only when 8 whole pixels remain, so no load or store passes the end of the row.
  // With count 19, two steps convert 16 pixels and the plain loop gets the last 3.
  for (; i + 8 <= count; i += 8) {
    Store(d + 2 * i, _mm_packs_epi32(Pixels565(Load4(s + i)), Pixels565(Load4(s + i + 4))));
  }
  PlainTo565(s + i, d + 2 * i, count - i);
}

void Sse2To555(const uint32_t* s, uint8_t* d, int32_t count) {
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    Store(d + 2 * i, _mm_packs_epi32(Pixels555(Load4(s + i)), Pixels555(Load4(s + i + 4))));
  }
  PlainTo555(s + i, d + 2 * i, count - i);
}

void Sse2ToSwapped32(const uint32_t* s, uint8_t* d, int32_t count) {
  int32_t i = 0;
  const __m128i green = _mm_set1_epi32(0x0000FF00);
  const __m128i red = _mm_set1_epi32(0x00FF0000);
  const __m128i blue = _mm_set1_epi32(0x000000FF);
  for (; i + 4 <= count; i += 4) {
    __m128i p = Load4(s + i);
    // The masks do more than select: the left shift also lifts green into bits 24-31, and the
    // right shift brings source bits 24-31 down to 8-15. Both must go for the top byte to be zero,
    // as in the plain loop.
    __m128i v = _mm_or_si128(_mm_and_si128(p, green),
                             _mm_or_si128(_mm_and_si128(_mm_slli_epi32(p, 16), red),
                                          _mm_and_si128(_mm_srli_epi32(p, 16), blue)));
    Store(d + 4 * i, v);
  }
  PlainToSwapped32(s + i, d + 4 * i, count - i);
}

// 16 pixels (64 bytes) become 48 bytes: each group of 4 is packed to 12 bytes
// by a shuffle, and the four 12-byte pieces are joined into three stores.
template <void (*Tail)(const uint32_t*, uint8_t*, int32_t)>
__attribute__((target("ssse3"))) void Ssse3To24(const uint32_t* s, uint8_t* d, int32_t count, __m128i order) {
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    __m128i a = _mm_shuffle_epi8(Load4(s + i), order);
    __m128i b = _mm_shuffle_epi8(Load4(s + i + 4), order);
    __m128i c = _mm_shuffle_epi8(Load4(s + i + 8), order);
    __m128i e = _mm_shuffle_epi8(Load4(s + i + 12), order);
    uint8_t* o = d + 3 * i;
    // The pieces can be joined with OR because the shuffle leaves bytes 12-15 of each zero. The
    // stores hold a's 12 bytes and 4 of b, then 8 of b and 8 of c, then 4 of c and e's 12, which
    // is exactly 48 bytes.
    Store(o, _mm_or_si128(a, _mm_slli_si128(b, 12)));
    Store(o + 16, _mm_or_si128(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8)));
    Store(o + 32, _mm_or_si128(_mm_srli_si128(c, 8), _mm_slli_si128(e, 4)));
  }
  Tail(s + i, d + 3 * i, count - i);
}

__attribute__((target("ssse3"))) void Ssse3ToBgr24(const uint32_t* s, uint8_t* d, int32_t count) {
  // An index of -1 makes the shuffle write a zero byte; indices 3, 7, 11 and 15, the unused top
  // byte of each pixel, are left out.
  Ssse3To24<PlainToBgr24>(s, d, count, _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1));
}

__attribute__((target("ssse3"))) void Ssse3ToRgb24(const uint32_t* s, uint8_t* d, int32_t count) {
  Ssse3To24<PlainToRgb24>(s, d, count, _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
}

// SSE2 belongs to every x86-64 processor, so those kernels need no test. The 24-bit kernels are
// compiled for SSSE3 and may be called only after the check; otherwise the plain loops stay in the
// set.
RowSet ChooseFast() {
  RowSet set = {Sse2To565, Sse2To555, PlainToBgr24, PlainToRgb24, Sse2ToSwapped32};
  if (__builtin_cpu_supports("ssse3")) {
    set.toBgr24 = Ssse3ToBgr24;
    set.toRgb24 = Ssse3ToRgb24;
  }
  return set;
}

#else

RowSet ChooseFast() { return kPlain; }

#endif

}  // namespace

const RowSet& PlainRows() { return kPlain; }

const RowSet& FastRows() {
  // The choice is made once, on the first call, and the reference returned stays valid for later
  // calls.
  static const RowSet fast = ChooseFast();
  return fast;
}

}  // namespace pixel_rows
