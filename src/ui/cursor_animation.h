// The cursor animation of the screens: a frame counter with a pattern
// count, a speed (frames per pattern) and a type 1-8 -- looping (odd types)
// or stopping at the end (even types), plain (1, 2, 5, 6) or back and forth
// (3, 4, 7, 8), cut from frame to frame (1-4) or cross-faded (5-8). It gives
// the frame, the next frame and the share of the frame (percent) to draw.
// The choice cursor rounds its cross-fade share its own way (kChoice).
#pragma once

#include <cstdint>

class CCursorAnimation {
 public:
  enum Rounding : int32_t {
    // percent = (S x (K div S + 1) - K) x 100 div S
    kSlot = 0,
    // percent = 100 - (K mod S) x 100 div S, counted by the choice screen's
    // own scheme: always looping, cross-faded, back and forth by its type.
    kChoice = 1,
  };

  // A type below 1 acts as 1, above 8 as 5.
  void Set(int32_t patterns, int32_t speed, int32_t type, Rounding rounding = kSlot);
  void SetCounter(int32_t counter) { counter_ = counter; }
  void ResetCounter() { counter_ = 0; }
  // Computes frame, next frame and percent from the counter.
  void UpdateFrame();
  // Counts one frame: looping types wrap at the period, stopping types stay
  // on it; nothing with fewer than two patterns (the choice scheme always counts).
  void Advance();
  // Advance, then UpdateFrame.
  void Step() { Advance(), UpdateFrame(); }

  int32_t GetFrame() const { return frame_; }
  int32_t GetNextFrame() const { return next_; }
  int32_t GetPercent() const { return percent_; }
  int32_t GetCounter() const { return counter_; }
  int32_t GetType() const { return type_; }

 private:
  bool PingPong() const { return type_ == 3 || type_ == 4 || type_ == 7 || type_ == 8; }
  bool Stopping() const { return type_ % 2 == 0; }
  int64_t Cycle() const;
  int64_t Fold(int64_t f) const;

  int32_t patterns_ = 1, speed_ = 1, type_ = 1;
  Rounding rounding_ = kSlot;
  int32_t counter_ = 0;
  int32_t frame_ = 0, next_ = 0, percent_ = 100;
};
