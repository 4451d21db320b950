// AVX2 versions of the JPEG kernels, compiled for AVX2 in this file only and
// used only when the processor reports it: the transform of the SSE2 version
// in VEX encoding, and the colour conversion thirty-two pixels per step. Byte
// packing and unpacking work within each 128-bit half; the chroma of half-width
// rows is ordered beforehand and the pixels put in order when stored.
#include <cstddef>
#include <cstdint>

#include "graphics/jpeg_rows.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "graphics/jpeg_rows_simd.h"

namespace {

__m256i Load256(const int16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

struct Offsets256 {
  __m256i r, g, b;
};

Offsets256 ChromaOffsets(__m256i cb, __m256i cr) {
  const __m256i half = _mm256_set1_epi16(128);
  const __m256i cb4 = _mm256_slli_epi16(_mm256_sub_epi16(cb, half), 2);
  const __m256i cr4 = _mm256_slli_epi16(_mm256_sub_epi16(cr, half), 2);
  return {_mm256_mulhi_epi16(cr4, _mm256_set1_epi16(22970)),
          _mm256_add_epi16(_mm256_mulhi_epi16(cr4, _mm256_set1_epi16(-11699)),
                           _mm256_mulhi_epi16(cb4, _mm256_set1_epi16(-5637))),
          _mm256_mulhi_epi16(cb4, _mm256_set1_epi16(29032))};
}

// Each 16-bit lane twice: lanes 0-15 of the result hold the first half of the
// samples doubled, the second result the rest.
void Double(__m256i v, __m256i& lo, __m256i& hi) {
  const __m256i ordered = _mm256_permute4x64_epi64(v, 0xD8);  // quarters 0 2 1 3
  lo = _mm256_unpacklo_epi16(ordered, ordered);
  hi = _mm256_unpackhi_epi16(ordered, ordered);
}

// Thirty-two pixels from B, G and R bytes packed from two sixteen-pixel
// halves: each 128-bit half holds pixels 0-7 | 16-23 and 8-15 | 24-31.
void StorePixels(uint32_t* dst, __m256i b, __m256i g, __m256i r) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i bgLo = _mm256_unpacklo_epi8(b, g), bgHi = _mm256_unpackhi_epi8(b, g);
  const __m256i rLo = _mm256_unpacklo_epi8(r, zero), rHi = _mm256_unpackhi_epi8(r, zero);
  const __m256i p0 = _mm256_unpacklo_epi16(bgLo, rLo), p1 = _mm256_unpackhi_epi16(bgLo, rLo);
  const __m256i p2 = _mm256_unpacklo_epi16(bgHi, rHi), p3 = _mm256_unpackhi_epi16(bgHi, rHi);
  __m256i* out = reinterpret_cast<__m256i*>(dst);
  _mm256_storeu_si256(out, _mm256_permute2x128_si256(p0, p1, 0x20));
  _mm256_storeu_si256(out + 1, _mm256_permute2x128_si256(p0, p1, 0x31));
  _mm256_storeu_si256(out + 2, _mm256_permute2x128_si256(p2, p3, 0x20));
  _mm256_storeu_si256(out + 3, _mm256_permute2x128_si256(p2, p3, 0x31));
}

void Convert(uint32_t* dst, const int16_t* luma, const int16_t* cb, const int16_t* cr, int n, int halfChroma) {
  int x = 0;
  for (; x + 32 <= n; x += 32) {
    Offsets256 o0, o1;
    if (halfChroma) {
      const Offsets256 o = ChromaOffsets(Load256(cb + x / 2), Load256(cr + x / 2));
      Double(o.r, o0.r, o1.r);
      Double(o.g, o0.g, o1.g);
      Double(o.b, o0.b, o1.b);
    } else {
      o0 = ChromaOffsets(Load256(cb + x), Load256(cr + x));
      o1 = ChromaOffsets(Load256(cb + x + 16), Load256(cr + x + 16));
    }
    const __m256i y0 = Load256(luma + x), y1 = Load256(luma + x + 16);
    StorePixels(dst + x, _mm256_packus_epi16(_mm256_add_epi16(y0, o0.b), _mm256_add_epi16(y1, o1.b)),
                _mm256_packus_epi16(_mm256_add_epi16(y0, o0.g), _mm256_add_epi16(y1, o1.g)),
                _mm256_packus_epi16(_mm256_add_epi16(y0, o0.r), _mm256_add_epi16(y1, o1.r)));
  }
  const int c = halfChroma ? x / 2 : x;
  ScalarJpegRows().convert(dst + x, luma + x, cb + c, cr + c, n - x, halfChroma);
}

void Transform(int16_t* coefficients, const int16_t* quant, int16_t* out, ptrdiff_t stride) {
  jpeg_simd::Transform(coefficients, quant, out, stride);
}

}  // namespace

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace {
constexpr JpegRows kAvx2 = {Transform, Convert};
}  // namespace

const JpegRows* Avx2JpegRows() { return __builtin_cpu_supports("avx2") ? &kAvx2 : nullptr; }

#else

const JpegRows* Avx2JpegRows() { return nullptr; }

#endif
