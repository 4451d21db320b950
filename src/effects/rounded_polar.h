// A point r away at angle a, rounded as the effects round it: trunc(r cos a +
// 0.5) and trunc(r sin a + 0.5), with the C library's cos and sin. The twirl
// needs it for every screen pixel at an angle b + t, where b is the pixel's
// own direction (fixed while the centre stays) and t one of a few turns;
// the two library calls per pixel cost most of a frame. The sum formula
// from the cosines and sines of b and t gives the same rounded results
// except where its small error could tip the rounding, and there the
// library's form is used: the answer is the library's in every case.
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
// products and the sum stay below 3e-15; 1e-14 bounds it with a margin.
constexpr double kSumError = 1e-14;

// trunc(v + 0.5) when every value within e of v gives the same. |v| stays
// far below 2^62, where the conversion to an integer is the truncation.
inline bool SureRound(double v, double e, int64_t& out) {
  const int64_t lo = int64_t(v + 0.5 - e), hi = int64_t(v + 0.5 + e);
  out = lo;
  return lo == hi;
}

}  // namespace polar_detail

// RoundedPolarExact(r, b + t) from cb = cos b, sb = sin b, ct = cos t,
// st = sin t (the library's values) for |b + t| below 16 and |r| up to 1e9;
// false where the result is in doubt.
inline bool RoundedPolarSum(double r, double cb, double sb, double ct, double st, int64_t& x, int64_t& y) {
  using namespace polar_detail;
  const double e = std::fabs(r) * kSumError + 1e-12;
  return SureRound(r * (cb * ct - sb * st), e, x) && SureRound(r * (sb * ct + cb * st), e, y);
}

}  // namespace fx
