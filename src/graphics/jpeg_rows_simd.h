// The dequantising inverse transform of one block in 128-bit vectors, one
// vector per row of eight 16-bit samples: each pass works on all eight lanes
// at once exactly as the plain pass does lane by lane. Shared by the SSE2 and
// AVX2 versions; included only after <emmintrin.h> (under the AVX2 file's
// target pragma there), so that the AVX2 build encodes it with VEX.
#pragma once

namespace jpeg_simd {

inline __m128i Load(const int16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(int16_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// The high half of (a << shift) times k, as the plain multiplications.
template <int Shift>
inline __m128i MulHigh(__m128i a, int16_t k) {
  return _mm_mulhi_epi16(_mm_slli_epi16(a, Shift), _mm_set1_epi16(k));
}

inline void IdctPass(__m128i (&c)[8]) {
  const __m128i tmp10 = _mm_add_epi16(c[0], c[4]), tmp11 = _mm_sub_epi16(c[0], c[4]);
  const __m128i tmp13 = _mm_add_epi16(c[2], c[6]);
  const __m128i tmp12 = _mm_sub_epi16(MulHigh<2>(_mm_sub_epi16(c[2], c[6]), 23170), tmp13);
  const __m128i tmp0 = _mm_add_epi16(tmp10, tmp13), tmp3 = _mm_sub_epi16(tmp10, tmp13);
  const __m128i tmp1 = _mm_add_epi16(tmp11, tmp12), tmp2 = _mm_sub_epi16(tmp11, tmp12);
  const __m128i z13 = _mm_add_epi16(c[5], c[3]), z10 = _mm_sub_epi16(c[5], c[3]);
  const __m128i z11 = _mm_add_epi16(c[1], c[7]), z12 = _mm_sub_epi16(c[1], c[7]);
  const __m128i tmp7 = _mm_add_epi16(z11, z13);
  const __m128i otmp11 = MulHigh<2>(_mm_sub_epi16(z11, z13), 23170);
  const __m128i z5 = MulHigh<2>(_mm_add_epi16(z10, z12), 30274);
  const __m128i otmp10 = _mm_sub_epi16(MulHigh<2>(z12, 17734), z5);
  const __m128i otmp12 = _mm_add_epi16(MulHigh<3>(z10, -21407), z5);
  const __m128i tmp6 = _mm_sub_epi16(otmp12, tmp7);
  const __m128i tmp5 = _mm_sub_epi16(otmp11, tmp6);
  const __m128i tmp4 = _mm_add_epi16(otmp10, tmp5);
  c[0] = _mm_add_epi16(tmp0, tmp7);
  c[1] = _mm_add_epi16(tmp1, tmp6);
  c[2] = _mm_add_epi16(tmp2, tmp5);
  c[3] = _mm_sub_epi16(tmp3, tmp4);
  c[4] = _mm_add_epi16(tmp3, tmp4);
  c[5] = _mm_sub_epi16(tmp2, tmp5);
  c[6] = _mm_sub_epi16(tmp1, tmp6);
  c[7] = _mm_sub_epi16(tmp0, tmp7);
}

inline void Transpose(__m128i (&c)[8]) {
  const __m128i a0 = _mm_unpacklo_epi16(c[0], c[1]), a1 = _mm_unpackhi_epi16(c[0], c[1]);
  const __m128i a2 = _mm_unpacklo_epi16(c[2], c[3]), a3 = _mm_unpackhi_epi16(c[2], c[3]);
  const __m128i a4 = _mm_unpacklo_epi16(c[4], c[5]), a5 = _mm_unpackhi_epi16(c[4], c[5]);
  const __m128i a6 = _mm_unpacklo_epi16(c[6], c[7]), a7 = _mm_unpackhi_epi16(c[6], c[7]);
  const __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
  const __m128i b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
  const __m128i b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
  const __m128i b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
  c[0] = _mm_unpacklo_epi64(b0, b4);
  c[1] = _mm_unpackhi_epi64(b0, b4);
  c[2] = _mm_unpacklo_epi64(b1, b5);
  c[3] = _mm_unpackhi_epi64(b1, b5);
  c[4] = _mm_unpacklo_epi64(b2, b6);
  c[5] = _mm_unpackhi_epi64(b2, b6);
  c[6] = _mm_unpacklo_epi64(b3, b7);
  c[7] = _mm_unpackhi_epi64(b3, b7);
}

inline void Transform(int16_t* coefficients, const int16_t* quant, int16_t* out, ptrdiff_t stride) {
  __m128i c[8];
  for (int i = 0; i < 8; ++i) {
    // (x * p + 32768) >> 16 is the high half plus the top bit of the low half.
    const __m128i x = _mm_slli_epi16(Load(coefficients + 8 * i), 4);
    Store(coefficients + 8 * i, _mm_setzero_si128());
    const __m128i p = Load(kJpegPrescale + 8 * i);
    const __m128i prescaled = _mm_add_epi16(_mm_mulhi_epi16(x, p), _mm_srli_epi16(_mm_mullo_epi16(x, p), 15));
    c[i] = _mm_mullo_epi16(prescaled, Load(quant + 8 * i));
  }
  IdctPass(c);  // columns
  Transpose(c);
  IdctPass(c);  // rows
  Transpose(c);
  const __m128i sixteen = _mm_set1_epi16(16), half = _mm_set1_epi16(128);
  for (int i = 0; i < 8; ++i) Store(out + i * stride, _mm_add_epi16(_mm_srai_epi16(_mm_add_epi16(c[i], sixteen), 5), half));
}

// The colour offsets of eight chroma samples: red, green and blue.
struct Offsets {
  __m128i r, g, b;
};

inline Offsets ChromaOffsets(__m128i cb, __m128i cr) {
  const __m128i half = _mm_set1_epi16(128);
  const __m128i cb4 = _mm_slli_epi16(_mm_sub_epi16(cb, half), 2), cr4 = _mm_slli_epi16(_mm_sub_epi16(cr, half), 2);
  return {_mm_mulhi_epi16(cr4, _mm_set1_epi16(22970)),
          _mm_add_epi16(_mm_mulhi_epi16(cr4, _mm_set1_epi16(-11699)), _mm_mulhi_epi16(cb4, _mm_set1_epi16(-5637))),
          _mm_mulhi_epi16(cb4, _mm_set1_epi16(29032))};
}

}  // namespace jpeg_simd
