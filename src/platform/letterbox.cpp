/*
 * Fits the game picture into the output area and maps points both ways, in 64-bit arithmetic so
 * that the products cannot overflow.
 */
#include "platform/letterbox.h"

namespace {

// Plain division would round -1/640 to 0 and put a point on the left bar into game column 0; this
// gives -1.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

}  // namespace

Letterbox Letterbox::Fit(int32_t outputWidth, int32_t outputHeight, int32_t gameWidth, int32_t gameHeight) {
  Letterbox box;
  box.gameWidth = gameWidth;
  box.gameHeight = gameHeight;
  if (outputWidth <= 0 || outputHeight <= 0 || gameWidth <= 0 || gameHeight <= 0) return box;
  const int64_t ow = outputWidth, oh = outputHeight, gw = gameWidth, gh = gameHeight;
  if (ow * gh <= oh * gw) {
    // Width decides: bars above and below; the height rounded to nearest.
    box.w = outputWidth;
    box.h = static_cast<int32_t>((2 * gh * ow + gw) / (2 * gw));
  } else {
    // For 640x480 in 1920x1080 the picture is 1440 wide with x = 240. Game column 1 then starts at
    // output 243, as 2.25 is rounded up.
    box.h = outputHeight;
    box.w = static_cast<int32_t>((2 * gw * oh + gh) / (2 * gh));
  }
  box.x = (outputWidth - box.w) / 2;
  box.y = (outputHeight - box.h) / 2;
  return box;
}

void Letterbox::ToGame(int* px, int* py) const {
  if (w <= 0 || h <= 0) return;
  *px = static_cast<int>(FloorDiv((int64_t{*px} - x) * gameWidth, w));
  *py = static_cast<int>(FloorDiv((int64_t{*py} - y) * gameHeight, h));
}

void Letterbox::ToOutput(int* gx, int* gy) const {
  if (w <= 0 || h <= 0) return;
  *gx = static_cast<int>(x + CeilDiv(int64_t{*gx} * w, gameWidth));
  *gy = static_cast<int>(y + CeilDiv(int64_t{*gy} * h, gameHeight));
}
