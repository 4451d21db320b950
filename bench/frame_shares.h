// Counters that give a benchmark's time per iteration as shares of a frame
// of the given length and of the 4 ms a frame's work may take (0.25 is a
// quarter), so that screens that draw once a frame read against both.
#pragma once

#include <benchmark/benchmark.h>

// What one frame may spend on all its work.
inline constexpr double kFrameBudgetMs = 4.0;

inline void CountFrameShares(benchmark::State& state, double frameMs) {
  const double iterations = double(state.iterations());
  const auto kShare = benchmark::Counter::kIsRate | benchmark::Counter::kInvert;
  state.counters["frame_share"] = benchmark::Counter(frameMs / 1000.0 * iterations, kShare);
  state.counters["budget_share"] = benchmark::Counter(kFrameBudgetMs / 1000.0 * iterations, kShare);
}
