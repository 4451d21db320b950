// The twirl's arithmetic for rows of screen pixels: where in the picture
// each one turns to, and the drawing of the picture pixels found there. A
// pixel at (dx, dy) from the centre, d = sqrt(dx^2 + dy^2) away, at
// i = d / unit, takes the turn of a = trunc(i x 10) and the radius
// max(trunc(i), 1), and lands at the rounded sum formula of
// fx::RoundedPolarSum with its direction taken as dx / d, dy / d. The four
// pixels at (+-u, +-v) share d and the turn, and their sums are the same
// four products with their signs changed, so they are worked out together.
// Both kernels exist as plain C++ and as vector code; IEEE square roots,
// quotients, products, sums and roundings give the same results in vector
// lanes as in scalar registers, and the drawing is integer, so both give the
// same offsets and pixels, and the fastest one the processor runs is chosen
// once.
#pragma once

#include <cstdint>

// count pixels at u = u0, u0 + 1, ... and v from the centre, u0, v >= 0 and
// whole.
struct TwirlQuadrants {
  double u0, v;
  int count;
  double unit;
  // The cosine and sine of the turn of every a the pixels meet, side by side
  // (2a and 2a + 1); there are fewer than 2^20 a, so the offsets fit in
  // 32 bits.
  const double* turns;
};

// The offsets from the centre of the pixels at (u, v), (-u, v), (u, -v) and
// (-u, -v), in that order, and 0 in sure where the sum formula's rounding is
// in doubt for any of the four (the offsets are then to be worked the
// library's way).
struct TwirlQuadrantOffsets {
  int32_t* x[4];
  int32_t* y[4];
  uint8_t* sure;
};

using TwirlQuadrantKernel = void (*)(const TwirlQuadrants& row, const TwirlQuadrantOffsets& out);

const TwirlQuadrantKernel& PlainTwirlQuadrants();
// The AVX2 version, or null when the processor has none.
TwirlQuadrantKernel Avx2TwirlQuadrants();
// The fastest version available.
TwirlQuadrantKernel FastestTwirlQuadrants();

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
