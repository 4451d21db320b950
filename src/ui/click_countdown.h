// The click then countdown of the screens: a click on an item starts a
// counter, the item blinks while it runs, and the item's action is due when
// the counter reaches the click time. The target may be an item index or
// kPageButtons while a back or page button animates its own click.
#pragma once

#include <cstdint>

class CClickCountdown {
 public:
  static constexpr int32_t kPageButtons = -2;

  void Start(int32_t target) { running_ = 1, target_ = target, counter_ = 0; }
  void Stop() { running_ = 0, target_ = -1, counter_ = 0; }
  // Counts one frame; 1 in the frame in which the click time is reached.
  int Tick(int32_t clickTime) {
    if (!running_) return 0;
    if (counter_ < INT32_MAX) ++counter_;
    return counter_ >= clickTime;
  }
  int IsRunning() const { return running_; }
  int32_t GetTarget() const { return target_; }
  int32_t GetCounter() const { return counter_; }
  // The phase an item is drawn with: counter + 1 for the clicked item, 0 for
  // the others and while no click runs.
  int32_t PhaseOf(int32_t item) const { return running_ && item == target_ ? counter_ + 1 : 0; }

 private:
  int32_t running_ = 0;
  int32_t target_ = -1;
  int32_t counter_ = 0;
};
