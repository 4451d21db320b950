// The blinking silhouette (90) and the light where two masks overlap (78):
// the frame rhythm of the blink and the exact channel changes of the light.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "effects/effect_layer_manager.h"
#include "support/effect_harness.h"

namespace {

using testsupport::CodedPixel;
using testsupport::EffectHarness;

uint8_t FullMask(int, int) { return 255; }
// The silhouette colours where the mask differs from its first byte.
uint8_t ShapeMask(int x, int) { return x == 0 ? 0 : 255; }
uint8_t HalfMask(int, int) { return 128; }

TEST(Blink, PlainAndSilhouetteFramesAlternateUntilTheDuration) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 16, 16, ShapeMask);
  ASSERT_EQ(h.Start(5, 90, {12, 10, 20, 30, 3, 2}), 1);
  const uint32_t silhouette = 0x0A141E;
  for (int counter = 0; counter < 16; ++counter) {
    h.RunFrame();
    const bool plain = counter >= 12 || counter % 5 < 3;
    EXPECT_EQ(h.At(4, 6), plain ? CodedPixel(5, 4, 6) : silhouette) << counter;
  }
}

TEST(Blink, ColoursRepeatAndLowRhythmsBecomeOne) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 16, 16, ShapeMask);
  ASSERT_EQ(h.Start(5, 90, {20, 0x1FF, -1, 0, -4}), 1);
  const int32_t* p = h.Facade().GetLayerState(5)->params;
  EXPECT_EQ(p[2], -1);
  EXPECT_EQ(p[3], 0);
  EXPECT_EQ(p[4], 1);
  EXPECT_EQ(p[5], 1);
  h.RunFrames(2);  // counter 1: silhouette in (255 & 0x1FF, -1 & 255, 0)
  EXPECT_EQ(h.At(1, 1), 0xFFFF00u);
}

struct LightCase {
  uint8_t (*maskA)(int, int);
  uint8_t (*maskB)(int, int);
  int bx;
  std::vector<int32_t> params;
  int red, green;  // the change of a pixel inside the overlap
};

TEST(MaskedLight, AddsAndTakesLightByTheProductOfTheTwoMasks) {
  const LightCase cases[] = {
      {FullMask, FullMask, 8, {20, 5, 128, -128, 0}, 128, -255},
      {FullMask, HalfMask, 8, {20, 5, 128, -128, 0}, 64, -255},
      {HalfMask, FullMask, 8, {20, 5, 128, -128, 0}, 64, -255},
      {HalfMask, HalfMask, 8, {20, 5, 128, -128, 0}, 32, -32},
      {FullMask, FullMask, 40, {20, 5, 128, -128, 0}, 0, 0},  // no overlap
      {FullMask, FullMask, 8, {4, 5, 100, 0, 0, 20, 0, 0}, 20, 0},  // eased: counter 0 from 20
  };
  for (const LightCase& c : cases) {
    // The same two layers without the light, then with it.
    std::vector<uint32_t> plain, lit;
    for (int effect : {0, 78}) {
      EffectHarness h;
      h.ShowCodedPicture(5, 5, 16, 16, c.maskB);  // the partner, drawn first
      h.ShowCodedPicture(6, 6, 16, 16, c.maskA);
      h.SetRect(5, 2, c.bx, 0, 16, 16);
      h.SetRect(5, 3, c.bx, 0, 16, 16);
      ASSERT_EQ(h.Start(5, 0, {}), 1);
      ASSERT_EQ(h.Start(6, effect, c.params), 1);
      h.RunFrame();
      (effect == 0 ? plain : lit) = h.ScreenCopy();
    }
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        const uint32_t before = plain[size_t(y) * 64 + x];
        const bool overlap = x >= c.bx && x < 16 && y < 16;
        const int red = std::clamp(int(before >> 16 & 0xFF) + (overlap ? c.red : 0), 0, 255);
        const int green = std::clamp(int(before >> 8 & 0xFF) + (overlap ? c.green : 0), 0, 255);
        ASSERT_EQ(lit[size_t(y) * 64 + x], uint32_t(red << 16 | green << 8 | (before & 0xFF))) << x << "," << y;
      }
  }
}

TEST(MaskedLight, LayerNumbersAreHeldToTheLayers) {
  EffectHarness h;
  h.ShowCodedPicture(6, 6, 16, 16, FullMask);
  ASSERT_EQ(h.Start(6, 78, {20, 99, 1, 1, 1, 1, 1, 1, -9}), 1);
  const int32_t* p = h.Facade().GetLayerState(6)->params;
  EXPECT_EQ(p[1], 15);
  EXPECT_EQ(p[8], -1);
}


TEST(ColorShift, OffsetsEaseFromTheStartValuesWhichCopyTheEndOnes) {
  EffectHarness h;
  h.ShowCodedPicture(5, 200, 16, 16, FullMask);
  ASSERT_EQ(h.Start(5, 99, {20, -100}), 1);
  h.RunFrame();
  // The tween adds 0.5 and truncates, so -100 comes out as -99: red 200 - 99,
  // green and blue floored.
  EXPECT_EQ(h.At(3, 3), 0x650000u);
  ASSERT_EQ(h.Start(5, 99, {20, 40, 0, 0, 0, 0, 0}), 1);
  h.RunFrames(10);
  h.RunFrame();  // counter 10: half way from 0 to 40
  EXPECT_EQ(h.At(3, 3), CodedPixel(220, 3, 3));
}

}  // namespace
