/*
 * Implements the frame clock on the POSIX monotonic clock and nanosleep, with one shared instance.
 */
#include "host/clock.h"

#include <cerrno>
#include <ctime>

namespace host {
namespace {

class MonotonicClock final : public Clock {
 public:
  uint32_t NowMs() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
  }
  void SleepMs(uint32_t ms) override {
    timespec left{time_t(ms / 1000), long(ms % 1000) * 1000000L};
    // A sleep cut short by a signal resumes with the time left over.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
  }
};

}  // namespace

Clock& SystemClock() {
  static MonotonicClock clock;
  return clock;
}

}  // namespace host
