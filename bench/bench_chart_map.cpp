// libs: game_product
// The flow-chart map's print, which redraws the whole 800 x 600 screen every
// frame: a 100-node chart with its two backgrounds, the drifting middle
// layer, link lines, zoomed and grey buttons, completion marks and the
// minimap; and the same with the label window's text. Also the pictures
// that the map's entry loads: two backgrounds, the middle layer and a page of
// buttons, each 800 x 600, the last two with masks. The prints are also given
// as shares of a 33 ms frame and of 4 ms.
#include <benchmark/benchmark.h>

#include "frame_shares.h"

#include <string>
#include <vector>

#include "core/mode_table.h"
#include "graphics/picture.h"
#include "product/chart_map.h"
#include "support/chart_file_writer.h"
#include "support/effect_harness.h"
#include "support/game_folder_fixture.h"
#include "support/game_harness.h"
#include "support/table_writer.h"
#include "ui/mouse_state.h"

namespace {

using namespace testsupport;

constexpr double kFrameMs = 33.0;

uint8_t SoftMask(int x, int y) { return uint8_t((x ^ y) & 0xFF); }

// 100 nodes in 25 rows of four, each linked to the two below it; every
// other node seen, every seventh turned off.
CChartMap* OpenMap(GameHarness& h) {
  WriteMinimalGameFiles(h.Folder(), {{"extSaveDataNumber", "1"}, {"extSaveDataSize1", "11280"}});
  std::vector<ChartNode> nodes;
  for (int n = 0; n < 100; ++n) {
    ChartNode node{1000 + n, 1 + n % 4, 150 + (n % 4) * 150, (n / 4) * 100, {}, {"label", "!hint"}};
    if (n + 4 < 100) node.links = {1000 + n + 4, 1000 + (n + 5) % 100};
    nodes.push_back(node);
  }
  WriteCharts(h.Folder(), {{1, ChartText(2600, nodes)}});
  h.Folder().Write("init/chart.xtx", "");
  for (const char* name : {"chart_back1_1", "chart_back1_2", "ta_chart_button1_1", "ta_chart_button1_2",
                           "ta_chart_button1_3"})
    h.Folder().Write(std::string("dwq/sys/") + name + ".dwq", CodedPictureFile(1, 800, 600));
  h.Folder().Write("dwq/sys/ta_chart_center1.dwq", CodedPictureFile(2, 800, 600, SoftMask));
  h.Folder().Write("dwq/sys/ta_chart_buttoncur.dwq", CodedPictureFile(3, 200, 50, SoftMask));
  h.Folder().Write("dwq/sys/ta_chart_button0.dwq", CodedPictureFile(4, 200, 50, SoftMask));
  h.Folder().Write("dwq/sys/ta_compmark.dwq", CodedPictureFile(5, 16, 16, SoftMask));
  h.Folder().Write("dwq/sys/ta_chart_meswin1.dwq", CodedPictureFile(6, 712, 144, SoftMask));
  h.Folder().Write("dwq/sys/ta_chart_minimap02.dwq", CodedPictureFile(7, 88, 188, SoftMask));
  h.Folder().Write("dwq/sys/ta_chart_minimap03.dwq", CodedPictureFile(8, 88, 89, SoftMask));
  CGame& game = h.Start();
  CChartMap* map = game.GetChartMap();
  CChartProgress& p = map->GetProgress();
  for (int n = 0; n < 100; n += 2) p.MarkSeen(1000 + n, 1 + n % 3);
  for (int n = 0; n < 100; n += 7) p.SetNodeOn(1000 + n, 0);
  p.SetCurrentNode(1040);
  game.SetNextMode(mode::kChartMap);
  game.ChangeMode();
  h.RunFrames(2);
  return map;
}

void BM_ChartMapPrint(benchmark::State& state) {
  GameHarness h;
  CChartMap* map = OpenMap(h);
  for (auto _ : state) map->Print();
  CountFrameShares(state, kFrameMs);
  state.SetLabel("one full map frame at 800x600, 100 nodes; shares of a 33 ms frame and of 4 ms");
}
BENCHMARK(BM_ChartMapPrint)->Unit(benchmark::kMicrosecond);

void BM_ChartMapPrintWithLabel(benchmark::State& state) {
  GameHarness h;
  CChartMap* map = OpenMap(h);
  // The pointer on the seen node 1040, whose labels the window shows.
  CMouseState* mouse = h.Game().GetMouseState();
  const CChartGraph::Position at = map->ScreenPositionOf(1040);
  mouse->SetPosition(at.x + 10, at.y + 10);
  map->Calc();
  if (map->GetLabelNode() != 1040) state.SkipWithError("the label window is not shown");
  for (auto _ : state) map->Print();
  CountFrameShares(state, kFrameMs);
  state.SetLabel("the same with the label window and its text");
}
BENCHMARK(BM_ChartMapPrintWithLabel)->Unit(benchmark::kMicrosecond);

void BM_ChartMapEntryPictures(benchmark::State& state) {
  TempGameFolder folder;
  const char* names[] = {"back1", "back2", "middle", "buttons"};
  folder.Write("dwq/back1.dwq", CodedPictureFile(1, 800, 600));
  folder.Write("dwq/back2.dwq", CodedPictureFile(9, 800, 600));
  folder.Write("dwq/middle.dwq", CodedPictureFile(2, 800, 600, SoftMask));
  folder.Write("dwq/buttons.dwq", CodedPictureFile(3, 800, 600, SoftMask));
  CPicture pictures[std::size(names)];
  for (auto _ : state)
    for (size_t i = 0; i < std::size(names); ++i) {
      pictures[i].ForgetName();
      if (!pictures[i].LoadDWQ(names[i])) state.SkipWithError("a picture did not load");
    }
  state.SetLabel("the four 800x600 pictures of the map's entry, read from their files as the game reads them");
}
BENCHMARK(BM_ChartMapEntryPictures)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
