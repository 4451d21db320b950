// Transition patterns 28-33, 78, 79.

#include "transitions/star_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "transitions/transition_pattern_set.h"

namespace {

constexpr int kRecordInts = 6;
// Intervals of a row that fit one record: two, and a third when it reaches
// the right edge.
constexpr int kMaxIntervals = 8;

struct Interval {
  int64_t from, to;  // pixels from..to-1
};

// The record {old, new, old, new, old, new} of a row whose new pixels are the
// given intervals (ascending by start, possibly overlapping or off screen).
// The intervals are clipped to the row, overlapping ones joined, and what a
// record cannot hold is joined to its second run, so that the runs are never
// negative and always add up to the width.
void PutRuns(int32_t* record, int width, const Interval* in, int n) {
  Interval kept[kMaxIntervals];
  int count = 0;
  for (int k = 0; k < n; ++k) {
    const int64_t a = std::clamp<int64_t>(in[k].from, 0, width), b = std::clamp<int64_t>(in[k].to, 0, width);
    if (b <= a) continue;
    if (count > 0 && a <= kept[count - 1].to)
      kept[count - 1].to = std::max(kept[count - 1].to, b);
    else
      kept[count++] = {a, b};
  }
  if (count > 3 || (count == 3 && kept[2].to < width)) {
    kept[1].to = kept[count - 1].to;
    count = 2;
  }
  std::fill_n(record, kRecordInts, 0);
  int64_t at = 0;
  for (int k = 0; k < count; ++k) {
    record[2 * k] = int32_t(kept[k].from - at);
    record[2 * k + 1] = int32_t(kept[k].to - kept[k].from);
    at = kept[k].to;
  }
  if (count < 3) record[2 * count] = int32_t(width - at);
}

struct Point {
  int64_t x, y;
};

// A coordinate rounded by adding 0.5 and truncating, held far enough inside
// the 64-bit range for the edge arithmetic (a product of two coordinates).
int64_t RoundCoordinate(double v) { return int64_t(std::clamp(v + 0.5, -1e9, 1e9)); }

// Fills one record per screen row from a closed outline of ten points. Each
// edge runs from its upper end to its lower one and crosses the rows from
// its upper end's row up to the row before its lower end's, at x interpolated
// with integer division; the pixels between the first and second crossing of
// a row (and the third and fourth, ...) are inside.
void ScanOutline(int32_t* spans, int width, int height, const Point (&outline)[10]) {
  struct Edge {
    Point upper, lower;
  } edges[10];
  int edgeCount = 0;
  int64_t top = INT64_MAX, bottom = INT64_MIN;
  for (int k = 0; k < 10; ++k) {
    Point p = outline[k], q = outline[(k + 1) % 10];
    if (p.y == q.y) continue;
    if (p.y > q.y) std::swap(p, q);
    edges[edgeCount++] = {p, q};
    top = std::min(top, p.y);
    bottom = std::max(bottom, q.y);
  }
  for (int i = 0; i < height; ++i) {
    int32_t* record = spans + size_t(i) * kRecordInts;
    int64_t crossings[10];
    int n = 0;
    if (i >= top && i < bottom) {
      for (int k = 0; k < edgeCount; ++k) {
        const Edge& e = edges[k];
        if (i < e.upper.y || i >= e.lower.y) continue;
        const int64_t x = e.upper.x + (e.lower.x - e.upper.x) * (i - e.upper.y) / (e.lower.y - e.upper.y);
        int at = n++;  // kept in ascending order
        for (; at > 0 && crossings[at - 1] > x; --at) crossings[at] = crossings[at - 1];
        crossings[at] = x;
      }
    }
    Interval inside[5];
    int m = 0;
    for (int k = 0; k + 1 < n; k += 2) inside[m++] = {crossings[k], crossings[k + 1]};
    PutRuns(record, width, inside, m);
  }
}

// The radii of the star: the outer one grows to 1.8 screen widths; the inner
// one puts every inner corner on the lines between the outer points.
double OuterRadius(int width, int step, int total) { return width * 1.8 * step / total; }
double InnerRadius(double outer) { return outer * 0.7639320225002103 * 0.5; }

}  // namespace

// ---- Star ----

CStarPattern::CStarPattern(CTransitionPatternSet* owner, int reverse) : CSpanMaskPattern(owner) {
  SetReverse(reverse);
  runs_ = 6;
}

void CStarPattern::BuildSpans(int step, int total) {
  const double cx = width_ / 2, cy = height_ / 2;
  const double d = OuterRadius(width_, step, total), r = InnerRadius(d);
  const double c18 = std::cos(0.314159), s18 = std::sin(0.314159);
  const double c36 = std::cos(0.628318), s36 = std::sin(0.628318);
  // Clockwise from the top point, outer and inner corners taking turns.
  const double corners[10][2] = {
      {cx, cy - d},           {cx + r * s36, cy - r * c36}, {cx + d * c18, cy - d * s18},
      {cx + r * c18, cy + r * s18}, {cx + d * s36, cy + d * c36}, {cx, cy + r},
      {cx - d * s36, cy + d * c36}, {cx - r * c18, cy + r * s18}, {cx - d * c18, cy - d * s18},
      {cx - r * s36, cy - r * c36}};
  Point outline[10];
  for (int k = 0; k < 10; ++k) outline[k] = {RoundCoordinate(corners[k][0]), RoundCoordinate(corners[k][1])};
  ScanOutline(Spans(), width_, height_, outline);
}

// ---- Rotating star ----

CRotatingStarPattern::CRotatingStarPattern(CTransitionPatternSet* owner, int reverse, int slow)
    : CSpanMaskPattern(owner), slow_(slow) {
  SetReverse(reverse);
  runs_ = 6;
}

void CRotatingStarPattern::BuildSpans(int step, int total) {
  const double cx = width_ / 2, cy = height_ / 2;
  const double d = OuterRadius(width_, step, total), r = InnerRadius(d);
  // At angle 234 the outer points stand at 198, 270 (straight up), 342, 54
  // and 126 degrees: the still star's pose.
  const int64_t g = int64_t(step) * (slow_ ? 216 : 720) / total % 72 + 234;
  Point outline[10];
  for (int k = 0; k < 10; ++k) {
    const double radius = k & 1 ? r : d;
    const double angle = double(g - 36 + 36 * k) * (std::numbers::pi / 180);
    outline[k] = {RoundCoordinate(cx + radius * std::cos(angle)), RoundCoordinate(cy + radius * std::sin(angle))};
  }
  ScanOutline(Spans(), width_, height_, outline);
}

// ---- Heart ----

CHeartPattern::CHeartPattern(CTransitionPatternSet* owner, int reverse) : CSpanMaskPattern(owner) {
  SetReverse(reverse);
  runs_ = 6;
}

void CHeartPattern::BuildSpans(int step, int total) {
  const int w = width_, h = height_, cx = w / 2, cy = h / 2;
  const double e = w * 0.6 * step / total, lift = e * std::numbers::sqrt2 / 2;
  // The lobes are circles of radius e about (cx -+ e, cy - lift); the rows
  // from their centres down to cy span both; below cy the sides run
  // straight to the point.
  const int64_t top = cy + int64_t(0.5 - (e + lift)), middle = cy + int64_t(0.5 - lift);
  const int64_t point = cy + int64_t(2 * e + 0.5);
  const double centreY = cy - lift, shoulder = e + lift;
  const auto pixel = [](double x) { return int64_t(std::floor(std::clamp(x, -1e15, 1e15) + 0.5)); };
  int32_t* record = Spans();
  for (int i = 0; i < h; ++i, record += kRecordInts) {
    Interval inside[2];
    int n = 0;
    if (i >= top && i <= cy) {
      const double dy = i - centreY, chord = std::sqrt(std::max(e * e - dy * dy, 0.0));
      if (i <= middle) {
        inside[n++] = {pixel(cx - e - chord), pixel(cx - e + chord)};
        inside[n++] = {pixel(cx + e - chord), pixel(cx + e + chord)};
      } else {
        inside[n++] = {pixel(cx - e - chord), pixel(cx + e + chord)};
      }
    } else if (i > cy && i < point) {
      const double half = shoulder * double(point - i) / double(point - cy);
      inside[n++] = {pixel(cx - half), pixel(cx + half)};
    }
    PutRuns(record, w, inside, n);
  }
}
