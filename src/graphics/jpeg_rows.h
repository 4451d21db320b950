// The arithmetic kernels of the JPEG decoder: the dequantising 16-bit inverse
// transform of one block and the YCbCr-to-pixel conversion of one row. They
// exist as plain C++ and as vector code; every version gives the same bytes,
// and the fastest one the processor runs is chosen once, as for the blitters.
#pragma once

#include <cstddef>
#include <cstdint>

// round(16384 f(i) f(j)) with f(0) = 1 and f(k) = cos(k pi / 16) sqrt(2): the
// scale factors of the fast transform, folded into dequantisation. Natural
// (row-major) order.
inline constexpr int16_t kJpegPrescale[64] = {
    16384, 22725, 21407, 19266, 16384, 12873, 8867,  4520,  22725, 31521, 29692, 26722, 22725,
    17855, 12299, 6270,  21407, 29692, 27969, 25172, 21407, 16819, 11585, 5906,  19266, 26722,
    25172, 22654, 19266, 15137, 10426, 5315,  16384, 22725, 21407, 19266, 16384, 12873, 8867,
    4520,  12873, 17855, 16819, 15137, 12873, 10114, 6967,  3552,  8867,  12299, 11585, 10426,
    8867,  6967,  4799,  2446,  4520,  6270,  5906,  5315,  4520,  3552,  2446,  1247};

struct JpegRows {
  // One block: coefficients and quantisers in natural order, each coefficient
  // taken modulo 2^16. Element n is dequantised as
  //   x = c * 16, p = (x * kJpegPrescale[n] + 32768) >> 16, d = p * q[n]
  // in 16-bit wrapping arithmetic, then both passes of the AAN transform run
  // and the samples ((v + 16) >> 5) + 128, not clamped, go to eight rows of
  // eight at out, `stride` samples apart (each within -896..1151). The
  // coefficients are left zeroed for the next block.
  void (*transform)(int16_t* coefficients, const int16_t* quant, int16_t* out, ptrdiff_t stride);
  // n pixels 0x00RRGGBB from a row of samples as the transform gives them;
  // the chroma sample of pixel x is x >> 1 when halfChroma is set, else x.
  void (*convert)(uint32_t* dst, const int16_t* luma, const int16_t* cb, const int16_t* cr, int n, int halfChroma);
};

// The plain version, the reference of the others.
const JpegRows& ScalarJpegRows();
// The vector versions, or null when this build or processor has none.
const JpegRows* Sse2JpegRows();
const JpegRows* Avx2JpegRows();
// The fastest version available; the decoder uses it.
const JpegRows& ActiveJpegRows();
// Makes the decoder use this version (null: the fastest again), so that tests
// can compare whole decodes by each version.
void UseJpegRows(const JpegRows* rows);
