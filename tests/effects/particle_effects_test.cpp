// Particle effects: sparkles stamped from an intensity picture (42), glowing
// dots that add or take away colour (71) and animated cells of the layer
// picture (70): stamps worked out from their formulas, the parameter limits,
// and the pool shared by layers and index ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/random.h"
#include "effects/effect_layer_manager.h"
#include "effects/particle_effects.h"
#include "support/dwq_writer.h"
#include "support/effect_harness.h"
#include "support/effect_sheets.h"
#include "support/game_folder_fixture.h"

namespace {

using testsupport::EffectHarness;
using testsupport::EffectObject;
using testsupport::TempGameFolder;

uint8_t FullMask(int, int) { return 255; }
uint32_t Grey(int v) { return uint32_t(v) * 0x01010101u; }

TEST(Sparkle, TheStampAddsItsIntensityLessTheFadeOfTheSparksAge) {
  TempGameFolder folder;
  testsupport::WriteEffectSheets(folder);
  EffectHarness h(320, 240);
  EffectHarness::Reseed(9);
  ASSERT_EQ(h.Start(5, 42, {1, 100, 80, 50, 40}), 1);
  EXPECT_EQ(h.Facade().GetLayerState(5)->duration, 99999);
  for (int frame = 0; frame < 14; ++frame) {
    h.RunFrame();
    const auto& s = EffectObject<CEffectSparkle>(h, 42).GetSpark(0);
    ASSERT_GE(s.x, 100 - 32);
    ASSERT_LT(s.x, 100 + 50 - 32);
    // Brightness rises over 70 % of the life and falls over the rest.
    const int b = s.life, rise = std::max(1, (7 * b + 5) / 10), fall = std::max(1, b - rise);
    const int e = std::clamp(s.age > rise ? (b - s.age) * 100 / fall : s.age * 100 / rise, 0, 100);
    const int k = 255 - e * 255 / 100;
    // The sheet's stamp is 255 on its row 32 and 8 less per row away.
    EXPECT_EQ(h.At(s.x + 10, s.y + 32), Grey(std::max(0, 255 - k))) << frame;
    EXPECT_EQ(h.At(s.x + 10, s.y + 20), Grey(std::max(0, 255 - 96 - k))) << frame;
    EXPECT_EQ(h.At(s.x + 64, s.y + 32), 0u);
  }
}

TEST(Sparkle, AMissingOrSmallStampDrawsNothing) {
  for (bool small : {false, true}) {
    TempGameFolder folder;
    if (small) {
      testsupport::DwqPicture stamp;
      stamp.width = stamp.height = 32;
      stamp.pixels.assign(32 * 32, 0x00FFFFFF);
      folder.Write("dwq/sys/kirakira.dwq", testsupport::WriteDwq(stamp));
    }
    EffectHarness h(320, 240);
    ASSERT_EQ(h.Start(5, 42, {}), 1);
    h.RunFrames(5);
    for (uint32_t p : h.ScreenCopy()) ASSERT_EQ(p, 0u) << small;
  }
}

TEST(GlowParticles, TheStampAddsAndSubtractsByDistanceFromItsCentre) {
  EffectHarness h(160, 120);
  // Red adds, green takes away, blue 0; brightness from 100 % to 50 %.
  ASSERT_EQ(h.Start(5, 71, {10, 1, 60, 50, 1, 1, 0, 0, 255, -100, 0, 0, 0, 0, 50}), 1);
  h.RunFrame();
  const auto& glow = EffectObject<CEffectGlowParticles>(h, 71);
  struct Case {
    int k;
    uint32_t add, sub;
  } atFull[] = {
      {0, 59u << 16, 0},              // corner: 2 D D = 196
      {18, 220u << 16, 65u << 8},     // (-3, -3): the square root makes 2 D D = 35, not 36
      {27, 251u << 16, 96u << 8},     // next to the centre: 4
      {63, 59u << 16, 0},
  };
  for (const Case& c : atFull) {
    EXPECT_EQ(glow.StampAdd(c.k), c.add) << c.k;
    EXPECT_EQ(glow.StampSub(c.k), c.sub) << c.k;
  }
  h.RunFrames(5);  // counter 5 of 10: brightness 75 %
  EXPECT_EQ(glow.StampAdd(27), uint32_t(251 * 75 / 100) << 16);
  EXPECT_EQ(glow.StampSub(27), uint32_t(96 * 75 / 100) << 8);
}

TEST(GlowParticles, ANegativeColourDarkensAroundEachParticle) {
  EffectHarness h(160, 120);
  h.Start(0, 54, {0, 128, 128, 128});  // a grey background
  ASSERT_EQ(h.Start(5, 71, {20, 50, 40, 30, 80, 60, 0, 0, -60, -60, -60, 1}), 1);
  h.RunFrames(3);
  int darker = 0;
  for (uint32_t p : h.ScreenCopy()) {
    ASSERT_LE(p & 0xFF, 128u);
    darker += (p & 0xFF) < 128;
  }
  EXPECT_GT(darker, 100);
}

TEST(GlowParticles, KeepStoresTheNewParametersButLeavesTheParticles) {
  EffectHarness h(160, 120);
  EffectHarness::Reseed(2);
  ASSERT_EQ(h.Start(5, 71, {20, 10, 40, 30, 20, 20, 1, 1}), 1);
  h.RunFrames(2);
  const auto& glow = EffectObject<CEffectGlowParticles>(h, 71);
  std::vector<int64_t> xs;
  for (int i = 0; i < 10; ++i) xs.push_back(glow.GetParticle(i).x);
  ASSERT_EQ(h.Start(5, 71, {20, 10, 100, 90, 5, 5, -1, -1, 0, 0, 0, 0, 1}), 1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(glow.GetParticle(i).x, xs[size_t(i)]);
  EXPECT_EQ(h.Facade().GetLayerState(5)->params[2], 100);
  EXPECT_EQ(h.Facade().GetLayerState(5)->params[12], 1);
  // Two layers with disjoint ranges run their own particles.
  ASSERT_EQ(h.Start(6, 71, {20, 5, 10, 10, 5, 5, 1, 0, 255, 255, 255, 0, 0, 100}), 1);
  for (int i = 100; i < 105; ++i) {
    EXPECT_GE(glow.GetParticle(i).x, 10 * 256);
    EXPECT_LT(glow.GetParticle(i).x, 15 * 256);
  }
  EXPECT_EQ(h.Facade().GetLayerState(6)->params[13], 100);
  ASSERT_EQ(h.Start(7, 71, {20, 900, 10, 10, 5, 5, 1, 0, 255, 255, 255, 0, 0, -5}), 1);
  EXPECT_EQ(h.Facade().GetLayerState(7)->params[13], 0);
  EXPECT_EQ(h.Facade().GetLayerState(7)->params[1], 600);
}

TEST(SpriteParticles, HalfThePlayTheirCellsBackwardsWithinTheirKind) {
  EffectHarness h(320, 240);
  h.ShowCodedPicture(5, 5, 64, 32, FullMask);
  EffectHarness::Reseed(17);
  // 300 sprites of 8 x 8, two kinds of four frames, slow and near the centre.
  ASSERT_EQ(h.Start(5, 70, {200, 300, 8, 8, 0, 2, 160, 120, 20, 0, 0, 1, 0, 0, 100, 100, 0, 50, 4, 1}), 1);
  const auto& sprites = EffectObject<CEffectSpriteParticles>(h, 70);
  int reversed = 0;
  for (int i = 0; i < 300; ++i) reversed += sprites.GetParticle(5, i).reverse != 0;
  EXPECT_GT(reversed, 110);
  EXPECT_LT(reversed, 190);
  for (int frame = 0; frame < 6; ++frame) {
    std::vector<int64_t> cells;
    for (int i = 0; i < 300; ++i) cells.push_back(sprites.GetParticle(5, i).cell);
    h.RunFrame();
    for (int i = 0; i < 300; ++i) {
      const auto& q = sprites.GetParticle(5, i);
      const int64_t was = cells[size_t(i)];
      ASSERT_EQ(q.cell / 4, was / 4) << i;  // stays within its kind
      ASSERT_EQ(q.cell % 4, (was % 4 + (q.reverse ? 3 : 5)) % 4) << i;
    }
  }
  // The other layers' blocks are untouched by layer 5.
  EXPECT_EQ(h.Facade().GetLayerState(5)->params[1], 300);
  ASSERT_EQ(h.Start(5, 70, {200, 400}), 1);
  EXPECT_EQ(h.Facade().GetLayerState(5)->params[1], 300);
}

TEST(SpriteParticles, NothingIsDrawnAfterTheDurationOrWithTheSpritesHidden) {
  for (int32_t hide : {0, -1}) {
    EffectHarness h(320, 240);
    h.ShowCodedPicture(5, 5, 16, 16, FullMask);
    h.SetRect(5, 3, 400, 0, 16, 16);  // the sheet itself off the screen
    h.SetRect(5, 2, 400, 0, 16, 16);
    ASSERT_EQ(h.Start(5, 70, {3, 50, 16, 16, hide, 1, 160, 120, 40, 0, 0, 1}), 1);
    bool drawn = false;
    for (int frame = 0; frame < 3; ++frame) {
      h.RunFrame();
      for (uint32_t p : h.ScreenCopy()) drawn |= p != 0;
    }
    EXPECT_EQ(drawn, hide == 0);
    h.RunFrame();  // counter 3 = duration
    for (uint32_t p : h.ScreenCopy()) ASSERT_EQ(p, 0u);
  }
}

}  // namespace
