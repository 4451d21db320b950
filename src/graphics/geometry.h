// Rectangles and sizes in screen or picture pixels, laid out as the game's
// code passes them: edges left, top, right and bottom (right and bottom
// exclusive), sizes as width and height.
#pragma once

#include <cstdint>

struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct Size {
  int32_t cx = 0, cy = 0;
};
