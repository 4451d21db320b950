// The progress curves and easings of the tween, in doubles as the effects
// expect them; the last step rounds half away from zero by adding 0.5 and
// truncating, so negative ranges come out one short of rounding.
#include "transitions/tween_value.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

double Progress(int curve, int a, int b, int e, int h) {
  // The cycle of the triangles is 2h, which need not fit an int.
  const int64_t h2 = 2 * int64_t(h);
  switch (curve) {
    case 1:  // delayed start
      if (a < e) return 0.0;
      return double(std::max(a - e, 0)) / std::max(b - e, 1);
    case 2:  // early finish
      return a < e ? double(a) / std::max(e, 1) : 1.0;
    case 3:  // up and back
      if (a < e) return double(a) / std::max(e, 1);
      return double(std::max(b - a, 0)) / std::max(b - e, 1);
    case 4:  // up, hold, down
      if (a < e) return double(a) / std::max(e, 1);
      if (a < b - e) return 1.0;
      return double(std::max(b - a, 0)) / std::max(e, 1);
    case 5: {  // triangle
      const int64_t r = a % h2;
      return double(r < h ? r : h2 - r) / h;
    }
    case 6: {  // inverted triangle
      const int64_t r = a % h2;
      return double(r < h ? h - r : r - h) / h;
    }
    case 7:  // sawtooth
      return double(a % h) / h;
    case 8:  // inverted sawtooth
      return double(h - a % h) / h;
    default:  // 0 and 9-14: straight
      return double(a) / b;
  }
}

}  // namespace

int TweenValue(int frame, int total, int from, int to, int period, int mode) {
  const int b = std::max(total, 1);
  const int a = std::clamp(frame, 0, b);
  const int e = std::max(period, 0);
  const int h = std::max(e, 1);
  const int curve = mode % 100 % 15;
  const int ease = mode % 100 / 15;
  if (mode >= 100) std::swap(from, to);

  double o = std::clamp(Progress(curve, a, b, e, h), 0.0, 1.0);
  if (ease == 2) {
    o = o * o;
  } else if (ease == 4) {
    o = std::sqrt(o);
  } else if (ease == 5) {
    o = (1.0 - std::cos(o * 3.14159)) * 0.5;
  }
  return int(std::trunc(o * (double(to) - double(from)) + from + 0.5));
}
