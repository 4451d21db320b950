// The answer to one queued replacing write, for a caller that goes on while
// the file is written (a screen that keeps drawing): kWaiting until the
// writer is done with it, or with the later write of the same file that took
// its place; then whether the file on disk is the new one.
#pragma once

#include <atomic>

namespace host {

enum class WriteState { kWaiting, kWritten, kFailed };

class WriteAnswer {
 public:
  WriteState State() const { return state_.load(std::memory_order_acquire); }
  void Set(WriteState state) { state_.store(state, std::memory_order_release); }

 private:
  std::atomic<WriteState> state_{WriteState::kWaiting};
};

}  // namespace host
