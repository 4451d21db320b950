// The effects that draw the layer picture with a varying weight: translucency
// (8), the five-segment gradient (80) and random flicker (109), against pixels
// worked out by hand, plus the pixel kernels they share.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "effects/effect.h"
#include "effects/effect_kernels.h"
#include "effects/effect_layer_manager.h"
#include "effects/picture_alpha.h"
#include "support/effect_harness.h"

namespace {

using testsupport::CodedPixel;
using testsupport::EffectHarness;

uint8_t FullMask(int, int) { return 255; }

TEST(EffectKernels, BlendEachByteWithTheRoundingOfTheFormulas) {
  struct Case {
    uint32_t p, s;
    int a;
    uint32_t split, sum;
  } cases[] = {
      {0xFF00FF00, 0x00FF00FF, 128, 0x7F7F7F7F, 0x7F7F7F7F},
      {0x000000FF, 0x000000FF, 128, 0x000000FE, 0x000000FF},  // two halves of 255 lose one
      {0x12345678, 0x9ABCDEF0, 0, 0x9ABCDEF0, 0x9ABCDEF0},
      {0x12345678, 0x9ABCDEF0, 256, 0x12345678, 0x12345678},
      {0x00000064, 0x000000C8, 64, 0x00000019 + 0x96, 0x000000AF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fx::SplitBlend(c.p, c.s, c.a), c.split) << c.a;
    EXPECT_EQ(fx::SumBlend(c.p, c.s, c.a), c.sum) << c.a;
  }
  EXPECT_EQ(fx::SatAdd(0x10F0FF01, 0x20202020), 0x30FFFF21u);
  EXPECT_EQ(fx::MaskedLevel(0x11223344, 0x55667788, 256, 255), 0x11223344u);  // copy
  EXPECT_EQ(fx::MaskedLevel(0x11223344, 0x55667788, 1, 255), 0x55667788u);    // weight 0
  EXPECT_EQ(fx::MaskedLevel(0x000000FF, 0x00000000, 256, 128), 0x0000007Fu);  // weight 128
  EXPECT_EQ(fx::MaskOver(0x000000FF, 0x00000000, 128), 0x0000007Fu);
}

// The kernels that work on two or four bytes at once against their formulas
// byte by byte, for every pair of bytes and every weight, in all four byte
// places beside other values (a carry into the next byte would show there).
TEST(EffectKernels, WholePixelFormsEqualTheFormulasByteByByte) {
  auto spread = [](int b, int other) {
    return uint32_t(b) | uint32_t(255 - b) << 8 | uint32_t(b ^ other) << 16 | uint32_t(other) << 24;
  };
  for (int pb = 0; pb < 256; ++pb)
    for (int sb = 0; sb < 256; ++sb) {
      const uint32_t p = spread(pb, sb), s = spread(sb, pb);
      ASSERT_EQ(fx::SatAdd(p, s), fx::EachByte(p, s, [](int x, int y) { return x + y; })) << pb << " " << sb;
      for (int a = 0; a <= 256; ++a) {
        const uint32_t split = fx::EachByte(p, s, [a](int x, int y) { return ((x * a) >> 8) + ((y * (256 - a)) >> 8); });
        ASSERT_EQ(fx::SplitBlend(p, s, a), split) << pb << " " << sb << " a " << a;
        ASSERT_EQ(ScaleBytes(p, uint32_t(a)), fx::EachByte(p, 0, [a](int x, int) { return (x * a) >> 8; }))
            << pb << " a " << a;
      }
    }
}

TEST(AlphaPicture, KeepsTheLayerStateAndKeysOnlyLayersThatAreNotOpaque) {
  EffectHarness h;
  h.ShowCodedPicture(0, 1, 16, 16);  // opaque layer: no colour key
  h.ShowCodedPicture(5, 5, 16, 16);
  h.SetRect(5, 2, 32, 0, 16, 16);
  h.SetRect(5, 3, 32, 0, 16, 16);
  ASSERT_EQ(h.Start(0, 8, {20, 100}), 1);
  ASSERT_EQ(h.Start(5, 8, {20, 150}), 1);  // clamped to 100
  ASSERT_EQ(h.Start(9, 8, {}), 1);          // no picture: nothing
  const EffectLayer& r = *h.Facade().GetLayerState(5);
  EXPECT_EQ(r.duration, 1);
  EXPECT_EQ(r.params[1], 150);
  EXPECT_EQ(h.Facade().GetLayerState(9)->active, 0);
  for (int frame = 0; frame < 3; ++frame) {
    h.RunFrame();
    EXPECT_EQ(h.At(0, 0), CodedPixel(1, 0, 0));
    EXPECT_EQ(h.At(5, 7), CodedPixel(1, 5, 7));
    EXPECT_EQ(h.At(32, 0), 0u);  // the key pixel of layer 5
    EXPECT_EQ(h.At(37, 7), CodedPixel(5, 5, 7));
  }
  EXPECT_EQ(r.effect, 8);  // Finish keeps it
  h.Start(5, 8, {20, 0});
  h.ClearScreen(0);  // layer 0 covers the screen: nothing clears it
  h.RunFrame();
  EXPECT_EQ(h.At(37, 7), 0u);
}

TEST(GradientAlpha, RowWeightsFollowTheFiveSegmentsAndTheFirstPixelIsTheKey) {
  struct Case {
    std::vector<int32_t> params;
    int row;
    int weight;  // 1/256 of the picture over grey
  } cases[] = {
      {{20, 1, 100, 100, 100, 100, 100, 100}, 0, 256},
      {{20, 1, 100, 100, 100, 100, 100, 100}, 47, 256},
      {{}, 0, 0},                                   // rows 0..47 all in the first segment: 0 -> 50 %
      {{}, 47, (47 * 50 / 48) * 256 / 100},         // 122
      {{20, 1, 0, 100, 0, 0, 0, 0, 10, 20}, 9, 230},  // 0 + 9 * 100 / 10 = 90 %
      {{20, 1, 0, 100, 0, 0, 0, 0, 10, 20}, 10, 256},
      {{20, 1, 0, 100, 0, 0, 0, 0, 10, 20}, 15, 128},  // 100 - 5 * 100 / 10 = 50 %
      {{20, 1, 0, 0, 0, 0, 300, -50, 10, 10, 10, 20}, 19, 256},  // 270 % is held to 256
      {{20, 1, 0, 0, 0, 0, 300, -50, 10, 10, 10, 20}, 47, 0},    // -37 % is 0
  };
  for (const Case& c : cases) {
    EffectHarness h;
    h.ShowCodedPicture(5, 3, 64, 48);
    ASSERT_EQ(h.Start(5, 80, c.params), 1);
    h.ClearScreen(0x808080);
    h.Facade().Manager()->GetEffect(80)->Draw(*h.Facade().GetLayerState(5), 5);
    const uint32_t grey = 0x808080;
    EXPECT_EQ(h.At(0, 0), grey);  // the key colour is never drawn
    for (int x : {1, 30, 63}) {
      const uint32_t p = CodedPixel(3, x, c.row);
      const uint32_t expected = c.weight == 256 ? p : fx::SplitBlend(p, grey, c.weight);
      EXPECT_EQ(h.At(x, c.row), expected) << "row " << c.row << " x " << x;
    }
  }
}

TEST(GradientAlpha, RowStopsAreClampedUpwardsAndToTheScreen) {
  EffectHarness h;
  h.ShowCodedPicture(5, 3, 8, 8);
  h.Start(5, 80, {20, 1, 0, 0, 0, 0, 0, 0, -5, -9, 30, 1000});
  const int32_t* p = h.Facade().GetLayerState(5)->params;
  EXPECT_EQ(p[8], 0);
  EXPECT_EQ(p[9], 0);
  EXPECT_EQ(p[10], 30);
  EXPECT_EQ(p[11], 48);
}

TEST(Flicker, PhasesAndTheFlickerRhythmFollowTheGenerator) {
  // Seed 1 gives 41, 18467, 6334, 26500, 19169: off for 5 frames (41 % 5 is
  // not below p2 = 0; 5 + 18467 % 5 - 2), flicker for 3 (3 + 6334 % 3 - 1),
  // shown while timer % 2 < 1, then off for 7 (5 + 19169 % 5 - 2).
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 8, 8, FullMask);
  ASSERT_EQ(h.Start(5, 109, {0, 3, 0, 5, 1, 1, 0}), 1);
  EXPECT_EQ(h.Facade().GetLayerState(5)->duration, 999999);
  EffectHarness::Reseed(1);
  const int shown[] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0};
  const int phase[] = {2, 2, 2, 2, 2, 2, 0, 0, 0, 0, 2, 2};
  for (int frame = 0; frame < 12; ++frame) {
    h.RunFrame();
    EXPECT_EQ(h.At(2, 3) == CodedPixel(5, 2, 3), shown[frame] == 1) << frame;
    EXPECT_EQ(h.Facade().GetLayerState(5)->privateWords[0], phase[frame]) << frame;
  }
  EXPECT_EQ(h.Facade().GetLayerState(5)->privateWords[1], 6);
}

TEST(Flicker, WithoutOnPhasesTheSameSeedGivesTheSameFramesAndNoOnPhase) {
  auto run = [](std::vector<uint32_t>* frames) {
    EffectHarness h;
    h.ShowCodedPicture(5, 5, 8, 8, FullMask);
    h.Start(5, 109, {0, 4, 0, 6, 1, 2, 30});
    EffectHarness::Reseed(77);
    for (int frame = 0; frame < 200; ++frame) {
      h.RunFrame();
      frames->push_back(h.At(1, 1));
      EXPECT_NE(h.Facade().GetLayerState(5)->privateWords[0], 1);
    }
  };
  std::vector<uint32_t> a, b;
  run(&a);
  run(&b);
  EXPECT_EQ(a, b);
  EXPECT_NE(std::count(a.begin(), a.end(), CodedPixel(5, 1, 1)), 0);
}


TEST(ShineSweep, HardAndSoftBandsBrightenTheRowsTheSweepHasReached) {
  struct Case {
    std::vector<int32_t> params;
    int counter;
    int firstRow;           // the band covers firstRow .. firstRow + 3
    std::vector<int> add;   // brightness added to those rows
  } cases[] = {
      {{20, 0, 4, 0, 0, 0, 0x10}, 10, 6, {0x10, 0x10, 0x10, 0x10}},
      {{20, 0, 4, 50, 0, 0, 100}, 10, 6, {0, 50, 100, 50}},  // soft part of 2 on each side
      {{20, 0, 4, 25, 0, 0, 0}, 10, 6, {0, 0, 0, 0}},        // no brightness: a plain masked draw
      {{20, 0, 4, 0, 0, 0, 0x10}, 20, 16, {0x10, 0x10, 0x10, 0x10}},  // past the picture: no band
  };
  for (const Case& c : cases) {
    EffectHarness h;
    h.ShowCodedPicture(5, 5, 16, 16, FullMask);
    ASSERT_EQ(h.Start(5, 112, c.params), 1);
    h.RunFrames(c.counter);
    h.RunFrame();
    for (int y = 0; y < 16; ++y) {
      const int k = y - c.firstRow;
      const int add = k >= 0 && k < 4 ? c.add[size_t(k)] : 0;
      const uint32_t grey = uint32_t(add) * 0x010101u;
      EXPECT_EQ(h.At(3, y), fx::SatAdd(CodedPixel(5, 3, y), grey)) << "counter " << c.counter << " row " << y;
    }
  }
}

TEST(ShineSweep, ColumnsSweepAcrossAndABandTooLongForTheTableIsNotDrawn) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 16, 16, FullMask);
  ASSERT_EQ(h.Start(5, 112, {20, 1, 4, 0, 0, 0, 0xFF}), 1);
  h.RunFrames(9);  // counter 8 of 20 over a sweep of 20: columns 4..7
  EXPECT_EQ(h.At(3, 9), CodedPixel(5, 3, 9));
  EXPECT_EQ(h.At(4, 9), 0xFFFFFFu & fx::SatAdd(CodedPixel(5, 4, 9), 0xFFFFFF));
  EXPECT_EQ(h.At(8, 9), CodedPixel(5, 8, 9));
  EffectHarness wide;
  wide.ShowCodedPicture(5, 5, 16, 16, FullMask);
  ASSERT_EQ(wide.Start(5, 112, {20, 0, 100000, 0}), 1);
  wide.RunFrames(3);
  EXPECT_EQ(wide.At(3, 3), 0u);
}

TEST(GradientFade, FadesFromTheTopFollowingThePictureRows) {
  for (int y0 : {0, -4}) {
    EffectHarness h;
    h.ShowCodedPicture(5, 5, 16, 16, FullMask);
    h.SetRect(5, 2, 0, y0, 16, 16);
    h.SetRect(5, 3, 0, y0, 16, 16);
    ASSERT_EQ(h.Start(5, 110, {}), 1);
    h.RunFrame();
    for (int y = 0; y < 16 + y0; ++y) EXPECT_EQ(h.At(7, y), CodedPixel(5, 7, y - y0)) << "first frame " << y;
    h.RunFrames(9);
    h.RunFrame();  // counter 10: top 256, bottom 0, row k weight 256 - 16 k
    for (int y = 0; y < 16 + y0; ++y) {
      const int row = y - y0, weight = 256 - 16 * row;
      EXPECT_EQ(h.At(7, y), fx::MaskedLevel(CodedPixel(5, 7, row), 0, weight, 255)) << y0 << " row " << row;
    }
    h.RunFrames(10);
    EXPECT_EQ(h.At(7, 2), 0u);  // the last frame shows nothing
  }
}

TEST(ColorCycle, FixedRainbowRunsThroughTheStopsAndScrolls) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 16, 48, FullMask);
  ASSERT_EQ(h.Start(5, 96, {}), 1);
  h.RunFrame();
  auto* cycle = static_cast<CEffectColorCycle*>(h.Facade().Manager()->GetEffect(96));
  // Six segments of (48 + 5) / 6 = 8 rows.
  const std::pair<int, uint32_t> rows[] = {{0, 0xFF0000},  {4, 0xFF7F00},  {8, 0xFFFF00}, {16, 0x00FF00},
                                           {24, 0x00FFFF}, {32, 0x0000FF}, {36, 0x7F0080}, {40, 0xFF0000},
                                           {47, 0xFF0000}};
  for (auto [row, colour] : rows) {
    EXPECT_EQ(cycle->RowColour(row), colour) << row;
    EXPECT_EQ(h.At(3, row), colour) << row;  // full strength: the tint alone
  }
  ASSERT_EQ(h.Start(5, 96, {20, 50, 50, 0, 0, 8}), 1);
  h.RunFrame();
  EXPECT_EQ(cycle->RowColour(8), 0xFF0000u);
  const uint32_t half = fx::EachByte(0xFF0000, CodedPixel(5, 3, 8), [](int t, int p) { return (t * 128 >> 8) + (p * 128 >> 8); });
  EXPECT_EQ(h.At(3, 8), half);
  h.RunFrame();
  EXPECT_EQ(cycle->RowColour(16), 0xFF0000u);
}

}  // namespace
