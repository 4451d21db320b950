// libs: game_product game_screens
// The heroine selection screen's print with twelve candidates: the
// background, eleven full-screen translucent masked heroines and the opaque
// one in front, each frame a full update. Shown as the share of one 33 ms
// frame and of the 4 ms a frame's work may take.
#include <benchmark/benchmark.h>

#include "frame_shares.h"

#include <string>
#include <vector>

#include "core/mode_table.h"
#include "screens/select_heroin.h"
#include "support/dwq_writer.h"
#include "support/game_harness.h"
#include "support/table_writer.h"
#include "support/variable_names.h"

namespace {

using namespace testsupport;

constexpr double kFrameMs = 33.0;

// Pixels go in row by row, and the seed scales the colour pattern so that pictures differ. The
// mask is 255 for x from 101 to 699; outside that it is the low byte of x, so it climbs from 0 to
// 100 on the left, while x = 700 gives 188 and x = 768 starts again at 0.
void WritePicture(const TempGameFolder& folder, const std::string& path, int w, int h, uint32_t seed) {
  DwqPicture dwq;
  dwq.width = w, dwq.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      dwq.pixels.push_back((uint32_t(x * 7 + y * 13) * seed) & 0xFFFFFF);
      dwq.mask.push_back(uint8_t(x > 100 && x < 700 ? 255 : x));
    }
  folder.Write("dwq/" + path + ".dwq", WriteDwq(dwq));
}

void BM_SelectHeroinPrint(benchmark::State& state) {
  GameHarness h;
  WriteMinimalGameFiles(h.Folder());
  std::string vars = SpecialVariableTable();
  // The heroine names are appended after the special ones, so heroine1 has index first and
  // heroine12 has first + 11; the SetVariable loop below relies on this order.
  const int32_t first = int32_t(SpecialVariableNames().size());
  std::vector<std::pair<std::string, std::string>> keys = {{"heroinPrintMax", "12"}};
  for (int i = 1; i <= 12; ++i) {
    vars += "heroine" + std::to_string(i) + "\r\n";
    keys.emplace_back("heroinVarName" + std::to_string(i), "heroine" + std::to_string(i));
  }
  h.Folder().Write("spt/var.fxf", InvertBytes(vars));
  h.Folder().Write("init/SelectHeroin.xtx", XtxFromPairs(keys));
  std::string names;
  // Twelve entries share three pictures: h0 h1 h2 h0 and so on.
  for (int i = 0; i < 12; ++i) names += "h" + std::to_string(i % 3) + " ";
  h.Folder().Write("kel/heroin.xtx", names);
  for (int i = 0; i < 3; ++i) WritePicture(h.Folder(), "ta/h" + std::to_string(i), 800, 600, uint32_t(i + 3));
  WritePicture(h.Folder(), "sys/bg_selectheroin", 800, 600, 1);
  CGame& game = h.Start();
  game.CreateModeClass(mode::kSelectHeroin);
  for (int i = 0; i < 12; ++i) game.SetVariable(first + i, 1);
  auto* screen = dynamic_cast<CSelectHeroin*>(game.GetModeClass(mode::kSelectHeroin));
  if (!screen) {
    state.SkipWithError("no heroine screen");
    return;
  }
  game.SetNextMode(mode::kSelectHeroin);
  game.ChangeMode();
  // No return is needed here: once an error is set, the timed loop ends without running its body.
  if (screen->GetCandidateCount() != 12) state.SkipWithError("not twelve candidates");
  for (auto _ : state) screen->Print();
  // A print of 2 ms gives a frame_share of about 0.06 and a budget_share of 0.5.
  CountFrameShares(state, kFrameMs);
  state.SetLabel("'frame_share', 'budget_share' = the share of a 33 ms frame, of 4 ms, one print takes");
}
// With UseRealTime the share counters, being rates, are taken from wall time rather than CPU time.
BENCHMARK(BM_SelectHeroinPrint)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
