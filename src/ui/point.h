// A point in screen or client pixels, as positions pass between the input
// states, the buttons and their owners.
#pragma once

#include <cstdint>

struct Point {
  int32_t x = 0, y = 0;
};
