#include "core/frame_skip.h"

void CFrameSkip::Reset() {
  lateness_ = 0;
  level_ = 0;
  consumed_ = 1;
}

void CFrameSkip::AddFrameTime(int32_t ms) {
  consumed_ = 0;
  lateness_ += ms;
  if (lateness_ < threshold_) {
    level_ = 0;
    return;
  }
  const int64_t step = int64_t(step_) * threshold_;
  if (lateness_ > step * level_) ++level_;
  if (level_ > 1 && lateness_ < step * (level_ - 1)) --level_;
  if (level_ > maxLevel_) level_ = maxLevel_;
}

void CFrameSkip::Consume(int32_t frames) {
  lateness_ -= int64_t(frames) * threshold_;
  if (lateness_ < -threshold_) lateness_ = -threshold_;
  consumed_ = 1;
}

void CFrameSkip::EndFrame() {
  if (!consumed_) Reset();
}
