// The tiled scroll (39) and the zoom tunnel (102): which picture pixel lands
// where at a few counters, the loop and end of the scroll, and the tunnel's
// depth phase, including the standing phase that has no depth.
#include <gtest/gtest.h>

#include <vector>

#include "effects/effect_layer_manager.h"
#include "effects/picture_moves.h"
#include "support/effect_harness.h"

namespace {

using testsupport::CodedPixel;
using testsupport::EffectHarness;

uint8_t FullMask(int, int) { return 255; }

TEST(TileScroll, TilesMoveByTheSpeedInEitherDirectionAndWrap) {
  for (int speed : {4, -4, 70}) {
    EffectHarness h;
    h.ShowCodedPicture(5, 5, 64, 48);
    ASSERT_EQ(h.Start(5, 39, {20, speed, 0, 1}), 1);
    for (int counter = 0; counter < 24; ++counter) {
      h.RunFrame();
      const int t = counter % 20;  // the loop takes the duration off the counter
      for (int x : {0, 3, 63}) {
        const int from = ((x - t * speed) % 64 + 64) % 64;
        ASSERT_EQ(h.At(x, 5), CodedPixel(5, from, 5)) << speed << " counter " << counter << " x " << x;
      }
    }
    EXPECT_EQ(h.Facade().GetLayerState(5)->effect, 39);
  }
}

TEST(TileScroll, VerticalSpeedMovesRowsAndWithoutLoopEndsAsPlainDisplay) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 64, 48);
  ASSERT_EQ(h.Start(5, 39, {5, 0, -3}), 1);
  for (int counter = 0; counter < 5; ++counter) {
    h.RunFrame();
    EXPECT_EQ(h.At(7, 0), CodedPixel(5, 7, (3 * counter) % 48)) << counter;
  }
  EXPECT_EQ(h.Facade().GetLayerState(5)->effect, 0);
  EXPECT_EQ(h.Facade().GetLayerState(5)->active, 1);
}

TEST(ZoomTunnel, CopiesComeCloserAndReenterAtTheFarDepth) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 16, 16, FullMask);
  ASSERT_EQ(h.Start(5, 102, {20, 1, 100, 20, -20, 32, 24, 0, 0}), 1);
  auto* tunnel = static_cast<CEffectZoomTunnel*>(h.Facade().Manager()->GetEffect(102));
  EXPECT_EQ(tunnel->Phase(5), 0);
  const int phases[] = {100, 80, 60, 40, 20, 100};
  for (int frame = 0; frame < 6; ++frame) {
    h.RunFrame();
    EXPECT_EQ(tunnel->Phase(5), phases[frame]) << frame;
    if (frame == 0) {
      // Depth 100: tiles of the picture's own size, one of them at (24, 16).
      for (auto [x, y] : {std::pair{0, 0}, {24, 16}, {63, 47}, {7, 3}})
        EXPECT_EQ(h.At(x, y), CodedPixel(5, (x + 8) % 16, y % 16)) << x << "," << y;
    }
    if (frame == 1) {
      EXPECT_EQ(h.At(2, 14), CodedPixel(5, 0, 0));  // depth 80: 20 x 20 tiles from (22, 14)
    }
  }
}

TEST(ZoomTunnel, AStandingPhaseHasNoDepthAndDrawsNothing) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 16, 16, FullMask);
  ASSERT_EQ(h.Start(5, 102, {20, 1, 100, 20, 0}), 1);
  for (int frame = 0; frame < 3; ++frame) {
    h.RunFrame();
    EXPECT_EQ(h.At(32, 24), 0u);
  }
  EXPECT_TRUE(h.GuardsIntact());
}

TEST(ZoomTunnel, StartHoldsDepthsAndCentreAndRestartBeginsAgain) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 16, 16, FullMask);
  h.Start(5, 102, {20, 3, 5, 50, -20, -7, 900});
  EffectLayer& r = *h.Facade().GetLayerState(5);
  EXPECT_EQ(r.params[2], 10);
  EXPECT_EQ(r.params[3], 9);
  EXPECT_EQ(r.params[5], 0);
  EXPECT_EQ(r.params[6], 47);
  h.RunFrames(3);
  auto* tunnel = static_cast<CEffectZoomTunnel*>(h.Facade().Manager()->GetEffect(102));
  EXPECT_NE(tunnel->Phase(5), 0);
  h.Facade().Manager()->RestartAll();
  EXPECT_EQ(tunnel->Phase(5), 0);
  EXPECT_EQ(r.counter, 0);
}

}  // namespace
