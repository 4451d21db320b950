// The twirl's arithmetic for a row of screen pixels: where in the picture
// each one turns to, and the drawing of the picture pixels found there. A
// pixel at distance d from the centre, in the direction whose cosine and sine
// are given, at i = d / unit, takes the turn of a = trunc(i x 10) and the
// radius max(trunc(i), 1), and lands at the rounded sum formula of
// fx::RoundedPolarSum. Both kernels exist as plain C++ and as vector code;
// IEEE quotients, products, sums and truncations give the same results in
// vector lanes as in scalar registers, and the drawing is integer, so both
// give the same offsets and pixels, and the fastest one the processor runs
// is chosen once.
#pragma once

#include <cstdint>

struct TwirlRow {
  const double* distance;
  const double* cosine;
  const double* sine;
  int count;
  double unit;
  // The cosine and sine of the turn of every a the row meets, side by side
  // (2a and 2a + 1); there are fewer than 2^20 a, so the offsets fit in
  // 32 bits.
  const double* turns;
};

// Offsets from the centre, and 0 in sure where the sum formula's rounding is
// in doubt (the offsets are then to be worked the library's way).
struct TwirlOffsets {
  int32_t* x;
  int32_t* y;
  uint8_t* sure;
};

using TwirlRowKernel = void (*)(const TwirlRow& row, const TwirlOffsets& out);

const TwirlRowKernel& PlainTwirlRow();
// The AVX2 version, or null when the processor has none.
TwirlRowKernel Avx2TwirlRow();
// The fastest version available.
TwirlRowKernel FastestTwirlRow();

// The picture a row draws from: the centre of the turn sits at (ox, oy) in
// it, and its mask is scaled by the opacity (0..100) unless that is 100.
struct TwirlPicture {
  const uint32_t* pixels;
  const uint8_t* mask;
  int width, height;
  int64_t ox, oy;
  int opacity;
};

// Draws the picture pixel at each offset (x, y) from the centre over out:
// none where the offset falls outside the picture or the mask is 0, the
// picture's own where the mask is 255 and the weighted sum of the two
// (without the spare byte) otherwise. The offsets are below 2^30 in size,
// or the centre is at the picture's corner.
using TwirlDrawKernel = void (*)(const TwirlPicture& picture, const int32_t* x, const int32_t* y, int count,
                                 uint32_t* out);

const TwirlDrawKernel& PlainTwirlDraw();
// The AVX2 version, or null when the processor has none.
TwirlDrawKernel Avx2TwirlDraw();
// The fastest version available.
TwirlDrawKernel FastestTwirlDraw();
