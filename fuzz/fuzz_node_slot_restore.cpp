// libs: game_product game_screens
// Reads arbitrary bytes as the node slot file of a chart node and restores it
// into a running game, as the flow-chart map does when the player returns to
// the node: either the file is refused and nothing changes, or it restores.
#include <cstdlib>

#include "fuzz_seeds.h"
#include "host/message_box.h"
#include "product/chart_progress.h"
#include "product/node_slot_file.h"
#include "support/chart_file_writer.h"
#include "support/game_harness.h"

namespace {

struct Game {
  testsupport::GameHarness harness;
  CChartProgress* progress = nullptr;
};

Game& TheGame() {
  static Game* g = [] {
    host::SetMessageBoxHandler([](auto, auto, int) { return 1; });
    auto* game = new Game;
    testsupport::WriteMinimalGameFiles(game->harness.Folder());
    testsupport::WriteCharts(game->harness.Folder(),
                             {{1, testsupport::ChartText(1800, {{1001, 3, 300, 100, {1002}, {"start"}},
                                                                {1002, 1, 300, 400, {}, {}}})}});
    game->harness.Folder().Write("spt/bgmlist.xtx", std::string("a\r\nb\r\n"));
    game->progress = new CChartProgress(&game->harness.Start(), 8, 0);
    return game;
  }();
  return *g;
}

}  // namespace

std::vector<std::vector<uint8_t>> FuzzSeeds() {
  // The slot file the game itself writes at node 1002.
  Game& game = TheGame();
  CCommonGame& running = game.harness.Game();
  running.SetVariable(150, 11);
  running.SetVariable(999, -3);
  game.progress->SetLastChoice(1001, 1);
  game.progress->SetCurrentNode(1002);
  game.harness.Game().SetVariable(150, 0);
  return {game.harness.Folder().Read("sav/tavrel/chart1/slot1002.dat")};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Game& game = TheGame();
  CCommonGame& running = game.harness.Game();
  game.harness.Folder().Write("sav/tavrel/chart1/slot1002.dat", std::vector<uint8_t>(data, data + size));
  running.SetVariable(150, 77);
  const int restored = game.progress->ReadNodeSlotFile(1002);
  if (restored != 0 && restored != 1) std::abort();
  if (!restored && running.GetVariable(150) != 77) std::abort();
  return 0;
}
