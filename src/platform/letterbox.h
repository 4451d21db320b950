// Where the game picture sits in the window's drawing area: scaled to fit with
// its aspect kept and centred between black bars. The presentation draws into
// this rectangle and every mouse position is mapped back through it, so the two
// always agree.
#pragma once

#include <cstdint>

struct Letterbox {
  int32_t gameWidth = 0, gameHeight = 0;  // the picture in game pixels
  int32_t x = 0, y = 0, w = 0, h = 0;     // where it is drawn in the output area

  // The largest picture of the game's aspect that fits the output area.
  static Letterbox Fit(int32_t outputWidth, int32_t outputHeight, int32_t gameWidth, int32_t gameHeight);

  // An output point to the game pixel under it; points on the bars land
  // outside the game screen. Nothing changes while the picture has no size.
  void ToGame(int* px, int* py) const;
  // A game pixel to the first output point that maps back to it.
  void ToOutput(int* gx, int* gy) const;
};
