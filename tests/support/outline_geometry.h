// Plane geometry for checking drawn shapes against their outlines: whether a
// point lies inside a polygon and how far it is from its outline.
#pragma once

#include <vector>

namespace testsupport {

struct Vec {
  double x, y;
};

double DistanceToSegment(Vec p, Vec a, Vec b);
// Even-odd rule.
bool InsidePolygon(const std::vector<Vec>& polygon, Vec p);
double DistanceToOutline(const std::vector<Vec>& polygon, Vec p);

}  // namespace testsupport
