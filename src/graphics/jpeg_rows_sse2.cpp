// SSE2 versions of the JPEG kernels: the transform one row per vector, the
// colour conversion sixteen pixels per step. SSE2 is part of every x86-64
// processor, so no run-time check is needed.
#include <cstddef>
#include <cstdint>

#include "graphics/jpeg_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include "graphics/jpeg_rows_simd.h"

namespace {

using jpeg_simd::Load;

// Sixteen pixels from their B, G and R bytes, spare bytes zero.
void StorePixels(uint32_t* dst, __m128i b, __m128i g, __m128i r) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i bgLo = _mm_unpacklo_epi8(b, g), bgHi = _mm_unpackhi_epi8(b, g);
  const __m128i rLo = _mm_unpacklo_epi8(r, zero), rHi = _mm_unpackhi_epi8(r, zero);
  __m128i* out = reinterpret_cast<__m128i*>(dst);
  _mm_storeu_si128(out, _mm_unpacklo_epi16(bgLo, rLo));
  _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(bgLo, rLo));
  _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(bgHi, rHi));
  _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(bgHi, rHi));
}

void Convert(uint32_t* dst, const int16_t* luma, const int16_t* cb, const int16_t* cr, int n, int halfChroma) {
  int x = 0;
  for (; x + 16 <= n; x += 16) {
    jpeg_simd::Offsets o0, o1;
    if (halfChroma) {
      const jpeg_simd::Offsets o = jpeg_simd::ChromaOffsets(Load(cb + x / 2), Load(cr + x / 2));
      o0 = {_mm_unpacklo_epi16(o.r, o.r), _mm_unpacklo_epi16(o.g, o.g), _mm_unpacklo_epi16(o.b, o.b)};
      o1 = {_mm_unpackhi_epi16(o.r, o.r), _mm_unpackhi_epi16(o.g, o.g), _mm_unpackhi_epi16(o.b, o.b)};
    } else {
      o0 = jpeg_simd::ChromaOffsets(Load(cb + x), Load(cr + x));
      o1 = jpeg_simd::ChromaOffsets(Load(cb + x + 8), Load(cr + x + 8));
    }
    const __m128i y0 = Load(luma + x), y1 = Load(luma + x + 8);
    StorePixels(dst + x, _mm_packus_epi16(_mm_add_epi16(y0, o0.b), _mm_add_epi16(y1, o1.b)),
                _mm_packus_epi16(_mm_add_epi16(y0, o0.g), _mm_add_epi16(y1, o1.g)),
                _mm_packus_epi16(_mm_add_epi16(y0, o0.r), _mm_add_epi16(y1, o1.r)));
  }
  const int c = halfChroma ? x / 2 : x;
  ScalarJpegRows().convert(dst + x, luma + x, cb + c, cr + c, n - x, halfChroma);
}

constexpr JpegRows kSse2 = {jpeg_simd::Transform, Convert};

}  // namespace

const JpegRows* Sse2JpegRows() { return &kSse2; }

#else

const JpegRows* Sse2JpegRows() { return nullptr; }

#endif
