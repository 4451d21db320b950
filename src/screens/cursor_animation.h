// The cursor animation of the save slots, shared with the other screens that
// animate a cursor from a strip of frames: a counter with a pattern count, a
// speed in frames per pattern and a type 1-8 (1, 3, 5, 7 loop, 2, 4, 6, 8
// stop at the end; 3, 4, 7, 8 go back and forth; 5-8 cross-fade between
// neighbouring frames).
#pragma once

#include <cstdint>

struct CursorFrame {
  int32_t frame = 0, next = 0, percent = 100;
};

class CCursorAnimation {
 public:
  // The pattern count is held to 0..4096 and the speed to 1..100000; a type
  // below 1 acts as 1, above 8 as 5.
  void Configure(int32_t patterns, int32_t speed, int32_t type);
  // The frame to draw, the frame that follows it and the current frame's
  // share of a cross-fade in percent.
  CursorFrame Frame() const;
  void Advance();
  void Reset() { counter_ = 0; }
  int32_t GetCounter() const { return counter_; }

 private:
  bool PingPong() const { return type_ == 3 || type_ == 4 || type_ == 7 || type_ == 8; }
  bool Stops() const { return type_ % 2 == 0; }
  int32_t CycleLength() const { return PingPong() ? 2 * patterns_ - 2 : patterns_; }

  int32_t patterns_ = 0, speed_ = 1, type_ = 1;
  int32_t counter_ = 0;
};
