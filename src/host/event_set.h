// A set of numbered auto-reset events that one thread waits on: Set marks an
// event, WaitAny takes the lowest-numbered marked event (so lower numbers are
// served first when several are marked) or times out. Two Sets before a take
// count as one. Set never blocks for longer than a few instructions, so the
// audio callback may call it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace host {

class EventSet {
 public:
  static constexpr int kMaxEvents = 32;
  void Set(int index);
  // The event taken, or -1 when none was marked within timeoutMs.
  int WaitAny(int timeoutMs);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  uint32_t marked_ = 0;
};

}  // namespace host
