// The row remaps over coded pictures: the perspective band's source rows
// and weights, the water reflection's mirrored rows, and the smear collapse's
// window averages.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/effect_kernels.h"
#include "effects/effect_layer.h"
#include "effects/screen_stage.h"

namespace {

using namespace screenstage;

TEST(PerspectiveScroll, BandRowsShowFasterRowsOfThePictureAtFallingWeights) {
  EffectHarness h;
  Background(h);
  h.ShowCodedPicture(5, 6, 40, 30, FullMask);
  // Band at (8, 10), 20 rows high, from the layer's own picture; speed 1.5 rows a frame.
  ASSERT_EQ(h.Start(5, 91, {100, 8, 10, 20, -1, 150, 40}), 1);
  h.RunFrames(4);  // counter 3
  const double v = 1.5, a = 0.4;
  for (int k : {0, 1, 7, 19}) {
    const double speed = std::sqrt(v * v + 2 * a * k), time = (speed - v) / a;
    const int c = std::clamp(int(std::trunc(v / speed * 256 + 0.5)), 0, 256);
    int d = int(std::trunc(v * time - v * 3 + 0.5)) % 30;
    if (d < 0) d += 30;
    for (int x : {8, 20, 47}) {
      const uint32_t expected = fx::SumBlend(CodedPixel(6, x - 8, d), Bg(x, 10 + k), c);
      EXPECT_EQ(h.At(x, 10 + k), expected) << "band row " << k << " x " << x;
    }
  }
  EXPECT_EQ(h.At(48, 12), Bg(48, 12));  // right of the picture's width
  EXPECT_EQ(h.At(20, 30), Bg(20, 30));  // below the band
}

TEST(PerspectiveScroll, APictureWithoutAMaskDrawsNothingAndTheScrollWraps) {
  EffectHarness h;
  Background(h);
  h.ShowCodedPicture(5, 6, 40, 30);
  ASSERT_EQ(h.Start(5, 91, {100, 8, 10, 20, -1, 150, 40}), 1);
  h.RunFrames(25);
  EXPECT_EQ(h.At(20, 12), Bg(20, 12));
  // 25 frames at 1.5 rows pass the picture's 30 rows: the counter came round.
  EXPECT_LT(h.Facade().GetLayerState(5)->counter * 150 / 100, 30);
}

TEST(WaterReflection, RowsBelowTheLineMirrorRowsAboveWithTheRipple) {
  EffectHarness h;
  Background(h);
  ASSERT_EQ(h.Start(5, 24, {20, 30}), 1);
  EXPECT_EQ(h.Facade().GetLayerState(5)->duration, 99999);
  for (int n = 1; n <= 2; ++n) {
    h.RunFrame();
    for (int i : {0, 29, 30, 31, 40, 47}) {
      int from = i;
      if (i >= 30) {
        const int k = i - 30, b = 18;
        const int phase = (b - k) * (b - k) / b * 4 - 3 * n;
        from = int(std::trunc(std::cos(phase * 6.28318 * 0.01) * (k + b) * 8 / (2 * b) + 0.5)) + 30 - k - 10;
        from = std::max(std::min(from, 29), 0);
      }
      EXPECT_EQ(h.At(5, i), Bg(5, from)) << "frame " << n << " row " << i;
    }
  }
}

TEST(WaterReflection, AtTheTopEveryRowCopiesRowZero) {
  EffectHarness h;
  Background(h);
  ASSERT_EQ(h.Start(5, 24, {20, 0}), 1);
  h.RunFrame();
  for (int y : {0, 1, 20, 47}) EXPECT_EQ(h.At(7, y), Bg(7, 0)) << y;
}

// The average of picture rows [first, first + t) of column x, as the smear
// makes it.
uint32_t RowAverage(int x, int first, int t) {
  const int q = fx::BoxReciprocal(t);
  uint32_t out = 0;
  for (int k = 0; k < 4; ++k) {
    int sum = 0;
    for (int r = first; r < first + t; ++r) sum += int((CodedPixel(7, x, r) >> (8 * k)) & 0xFF);
    out |= uint32_t(fx::BoxAverage(sum, q)) << (8 * k);
  }
  return out;
}

TEST(SmearCollapse, AtTheEndTheBottomStripIsStretchedOverTheScreen) {
  EffectHarness h;
  h.ShowCodedPicture(5, 7, 64, 48);
  ASSERT_EQ(h.Start(5, 76, {10, 0, 0, 0, 8, 12}), 1);
  h.Facade().SkipAll();
  h.RunFrame();
  // Rows 36..40 of the span map onto the 48 screen rows; row k >= 1 averages
  // the 8 rows from the span row of k - 1, rows 0 and 1 the first 8.
  auto mapped = [](int k) { return 36 + k * 4 / 48; };
  for (int k : {0, 1, 2, 12, 13, 30, 47})
    for (int x : {0, 40}) EXPECT_EQ(h.At(x, k), RowAverage(x, mapped(std::max(k - 1, 0)), 8)) << k;
}

TEST(SmearCollapse, AtTheStartThePictureIsDrawnAsItIs) {
  EffectHarness h;
  h.ShowCodedPicture(5, 7, 64, 48);
  ASSERT_EQ(h.Start(5, 76, {10, 2}), 1);
  h.RunFrame();
  for (int x : {0, 33, 63}) EXPECT_EQ(h.At(x, 17), CodedPixel(7, x, 17));
}

TEST(SmearCollapse, TheRightEdgeAveragesColumnsAlongEachRow) {
  EffectHarness h;
  h.ShowCodedPicture(5, 7, 64, 48);
  ASSERT_EQ(h.Start(5, 76, {10, 2, 0, 0, 8, 12}), 1);
  h.Facade().SkipAll();
  h.RunFrame();
  // Columns 52..56 over 64 columns, each output the mean of 8 columns.
  auto mapped = [](int k) { return 52 + k * 4 / 64; };
  const int q = fx::BoxReciprocal(8);
  for (int k : {0, 1, 2, 16, 17, 63}) {
    const int first = mapped(std::max(k - 1, 0));
    int blue = 0;
    for (int c = first; c < first + 8; ++c) blue += c;
    EXPECT_EQ(int(h.At(k, 9) & 0xFF), fx::BoxAverage(blue, q)) << k;
    EXPECT_EQ(int((h.At(k, 9) >> 8) & 0xFF), fx::BoxAverage(9 * 8, q)) << k;
  }
}

}  // namespace
