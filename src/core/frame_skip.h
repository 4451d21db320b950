// The frame-skip controller: how many frames' worth of work a screen may do in
// one frame when the game runs late. The frame adds each frame's time, the
// screens and the back script that advance several frames pay them back, and
// the level falls to 0 in a frame where nobody took a skip.
#pragma once

#include <cstdint>

class CFrameSkip {
 public:
  CFrameSkip() { Reset(); }

  void SetThreshold(int32_t ms) { threshold_ = ms; }
  void SetMaxSkip(int32_t level) { maxLevel_ = level; }
  void SetAdjustStep(int32_t frames) { step_ = frames; }
  void Reset();
  // The time of this frame in milliseconds.
  void AddFrameTime(int32_t ms);
  // n frames of work done: their time is paid back.
  void Consume(int32_t frames);
  // Resets when nothing was consumed since the last AddFrameTime.
  void EndFrame();
  // The limit when 0 <= limit < level, else the level.
  int32_t GetSkip(int32_t limit) const { return limit >= 0 && limit < level_ ? limit : level_; }

  int32_t GetLevel() const { return level_; }
  int64_t GetLateness() const { return lateness_; }

 private:
  int32_t maxLevel_ = 3, threshold_ = 50, step_ = 10;
  // 64 bits: a long stall or a huge frame time cannot wrap it.
  int64_t lateness_ = 0;
  int32_t level_ = 0;
  int consumed_ = 1;
};
