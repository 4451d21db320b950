// What the frame asks of the load meter, the debug display of how long the
// last frame took: the load meter itself is a screen part that the product
// makes and hands to the game.
#pragma once

#include <cstdint>

class CFrameMeter {
 public:
  virtual ~CFrameMeter() = default;
  // The frame's start and end on the millisecond clock.
  virtual void SetStartTime(uint32_t ms) = 0;
  virtual void EndFrame(uint32_t ms) = 0;
  // Draws a value (-1: the last frame's duration).
  virtual void Print(int32_t value) = 0;
};
