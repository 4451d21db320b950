// libs: game_effects game_graphics game_test_support
// The effect layers at 800x600: one full-screen layer picture drawn through a
// draw pass (with and without its mask), a colour fill layer, and the two
// snapshot copies, each beside a memcpy of the screen.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "effects/effect_facade.h"
#include "graphics/screen_buffer.h"
#include "support/effect_harness.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

uint8_t Ramp(int x, int y) { return uint8_t(x + y); }

void DrawLayer(benchmark::State& state, int layer, uint8_t (*mask)(int, int)) {
  testsupport::EffectHarness h(kWidth, kHeight);
  // The coded pictures hold at most 256 x 256 distinct codes; wrapping is fine here.
  h.ShowCodedPicture(layer, 1, kWidth, kHeight, mask);
  for (auto _ : state) {
    h.Facade().Draw(0, 1);
    benchmark::DoNotOptimize(h.Screen()[0]);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}

void BM_OpaqueLayerDraw(benchmark::State& state) { DrawLayer(state, 0, nullptr); }
void BM_MaskedLayerDraw(benchmark::State& state) { DrawLayer(state, 5, Ramp); }

void BM_FillLayerDraw(benchmark::State& state) {
  testsupport::EffectHarness h(kWidth, kHeight);
  h.Start(0, 54, {20, 1, 2, 3});
  for (auto _ : state) {
    h.Facade().Draw(0, 1);
    benchmark::DoNotOptimize(h.Screen()[0]);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}

void BM_TakeSnapshot(benchmark::State& state) {
  testsupport::EffectHarness h(kWidth, kHeight);
  for (auto _ : state) {
    h.Facade().TakeSnapshot();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}

void BM_ShowSnapshot(benchmark::State& state) {
  testsupport::EffectHarness h(kWidth, kHeight);
  for (auto _ : state) {
    h.Facade().ShowSnapshot();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}

void BM_ScreenMemcpy(benchmark::State& state) {
  std::vector<uint32_t> from(size_t(kWidth) * kHeight, 7), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}

BENCHMARK(BM_OpaqueLayerDraw);
BENCHMARK(BM_MaskedLayerDraw);
BENCHMARK(BM_FillLayerDraw);
BENCHMARK(BM_TakeSnapshot);
BENCHMARK(BM_ShowSnapshot);
BENCHMARK(BM_ScreenMemcpy);

}  // namespace

BENCHMARK_MAIN();
