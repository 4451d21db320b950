// Writers of the chart files chart\chart%d.xtx (and the byte-inverted .fxf)
// for tests and the demo: one "@id sub-slots x y links labels" line per node.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/game_folder_fixture.h"

namespace testsupport {

struct ChartNode {
  int32_t id = 0, subSlots = 1, x = 0, y = 0;
  std::vector<int32_t> links;
  std::vector<std::string> labels;  // a leading "!" puts a label in the second list
};

std::string ChartText(int32_t height, const std::vector<ChartNode>& nodes);
// Writes chart/chart<n>.xtx for the given charts and a chart of height 1800
// without nodes for every other chart of 1..9.
void WriteCharts(const TempGameFolder& folder, const std::vector<std::pair<int32_t, std::string>>& charts);

}  // namespace testsupport
