// The item under the pointer and the one before it, so that a screen resets
// the animation and redraws just the two cells when the hover moves.
#pragma once

#include <cstdint>

class CHoverTracker {
 public:
  static constexpr int32_t kNone = -1;

  void Reset() { current_ = previous_ = kNone; }
  // Stores the new hover (kNone for none); 1 when it differs from the last.
  int Update(int32_t hovered) {
    previous_ = current_;
    current_ = hovered;
    return current_ != previous_;
  }
  int32_t GetCurrent() const { return current_; }
  int32_t GetPrevious() const { return previous_; }
  // Whether an item needs drawing in a frame that is not redrawn whole.
  int IsTouched(int32_t item) const { return item != kNone && (item == current_ || item == previous_); }

 private:
  int32_t current_ = kNone, previous_ = kNone;
};
