// The screen colour filters over a coded background: the fades' weights and
// hand-overs, the flash rhythm, the colour offset and gradient per byte, the
// contrast formula, the bars and the iris boundary, and the window of frames
// of the ellipse light and the primitive slot.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/effect_layer.h"
#include "effects/screen_stage.h"
#include "graphics/colour_effects.h"

namespace {

using namespace screenstage;

int Byte(uint32_t v, int shift) { return int((v >> shift) & 0xFF); }

TEST(ColorFade, WeightsFollowTheCounterAndTheLayerIsHandedOver) {
  for (int effect : {10, 11}) {
    // The background with the fade's blend applied at each counter's weight.
    std::vector<std::vector<uint32_t>> expected;
    {
      EffectHarness g;
      Background(g);
      for (int counter = 0; counter < 4; ++counter) {
        g.RunFrame();
        const int d = (counter * 100 + 2) / 4;  // the straight tween, rounded
        if (effect == 10)
          BlendScreenWithColor(d, 200, 100, 50, 100 - d);
        else
          BlendScreenWithColor(100 - d, 200, 100, 50, d);
        expected.push_back(g.ScreenCopy());
      }
    }
    EffectHarness h;
    Background(h);
    ASSERT_EQ(h.Start(5, effect, {4, 200, 100, 50}), 1);
    for (int counter = 0; counter < 4; ++counter) {
      h.RunFrame();
      ASSERT_EQ(h.ScreenCopy(), expected[size_t(counter)]) << effect << " at " << counter;
    }
    const EffectLayer& r = *h.Facade().GetLayerState(5);
    h.RunFrame();
    if (effect == 10) {
      EXPECT_EQ(r.effect, 0);
      EXPECT_EQ(r.active, 0);  // no picture: the layer goes off
      EXPECT_EQ(h.At(3, 4), Bg(3, 4));
    } else {
      EXPECT_EQ(r.effect, 54);  // the colour background keeps the colour
      EXPECT_EQ(h.At(3, 4), 0xC86432u);
    }
  }
}

TEST(ColorFade, FadeInOfALayerWithAPictureEndsAsItsPlainDisplay) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 8, 8);
  ASSERT_EQ(h.Start(5, 10, {2}), 1);
  h.RunFrame();
  EXPECT_EQ(h.At(2, 2), 0u);  // first frame: the flat colour (black)
  h.RunFrames(2);
  const EffectLayer& r = *h.Facade().GetLayerState(5);
  EXPECT_EQ(r.effect, 0);
  EXPECT_EQ(r.active, 1);
  EXPECT_EQ(h.At(2, 2), CodedPixel(5, 2, 2));
}

TEST(ColorFlash, ShowsTheColourOnItsFramesThenStaysAsTheBackground) {
  EffectHarness h;
  Background(h);
  ASSERT_EQ(h.Start(5, 17, {12, 2, 3, 10, 20, 30}), 1);
  for (int counter = 0; counter < 12; ++counter) {
    h.RunFrame();
    const bool shown = counter % 5 < 2;
    EXPECT_EQ(h.At(7, 9), shown ? 0x0A141Eu : Bg(7, 9)) << counter;
  }
  h.RunFrames(2);
  const EffectLayer& r = *h.Facade().GetLayerState(5);
  EXPECT_EQ(r.effect, 54);
  EXPECT_EQ(r.params[1], 10);
  EXPECT_EQ(r.params[3], 30);
  EXPECT_EQ(h.At(7, 9), 0x0A141Eu);
}

TEST(ColorAdd, OffsetsAreEasedAndHeldToTheByteWithTheSpareByteKept) {
  EffectHarness h(62, 3);  // 186 pixels: the last two are not in a group of four
  Background(h);
  ASSERT_EQ(h.Start(5, 20, {4, 300, -40, 2}), 1);
  h.RunFrames(3);  // counter 2 of 4: offsets 150, -19, 1 (the tween adds 0.5 and truncates)
  for (int x : {0, 5, 15}) {
    const uint32_t v = h.At(x, 1);
    EXPECT_EQ(Byte(v, 16), 151);  // red 1 + 150
    EXPECT_EQ(Byte(v, 8), 0);     // green 1 - 20, held at 0
    EXPECT_EQ(Byte(v, 0), x + 1);
    EXPECT_EQ(Byte(v, 24), 0);
  }
  EXPECT_EQ(h.At(60, 2), Bg(60, 2));
  EXPECT_EQ(h.At(61, 2), Bg(61, 2));
  EXPECT_NE(h.At(59, 2), Bg(59, 2));
}

TEST(Contrast, EveryByteIsScaledAboutTheMiddleByTheFactorWord) {
  struct Case {
    int percent, factor;
  };
  // 100 % is the word -254, which the tween (adding 0.5, truncating) gives as -253.
  for (const Case c : {Case{50, 0}, Case{0, 254}, Case{100, -253}, Case{25, 127}}) {
    EffectHarness h;
    Background(h);
    ASSERT_EQ(h.Start(5, 31, {1, 0, 0, c.percent, c.percent}), 1);
    h.RunFrame();
    for (int x : {0, 17, 63})
      for (int y : {0, 30}) {
        const uint32_t in = Bg(x, y), out = h.At(x, y);
        for (int shift = 0; shift < 32; shift += 8) {
          const int expected = (((Byte(in, shift) - 128) * c.factor) >> 8) + 128;  // floor
          EXPECT_EQ(Byte(out, shift), expected) << c.percent << " " << x << "," << y;
        }
      }
  }
}

TEST(GradientAdd, EachRowGetsItsShareOfTheTopToBottomOffsetsAndLosesTheSpareByte) {
  EffectHarness h;
  h.ShowCodedPicture(0, 0x80, 64, 48);
  ASSERT_EQ(h.Start(5, 50, {1, 10, 20, 30, 100, -50, 0, 0, 0, 10, 20, 30, 100, -50, 0}), 1);
  h.RunFrame();
  // Green runs from 20 to -49: the tween gives the end -50 one short.
  for (int y : {0, 1, 23, 47}) {
    const uint32_t v = h.At(9, y);
    EXPECT_EQ(Byte(v, 16), std::min(0x80 + 10 + 90 * y / 47, 255)) << y;
    EXPECT_EQ(Byte(v, 8), std::max(y + 20 + (-69 * y) / 47, 0)) << y;  // truncating toward zero
    EXPECT_EQ(Byte(v, 0), 9 + 30 - 30 * y / 47) << y;
    EXPECT_EQ(Byte(v, 24), 0);
  }
}

TEST(Letterbox, BarsGrowToTheirHeightsAndNeverPassTheScreen) {
  struct Case {
    int top, bottom, topRows, bottomRows;
  };
  for (const Case c : {Case{30, 30, 30, 18}, Case{10, 5, 10, 5}, Case{1000, 40, 48, 0}, Case{-5, 8, 0, 8}}) {
    EffectHarness h;
    Background(h);
    ASSERT_EQ(h.Start(5, 68, {4, c.top, c.bottom, 0x1FF, 2, 3}), 1);
    h.Facade().SkipAll();
    h.RunFrame();
    const uint32_t colour = 0x1FF0000u | 2u << 8 | 3u;  // red spills into the spare byte
    for (int y = 0; y < 48; ++y) {
      const bool bar = y < c.topRows || y >= 48 - c.bottomRows;
      EXPECT_EQ(h.At(20, y), bar ? colour : Bg(20, y)) << c.top << "/" << c.bottom << " row " << y;
    }
    EXPECT_TRUE(h.GuardsIntact());
  }
}

TEST(IrisColor, EverythingOutsideTheCircleIsColouredWithItsBoundary) {
  EffectHarness h;
  Background(h);
  ASSERT_EQ(h.Start(5, 28, {10, 30, 20, 9, 9, 255, 0, 0}), 1);
  h.RunFrame();
  const int r = 9, cx = 30, cy = 20;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const int j = y - cy;
      bool outside = y <= cy - r || y >= cy + r;
      if (std::abs(j) <= r) {
        const int half = int(std::sqrt(double(r * r - j * j)) + 0.5);
        outside = outside || x <= cx - half || x >= cx + half;
      }
      ASSERT_EQ(h.At(x, y), outside ? 0xFF0000u : Bg(x, y)) << x << "," << y;
    }
}

TEST(IrisColor, RadiusIsEasedFromStartToEndAndTheEndDecidesTheHandOver) {
  struct Case {
    std::vector<int32_t> params;
    int effect, active;
  };
  const Case cases[] = {
      {{4, 32, 24, 0, 40, 1, 2, 3}, 54, 1},  // closed: the colour stays
      {{4, 32, 24, 68, 0, 1, 2, 3}, 0, 0},   // open past the screen: plain display, no picture
      {{4, 32, 24, 20, 0, 1, 2, 3}, 28, 1},  // in between: unchanged
  };
  for (const Case& c : cases) {
    EffectHarness h;
    Background(h);
    ASSERT_EQ(h.Start(5, 28, c.params), 1);
    h.RunFrames(3);  // counter 2 of 4
    const int radius = c.params[4] + ((c.params[3] - c.params[4]) * 2 + 2) / 4;
    EXPECT_EQ(h.At(0, 0), 0x010203u) << radius;
    if (32 + radius < 64) {
      EXPECT_EQ(h.At(32 + radius - 1, 24), Bg(32 + radius - 1, 24)) << radius;
      EXPECT_EQ(h.At(32 + radius, 24), 0x010203u) << radius;
    }
    h.RunFrames(2);
    const EffectLayer& r = *h.Facade().GetLayerState(5);
    EXPECT_EQ(r.effect, c.effect);
    EXPECT_EQ(r.active, c.active);
    if (c.effect == 54) {
      EXPECT_EQ(r.params[1], 1);
      EXPECT_EQ(r.params[3], 3);
    }
  }
}

TEST(IrisColor, DefaultStartRadiusIsTheScreensWideMeasure) {
  EffectHarness h;
  ASSERT_EQ(h.Start(5, 28, {}), 1);
  const EffectLayer& r = *h.Facade().GetLayerState(5);
  EXPECT_EQ(r.params[1], 32);
  EXPECT_EQ(r.params[2], 24);
  EXPECT_EQ(r.params[4], 68);  // trunc(sqrt(64 * 64 + 48 * 48 / 4))
}

TEST(EllipseLight, AddsTheMovingEllipseOnlyInsideItsWindowOfFrames) {
  EffectHarness h;
  Background(h);
  // Duration 20, 5 frames before and after; red from 0 to 100 over the span of 10.
  ASSERT_EQ(h.Start(5, 87, {20, 5, 5, 6, 6, 6, 6, 0, 0, 0, 100, 0, 0, 20, 20, 20, 20}), 1);
  for (int counter = 0; counter < 20; ++counter) {
    h.RunFrame();
    const int red = counter >= 5 && counter < 15 ? 100 * (counter - 5) / 10 : 0;
    EXPECT_EQ(h.At(20, 20), Bg(20, 20) + (uint32_t(red) << 16)) << counter;
    EXPECT_EQ(h.At(40, 20), Bg(40, 20));
  }
  EXPECT_EQ(EffectParam(*h.Facade().GetLayerState(5), 16), 20);  // p16 kept after p15
}

TEST(PrimitiveHook, StoresTwentyFiveWordsAndLeavesTheScreen) {
  std::vector<uint32_t> plain;
  {
    EffectHarness g;
    Background(g);
    g.RunFrame();
    plain = g.ScreenCopy();
  }
  EffectHarness h;
  Background(h);
  ASSERT_EQ(h.Start(5, 89, {20, 0, 0, 10, 12}), 1);
  EffectLayer& r = *h.Facade().GetLayerState(5);
  const int32_t expected[25] = {20, 0, 0, 10, 12, 10, 12, 128, 128, 128, 128, 128, 128,
                                32, 24, 32, 24, 50, 50, 50, 50, 32, 24, 32, 24};
  for (int k = 0; k < 25; ++k) EXPECT_EQ(EffectParam(r, k), expected[k]) << k;
  for (int i = 0; i < 5; ++i) {
    h.RunFrame();
    EXPECT_EQ(h.ScreenCopy(), plain);
  }
}

}  // namespace
