/*
 * Builds chart text in memory, a height line and then one space-separated line per node, and fills
 * a test folder with a complete set of nine charts.
 */
#include "support/chart_file_writer.h"

namespace testsupport {

std::string ChartText(int32_t height, const std::vector<ChartNode>& nodes) {
  std::string text = std::to_string(height) + "\r\n";
  for (const ChartNode& n : nodes) {
    text += "@" + std::to_string(n.id) + " " + std::to_string(n.subSlots) + " " + std::to_string(n.x) + " " +
            std::to_string(n.y);
    for (int32_t link : n.links) text += " " + std::to_string(link);
    for (const std::string& label : n.labels) text += " " + label;
    text += "\r\n";
  }
  return text;
}

void WriteCharts(const TempGameFolder& folder, const std::vector<std::pair<int32_t, std::string>>& charts) {
  for (int32_t c = 1; c <= 9; ++c) {
    std::string text = "1800\r\n";
    // Without a match the nodeless default stays. If a number is given twice the last one wins,
    // and numbers outside 1 to 9 are passed over.
    for (const auto& [number, chart] : charts)
      if (number == c) text = chart;
    folder.Write("chart/chart" + std::to_string(c) + ".xtx", text);
  }
}

}  // namespace testsupport
