// The frame clock: a millisecond counter whose differences are taken as signed
// 32-bit values (so it may wrap), and a sleep. The main loop reads time only
// through this interface; tests drive it with a fake.
#pragma once

#include <cstdint>

namespace host {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start, wrapping at 2^32.
  virtual uint32_t NowMs() = 0;
  virtual void SleepMs(uint32_t ms) = 0;
  // The finest sleep period the clock offers, in milliseconds.
  virtual uint32_t FinestPeriodMs() { return 1; }
};

// The time from one reading to a later one; negative when 'to' is earlier.
constexpr int32_t ElapsedMs(uint32_t from, uint32_t to) { return int32_t(to - from); }

// The monotonic clock of the machine.
Clock& SystemClock();

}  // namespace host
