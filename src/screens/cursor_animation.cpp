/*
 * One counter, stepped by Advance and restarted by Configure, determines the frame pair and fade
 * share that Frame works out.
 */
#include "screens/cursor_animation.h"

#include <algorithm>

void CCursorAnimation::Configure(int32_t patterns, int32_t speed, int32_t type) {
  patterns_ = std::clamp(patterns, 0, 4096);
  // At least 1, since Frame divides by it.
  speed_ = std::clamp(speed, 1, 100000);
  type_ = type < 1 ? 1 : type > 8 ? 5 : type;
  counter_ = 0;
}

CursorFrame CCursorAnimation::Frame() const {
  if (patterns_ <= 1) return {};
  const int32_t length = CycleLength();
  int32_t g = counter_ / speed_;
  const int32_t h = g + 1;
  int32_t next = h;
  if (Stops()) {
    // Back-and-forth runs stop at step length, which folds to frame 0.
    const int32_t last = PingPong() ? length : length - 1;
    if (g >= length) g = last;
    next = h < length ? h : last;
  }
  next %= length;
  if (PingPong()) {
    // With 4 patterns, steps 4 and 5 become frames 2 and 1.
    if (g >= patterns_) g = 2 * patterns_ - 2 - g;
    if (next >= patterns_) next = 2 * patterns_ - 2 - next;
  }
  // At speed 4, counter 1 gives 75.
  const int32_t percent = type_ < 5 ? 100 : (speed_ * h - counter_) * 100 / speed_;
  return {g, next, percent};
}

void CCursorAnimation::Advance() {
  // Also keeps a zero cycle length out of the modulo.
  if (patterns_ < 2) return;
  const int32_t period = CycleLength() * speed_;
  ++counter_;
  counter_ = Stops() ? std::min(counter_, period) : counter_ % period;
}
