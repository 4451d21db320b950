// The ripple cross-fade's direction table: for every screen pixel the unit
// vector away from the ripple's centre, times 256, and the pixel's distance
// from it, both rounded from double-precision arithmetic. The distances and
// quotients are worked by a kernel that exists as plain C++ and as vector
// code; IEEE square roots, products, quotients and truncations give the same
// results in vector lanes as in scalar registers, so every kernel makes the
// same table, and the fastest one the processor runs is chosen once, as for
// the blitters.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

struct RippleDirection {
  int16_t ux, uy;   // unit vector away from the centre, times 256
  uint16_t radius;  // the distance, rounded and held to the profile's last index
};

// Columns worked by one call of a kernel.
constexpr int kRippleChunk = 64;

// The values of up to kRippleChunk pixels of one row, lane i for column x0 + i:
// with dx = x - cx, r = max(sqrt(dx * dx + dy * dy), 1), qx = dx * 256 / r and
// qy = dy * 256 / r, ux = trunc(qx + 0.5), mirrorUx = trunc(-qx + 0.5) (the
// pixel mirrored about the centre column), likewise uy and mirrorUy, and
// radius = trunc(min(r + 0.5, maxRadius)).
struct RippleLanes {
  int32_t ux[kRippleChunk], mirrorUx[kRippleChunk];
  int32_t uy[kRippleChunk], mirrorUy[kRippleChunk];
  int32_t radius[kRippleChunk];
};

// Lane i of out for column x, as the plain version works it.
inline void RippleLane(double cx, double dy, int x, double maxRadius, RippleLanes* out, int i) {
  const double dx = double(x) - cx;
  const double r = std::max(std::sqrt(dx * dx + dy * dy), 1.0);
  const double qx = dx * 256 / r, qy = dy * 256 / r;
  // |qx|, |qy| <= 256 and 1 <= r: every conversion below is in range.
  out->ux[i] = int32_t(qx + 0.5);
  out->mirrorUx[i] = int32_t(-qx + 0.5);
  out->uy[i] = int32_t(qy + 0.5);
  out->mirrorUy[i] = int32_t(-qy + 0.5);
  out->radius[i] = int32_t(std::min(r + 0.5, maxRadius));
}

struct RippleKernel {
  // n (at most kRippleChunk) pixels from column x0 of a row dy = y - cy.
  void (*lanes)(double cx, double dy, int x0, int n, double maxRadius, RippleLanes* out);
};

// The plain version, the reference of the others.
const RippleKernel& ScalarRippleKernel();
// The vector version, or null when this build or processor has none.
const RippleKernel* Avx2RippleKernel();
// The fastest version available.
const RippleKernel& ActiveRippleKernel();

// Fills table (width x height entries, rows top first) about the centre
// (cx, cy), radii held to maxRadius. A pixel and its mirrors about the centre
// share their distance and their quotients differ only in sign, so each
// distance is worked once for up to four pixels.
void BuildRippleDirections(std::span<RippleDirection> table, int width, int height, int32_t cx, int32_t cy,
                           int maxRadius, const RippleKernel& kernel = ActiveRippleKernel());
