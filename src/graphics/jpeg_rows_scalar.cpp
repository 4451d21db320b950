// The plain JPEG kernels, and the choice of the version the decoder uses.
#include <algorithm>
#include <utility>

#include "graphics/jpeg_rows.h"

namespace {

// The sum or product is reduced to its low 16 bits, so 40000 becomes -25536. The vector versions'
// 16-bit adds and shifts wrap the same way.
int16_t Wrap16(int32_t v) { return int16_t(uint16_t(uint32_t(v))); }

// The high half of a 16 x 16-bit product.
int16_t MulHigh(int16_t a, int16_t b) { return int16_t((int32_t(a) * int32_t(b)) >> 16); }

// Multiplications of the transform: 16-bit fixed point keeping the high half.
int16_t M1414(int16_t a) { return MulHigh(Wrap16(a * 4), 23170); }
// Shifting by two before dropping 16 bits makes the factor k / 16384, here about 1.848. An input
// outside -8192 to 8191 wraps in the shift.
int16_t M1847(int16_t a) { return MulHigh(Wrap16(a * 4), 30274); }
int16_t M1082(int16_t a) { return MulHigh(Wrap16(a * 4), 17734); }
// 2.613 x 16384 would not fit 16 bits, so the shift is three and the factor is -21407 / 8192.
int16_t MNeg2613(int16_t a) { return MulHigh(Wrap16(a * 8), -21407); }

// One pass of the AAN inverse transform over eight lanes at once: lane j of
// c[i] is element i of vector j. All arithmetic wraps at 16 bits.
void IdctPass(int16_t (&c)[8][8]) {
  for (int j = 0; j < 8; ++j) {
    int16_t c0 = c[0][j], c1 = c[1][j], c2 = c[2][j], c3 = c[3][j];
    int16_t c4 = c[4][j], c5 = c[5][j], c6 = c[6][j], c7 = c[7][j];
    int16_t tmp10 = Wrap16(c0 + c4), tmp11 = Wrap16(c0 - c4);
    int16_t tmp13 = Wrap16(c2 + c6);
    int16_t tmp12 = Wrap16(M1414(Wrap16(c2 - c6)) - tmp13);
    int16_t tmp0 = Wrap16(tmp10 + tmp13), tmp3 = Wrap16(tmp10 - tmp13);
    int16_t tmp1 = Wrap16(tmp11 + tmp12), tmp2 = Wrap16(tmp11 - tmp12);
    int16_t z13 = Wrap16(c5 + c3), z10 = Wrap16(c5 - c3);
    int16_t z11 = Wrap16(c1 + c7), z12 = Wrap16(c1 - c7);
    int16_t tmp7 = Wrap16(z11 + z13);
    int16_t otmp11 = M1414(Wrap16(z11 - z13));
    int16_t z5 = M1847(Wrap16(z10 + z12));
    int16_t otmp10 = Wrap16(M1082(z12) - z5);
    int16_t otmp12 = Wrap16(MNeg2613(z10) + z5);
    int16_t tmp6 = Wrap16(otmp12 - tmp7);
    int16_t tmp5 = Wrap16(otmp11 - tmp6);
    int16_t tmp4 = Wrap16(otmp10 + tmp5);
    c[0][j] = Wrap16(tmp0 + tmp7);
    c[1][j] = Wrap16(tmp1 + tmp6);
    c[2][j] = Wrap16(tmp2 + tmp5);
    c[3][j] = Wrap16(tmp3 - tmp4);
    c[4][j] = Wrap16(tmp3 + tmp4);
    c[5][j] = Wrap16(tmp2 - tmp5);
    c[6][j] = Wrap16(tmp1 - tmp6);
    c[7][j] = Wrap16(tmp0 - tmp7);
  }
}

void Transpose(int16_t (&c)[8][8]) {
  for (int i = 0; i < 8; ++i)
    for (int j = i + 1; j < 8; ++j) std::swap(c[i][j], c[j][i]);
}

void Transform(int16_t* coefficients, const int16_t* quant, int16_t* out, ptrdiff_t stride) {
  int16_t c[8][8];
  for (int n = 0; n < 64; ++n) {
    // Each coefficient is cleared once read, so the caller gets its block back as zeros, ready for
    // the next sparse fill.
    int16_t x = Wrap16(int32_t(coefficients[n]) * 16);
    coefficients[n] = 0;
    // Adding 32768 before the shift rounds the product to nearest instead of down.
    int16_t prescaled = Wrap16((int32_t(x) * kJpegPrescale[n] + 32768) >> 16);
    c[n >> 3][n & 7] = Wrap16(int32_t(prescaled) * quant[n]);
  }
  IdctPass(c);  // columns
  Transpose(c);
  IdctPass(c);  // rows
  // The second pass leaves its result transposed, so c[j][i] is read here in place of another
  // Transpose. Adding 16 rounds the division by 32: 100 gives 3, stored as 131. Samples may leave
  // 0 to 255; Convert clamps them.
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) out[i * stride + j] = Wrap16((Wrap16(c[j][i] + 16) >> 5) + 128);
}

uint32_t Clamp255(int32_t v) { return uint32_t(v < 0 ? 0 : (v > 255 ? 255 : v)); }

void Convert(uint32_t* dst, const int16_t* luma, const int16_t* cb, const int16_t* cr, int n, int halfChroma) {
  for (int x = 0; x < n; ++x) {
    const int c = halfChroma ? x >> 1 : x;
    // With the samples times 4, the factors below are also in 1/16384: a cr of 228 gives 400, and
    // 400 x 22970 >> 16 adds 140 to red.
    int16_t cb4 = Wrap16(Wrap16(cb[c] - 128) * 4), cr4 = Wrap16(Wrap16(cr[c] - 128) * 4);
    int32_t r = MulHigh(22970, cr4);
    int32_t g = MulHigh(-11699, cr4) + MulHigh(-5637, cb4);
    int32_t b = MulHigh(29032, cb4);
    int32_t y = luma[x];
    // Blue is the lowest byte, red the third, and the top byte stays zero.
    dst[x] = Clamp255(y + b) | Clamp255(y + g) << 8 | Clamp255(y + r) << 16;
  }
}

constexpr JpegRows kScalar = {Transform, Convert};

const JpegRows* Fastest() {
  // The choice runs once, at the first call, and tries the widest vectors first; a null answer
  // moves on to the next version.
  static const JpegRows* const fastest = [] {
    if (const JpegRows* r = Avx2JpegRows()) return r;
    if (const JpegRows* r = Sse2JpegRows()) return r;
    return &kScalar;
  }();
  return fastest;
}

const JpegRows* g_chosen = nullptr;

}  // namespace

const JpegRows& ScalarJpegRows() { return kScalar; }
const JpegRows& ActiveJpegRows() { return g_chosen ? *g_chosen : *Fastest(); }
// Null returns to the fastest version. The table is not copied, so it must outlive its use.
void UseJpegRows(const JpegRows* rows) { g_chosen = rows; }
