// The depth-model effects over coded pictures: the tilt's untilted identity
// and its rows, the plane's scroll at the centre column and its haze, the
// curtain's bands and colours, and the water's travelling waves and drops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/effect_kernels.h"
#include "effects/effect_layer.h"
#include "effects/depth_effects.h"
#include "effects/screen_stage.h"
#include "support/effect_sheets.h"

namespace {

using namespace screenstage;
using testsupport::EffectObject;

// The blue byte: the coded picture's column.
int Column(uint32_t v) { return int(v & 0xFF); }

TEST(PerspectiveTilt, UntiltedItIsAPlainOpaqueBlitAtTheDestination) {
  for (int dx : {0, 5}) {
    EffectHarness h;
    h.ClearScreen(0);
    h.ShowCodedPicture(5, 5, 64, 48, FullMask);
    for (int selector : {2, 3, 5}) h.SetRect(5, selector, dx, dx / 2, 64, 48);
    ASSERT_EQ(h.Start(5, 67, {10}), 1);
    h.RunFrames(3);
    for (int x : {0, 4, 5, 40, 63})
      for (int y : {0, 1, 30, 47}) {
        const int px = x - dx, py = y - dx / 2;
        const uint32_t expected = px >= 0 && py >= 0 ? CodedPixel(5, px, py) : 0u;
        EXPECT_EQ(h.At(x, y), expected) << dx << ": " << x << "," << y;
      }
  }
}

TEST(PerspectiveTilt, RowsOutsideTheBandStayAndATiltShrinksTheFarRows) {
  EffectHarness h;
  Background(h);
  h.ShowCodedPicture(5, 5, 64, 48);
  // The top edge 60 units away, the bottom at the viewer; rows 10..30.
  ASSERT_EQ(h.Start(5, 67, {1, 60, 0, 100, 100, 0, 60, 0, 100, 100, 10, 30, 10, 30}), 1);
  h.RunFrame();
  EXPECT_EQ(h.At(7, 9), Bg(7, 9));
  EXPECT_EQ(h.At(7, 31), Bg(7, 31));
  // Scale per row: dist / cos(theta) / (sqrt(dist^2 + ha^2)): below 1 at the
  // top, 1 / cos(alpha) / ... at the bottom; the first row starts at 0.
  const double alpha = std::atan2(60.0, 100.0), norm = std::sqrt(100.0 * 100 + 60 * 60);
  const double s0 = 100 / std::cos(alpha) / norm;
  EXPECT_DOUBLE_EQ(s0, 1.0);
  const double s20 = 100 / std::cos(alpha - 20 * alpha / 21) / norm;
  // The centre column shows the picture's centre column on every row; a
  // column d to the right shows about d x scale.
  for (int y : {10, 20, 30}) EXPECT_EQ(Column(h.At(32, y)), 32) << y;
  EXPECT_EQ(Column(h.At(32 + 20, 30)), 32 + int(std::floor(20 * s20 + 1e-9)));
}

TEST(PerspectivePlane, ASpeedOfOneHundredMovesTheCentreColumnOnePixelAFrame) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 64, 48);
  ASSERT_EQ(h.Start(5, 82, {9999, 48, 100, 0}), 1);
  auto& plane = EffectObject<CEffectPerspectivePlane>(h, 82);
  std::vector<int> before;
  for (int frame = 0; frame < 5; ++frame) {
    h.RunFrame();
    EXPECT_EQ(plane.ScrollX(), frame * 100);
    EXPECT_EQ(h.Facade().GetLayerState(5)->counter, 1);  // set back every frame
    std::vector<int> now;
    for (int y : {0, 20, 47}) now.push_back(Column(h.At(32, y)));
    for (size_t i = 0; frame > 0 && i < now.size(); ++i) EXPECT_EQ((now[i] - before[i] + 64) % 64, 1) << frame;
    before = now;
  }
}

TEST(PerspectivePlane, HazeTakesTheColourOffRowByRowTowardTheLastRow) {
  const std::vector<int32_t> plain = {9999, 40, 30, 20, 200, 100, 500, 100, 0, 0, 0, 0, 0, 8};
  std::vector<int32_t> hazy = plain;
  hazy[9] = 1;
  hazy[10] = hazy[11] = hazy[12] = -255;  // toward black
  std::vector<uint32_t> screens[2];
  for (int k = 0; k < 2; ++k) {
    EffectHarness h;
    h.ShowCodedPicture(5, 5, 64, 48);
    ASSERT_EQ(h.Start(5, 82, k ? hazy : plain), 1);
    h.RunFrames(3);
    screens[k] = h.ScreenCopy();
  }
  const int rows = 40, from = 8, n = rows - from;
  for (int row : {0, 7, 8, 9, 20, 39}) {
    const int j = std::max(row - from, 0);
    const uint32_t down = uint32_t((j * 255 + n / 2) / n) * 0x010101u;
    for (int x : {0, 31, 63}) {
      const uint32_t p = screens[0][size_t(row) * 64 + size_t(x)];
      const uint32_t expected = row < from ? p : fx::SatSub(p, down);
      EXPECT_EQ(screens[1][size_t(row) * 64 + size_t(x)], expected) << row << "," << x;
    }
  }
  // Rows below the plane are not drawn.
  EXPECT_EQ(screens[1][size_t(45) * 64], screens[0][size_t(45) * 64]);
}

// The curtain's colour (128, 192, 255) over a byte at opacity a.
uint32_t CurtainOver(int a, uint32_t v) {
  return fx::EachByte(v, 0x80C0FFu, [a](int byte, int colour) {
    return std::min(255, (byte * (((100 - a) << 7) / 100) + (((colour * a) / 100) << 7)) >> 7);
  });
}

TEST(LightCurtain, NoOpacityLeavesTheScreenAndFullOpacityPaintsTheColour) {
  for (int opacity : {0, 100}) {
    EffectHarness h;
    Background(h);
    ASSERT_EQ(h.Start(5, 83, {20, opacity, 128, 192, 255, 0, 48, 30, 43, 8, 6, 100, 100, 50}), 1);
    h.RunFrames(2);
    int painted = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        const uint32_t v = h.At(x, y);
        if (v == Bg(x, y)) continue;
        ASSERT_EQ(opacity, 100) << x << "," << y;
        ASSERT_EQ(v, 0x80C0FFu) << x << "," << y;
        ++painted;
      }
    if (opacity == 100) {
      EXPECT_GT(painted, 0);
    }
  }
}

TEST(LightCurtain, EachRowHasTheOuterBandThenTheStrongerInnerOne) {
  EffectHarness h;
  Background(h);
  // Opacity 50: the inner band at 2 x 50 - 50 x 50 / 100 = 75.
  ASSERT_EQ(h.Start(5, 83, {20, 50, 128, 192, 255, 0, 48, 30, 43, 8, 6, 100, 100, 50}), 1);
  h.RunFrames(2);
  int outer = 0, inner = 0;
  for (int y = 0; y < 48; ++y) {
    int last = 0;  // plain, then the outer band (1), then the inner (2), then plain (3)
    for (int x = 0; x < 64; ++x) {
      const uint32_t v = h.At(x, y), bg = Bg(x, y);
      const int kind = v == bg ? (last == 0 ? 0 : 3) : v == CurtainOver(50, bg) ? 1 : v == CurtainOver(75, bg) ? 2 : -1;
      ASSERT_GE(kind, 0) << x << "," << y;
      ASSERT_GE(kind, last) << x << "," << y;
      last = kind;
      outer += kind == 1;
      inner += kind == 2;
    }
  }
  EXPECT_GT(outer, 0);
  EXPECT_GT(inner, 0);
}

TEST(LightCurtain, TheEdgesMoveWithThePhasesEveryStep) {
  EffectHarness h;
  Background(h);
  ASSERT_EQ(h.Start(5, 83, {20, 60, 128, 192, 255, 0, 48, 30, 43, 8, 6, 100, 100, 50}), 1);
  h.RunFrame();
  const std::vector<uint32_t> first = h.ScreenCopy();
  h.RunFrame();
  EXPECT_NE(h.ScreenCopy(), first);
}

// The water's row offsets from the depth model, as the effect works them.
std::vector<int> WaveOffsets(int h, int rows, double nearDepth, double farDepth, int amplitude, int counter,
                             bool towardHorizon) {
  const double k = rows * farDepth / (farDepth - nearDepth);
  const double t = (towardHorizon ? -double(counter) : double(counter)) / h * 31.4159;
  std::vector<int> out;
  for (int i = 0; i < h; ++i) {
    const double f = k * nearDepth / std::max(k - rows + i, 0.1);
    const double q = std::trunc(amplitude * (nearDepth / f) * std::cos(f * 0.08 + t) + 0.5);
    out.push_back(int(std::trunc(q + 0.5)));
  }
  return out;
}

TEST(WaterSurface, WithoutDropsTheRowsShiftByTheTravellingWavesOnly) {
  for (int direction : {0, 1}) {
    EffectHarness h;
    h.ClearScreen(0);
    h.ShowCodedPicture(5, 5, 64, 48);
    ASSERT_EQ(h.Start(5, 93, {20, 24, 24, 400, 100, direction, 6, 0}), 1);
    h.RunFrames(4);  // counter 3
    const std::vector<int> offsets = WaveOffsets(48, 24, 100, 400, 6, 3, direction == 1);
    for (int y : {0, 10, 23, 24, 40, 47}) {
      const int shift = offsets[size_t(y)];
      EXPECT_EQ(h.At(30, y), CodedPixel(5, 30 - shift, y)) << direction << " row " << y << " shift " << shift;
    }
  }
}

TEST(WaterSurface, DropsRippleOnlyTheWaterRowsAndTheirCountIsHeldToTwenty) {
  std::vector<uint32_t> screens[2];
  for (int drops : {0, 100}) {
    EffectHarness h;
    h.ShowCodedPicture(5, 5, 64, 48);
    EffectHarness::Reseed(3);
    ASSERT_EQ(h.Start(5, 93, {20, 24, 24, 400, 100, 0, 2, drops, 400, 40, 30}), 1);
    EXPECT_EQ(h.Facade().GetLayerState(5)->params[7], drops ? 20 : 0);
    h.RunFrames(3);
    screens[drops ? 1 : 0] = h.ScreenCopy();
  }
  bool rippled = false;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const size_t i = size_t(y) * 64 + size_t(x);
      if (y >= 24) {
        ASSERT_EQ(screens[1][i], screens[0][i]) << x << "," << y;
      }
      rippled |= screens[1][i] != screens[0][i];
    }
  EXPECT_TRUE(rippled);
}

TEST(WaterSurface, DropsMoveByTheirSpeedAndComeBackAtTheNearEnd) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 64, 48);
  EffectHarness::Reseed(11);
  ASSERT_EQ(h.Start(5, 93, {20, 24, 24, 400, 100, 0, 2, 3, 100, 40, 30}), 1);
  const auto& water = EffectObject<CEffectWaterSurface>(h, 93);
  CEffectWaterSurface::Drop start[3];
  for (int i = 0; i < 3; ++i) {
    start[i] = water.DropAt(i);
    EXPECT_EQ(start[i].delay, 0);
    EXPECT_GE(start[i].position, 100);
    EXPECT_LT(start[i].position, 400);
    EXPECT_GE(start[i].speed, 40 * 70 / 100);
  }
  const CEffectWaterSurface::Drop idle = water.DropAt(5);  // beyond the count: not moved
  h.RunFrame();
  for (int i = 0; i < 3; ++i) {
    const auto& d = water.DropAt(i);
    if (start[i].position + start[i].speed <= 400) {
      EXPECT_EQ(d.position, start[i].position + start[i].speed) << i;
    } else {
      EXPECT_EQ(d.position, 100) << i;  // passed the far end: a new drop at the near one
    }
  }
  EXPECT_EQ(water.DropAt(5).position, idle.position);
}

}  // namespace
