#include "screens/heroin_ring.h"

#include <algorithm>
#include <cmath>
#include <utility>

int32_t HeroinRingAngleStep(int32_t count) { return count > 0 ? 360 / count : 360; }

HeroinRingLayout LayOutHeroinRing(const HeroinRingSettings& ring, int32_t count, int32_t current,
                                  int32_t turnCounter, int32_t turnDirection) {
  HeroinRingLayout layout;
  const int32_t n = std::clamp(count, 0, HeroinRingSettings::kMaxCandidates);
  layout.count = n;
  if (n == 0) return layout;
  const int32_t step = HeroinRingAngleStep(n);
  const int32_t frames = std::max(ring.turnFrame, 1);
  const int32_t offset = (turnCounter * step / frames) * turnDirection;
  for (int32_t i = 0; i < n; ++i) {
    HeroinRingPlace& p = layout.places[size_t(i)];
    const int32_t k = (current + 10 * n - i) % n;
    p.angle = (ring.deltaAngle + k * step + offset + 810) % 360;
    // The angle is turned into radians with these two constants, in this order.
    const double r = double(p.angle) * 6.28318 * 0.002777777777777778;
    const double s = std::sin(r), c = std::cos(r);
    p.depth = int32_t(s * 100 + 0.5);
    p.x = int32_t(c * ring.circleX + 0.5);
    p.y = int32_t(((1 - s) * ring.circleY + 1) * 0.5);
    const int32_t fade = int32_t(double(ring.percent2 - ring.percent1) * (s + 1) / 2);
    p.alpha = std::clamp(ring.percent1 + fade, 1, 100);
    layout.order[size_t(i)] = i;
  }
  // An exchange sort that swaps only on a strictly greater depth: equal
  // depths keep an order that depends on the candidates' positions.
  auto& order = layout.order;
  for (int32_t a = 0; a + 1 < n; ++a)
    for (int32_t b = a + 1; b < n; ++b)
      if (layout.places[size_t(order[size_t(a)])].depth > layout.places[size_t(order[size_t(b)])].depth)
        std::swap(order[size_t(a)], order[size_t(b)]);
  return layout;
}
