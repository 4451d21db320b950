// A point r away at angle a, rounded as the effects round it: trunc(r cos a +
// 0.5) and trunc(r sin a + 0.5), with the C library's cos and sin. The twirl
// needs it for every screen pixel at an angle b + t, where b is the pixel's
// own direction and t one of a few turns; the library calls per pixel cost
// most of a frame. The sum formula from the cosines and sines of b and t
// gives the same rounded results except where its small error could tip the
// rounding, and there the library's form is used: the answer is the
// library's in every case.
#pragma once

#include <cmath>
#include <cstdint>

namespace fx {

// The library's form, the reference.
inline void RoundedPolarExact(double r, double a, int64_t& x, int64_t& y) {
  x = int64_t(std::trunc(r * std::cos(a) + 0.5));
  y = int64_t(std::trunc(r * std::sin(a) + 0.5));
}

namespace polar_detail {

// The sum formula's distance from the library's cos(b + t) and sin(b + t),
// for |b + t| below 16: the rounding of b + t (at most 2^-53 x 16), the
// library's unit in the last place on each factor and the rounding of the
// products and the sum stay below 3e-15. Taking cos b and sin b as dx / d
// and dy / d for the pixel at (dx, dy), d away, in place of the library's
// cos and sin of atan2(dy, dx), moves each by at most kDirectionError
// (sqrt, quotient and product roundings, against the library's unit in the
// last place on the angle and on its cosine), which adds at most
// 1.5e-15. 1e-14 bounds it with a margin.
constexpr double kSumError = 1e-14;
constexpr double kDirectionError = 1e-15;

}  // namespace polar_detail

// trunc(f) where no integer lies within e of f, so that every value within
// e of f truncates alike (f - rint(f) is exact); false there and for NaN.
// |f| stays far below 2^62, where the conversion to an integer is the
// truncation.
inline bool SureTrunc(double f, double e, int64_t& out) {
  const bool sure = std::fabs(f - std::rint(f)) > e;
  out = sure ? int64_t(f) : 0;
  return sure;
}

// The margin of a point r away.
inline double SumMargin(double r) { return std::fabs(r) * polar_detail::kSumError + 1e-12; }

// RoundedPolarExact(r, b + t) from cb = cos b, sb = sin b (the library's
// values, or the pixel's dx / d and dy / d), ct = cos t, st = sin t (the
// library's values) for |b + t| below 16 and |r| up to 1e9; false where the
// result is in doubt.
inline bool RoundedPolarSum(double r, double cb, double sb, double ct, double st, int64_t& x, int64_t& y) {
  const double e = SumMargin(r);
  return SureTrunc(r * (cb * ct - sb * st) + 0.5, e, x) && SureTrunc(r * (sb * ct + cb * st) + 0.5, e, y);
}

}  // namespace fx
