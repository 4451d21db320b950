/*
 * Turns map positions, node ids, node states and animation counters into the screen numbers the
 * chart map draws with. The functions keep no state: each works from its arguments alone, in
 * integers that round toward zero. CellOf and PageCount divide by the counts in a Grid, which
 * MakeGrid keeps at 1 or more.
 */
#include "product/chart_map_layout.h"

#include <algorithm>

namespace chartmap {

int32_t ClampScroll(int32_t scroll, int32_t height) { return std::clamp(scroll, -300, height - 300); }

// 108000 equals 600 * 180, the screen height times the minimap height: a map 3600 high gives a
// window of 30.
int32_t MiniWindowHeight(int32_t height) { return 108000 / std::max(height, 1); }

int32_t MiniWindowPosition(int32_t scroll, int32_t height) {
  // Adding 300 gives the map y at the middle of the screen, and 64 bits hold the product: scroll
  // 1500 at height 3600 gives 90.
  return int32_t((int64_t(scroll) + 300) * kMiniHeight / std::max(height, 1));
}

int32_t ScrollOfMiniWindow(int32_t position, int32_t height) {
  return int32_t(int64_t(position) * height / kMiniHeight - 300);
}

Grid MakeGrid(int32_t slotX, int32_t slotY) {
  Grid g;
  g.slotX = std::clamp(slotX, 1, kScreenWidth);
  g.slotY = std::clamp(slotY, 1, kScreenHeight);
  g.columns = kScreenWidth / g.slotX;
  g.perPage = g.columns * (kScreenHeight / g.slotY);
  return g;
}

Cell CellOf(int32_t n, const Grid& grid) {
  if (n < 0) n = 0;
  const int32_t inPage = n % grid.perPage;
  return {n / grid.perPage, (inPage % grid.columns) * grid.slotX, (inPage / grid.columns) * grid.slotY};
}

int32_t PageCount(int32_t highestId, int32_t chart, const Grid& grid) {
  // Node numbers start at 0, so number 47 needs one page of 48 and number 48 needs two.
  return std::max((highestId - chart * 1000 + grid.perPage) / grid.perPage, 1);
}

bool IsVisible(int32_t sx, int32_t sy, const Grid& grid) {
  return sx >= -grid.slotX && sy >= -2 * grid.slotY && sx < kScreenWidth && sy < grid.slotY + kScreenHeight;
}

int32_t PulseZoom(int32_t counter, int32_t period, int32_t most) {
  const int32_t h = std::max(period / 2, 1);
  const int32_t d = counter < h ? counter : period - counter;
  return d * (most - 100) / h + 100;
}

int32_t PulsePercent(int32_t counter, int32_t period, int32_t from, int32_t to) {
  const int32_t f = std::max(period / 2, 1);
  return from + (to - from) * (counter > f ? period - counter : counter) / f;
}

NodeLook LookOf(bool directLink, bool seen, bool on, bool current, bool pointed, const Zooms& zooms) {
  // The current node wins over a direct link, and a direct link over seen, so a link target shows
  // even when unseen.
  if (current) return pointed ? NodeLook{4, zooms.selectSeen} : NodeLook{3, 100};
  if (directLink) return pointed ? NodeLook{1, zooms.selectLink} : NodeLook{2, zooms.pulse};
  if (seen && on) return pointed ? NodeLook{1, zooms.selectSeen} : NodeLook{0, 100};
  if (seen) return {5, 100};
  return {-1, 100};
}

int32_t LinkKind(bool lastChoice, bool taken, bool fromSourceToDirect, bool targetPointed) {
  if (fromSourceToDirect) return targetPointed ? 4 : 3;
  if (lastChoice) return 0;
  return taken ? 1 : 2;
}

Colour PulseColour(const Colour& from, const Colour& to, int32_t counter, int32_t period) {
  const int32_t h = std::max(period / 2, 1);
  const int32_t w = counter >= h ? period - counter : counter;
  return {from.r + (to.r - from.r) * w / h, from.g + (to.g - from.g) * w / h, from.b + (to.b - from.b) * w / h};
}

int32_t LabelList(bool seen, int32_t secondListCount) { return !seen && secondListCount > 0 ? 1 : 0; }

}  // namespace chartmap
