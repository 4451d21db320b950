// Light overlays: discs and rings along a line (51), blinking shafts (15),
// crossing streaks (85) and glowing edges (26), against pixels worked out from
// their formulas on a black screen and the generator's sequence replayed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/random.h"
#include "effects/effect_layer_manager.h"
#include "effects/light_overlays.h"
#include "support/effect_harness.h"
#include "support/effect_sheets.h"

namespace {

using testsupport::EffectHarness;
using testsupport::EffectObject;

uint32_t Grey(int v) { return uint32_t(v) * 0x01010101u; }

TEST(LightOrbs, ASingleOrbIsDrawnFromTheSequenceAsADiscOfItsColour) {
  EffectHarness h(160, 120);
  // A line that stays at one point: every orb is centred there.
  const std::vector<int32_t> params = {20, 1, 80, 60, 80, 60, 80, 60, 80, 60, 0};
  EffectHarness::Reseed(11);
  ASSERT_EQ(h.Start(5, 51, params), 1);
  const CEffectLightOrbs::Orb& orb = EffectObject<CEffectLightOrbs>(h, 51).GetOrb(0);

  // The values in the order they are drawn: position, radius (the last orb
  // is small), red, green, blue, the blink timer (no rings: p10 = 0).
  base::SeedRandom(11);
  EXPECT_EQ(orb.position, base::Rand() % 150 + 150);
  EXPECT_EQ(orb.radius, base::Rand() % 12 + 12);
  EXPECT_EQ(orb.r, base::Rand() % 64 + 24);
  EXPECT_EQ(orb.g, base::Rand() % 64 + 24);
  EXPECT_EQ(orb.b, base::Rand() % 64 + 24);
  EXPECT_EQ(orb.ring, 0);
  EXPECT_EQ(orb.blink, base::Rand() % 30 + 20);

  h.RunFrame();
  const uint32_t colour = uint32_t(orb.r) << 16 | uint32_t(orb.g) << 8 | uint32_t(orb.b);
  for (int y = 0; y < h.Height(); ++y) {
    const int dy = y - 60;
    const int half = std::abs(dy) <= orb.radius ? int(std::sqrt(double(orb.radius * orb.radius - dy * dy)) + 0.5) : -1;
    for (int x = 0; x < h.Width(); ++x)
      ASSERT_EQ(h.At(x, y), std::abs(x - 80) <= half ? colour : 0u) << x << "," << y;
  }
}

TEST(LightOrbs, RingsAreLitOnlyBetweenTheirCirclesAndLightAddsUp) {
  EffectHarness h(320, 240);
  EffectHarness::Reseed(4);
  // Three orbs: the first of the last three becomes a ring (j + 3 = n).
  ASSERT_EQ(h.Start(5, 51, {20, 3, 160, 120, 160, 120, 160, 120, 160, 120, 1}), 1);
  const auto& effect = EffectObject<CEffectLightOrbs>(h, 51);
  ASSERT_EQ(effect.GetOrb(0).ring, 1);
  EXPECT_EQ(effect.GetOrb(1).ring, 0);  // the limit of one ring is reached
  const auto& ring = effect.GetOrb(0);
  EXPECT_GE(ring.inner, 3);
  h.RunFrame();
  // At the centre row the ring leaves its inside dark, but the two discs on
  // the same centre add their colours there, saturating per byte.
  int sum[3] = {};
  for (int i = 1; i < 3; ++i) {
    const auto& o = effect.GetOrb(i);
    sum[0] = std::min(sum[0] + o.r, 255);
    sum[1] = std::min(sum[1] + o.g, 255);
    sum[2] = std::min(sum[2] + o.b, 255);
  }
  EXPECT_EQ(h.At(160, 120), uint32_t(sum[0]) << 16 | uint32_t(sum[1]) << 8 | uint32_t(sum[2]));
  // The ring's outer edge on the centre row, outside the larger disc: ring
  // light only; one pixel further out nothing.
  const int x = 160 - ring.radius;
  const uint32_t ringColour = uint32_t(ring.r) << 16 | uint32_t(ring.g) << 8 | uint32_t(ring.b);
  if (ring.radius > effect.GetOrb(1).radius) {
    EXPECT_EQ(h.At(x, 120), ringColour);
  }
  EXPECT_EQ(h.At(x - 1, 120), 0u);
}

TEST(LightOrbs, ARestoreMakesNewOrbsFromTheStoredParametersAndStartsAgain) {
  std::vector<uint8_t> saved;
  CEffectLightOrbs::Orb before;
  {
    EffectHarness h(160, 120);
    EffectHarness::Reseed(2);
    h.Start(3, 51, {40, 6, 10, 10, 20, 20, 100, 100, 90, 90, 0});
    h.RunFrames(5);
    before = EffectObject<CEffectLightOrbs>(h, 51).GetOrb(0);
    h.Facade().Manager()->SaveLayers();
    saved = h.Facade().Manager()->WriteSavedLayers();
  }
  EffectHarness h(160, 120);
  EffectHarness::Reseed(77);
  ASSERT_EQ(h.Facade().Manager()->ReadLiveLayers(saved), 1);
  h.Facade().RestartAll();
  EXPECT_EQ(h.Facade().GetLayerState(3)->counter, 0);
  EXPECT_EQ(h.Facade().GetLayerState(3)->params[1], 6);
  const auto& effect = EffectObject<CEffectLightOrbs>(h, 51);
  const auto& after = effect.GetOrb(0);
  EXPECT_TRUE(after.position != before.position || after.radius != before.radius || after.r != before.r);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(effect.GetOrb(i).ring, 0) << i;  // the stored ring limit 0
}

TEST(LightShafts, AtTheEndOfTheDurationTheShaftsAddTheirFullLevel) {
  // On 800 x 600 the second shaft first touches the screen at row 56: its
  // column -47 puts the shaft's last pixel (k = 47) on column 0 with the
  // level 45348 - 56 * 256 + 2048 at the end of the duration.
  EffectHarness h(800, 600);
  ASSERT_EQ(h.Start(5, 15, {1}), 1);
  h.RunFrame();  // counter 0: the level is still below 0 there
  EXPECT_EQ(h.At(0, 56), 0u);
  h.RunFrame();  // counter 1 = duration 1
  EXPECT_EQ(h.At(0, 56), Grey(129));
  EXPECT_EQ(h.At(0, 55), 0u);  // row 55 begins at column -48: off the screen
  const std::vector<uint32_t> full = h.ScreenCopy();
  h.RunFrame();
  EXPECT_EQ(h.ScreenCopy(), full);  // stays at full brightness
}

TEST(LightShafts, FromTheRightTheShaftsComeInAtTheRightEdgeOverTheTopHalf) {
  EffectHarness h(800, 600);
  ASSERT_EQ(h.Start(5, 15, {1, 1}), 1);
  h.RunFrames(2);
  // x starts at (800 + 192) * 256 and steps left: the shafts come in from the right.
  bool litRight = false;
  for (int y = 0; y < 300; ++y) litRight |= h.At(799, y) != 0;
  EXPECT_TRUE(litRight);
  for (int y = 300; y < 600; ++y) ASSERT_EQ(h.At(400, y), 0u) << y;  // only the top half
}

TEST(LightStreaks, StreaksMovingLeftAreReplacedOnceAQuarterLengthPastTheEdge) {
  EffectHarness h(160, 120);
  EffectHarness::Reseed(8);
  ASSERT_EQ(h.Start(5, 85, {20, 12, 100, 3, -30}), 1);
  const auto& effect = EffectObject<CEffectLightStreaks>(h, 85);
  int replaced = 0;
  for (int frame = 0; frame < 40; ++frame) {
    std::vector<CEffectLightStreaks::Streak> before;
    for (int i = 0; i < 12; ++i) before.push_back(effect.GetStreak(i));
    h.RunFrame();
    for (int i = 0; i < 12; ++i) {
      const auto& s = effect.GetStreak(i);
      const int64_t moved = before[size_t(i)].x + before[size_t(i)].speed;
      if (moved >= -125) {
        ASSERT_EQ(s.x, moved) << i;
      } else {
        ++replaced;
        EXPECT_GE(s.x, 160);  // enters again from the right
        EXPECT_LE(s.x, 160 + 100);
        EXPECT_GE(s.length, 100);
      }
      EXPECT_LT(s.speed, 0);
      EXPECT_GE(s.row, 0);
      EXPECT_LE(s.row + 2, 119);
    }
  }
  EXPECT_GT(replaced, 0);
}

// Starts the streaks (85) with `params` under seeds 1, 2, ... and draws a
// frame until the first streak's fade, its last 64 pixels, starts at a column
// `wanted` takes; gives that streak, or nullptr when no seed below 500 does.
template <class Wanted>
const CEffectLightStreaks::Streak* FirstStreakWhoseFade(EffectHarness& h, const std::vector<int32_t>& params,
                                                         Wanted wanted) {
  for (uint32_t seed = 1; seed < 500; ++seed) {
    EffectHarness::Reseed(seed);
    h.Start(5, 85, params);
    h.RunFrame();
    const auto& s = EffectObject<CEffectLightStreaks>(h, 85).GetStreak(0);
    if (wanted(s.x + s.length - 64)) return &s;
  }
  return nullptr;
}

bool OnTheScreen(int64_t fade) { return fade >= 1 && fade + 10 < 320; }

TEST(LightStreaks, ASolidRunEndsInAFadeFallingByFourPerPixel) {
  EffectHarness h(320, 60);
  const auto* s = FirstStreakWhoseFade(h, {20, 1, 100, 3, 0, 255, 3, 3}, OnTheScreen);
  ASSERT_NE(s, nullptr) << "no seed puts the fade on the screen";
  const int fade = int(s->x + s->length - 64), row = int(s->row + 1);
  EXPECT_EQ(h.At(fade - 1, row), 0x00FF0303u);
  EXPECT_EQ(h.At(fade, row), 0x00FE0202u);      // weight 255: 255 * 255 >> 8
  EXPECT_EQ(h.At(fade + 9, row), 0x00DA0202u);  // weight 219
  if (!s->twin) {
    EXPECT_EQ(h.At(fade - 1, row - 1), 0u);
  }
}

// Colour words past a byte spill into the next channel, as the colour fills
// do: green 0x180 and blue 0x1FF make the colour 0x1181FF.
TEST(LightStreaks, ColourWordsPastAByteSpillIntoTheNextChannel) {
  EffectHarness h(320, 60);
  const auto* s = FirstStreakWhoseFade(h, {20, 1, 100, 3, 0, 0x10, 0x180, 0x1FF}, OnTheScreen);
  ASSERT_NE(s, nullptr) << "no seed puts the fade on the screen";
  const int fade = int(s->x + s->length - 64), row = int(s->row + 1);
  EXPECT_EQ(h.At(fade - 1, row), 0x001181FFu);
  EXPECT_EQ(h.At(fade, row), 0x001080FEu);  // each byte at weight 255
}

TEST(LightStreaks, AFadeCutByTheAreaStartsWithItsWeightAlreadyLowered) {
  EffectHarness h(320, 60);
  // The area starts at column 100; the fade starts left of it and reaches past it.
  const auto* s = FirstStreakWhoseFade(h, {20, 1, 100, 3, 0, 255, 255, 255, 100, 0, 200, 60},
                                       [](int64_t fade) { return fade < 100 && fade + 64 > 101; });
  ASSERT_NE(s, nullptr) << "no seed cuts the fade by the area";
  const int fade = int(s->x + s->length - 64), row = int(s->row + 1);
  const int a = 255 - 4 * (100 - fade);
  EXPECT_EQ(h.At(100, row), Grey((255 * a) >> 8) & 0x00FFFFFFu);
  EXPECT_EQ(h.At(99, row), 0u);
}

TEST(GlowingEdges, TheEdgesGlowUpTo255AndTheMiddleStaysDark) {
  EffectHarness h(800, 600);
  ASSERT_EQ(h.Start(5, 26, {}), 1);
  EXPECT_EQ(h.Facade().GetLayerState(5)->duration, 99999);
  h.RunFrames(3);
  const auto& effect = EffectObject<CEffectGlowingEdges>(h, 26);
  for (int y = 0; y < 600; ++y) {
    EXPECT_NE(h.At(0, y), 0u) << y;
    EXPECT_NE(h.At(799, y), 0u) << y;
    if (y < 100) {
      EXPECT_LE(effect.LeftEdge(y), 319);
      EXPECT_GE(effect.RightEdge(y), 321);
    }
    if (y < 100 || y >= 500) continue;
    EXPECT_EQ(h.At(400, y), 0u) << y;
    // The ramp runs in pixel pairs from column left + 64 towards column 0.
    const int from = effect.LeftEdge(y) + 64;
    for (int k = 0; k < 70 && from - 2 * k >= 0; ++k) {
      ASSERT_EQ(h.At(from - 2 * k, y), Grey(std::min(4 * k, 255))) << y << " pair " << k;
      ASSERT_EQ(h.At(from - 2 * k + 1, y), Grey(std::min(4 * k, 255))) << y << " pair " << k;
    }
  }
}

}  // namespace
