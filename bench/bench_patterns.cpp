// libs: game_effects game_graphics game_test_support
// Every transition pattern number at 800x600: one step drawn at a quarter,
// the middle and three quarters of the way, as the transition effect draws
// it each frame; printed as one table against the full-screen cross-fade
// (pattern 0), a memcpy of the screen and the frame time at 60 frames a
// second; then the shatter effect 81 breaking a full-screen layer picture,
// a few frames into its flight.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "effects/effect_layer_manager.h"
#include "transitions/transition_pattern_set.h"
#include "graphics/screen_buffer.h"
#include "ratio_reporter.h"
#include "support/pattern_stage.h"

namespace {

constexpr int kWidth = 800, kHeight = 600, kTotal = 10000;
constexpr double kFrameNs = 1e9 / 60;

testsupport::PatternStage& Stage() {
  static testsupport::PatternStage stage(kWidth, kHeight);
  return stage;
}

std::string NameOf(int n) { return "pattern/" + std::to_string(n); }

void BM_Pattern(benchmark::State& state, int n) {
  testsupport::PatternStage& s = Stage();
  int i = 0;
  for (auto _ : state) {
    s.Draw(n, kTotal / 4 * (1 + i), kTotal);
    i = (i + 1) % 3;
    benchmark::DoNotOptimize(s.Screen()[0]);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}

// Frames 1, 3 and 5 of 20: the pieces still mostly on the screen, then
// leaving it.
void BM_ShatterEffect(benchmark::State& state) {
  testsupport::EffectHarness h(kWidth, kHeight);
  h.ShowCodedPicture(0, 1, kWidth, kHeight);
  h.Start(0, 81, {20});
  EffectLayer* record = h.Facade().Manager()->GetLayerState(0);
  int i = 0;
  for (auto _ : state) {
    record->counter = 1 + 2 * i;
    i = (i + 1) % 3;
    h.Facade().Draw(0, 1);
    benchmark::DoNotOptimize(h.Screen()[0]);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}

void BM_Memcpy(benchmark::State& state) {
  testsupport::PatternStage& s = Stage();
  std::vector<uint32_t> from(size_t(kWidth) * kHeight, 0x00123456);
  for (auto _ : state) {
    std::memcpy(s.Screen(), from.data(), from.size() * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("memcpy", BM_Memcpy);
  for (int n = 0; n < kPatternCount; ++n) benchmark::RegisterBenchmark(NameOf(n).c_str(), BM_Pattern, n);
  benchmark::RegisterBenchmark("effect/81", BM_ShatterEffect);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto time = [&](const std::string& name) { return reporter.Time(name); };
  const double fade = time(NameOf(0)), copy = time("memcpy");
  std::printf("\n%-12s %12s %12s %10s %10s\n", "pattern", "time", "x crossfade", "x memcpy", "of frame");
  auto row = [&](const std::string& label, const std::string& name) {
    const double t = time(name);
    if (t <= 0 || fade <= 0 || copy <= 0) return;
    std::printf("%-12s %10.1fus %11.2fx %9.2fx %9.1f%%\n", label.c_str(), t / 1000.0, t / fade, t / copy,
                100 * t / kFrameNs);
  };
  for (int n = 0; n < kPatternCount; ++n) row(std::to_string(n), NameOf(n));
  row("effect 81", "effect/81");
  benchmark::Shutdown();
  return 0;
}
