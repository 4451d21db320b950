// The arithmetic of the flow-chart map's screen, apart from its drawing: the
// scroll range and the minimap, the node button cells, which nodes are on
// screen, the states and zooms of node buttons, the kinds of link lines and
// the pulses of the zooms and colours. The screen is 800 x 600.
#pragma once

#include <cstdint>

namespace chartmap {

constexpr int32_t kScreenWidth = 800, kScreenHeight = 600;
constexpr int32_t kMiniX = 18, kMiniY = 369, kMiniWidth = 80, kMiniHeight = 180;

// Scroll y is the map y at the screen's top edge: -300 .. height - 300.
int32_t ClampScroll(int32_t scroll, int32_t height);
int32_t MiniWindowHeight(int32_t height);
int32_t MiniWindowPosition(int32_t scroll, int32_t height);
int32_t ScrollOfMiniWindow(int32_t position, int32_t height);

// The node button pictures: pages of columns x rows cells of the slot size.
struct Grid {
  int32_t columns = 4, perPage = 48, slotX = 200, slotY = 50;
};
Grid MakeGrid(int32_t slotX, int32_t slotY);
struct Cell {
  int32_t page = 0, x = 0, y = 0;
};
// Node n (its id less the chart's thousands); each page starts at row 0.
Cell CellOf(int32_t n, const Grid& grid);
// The pages a chart's buttons need (at least 1).
int32_t PageCount(int32_t highestId, int32_t chart, const Grid& grid);
// A node whose button stands at screen (sx, sy) is drawn.
bool IsVisible(int32_t sx, int32_t sy, const Grid& grid);

// The zoom percent of a pulse counter running 0 .. period - 1 up to most and back.
int32_t PulseZoom(int32_t counter, int32_t period, int32_t most);
// The translucency of a pulse between two percents.
int32_t PulsePercent(int32_t counter, int32_t period, int32_t from, int32_t to);

// The node button states: -1 not yet available, 0 seen, 1 pointed, 2 a link
// of the current node, 3 the current node, 4 the current node pointed, 5 off.
struct NodeLook {
  int32_t state = -1;
  int32_t zoom = 100;  // percent of the slot size
};
struct Zooms {
  int32_t pulse = 100, selectLink = 140, selectSeen = 120;
};
NodeLook LookOf(bool directLink, bool seen, bool on, bool current, bool pointed, const Zooms& zooms);

// Link line kinds: 0 the node's last choice, 1 taken, 2 not taken, 3 from the
// current node to a link target, 4 that one pointed.
int32_t LinkKind(bool lastChoice, bool taken, bool fromSourceToDirect, bool targetPointed);
struct Colour {
  int32_t r = 0, g = 0, b = 0;
};
// Colour 4 blended toward colour 5 by the pulse counter.
Colour PulseColour(const Colour& from, const Colour& to, int32_t counter, int32_t period);

// The label list shown for a node: the second when it is not seen and has one.
int32_t LabelList(bool seen, int32_t secondListCount);

}  // namespace chartmap
