/*
 * Turns a frame counter into the pattern to draw, the one after it and a blend percent. Set
 * chooses the scheme and Advance moves the counter; UpdateFrame only derives results, so it must
 * follow a counter change before they are read.
 */
#include "ui/cursor_animation.h"

#include <algorithm>

void CCursorAnimation::Set(int32_t patterns, int32_t speed, int32_t type, Rounding rounding) {
  patterns_ = patterns;
  speed_ = std::max(speed, 1);
  type_ = type < 1 ? 1 : type > 8 ? 5 : type;
  rounding_ = rounding;
}

int64_t CCursorAnimation::Cycle() const {
  const int64_t p = patterns_;
  return std::max<int64_t>(PingPong() ? 2 * p - 2 : p, 1);
}

// Mirrors the way back: with 4 patterns the cycle is 6, and positions 4 and 5 give patterns 2 and
// 1.
int64_t CCursorAnimation::Fold(int64_t f) const {
  if (PingPong() && f >= patterns_) f = 2 * int64_t(patterns_) - 2 - f;
  return f;
}

void CCursorAnimation::UpdateFrame() {
  const int64_t s = speed_, k = std::max<int32_t>(counter_, 0);
  const int64_t cycle = Cycle();
  if (rounding_ == kChoice) {
    const int64_t g = k / s;
    frame_ = int32_t(Fold(g));
    next_ = int32_t(Fold((g + 1) % cycle));
    percent_ = int32_t(std::clamp<int64_t>(100 - (k % s) * 100 / s, 0, 100));
    return;
  }
  if (patterns_ <= 1) {
    frame_ = next_ = 0;
    percent_ = 100;
    return;
  }
  int64_t g = k / s;
  const int64_t h = g + 1;
  int64_t next = h;
  // Past the cycle, back and forth rests on pattern 0 and plain on the last pattern.
  if (Stopping()) {
    const int64_t end = PingPong() ? cycle : cycle - 1;
    if (g >= cycle) g = end;
    next = h < cycle ? h : end;
  }
  next %= cycle;
  frame_ = int32_t(Fold(g));
  next_ = int32_t(Fold(next));
  // Rounds down where kChoice rounds up: speed 3, counter 1 gives 66 here and 67 there.
  percent_ = type_ < 5 ? 100 : int32_t((s * h - k) * 100 / s);
}

void CCursorAnimation::Advance() {
  const int64_t period = std::min<int64_t>(Cycle() * speed_, INT32_MAX);
  if (rounding_ == kChoice) {
    counter_ = int32_t((std::max<int64_t>(counter_, 0) + 1) % period);
    return;
  }
  if (patterns_ < 2) return;
  const int64_t k = std::max<int64_t>(counter_, 0) + 1;
  counter_ = int32_t(Stopping() ? std::min(k, period) : k % period);
}
