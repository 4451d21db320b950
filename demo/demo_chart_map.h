// The demo game's flow chart: chart 1 holds the story's three scenes as
// nodes (the morning park, the evening river, the night road, one link from
// each to the next), the other charts are empty, and the map's settings and
// pictures are drawn in code: two background layers, the drifting middle
// layer, the page of node buttons, the frame of the current node, the marks,
// the minimap, the label window, the completion panel and the dialog.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "demo/demo_text.h"

namespace demo {

constexpr int32_t kParkNode = 1001, kRiverNode = 1002, kNightNode = 1003;
// Where the map shows each node's button at its first and second opening
// (the current node's chart scrolled to it): the click-through of the
// story clicks in the message window, and the next node stands there.
constexpr int32_t kNodeButtonX = 300, kParkY = 0, kRiverY = 175, kNightY = 350;

// Each file of the chart map as its path in the game folder and its bytes.
std::vector<std::pair<std::string, std::vector<uint8_t>>> ChartMapFiles(const DemoText& text);

}  // namespace demo
