/*
 * Keeps the marked events as bits of one word under a mutex, so a mark set before the wait begins
 * is not lost.
 */
#include "host/event_set.h"

#include <bit>
#include <chrono>

namespace host {

void EventSet::Set(int index) {
  if (index < 0 || index >= kMaxEvents) return;
  {
    std::lock_guard lock(mutex_);
    marked_ |= uint32_t(1) << index;
  }
  changed_.notify_one();
}

int EventSet::WaitAny(int timeoutMs) {
  std::unique_lock lock(mutex_);
  if (!changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return marked_ != 0; })) return -1;
  // With events 1 and 3 marked this gives 1.
  const int index = std::countr_zero(marked_);
  marked_ &= ~(uint32_t(1) << index);
  return index;
}

}  // namespace host
