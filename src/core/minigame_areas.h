// What the game asks of the minigame screen (mode 40) for every other screen
// whose section enables minigame areas: the check area under the mouse.
#pragma once

#include <cstdint>

class MiniGameAreas {
 public:
  virtual ~MiniGameAreas() = default;
  // The index of the area of that mode under the mouse, or -1.
  virtual int32_t HitCheckArea(int32_t mode) = 0;
};
