// The areas one frame converts and presents: the whole screen in a frame
// with a full update, otherwise each update rectangle in list order. Only
// the first present may wait for the vertical blank, so a frame waits once.
#pragma once

#include <cstdint>

#include "graphics/screen_buffer.h"

template <class Visit>
void ForEachFrameArea(int32_t width, int32_t height, Visit&& visit) {
  if (IsFullUpdate()) {
    visit(0, 0, width, height);
    return;
  }
  const int n = GetUpdateRectCount();
  for (int i = 0; i < n; ++i) {
    int x = 0, y = 0, w = 0, h = 0;
    GetUpdateRect(i, x, y, w, h);
    visit(x, y, w, h);
  }
}

// present(x, y, w, h, wait) for each area; wait is vsync for the first only.
template <class Present>
void ForEachFramePresent(int32_t width, int32_t height, int vsync, Present&& present) {
  int wait = vsync;
  ForEachFrameArea(width, height, [&](int x, int y, int w, int h) {
    present(x, y, w, h, wait);
    wait = 0;
  });
}
