// Transition patterns 6, 7, 9, 24, 25, 36, 37, 48-59, 65-68.

#include "transitions/span_shapes.h"

#include <algorithm>
#include <cmath>

#include "transitions/transition_pattern_set.h"

namespace {

void Put4(int32_t* r, int32_t a, int32_t b, int32_t c, int32_t d) {
  r[0] = a;
  r[1] = b;
  r[2] = c;
  r[3] = d;
}

// trunc(v) held to 0..limit, for values that may lie far outside it.
int TruncatedUpTo(double v, int limit) { return v >= limit ? limit : std::max(int(v), 0); }

}  // namespace

// ---- Circle ----

CCirclePattern::CCirclePattern(CTransitionPatternSet* owner, int reverse) : CSpanMaskPattern(owner) {
  SetReverse(reverse);
  runs_ = 4;
}

void CCirclePattern::BuildSpans(int step, int total) {
  const int w = width_, h = height_, cx = w / 2, cy = h / 2;
  const int64_t reach = int64_t(std::sqrt(double(cx) * cx + double(cy) * cy) + 1);
  const int64_t r = int64_t(step) * reach / total;
  int32_t* record = Spans();
  for (int i = 0; i < h; ++i, record += 4) {
    const int64_t q = r * r - int64_t(i - cy) * (i - cy);
    if (q <= 0) {
      Put4(record, w, 0, 0, 0);
      continue;
    }
    // On an odd width the middle column opens with the circle.
    const int half = TruncatedUpTo(std::sqrt(double(q)) + 0.5, cx);
    if (half < cx) {
      const int gap = half > 0 ? w - 2 * (cx - half) : 0;
      Put4(record, cx - half, gap, w - (cx - half) - gap, 0);
    } else {
      Put4(record, 0, w, 0, 0);
    }
  }
}

// ---- Clock ----

CClockPattern::CClockPattern(CTransitionPatternSet* owner) : CSpanMaskPattern(owner) { runs_ = 4; }

// The right half is the wider one on an odd width: rx columns from cx on.
void CClockPattern::BuildSpans(int step, int total) {
  const int w = width_, h = height_, cx = w / 2, cy = h / 2, rx = w - cx;
  int32_t* record = Spans();
  if (step == 0 || step == total) {
    for (int i = 0; i < h; ++i, record += 4) Put4(record, step == 0 ? w : 0, step == 0 ? 0 : w, 0, 0);
    return;
  }
  double t = std::tan(step * 6.28318 / total);
  if (step == total / 4) t = cx + 1;
  if (step == int(3 * int64_t(total) / 4)) t = -cx - 1;
  const int quarter = step <= total / 4 ? 0 : step <= total / 2 ? 1 : step <= 3 * int64_t(total) / 4 ? 2 : 3;
  for (int i = 0; i < h; ++i, record += 4) {
    const int m = TruncatedUpTo(std::fabs(t * (i - cy)) + 0.5, cx);
    const bool upper = i <= cy;
    switch (quarter) {
      case 0:
        if (upper)
          Put4(record, cx, m, rx - m, 0);
        else
          Put4(record, w, 0, 0, 0);
        break;
      case 1:
        if (upper)
          Put4(record, cx, rx, 0, 0);
        else
          Put4(record, cx + m, rx - m, 0, 0);
        break;
      case 2:
        if (upper)
          Put4(record, cx, rx, 0, 0);
        else
          Put4(record, cx - m, rx + m, 0, 0);
        break;
      default:
        if (upper)
          Put4(record, 0, cx - m, m, rx);
        else
          Put4(record, 0, w, 0, 0);
        break;
    }
  }
}

// ---- Wipes ----

CRandomRowWipePattern::CRandomRowWipePattern(CTransitionPatternSet* owner, int reverse, int soft, int edge)
    : CSpanMaskPattern(owner) {
  SetReverse(reverse);
  soft_ = soft;
  edgeWidth_ = edge;
}

void CRandomRowWipePattern::BuildSpans(int step, int total) {
  const int w = width_;
  const int32_t* randoms = owner_->GetRowRandoms();  // none after a failed allocation: every row starts at 0
  for (int i = 0; i < height_; ++i) {
    const int64_t q0 = randoms ? randoms[2 * i] : 0, q1 = randoms ? randoms[2 * i + 1] : 0;
    int64_t g = w * q0 / -32768;
    if (soft_) g -= edgeWidth_;
    g += step * (w + w * q1 / 65536 - g) / total;
    WriteWipeRecord(i, g);
  }
}

namespace {

// The edge's three waves: base amplitude, time factor, row factor, phase.
struct Wave {
  double amplitude;
  int time, row, phase;
};
constexpr Wave kWaves[3] = {{8, 35, 2, 0}, {5, 53, 3, 70}, {2, 21, 7, 250}};
constexpr double kDegree = 0.017453277777777776;

}  // namespace

CWavyWipePattern::CWavyWipePattern(CTransitionPatternSet* owner, int reverse, int soft, int edge)
    : CSpanMaskPattern(owner) {
  SetReverse(reverse);
  soft_ = soft;
  edgeWidth_ = edge;
}

// The edge runs from 0.15 W left of the screen to 0.15 W past it. At step 0
// the waves reach at most 0.045 W right of that (their amplitudes are then
// W x 1.5 x base x 0.004): a soft edge wider than the room left starts that
// much further left, so that its blend is still off the screen at step 0.
void CWavyWipePattern::BuildSpans(int step, int total) {
  const int w = width_;
  const int64_t room = int64_t(w) * 3 / 20 - (int64_t(w) * 45 + 999) / 1000 - 1;
  const int64_t lead = soft_ ? std::max<int64_t>(SoftEdgeWidth() - room, 0) : 0;
  const int64_t base =
      int64_t(step) * w * 13 / (int64_t(total) * 10) - w * 3 / 20 - lead * (int64_t(total) - step) / total;
  double amplitude[3];
  for (int k = 0; k < 3; ++k)
    amplitude[k] = w * (std::sin(int(int64_t(step) * kWaves[k].time % 360) * kDegree) + 1.5) * kWaves[k].amplitude * 0.004;
  for (int i = 0; i < height_; ++i) {
    double sum = 0.0;
    for (int k = 0; k < 3; ++k) {
      const int angle = int((int64_t(kWaves[k].row) * i + kWaves[k].phase + 17 * int64_t(step)) % 360);
      sum += std::sin(angle * kDegree) * amplitude[k] * 0.5;
    }
    WriteWipeRecord(i, int64_t(std::trunc(sum + double(base) + 0.5)));
  }
}

CDiagonalWipePattern::CDiagonalWipePattern(CTransitionPatternSet* owner, int direction)
    : CSpanMaskPattern(owner), direction_(direction) {
  SetReverse(direction == 2 || direction == 3);
  soft_ = 1;
  edgeWidth_ = 64;
}

void CDiagonalWipePattern::BuildSpans(int step, int total) {
  const int64_t s = int64_t(step) * (height_ + edgeWidth_ + width_) / total;
  for (int i = 0; i < height_; ++i) {
    const int64_t g = direction_ == 0 || direction_ == 3 ? s - i - edgeWidth_ : s + i - edgeWidth_ - height_;
    WriteWipeRecord(i, g);
  }
}
