/*
 * Advances a frame counter and derives from it the pattern to show, the one after it and a fade
 * percentage.
 */
#include "parts/anime_counter.h"

void CAnimeCounter::Calc(int frames) {
  const int64_t s = framesPerPattern_ > 0 ? framesPerPattern_ : 1;
  const bool pingPong = type_ == 3 || type_ == 4 || type_ == 7 || type_ == 8;
  const bool oneShot = type_ == 2 || type_ == 4 || type_ == 6 || type_ == 8;
  const bool fade = type_ >= 5 && type_ <= 8;
  const int64_t count = patternCount_;
  int64_t cycle = count;
  // The way back leaves out both end patterns: 4 patterns give 0 1 2 3 2 1, a cycle of 6.
  if (pingPong) cycle = 2 * count - 3 < 0 ? 1 : 2 * count - 2;
  // A pattern count of 0 or less has no cycle; it shows pattern 0.
  if (cycle <= 0) cycle = 1;
  const int64_t period = s * cycle;

  int64_t counter = int64_t(counter_) + frames;
  if (oneShot) {
    if (counter > period) counter = period;
  } else {
    counter %= period;
  }
  if (counter < 0) counter += period;
  int64_t current = counter / s;
  int64_t next = current + 1;
  if (oneShot) {
    // Past its end a one-shot holds the last pattern, or pattern 0 when it runs back and forth, as
    // the mirroring below turns position 6 of 4 patterns into 0.
    const int64_t held = pingPong ? cycle : cycle - 1;
    if (current >= cycle) current = held;
    if (next >= cycle) next = held;
  }
  next %= cycle;
  if (pingPong) {
    if (current >= count) current = 2 * count - current - 2;
    if (next >= count) next = 2 * count - next - 2;
    if (current < 0) current = 0;
    if (next < 0) next = 0;
  }
  counter_ = int32_t(counter);
  pattern_ = int32_t(current);
  nextPattern_ = int32_t(next);
  // With 4 frames per pattern, counter 9 is one frame in and gives 75.
  percent_ = fade ? int32_t((s - counter % s) * 100 / s) : 100;
}
