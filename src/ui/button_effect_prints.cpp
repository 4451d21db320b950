// The effect prints of CButton that decorated buttons use to zoom, fade, slide
// and open their current pattern onto the screen.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "ui/button.h"

namespace {
bool Fits(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }
}  // namespace

Point CButton::RestartAndLocate() {
  // Every effect print shows the first step, so the animation starts from its beginning when Print
  // takes over.
  counters_[size_t(ClampState(state_))] = 0;
  return PatternSource(state_, CurrentFrame().pattern);
}

void CButton::PrintZoom(int32_t percentX, int32_t percentY, int32_t dx, int32_t dy, int32_t alphaPercent) {
  if (!picture_) return;
  const Point src = RestartAndLocate();
  const int64_t hw = width_ / 2, hh = height_ / 2;
  // Halves are scaled so that the centre stays put: width 80 at 50 percent gives hw 40 and zw 20,
  // so the pattern is drawn 40 wide, starting 20 pixels in.
  const int64_t zw = percentX * hw / 100, zh = percentY * hh / 100;
  const int64_t x0 = int64_t(printX_) + dx + hw - zw, y0 = int64_t(printY_) + dy + hh - zh;
  // The limit is half the maximum because the sizes passed on are doubled.
  if (zw <= 0 || zh <= 0 || zw > INT32_MAX / 2 || zh > INT32_MAX / 2) return;
  if (!Fits(x0) || !Fits(y0)) return;
  AddUpdateRect(int(x0), int(y0), int(zw * 2), int(zh * 2));
  picture_->BltZoom(int(x0), int(y0), int(zw * 2), int(zh * 2), src.x, src.y, width_, height_, alphaPercent, 1);
}

void CButton::PrintTranslucent(int32_t dx, int32_t dy, int32_t percent) {
  if (!picture_) return;
  const Point src = RestartAndLocate();
  const int64_t x64 = int64_t(printX_) + dx, y64 = int64_t(printY_) + dy;
  if (!Fits(x64) || !Fits(y64)) return;
  const int x = int(x64), y = int(y64);
  AddUpdateRect(x, y, width_, height_);
  if (percent == 100)
    picture_->BltRect(x, y, src.x, src.y, width_, height_, 1);
  else
    picture_->BltTranslucentKeyed(x, y, src.x, src.y, width_, height_, percent);
}

void CButton::PrintPart(int32_t dx, int32_t dy, int32_t sx, int32_t sy, int32_t w, int32_t h) {
  // A fully hidden part returns before the restart, so the animation counter is not touched
  // either.
  if (!picture_ || w <= 0 || h <= 0) return;
  const Point src = RestartAndLocate();
  const int64_t x = int64_t(printX_) + dx, y = int64_t(printY_) + dy;
  const int64_t px = int64_t(src.x) + sx, py = int64_t(src.y) + sy;
  if (!Fits(x) || !Fits(y) || !Fits(px) || !Fits(py)) return;
  AddUpdateRect(int(x), int(y), w, h);
  picture_->BltRect(int(x), int(y), int(px), int(py), w, h, 1);
}

namespace {
// The hidden part of a side for a percent shown; percents outside 0..100 are
// taken as the nearest end so no slide reaches beyond the pattern.
int32_t Hidden(int32_t percent, int32_t side) {
  // At 30 percent shown, a side of 80 hides 70 * 80 / 100 = 56 pixels.
  return int32_t((100 - std::clamp(percent, 0, 100)) * int64_t(side) / 100);
}
}  // namespace

void CButton::PrintSlideFromRight(int32_t percent) {
  const int32_t h = Hidden(percent, width_);
  // The pattern's left edge enters first: with 56 of 80 hidden, its left 24 columns are drawn 56
  // pixels to the right.
  PrintPart(h, 0, 0, 0, width_ - h, height_);
}

void CButton::PrintSlideFromLeft(int32_t percent) {
  const int32_t h = Hidden(percent, width_);
  // Here the source moves instead: the pattern's right 24 columns appear at the button's left
  // edge.
  PrintPart(0, 0, h, 0, width_ - h, height_);
}

void CButton::PrintSlideFromTop(int32_t percent) {
  const int32_t h = Hidden(percent, height_);
  PrintPart(0, 0, 0, h, width_, height_ - h);
}

void CButton::PrintSlideFromBottom(int32_t percent) {
  const int32_t h = Hidden(percent, height_);
  PrintPart(0, h, 0, 0, width_, height_ - h);
}

void CButton::PrintOpenVertical(int32_t percent) {
  const int32_t h = Hidden(percent, height_) / 2;
  // The same h in destination and source keeps the rows in place: at 50 percent of height 40, h is
  // 10 and rows 10 to 29 are uncovered.
  PrintPart(0, h, 0, h, width_, height_ - 2 * h);
}

void CButton::PrintOpenHorizontal(int32_t percent) {
  const int32_t h = Hidden(percent, width_) / 2;
  PrintPart(h, 0, h, 0, width_ - 2 * h, height_);
}
