/*
 * Measures points against closed polygons given as corner lists, the last corner joining the
 * first. Both polygon loops let j trail i by one edge, and the distance to an outline is the least
 * of its segment distances.
 */
#include "support/outline_geometry.h"

#include <algorithm>
#include <cmath>

namespace testsupport {

double DistanceToSegment(Vec p, Vec a, Vec b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  // The nearest point as a fraction of the segment, held to its ends: from (13, 4) to the segment
  // (0, 0)-(10, 0), 1.3 becomes 1 and the distance is 5. A segment without length counts as the
  // point a.
  const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

bool InsidePolygon(const std::vector<Vec>& polygon, Vec p) {
  bool inside = false;
  // With no corners j wraps around, but the loop does not run and the point is outside.
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Vec a = polygon[i], b = polygon[j];
    // A corner level with p counts as not above it, so a ray through a corner is not counted
    // twice. Level edges fail this first test, which keeps the division from meeting zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

double DistanceToOutline(const std::vector<Vec>& polygon, Vec p) {
  double best = 1e300;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
    best = std::min(best, DistanceToSegment(p, polygon[j], polygon[i]));
  return best;
}

}  // namespace testsupport
