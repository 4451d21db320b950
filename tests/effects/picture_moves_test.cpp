// The tiled scroll (39) and the zoom tunnel (102): which picture pixel lands
// where at a few counters, the loop and end of the scroll, and the tunnel's
// depth phase, including the standing phase that has no depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "effects/effect_kernels.h"
#include "effects/effect_layer_manager.h"
#include "effects/picture_moves.h"
#include "graphics/picture.h"
#include "support/effect_harness.h"

namespace {

using testsupport::CodedPixel;
using testsupport::EffectHarness;

// Mask byte 255 at every pixel, so the mask itself takes nothing off the opacity that the tests
// below ask for.
uint8_t FullMask(int, int) { return 255; }

// The speeds cover both directions and, with 70, a step wider than the 64-pixel picture. Running
// 24 frames on a duration of 20 also crosses the loop point.
TEST(TileScroll, TilesMoveByTheSpeedInEitherDirectionAndWrap) {
  for (int speed : {4, -4, 70}) {
    EffectHarness h;
    h.ShowCodedPicture(5, 5, 64, 48);
    ASSERT_EQ(h.Start(5, 39, {20, speed, 0, 1}), 1);
    for (int counter = 0; counter < 24; ++counter) {
      h.RunFrame();
      const int t = counter % 20;  // the loop takes the duration off the counter
      for (int x : {0, 3, 63}) {
        // C++ remainders keep the dividend's sign, so 64 is added before the second remainder. At
        // speed 70, t 1, x 3: -67 % 64 is -3, then 61.
        const int from = ((x - t * speed) % 64 + 64) % 64;
        ASSERT_EQ(h.At(x, 5), CodedPixel(5, from, 5)) << speed << " counter " << counter << " x " << x;
      }
    }
    EXPECT_EQ(h.Facade().GetLayerState(5)->effect, 39);
  }
}

// A speed of -3 moves the picture up, so the top row shows picture rows 0, 3, 6, 9 and 12. The
// fifth frame uses up the duration: the effect number drops to 0 while the layer stays active.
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
  // The phase starts at 0, and the first step to -20 falls below the near limit 20, so it jumps to
  // the far limit 100. The limit itself still counts: 20 is kept for a frame, and only the next
  // step, to 0, jumps back.
  const int phases[] = {100, 80, 60, 40, 20, 100};
  for (int frame = 0; frame < 6; ++frame) {
    h.RunFrame();
    EXPECT_EQ(tunnel->Phase(5), phases[frame]) << frame;
    if (frame == 0) {
      // Depth 100: tiles of the picture's own size, one of them at (24, 16).
      for (auto [x, y] : {std::pair{0, 0}, {24, 16}, {63, 47}, {7, 3}})
        EXPECT_EQ(h.At(x, y), CodedPixel(5, (x + 8) % 16, y % 16)) << x << "," << y;
    }
    // A tile's side is 16 * 100 / 80 = 20. Centred on (32, 24) it starts at (22, 14), so its left
    // neighbour starts at (2, 14), the point checked here.
    if (frame == 1) {
      EXPECT_EQ(h.At(2, 14), CodedPixel(5, 0, 0));  // depth 80: 20 x 20 tiles from (22, 14)
    }
  }
}

// With one depth unit between the limits every copy stands at the same
// depth, at half opacity: each further copy blends the picture in once more.
TEST(ZoomTunnel, EveryCopyIsDrawnEvenWhenCopiesShareADepth) {
  // Starts at the cleared screen's black, so even the first copy has to add light. At half opacity
  // the blue byte climbs towards 240 by ever smaller steps, roughly 120, 180, 210 and 225.
  uint32_t last = 0;
  for (int copies = 1; copies <= 4; ++copies) {
    EffectHarness h;
    h.ShowCodedPicture(5, 5, 16, 16, FullMask);
    // One flat colour makes the brightness at the centre depend on the number of blends, not on
    // which picture pixel lands there.
    std::fill_n(h.Facade().GetLayerPicture(5)->GetPixels(), 16 * 16, 0x00F0F0F0u);
    h.ClearScreen(0);
    // Depths 20 to 21; the phase steps from 0 to below 20 and jumps to 21.
    ASSERT_EQ(h.Start(5, 102, {20, copies, 21, 20, -1, 32, 24, 0, 2}), 1);
    h.RunFrame();
    const uint32_t blue = h.At(32, 24) & 0xFF;
    EXPECT_GT(blue, last) << copies << " copies";
    last = blue;
  }
}

// With a step of 0 the phase stays at its starting 0 and does not jump to the far limit as a
// moving one does.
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

// Start pulls the values into range: the far depth 5 rises to 10, the near depth 50 drops to 9,
// one below it, and the centre (-7, 900) lands on the screen edge at (0, 47).
TEST(ZoomTunnel, StartHoldsDepthsAndCentreAndRestartBeginsAgain) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 16, 16, FullMask);
  h.Start(5, 102, {20, 3, 5, 50, -20, -7, 900});
  EffectLayer& r = *h.Facade().GetLayerState(5);
  EXPECT_EQ(r.params[2], 10);
  EXPECT_EQ(r.params[3], 9);
  EXPECT_EQ(r.params[5], 0);
  EXPECT_EQ(r.params[6], 47);
  // Moves the phase and counter off zero first; otherwise the checks after the restart would pass
  // without it.
  h.RunFrames(3);
  auto* tunnel = static_cast<CEffectZoomTunnel*>(h.Facade().Manager()->GetEffect(102));
  EXPECT_NE(tunnel->Phase(5), 0);
  h.Facade().Manager()->RestartAll();
  EXPECT_EQ(tunnel->Phase(5), 0);
  EXPECT_EQ(r.counter, 0);
}


TEST(EasedMove, GlidesOnItsOwnTimerAndLoopsPastTheDuration) {
  // The second parameter picks the path. At 0 the offset is linear: 100 * 6 / 20 = 30 at frame 6.
  // At 2 it follows 2t(1 - t) * 100, rounded: t = 0.25 gives 37.5, so 38, and t = 1 is back at 0.
  struct Case {
    std::vector<int32_t> params;
    std::vector<std::pair<int, int>> frames;  // frame -> x offset
  } cases[] = {
      {{20, 0, 1, 1, 20, 0, 0, 0, 0, 100, 0}, {{1, 5}, {6, 30}, {12, 60}, {20, 0}, {21, 5}, {27, 35}}},
      {{20, 0, 1, 0, 20, 0, 0, 0, 0, 40, 0}, {{10, 20}, {20, 40}, {30, 40}}},   // no loop: stays at the end
      {{20, 2, 1, 0, 20, 0, 0, 100, 0, 0, 0}, {{5, 38}, {10, 50}, {19, 10}, {20, 0}}},  // out and back
      {{20, 1, 1, 0, 20, 0, 0, 0, 0, 40, 0}, {{10, 20}, {20, 40}}},                     // cosine
  };
  for (const Case& c : cases) {
    EffectHarness h;
    h.ShowCodedPicture(5, 5, 4, 4);
    ASSERT_EQ(h.Start(5, 61, c.params), 1);
    int frame = 0;
    for (auto [at, dx] : c.frames) {
      // Runs only the frames still missing, since the harness carries on from the previous check;
      // the frame numbers in a case must therefore ascend.
      h.RunFrames(at - frame);
      frame = at;
      EXPECT_EQ(h.At(dx + 1, 1), CodedPixel(5, 1, 1)) << c.params[1] << " frame " << at;
      EXPECT_EQ(h.At(dx + 3, 3), CodedPixel(5, 3, 3)) << c.params[1] << " frame " << at;
    }
    EXPECT_EQ(h.Facade().GetLayerState(5)->effect, 61);
  }
}

// The number of parameters passed matters, not just their values: a twelfth of 0 is replaced by
// 100, and only with a thirteenth is that 0 kept as the opacity. The fade's loop flag and time are
// then copied from the move's.
TEST(EasedMove, FadeDefaultsNeedMoreParametersAndZeroOpacityDrawsNothing) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 4, 4);
  ASSERT_EQ(h.Start(5, 61, {20, 0, 1, 1, 20, 0, 0, 0, 0, 0, 0, 0}), 1);  // twelve: p11 is still 100
  EXPECT_EQ(h.Facade().GetLayerState(5)->params[11], 100);
  ASSERT_EQ(h.Start(5, 61, {20, 0, 1, 1, 20, 0, 0, 0, 0, 0, 0, 0, 0}), 1);
  const EffectLayer& r = *h.Facade().GetLayerState(5);
  EXPECT_EQ(r.params[13], 1);   // = p3
  EXPECT_EQ(r.params[14], 20);  // = p4
  h.RunFrames(3);
  EXPECT_EQ(h.At(1, 1), 0u);
}

TEST(Zoom, ScreenPixelsMapBackToThePictureAboutThePivot) {
  // The pivot, the picture's centre (8, 8) plus pivotX, lands on the screen centre (32, 24). At
  // scale 200 with pivotX 4 the left edge is 32 - 12 * 2 = 8 and the right edge 8 + 32 = 40,
  // exclusive.
  struct Case {
    int scale;
    int pivotX;
    int left, top, right, bottom;  // the drawn extent
  } cases[] = {{100, 0, 24, 16, 40, 32}, {200, 0, 16, 8, 48, 40}, {200, 4, 8, 8, 40, 40}};
  for (const Case& c : cases) {
    EffectHarness h;
    h.ShowCodedPicture(5, 5, 16, 16);
    ASSERT_EQ(h.Start(5, 65, {20, c.pivotX, 0, c.scale, c.scale}), 1);
    h.RunFrame();
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
        // Subtracting 1 on a negative remainder turns the truncating division into a floor. At
        // scale 200 and x 31, -100 / 200 truncates to 0 but must give -1, so picture column 7 with
        // no pivot offset; without it column 8 would be expected on both sides of the centre.
        const int px = 8 + c.pivotX + (x - 32) * 100 / c.scale - ((x - 32) * 100 % c.scale < 0 ? 1 : 0);
        const int py = 8 + (y - 24) * 100 / c.scale - ((y - 24) * 100 % c.scale < 0 ? 1 : 0);
        ASSERT_EQ(h.At(x, y), inside ? CodedPixel(5, px, py) : 0u) << c.scale << " at " << x << "," << y;
      }
  }
}

TEST(Zoom, KeyMaskAndTranslucentModes) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 16, 16, FullMask);
  // Shown after layer 5 yet drawn beneath it: the layer number decides the order, not the order of
  // these calls.
  h.ShowCodedPicture(0, 1, 64, 48);  // a background to blend with
  ASSERT_EQ(h.Start(5, 65, {20, 0, 0, 100, 100, 100, 100, 0, 0, 3, 50}), 1);
  h.RunFrame();
  // 50 %: a = 128 * 255 / 256 = 127 over the screen with 255 - a.
  const uint32_t p = CodedPixel(5, 3, 3), s = CodedPixel(1, 27, 19);
  // The two products are shifted separately, which can lose one: bytes 2 and 3 give 0 + 1 = 1,
  // while shifting their sum, 638, would give 2.
  EXPECT_EQ(h.At(27, 19), fx::EachByte(p, s, [](int pb, int sb) { return (pb * 127 >> 8) + (sb * 128 >> 8); }));
  // Mode 1 leaves out the key pixel although its mask byte is 255.
  ASSERT_EQ(h.Start(5, 65, {20, 0, 0, 100, 100, 100, 100, 0, 0, 1}), 1);
  h.RunFrame();
  EXPECT_EQ(h.At(24, 16), CodedPixel(1, 24, 16));  // the key pixel is left out
  EXPECT_EQ(h.At(25, 16), CodedPixel(5, 1, 0));
}

TEST(BoxZoom, ExactFractionsAverageBlocksAndOthersSampleNearest) {
  // Half size averages 2 x 2 blocks: columns 2x and 2x + 1 give 2x + 0.5, cut to 2x. Width 21 is
  // 64 / 3 rounded down, so 3 x 3 blocks average to their middle, 3x + 1. Width 20 matches no
  // whole fraction and takes single pixels, so its first one is column 0, not 1.
  struct Case {
    std::vector<int32_t> params;
    int left, top;
    uint32_t (*expect)(int x, int y);
  } cases[] = {
      {{20, 16, 12, 32, 24}, 16, 12, [](int x, int y) { return CodedPixel(1, 2 * x, 2 * y); }},
      {{20, 4, 4, 21, 16}, 4, 4, [](int x, int y) { return CodedPixel(1, 3 * x + 1, 3 * y + 1); }},
      {{20, 4, 4, 20, 16}, 4, 4, [](int x, int y) { return CodedPixel(1, x * 64 / 20, y * (48 * 256 / 16) >> 8); }},
  };
  for (const Case& c : cases) {
    EffectHarness h;
    h.ShowCodedPicture(5, 1, 64, 48);
    ASSERT_EQ(h.Start(5, 36, c.params), 1);
    h.RunFrame();
    for (int y = 0; y < c.params[4]; ++y)
      for (int x = 0; x < c.params[3]; ++x)
        ASSERT_EQ(h.At(c.left + x, c.top + y), c.expect(x, y)) << c.params[3] << " at " << x << "," << y;
    // The column just left of the target rectangle must stay empty.
    EXPECT_EQ(h.At(c.left - 1, c.top), 0u);
  }
  EffectHarness small;
  small.ShowCodedPicture(5, 1, 32, 48);
  ASSERT_EQ(small.Start(5, 36, {}), 1);
  small.RunFrame();
  EXPECT_EQ(small.At(20, 20), 0u);  // a picture smaller than the screen is not drawn
}

}  // namespace
