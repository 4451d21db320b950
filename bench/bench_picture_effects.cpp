// libs: game_effects game_graphics game_test_support
// The picture, screen, overlay and layer effects at 800x600: one frame's begin and
// Draw of each effect with representative parameters, half way through its
// duration, over a full-screen picture with a mask (a partner picture for the
// masked light, the sprite sheet of the sprite and particle effects) and with
// the sheets and an animation frame in the game folder; the screen effects
// work on the screen as the layers left it. The table printed at
// the end gives each effect's median CPU ms per Draw as a share of the 50 ms
// frame and of the 4 ms a frame's drawing may take (CPU time, so that a busy
// machine does not inflate the figures).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "effects/effect.h"
#include "effects/effect_facade.h"
#include "effects/effect_layer_manager.h"
#include "effects/layer_transitions_directions.h"
#include "effects/twirl_rows.h"
#include "support/effect_harness.h"
#include "support/effect_sheets.h"
#include "ratio_reporter.h"
#include "support/game_folder_fixture.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr double kFrameMs = 50.0;
// What one frame may spend on all its drawing.
constexpr double kBudgetMs = 4.0;

uint8_t Ramp(int x, int y) { return uint8_t(x + y) | 1; }

struct EffectCase {
  int effect;
  const char* what;
  std::vector<int32_t> params;
};

const EffectCase kCases[] = {
    {8, "alpha picture 50 %", {20, 50}},
    {9, "translucent window", {20, 50, 100, 0, 0, 1, 100, 100, 600, 400}},
    {19, "flip-book, translucent", {20, 1, 2, 0, 12}},
    {36, "box zoom, nearest", {20, 100, 80, 500, 400}},
    {36, "box zoom, 1/2 blocks", {20, 200, 150, 400, 300}},
    {37, "zoom into a rectangle", {20, 200, 150, 400, 300}},
    {39, "tile scroll", {20, 7, 3, 1}},
    {61, "eased move, masked", {20, 1, 1, 1, 20, 0, 0, 0, 0, 100, 40}},
    {63, "sprite-sheet cell", {20, 200, 200, 1, 300, 200, 0, 0, 2, 0, 60, 100}},
    {65, "zoom 50 %, masked", {20, 0, 0, 50, 50, 50, 50, 0, 0, 2}},
    {65, "zoom 100 %, masked", {20, 0, 0, 100, 100, 100, 100, 0, 0, 2}},
    {65, "zoom 300 %, masked", {20, 0, 0, 300, 300, 300, 300, 0, 0, 2}},
    {74, "centre zoom", {20, 400, 300, 150, 100, 40, 10}},
    {74, "centre zoom, slight, as the demo starts it", {20, 400, 300, 101, 100, 30, 0}},
    {78, "masked light", {20, 6, 80, -40, 20}},
    {80, "five-segment gradient", {}},
    {90, "blink, silhouette", {20, 255, 255, 255, 1, 1}},
    {94, "endless scroll", {0, 7, 3, 1}},
    {96, "colour cycle", {20, 60, 60, 0, 0, 4}},
    {98, "cell animation", {0, 200, 200, 3, -1, 1, 2, 1, 0, 0}},
    {99, "colour shift", {20, 40, -30, 20}},
    {102, "zoom tunnel, defaults", {}},
    {109, "flicker, on phase", {0, 1, 1000, 0}},
    {110, "gradient fade", {}},
    {112, "shine sweep, diagonal", {20, 2, 200, 25, 0, 0, 200}},
    {10, "fade in from a colour", {20, 255, 128, 0}},
    {11, "fade out to a colour", {20, 0}},
    {17, "colour flash, shown", {20, 1000, 1}},
    {20, "colour offset", {20, 64, -32, 16}},
    {28, "iris, half closed", {20, 400, 300, 0}},
    {29, "television static, faded", {20, 1, 100, 0}},
    {29, "television static, full", {}},
    {31, "contrast", {20, 0, 0, 100, 0}},
    {33, "emboss", {20, 0, 100, 0}},
    {50, "gradient offset", {}},
    {68, "letterbox", {}},
    {87, "ellipse light", {20, 0, 0, 300, 200, 300, 200, 60, 40, 20}},
    {89, "primitive slot", {}},
    {103, "closing bars, added", {20, 200, 150, 400, 300, 20, 60, 60, 60, 2}},
    {18, "screen shake", {20}},
    {22, "screen wave, defaults", {}},
    {23, "row wave", {20, 0, 64}},
    {24, "water reflection", {}},
    {32, "row smear", {20}},
    {43, "mosaic 16 x 16", {}},
    {76, "smear collapse, bottom", {20, 0}},
    {76, "smear collapse, right", {20, 2}},
    {77, "blur 2 x 2", {20, 2, 2}},
    {77, "blur 16 x 16", {20, 16, 16}},
    {91, "perspective band, 300 rows", {20, 0, 100, 300, -1, 100, 20}},
    {92, "swinging sheet", {}},
    {100, "layer shake", {}},
    {100, "whole screen moved", {20, 20, 10, 25, 25, 1}},
    {106, "glitch bands", {20, 8, 32, 2, 40, 50, 50, 0, 100}},
    {107, "picture wave", {}},
    {12, "petals, 100 of 200", {0, 2, 100}},
    {13, "rain, 150 drops", {20, 30, 150}},
    {14, "snow, 100 flakes", {}},
    {15, "light shafts", {20}},
    {26, "glowing edges", {}},
    {27, "wandering sprites, 16", {0, 64, 64, 16, 15}},
    {42, "sparkles, 20", {}},
    {51, "light orbs, 20", {20, 20}},
    {55, "flicker lines, 10", {0, 0, 0, 800, 600, 10, 4, 128, 128, 128, 200, 80, 100}},
    {56, "tile planes, 4", {20, 5, 30, 4, 3, 0}},
    {70, "sprite particles, 300", {20, 300, 64, 64, 0, 1, 400, 300, 300, 0, 0, 1}},
    {71, "glow particles, 600", {20, 600, 0, 0, 800, 600, 0, 0, 255, 200, 100, 1}},
    {79, "animation frame, read each frame", {20, 0, 20}},
    {85, "light streaks, 100", {20, 100, 200, 3, 30}},
    {104, "orbiting sprites, 100", {0, 64, 64}},
    {108, "trembling sprites, 16", {0, 64, 64, 16}},
    {111, "walking sprites, 40", {0, 40, 64, 64}},
    {40, "cross-fade of two layers", {20, 6}},
    {48, "jitter drop, translucent", {20, 0, 8, 8, 0, 0, 1}},
    {60, "grey-mask transition", {20, 6, 12, 4}},
    {69, "ripple cross-fade", {20, 6}},
    {69, "ripple, the demo's drop", {40, -1, 400, 430, 12, 24, 12, 6, 30, 100, 0, 9999}},
    {72, "glass shift", {20, 10}},
    {75, "frame window", {20, 0, 20}},
    {84, "band opening from the centre", {20, 300, 6}},
    {97, "fogged pane", {}},
    {64, "rotation and zoom, masked", {20, 45, 45, 0, 0, 80, 80, 2}},
    {64, "rotation, copy", {20, 30, 0, 0, 0, 100, 100, 0}},
    {86, "slice sliding apart", {20, 20, 100, 400, 300, 2, 3}},
    {105, "twirl, defaults", {}},
    {67, "perspective tilt", {20, 40, -20, 100, 100, 0, 0, 0, 100, 100}},
    {82, "receding plane, copy", {9999, 300, 30, 50}},
    {82, "receding plane, masked", {9999, 300, 30, 50, 200, 100, 500, 100, 2}},
    {82, "receding plane with haze", {9999, 300, 30, 50, 200, 100, 500, 100, 0, 1, -200, -200, -200, 50}},
    {83, "light curtain", {}},
    {93, "water surface, 5 drops", {}},
};


void BM_EffectDraw(benchmark::State& state) {
  const EffectCase& c = kCases[state.range(0)];
  testsupport::EffectHarness h(kWidth, kHeight);
  h.ShowCodedPicture(0, 1, kWidth, kHeight);
  h.ShowCodedPicture(5, 2, kWidth, kHeight, Ramp);
  h.ShowCodedPicture(6, 3, kWidth, kHeight, Ramp);
  h.ShowCodedPicture(12, 4, kWidth, kHeight, Ramp);
  h.Start(5, c.effect, c.params);
  h.RunFrames(10);  // half way through the usual 20 frames
  CEffectLayerManager& manager = *h.Facade().Manager();
  EffectLayer& record = *manager.GetLayerState(5);
  CEffect* effect = manager.GetEffect(c.effect);
  if (c.effect == 98) record.params[13] = record.params[14];  // inside a cycle, not a wait
  for (auto _ : state) {
    effect->BeginFrame(record, 5);  // the snow and petals move at a frame's first draw
    effect->Draw(record, 5);
    benchmark::DoNotOptimize(h.Screen()[0]);
  }
  state.SetLabel(c.what);
}

BENCHMARK(BM_EffectDraw)->DenseRange(0, int(std::size(kCases)) - 1)->Unit(benchmark::kMillisecond);

// The ripple cross-fade's start when the centre moves: its direction table
// of every screen pixel is made again.
void BM_RippleStartAtANewCentre(benchmark::State& state) {
  testsupport::EffectHarness h(kWidth, kHeight);
  int32_t x = 0;
  for (auto _ : state) {
    x = (x + 1) % kWidth;
    const int32_t params[] = {20, 6, x, 300};
    h.Facade().StartEffect(5, 69, 4, params);
  }
}
BENCHMARK(BM_RippleStartAtANewCentre)->Unit(benchmark::kMillisecond);

// The direction table about the demo's drop by the plain kernel (0) and by
// the vector kernel (1, when the processor has it).
void BM_RippleDirections(benchmark::State& state) {
  const RippleKernel* kernel = state.range(0) ? Avx2RippleKernel() : &ScalarRippleKernel();
  if (!kernel) {
    state.SkipWithError("no vector kernel on this processor");
    return;
  }
  std::vector<RippleDirection> table(size_t(kWidth) * kHeight);
  for (auto _ : state) {
    BuildRippleDirections(table, kWidth, kHeight, 400, 430, 1000, *kernel);
    benchmark::DoNotOptimize(table.data());
  }
}
BENCHMARK(BM_RippleDirections)->ArgName("vector")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The twirl's drawing of a whole screen by the plain kernel (0) and by the
// vector kernel (1, when the processor has it): the offsets of a picture
// turned by 30 degrees about the screen's centre, over a masked picture of
// the screen's size, at full opacity and at 60 %.
void BM_TwirlDraw(benchmark::State& state) {
  const TwirlDrawKernel kernel = state.range(0) ? Avx2TwirlDraw() : PlainTwirlDraw();
  if (!kernel) {
    state.SkipWithError("no vector kernel on this processor");
    return;
  }
  const size_t n = size_t(kWidth) * kHeight;
  std::vector<uint32_t> pixels(n), screen(n);
  std::vector<uint8_t> mask(n);
  std::vector<int32_t> x(n), y(n);
  const double c = std::cos(0.5235987755982988), s = std::sin(0.5235987755982988);
  for (int row = 0; row < kHeight; ++row)
    for (int column = 0; column < kWidth; ++column) {
      const size_t k = size_t(row) * kWidth + size_t(column);
      const double dx = column - kWidth / 2, dy = row - kHeight / 2;
      x[k] = int32_t(std::lround(dx * c - dy * s));
      y[k] = int32_t(std::lround(dx * s + dy * c));
      pixels[k] = uint32_t(k * 2654435761u);
      mask[k] = Ramp(column, row);
    }
  const TwirlPicture picture = {pixels.data(), mask.data(), kWidth, kHeight, kWidth / 2, kHeight / 2,
                                int(state.range(1))};
  for (auto _ : state) {
    for (int row = 0; row < kHeight; ++row) {
      const size_t k = size_t(row) * kWidth;
      kernel(picture, x.data() + k, y.data() + k, kWidth, screen.data() + k);
    }
    benchmark::DoNotOptimize(screen.data());
  }
}
BENCHMARK(BM_TwirlDraw)
    ->ArgNames({"vector", "opacity"})
    ->ArgsProduct({{0, 1}, {100, 60}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const testsupport::TempGameFolder folder;
  testsupport::WriteEffectSheets(folder);
  folder.Write("dwq/an/an000000.dwq", testsupport::AnimationFrameFile(kWidth, kHeight, 0x00336699));
  RatioReporter reporter(RatioReporter::Clock::kCpu);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n| effect | what | CPU ms per Draw | share of a %.0f ms frame | share of %.0f ms |\n|---|---|---|---|---|\n",
              kFrameMs, kBudgetMs);
  for (int i = 0; i < int(std::size(kCases)); ++i) {
    const double ms = reporter.Time("BM_EffectDraw/" + std::to_string(i)) / 1e6;
    if (ms <= 0) continue;
    std::printf("| %d | %s | %.3f | %.1f %% | %.0f %% |\n", kCases[i].effect, kCases[i].what, ms, 100.0 * ms / kFrameMs,
                100.0 * ms / kBudgetMs);
  }
  benchmark::Shutdown();
  return 0;
}
