// libs: game_product game_screens
// Saving and viewing saves: one whole save file written and synced to disk
// (a click on a slot), and the twelve header views of a page change.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "screens/save_slot.h"
#include "support/game_harness.h"

namespace {

struct SaveStage {
  SaveStage() {
    testsupport::WriteMinimalGameFiles(harness.Folder());
    harness.Folder().MakeFolder("sav");
    game = &harness.Start();
    game->NewGame(0, 0, -1, 0);
    for (int n = 0; n < 12; ++n) slots.push_back(std::make_unique<CSaveSlot>(game, 85 + n % 4 * 166, 113 + n / 4 * 124, nullptr));
    game->TakeSavePoint();
    game->SetSaveSourceMode(10);
    game->CaptureMiniCG();
  }
  testsupport::GameHarness harness;
  CGame* game = nullptr;
  std::vector<std::unique_ptr<CSaveSlot>> slots;
};

void BM_WriteWithSync(benchmark::State& state) {
  SaveStage stage;
  for (auto _ : state) benchmark::DoNotOptimize(stage.slots[0]->Write(0));
  state.SetBytesProcessed(int64_t(state.iterations()) * 90864);
}
BENCHMARK(BM_WriteWithSync)->Unit(benchmark::kMillisecond);

void BM_PageOfHeaderViews(benchmark::State& state) {
  SaveStage stage;
  for (int n = 0; n < 12; ++n) stage.slots[size_t(n)]->Write(n);
  for (auto _ : state)
    for (int n = 0; n < 12; ++n) benchmark::DoNotOptimize(stage.slots[size_t(n)]->ReadHeader(n));
}
BENCHMARK(BM_PageOfHeaderViews)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
