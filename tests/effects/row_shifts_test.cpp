// The row shifts over coded pictures: the shake's table of moves, the row
// wave's offsets and black ends, the picture wave's rows and opacity, the
// glitch bands' offsets replayed from the generator, and the swinging
// sheet's rows.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/random.h"
#include "effects/effect_kernels.h"
#include "effects/effect_layer.h"
#include "effects/screen_stage.h"

namespace {

using namespace screenstage;

uint8_t RampMask(int x, int) { return uint8_t(x * 6); }

// The picture's layer put at (x, y).
void Place(EffectHarness& h, int layer, int x, int y, int w, int hgt) {
  h.SetRect(layer, 2, x, y, w, hgt);
  h.SetRect(layer, 3, x, y, w, hgt);
}

// The shift of screen row y, read from where picture column 0 of a coded
// picture (tag 5) at x landed; -999 when it is not on the row.
int RowShift(const EffectHarness& h, int y, int x, int pictureRow) {
  for (int sx = 0; sx < h.Width(); ++sx)
    if (h.At(sx, y) == CodedPixel(5, 0, pictureRow)) return sx - x;
  return -999;
}

TEST(ScreenShake, ContentMovesByTheTableOfShiftsUntilTheDuration) {
  const int shifts[5] = {-16, 12, 16, -12, -16};  // counters 0..4 of 20
  for (int vertical : {0, 1}) {
    EffectHarness h;
    Background(h);
    ASSERT_EQ(h.Start(5, 18, {20, vertical}), 1);
    for (int counter = 0; counter < 5; ++counter) {
      h.RunFrame();
      const int d = shifts[counter];
      for (int x : {0, 11, 12, 40, 47, 48, 63}) {
        const int from = vertical ? x * 3 / 4 + d : x + d;  // x * 3 / 4 walks the rows
        const int limit = vertical ? 48 : 64;
        const bool moved = from >= 0 && from < limit;
        const uint32_t expected = vertical ? (moved ? Bg(9, from) : Bg(9, x * 3 / 4)) : (moved ? Bg(from, 9) : Bg(x, 9));
        EXPECT_EQ(vertical ? h.At(9, x * 3 / 4) : h.At(x, 9), expected) << vertical << " " << counter << " " << x;
      }
    }
    h.RunFrames(16);
    EXPECT_EQ(h.Facade().GetLayerState(5)->active, 0);  // ended, no picture
  }
}

TEST(ScreenShake, LoopingShakesUntilReplaced) {
  EffectHarness h;
  Background(h);
  ASSERT_EQ(h.Start(5, 18, {6, 0, 1}), 1);
  h.RunFrames(14);
  const EffectLayer& r = *h.Facade().GetLayerState(5);
  EXPECT_EQ(r.effect, 18);
  EXPECT_LT(r.counter, 6);
  h.RunFrame();
  EXPECT_NE(h.At(30, 9), Bg(30, 9));
}

TEST(RowWave, RowsFollowTheGrowingCosineAndTheirVacatedEndsAreBlack) {
  EffectHarness h;
  Background(h);
  ASSERT_EQ(h.Start(5, 23, {}), 1);
  h.RunFrame();
  EXPECT_EQ(h.At(20, 20), Bg(20, 20));  // counter 0: no amplitude yet
  // The end amplitude 64 is held to W / 2 - 1 = 31 pixels: at counter 30 of 60, 15.5.
  h.RunFrames(30);
  for (int y : {0, 7, 20, 33}) {
    const double v = 10 * (60 - 30) - y;  // rising: the phase runs down the rows
    const int o = int(std::trunc(1550 * 0.01 * std::cos(6.28318 / 48 * 3 * v) + 0.5));
    for (int x : {0, 5, 31, 32, 58, 63}) {
      const int from = x - o;
      const uint32_t expected = from >= 0 && from < 64 ? Bg(from, y) : 0u;
      EXPECT_EQ(h.At(x, y), expected) << "row " << y << " offset " << o << " x " << x;
    }
  }
  EXPECT_EQ(h.Facade().GetLayerState(5)->params[2], 31);  // held to W / 2 - 1
}

TEST(PictureWave, WithoutAmplitudeThePictureIsDrawnThroughItsMaskAtItsOpacity) {
  struct Case {
    std::vector<int32_t> params;
    int u;
  };
  for (const Case& c : {Case{{10, 0}, 256}, Case{{10, 0, 10, 100, 0, 0, 50, 50}, 128}}) {
    EffectHarness h;
    Background(h);
    h.ShowCodedPicture(5, 5, 40, 30, RampMask);
    Place(h, 5, 10, 5, 40, 30);
    ASSERT_EQ(h.Start(5, 107, c.params), 1);
    h.RunFrames(3);
    for (int x : {10, 11, 30, 49})
      for (int y : {5, 20}) {
        const int m = RampMask(x - 10, 0), a = (c.u * m) >> 8;
        const uint32_t p = CodedPixel(5, x - 10, y - 5);
        const uint32_t expected = c.u * m > 65279 ? p : a ? fx::SumBlend(p, Bg(x, y), a) : Bg(x, y);
        EXPECT_EQ(h.At(x, y), expected) << c.u << " at " << x << "," << y;
      }
  }
}

TEST(PictureWave, RowsAreShiftedByTheWaveFromTheFirstRowOnTheScreen) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 20, 30, FullMask);
  Place(h, 5, 20, -3, 20, 30);  // three rows cut off above the screen
  ASSERT_EQ(h.Start(5, 107, {4, 9, 5, 150}), 1);
  h.RunFrames(3);  // counter 2: amplitude 450 hundredths
  const double k = (1.0 / 48) * 18.84954 * 150 * 0.01;
  for (int j : {0, 4, 13, 26}) {
    const int o = int(std::trunc((450 * 0.01) * std::cos(k * (2 * 5 + 3 + j)) + 0.5));
    EXPECT_EQ(RowShift(h, j, 20, j + 3), o) << j;
  }
}

TEST(RandomBands, WithoutBandsOrNoiseThePictureIsDrawnUnshifted) {
  EffectHarness h;
  Background(h);
  h.ShowCodedPicture(5, 5, 40, 30, RampMask);
  Place(h, 5, 10, 5, 40, 30);
  ASSERT_EQ(h.Start(5, 106, {10, 0, 32, 2, 40, 50, 50, 0, 0}), 1);
  h.RunFrames(2);
  for (int x : {10, 30, 49}) {
    const uint32_t p = CodedPixel(5, x - 10, 9);
    const int m = RampMask(x - 10, 0);
    EXPECT_EQ(h.At(x, 14), m ? fx::SumBlend(p, Bg(x, 14), m) : Bg(x, 14)) << x;
  }
}

TEST(RandomBands, RowNoiseAndBandsShiftRowsAsTheGeneratorGivesThem) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 24, 40, FullMask);
  Place(h, 5, 20, 4, 24, 40);
  EffectHarness::Reseed(21);
  ASSERT_EQ(h.Start(5, 106, {30, 1, 12, 3, 16, 50, 50, 0, 150}), 1);
  h.RunFrame();
  // Draw again from a known generator state and the band as the record holds it.
  EffectLayer& r = *h.Facade().GetLayerState(5);
  const int32_t top = r.privateWords[1], height = r.privateWords[2], strength = r.privateWords[3];
  ASSERT_GE(height, 1);
  EffectHarness::Reseed(77);
  h.Facade().Draw(0, 1);
  EffectHarness::Reseed(77);
  std::vector<int64_t> offsets(48);
  for (int64_t& o : offsets) {
    o = (base::Rand() % 150 + 50) / 100;
    if (base::Rand() % 2 == 0) o = -o;
  }
  const int64_t t = 3, e = std::max(height / 2, 1), level = std::max(12 * strength / 100, 1);
  int64_t f = 0;
  for (int64_t j = 0; j < height; ++j) {
    if (j % t == 0) f = base::Rand() % 70 + 30;
    const int64_t row = top + j;
    if (row < 0 || row >= 48) continue;
    const int64_t tri = j < e ? j % e : j < 2 * e ? e - j % e : 0;
    const int64_t sign = j % (2 * t) < t ? 1 : -1;
    offsets[size_t(row)] += sign * ((t - 2 * (j % t)) * tri * f * level) / (t * e * 100);
  }
  for (int y = 4; y < 44; ++y) EXPECT_EQ(RowShift(h, y, 20, y - 4), offsets[size_t(y)]) << "row " << y;
}

TEST(RandomBands, TheSameSeedGivesTheSameFrames) {
  std::vector<uint32_t> runs[3];
  for (int run = 0; run < 3; ++run) {
    EffectHarness h;
    h.ShowCodedPicture(5, 5, 40, 40, FullMask);
    Place(h, 5, 12, 4, 40, 40);
    EffectHarness::Reseed(run == 2 ? 6 : 5);
    ASSERT_EQ(h.Start(5, 106, {30, 4, 20, 2, 12, 50, 6, 1, 100}), 1);
    h.RunFrames(9);
    runs[run] = h.ScreenCopy();
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_NE(runs[0], runs[2]);
}

TEST(Swing, TheFreeRowSwingsFullyAndTheAnchoredRowHardlyMoves) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 24, 40, FullMask);
  Place(h, 5, 20, 4, 24, 40);
  ASSERT_EQ(h.Start(5, 92, {40, 20, 10, 10, 50}), 1);
  const int count = 40;
  for (int counter = 0; counter <= 10; ++counter) {
    h.RunFrame();
    if (counter != 0 && counter != 5 && counter != 10) continue;
    // Cycle 20 with the first half 10 frames: -10 at the start, back through 0, +10 at 10.
    const double swing = counter < 10 ? (1 - std::cos(counter / 10.0 * 3.14159)) * 0.5 * 20 - 10 : 10.0;
    for (int i : {0, 1, 20, 39}) {
      const double k = std::sin(3.14159 / count * 0.5 * i);
      const int o = int(std::trunc((1 - k) * swing + 0.5));
      EXPECT_EQ(RowShift(h, 4 + i, 20, i), o) << counter << " row " << i;
    }
  }
}

}  // namespace
