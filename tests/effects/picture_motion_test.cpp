// The endless scroll (94), the sprite-sheet cells (63) and the cell animation
// (98): where the picture lands at each counter, the cells shown, the waits
// drawn from the generator and the update rectangles the effects add.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "effects/effect_facade.h"
#include "effects/effect_kernels.h"
#include "effects/effect_layer_manager.h"
#include "effects/picture_motion.h"
#include "graphics/blitters_rows.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "support/effect_harness.h"

namespace {

using testsupport::CodedPixel;
using testsupport::EffectHarness;

TEST(EndlessScroll, OffsetsAdvanceEachFrameAndKeepTheirSign) {
  for (int speed : {4, -5}) {
    EffectHarness h;
    h.ShowCodedPicture(5, 5, 64, 48);
    ASSERT_EQ(h.Start(5, 94, {0, speed, 0}), 1);
    EXPECT_EQ(h.Facade().GetLayerState(5)->duration, 9999);
    for (int counter = 0; counter < 20; ++counter) {
      h.RunFrame();
      const int offset = (counter * speed) % 64;  // the remainder keeps the sign
      EXPECT_EQ(h.Facade().GetLayerState(5)->params[14], offset);
      for (int x : {0, 40, 63}) {
        const int from = ((x - offset) % 64 + 64) % 64;
        ASSERT_EQ(h.At(x, 9), CodedPixel(5, from, 9)) << speed << " counter " << counter;
      }
    }
  }
}

TEST(EndlessScroll, WithoutLoopScrollingStopsAtTheEnd) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 64, 48);
  ASSERT_EQ(h.Start(5, 94, {0, 1, 1, 0}), 1);
  EffectLayer& r = *h.Facade().GetLayerState(5);
  r.counter = r.params[12] = 9997;
  h.RunFrames(2);
  const int32_t x = r.params[14], y = r.params[15];
  EXPECT_EQ(x, 1);
  h.RunFrames(5);
  EXPECT_EQ(r.counter, 9999);
  EXPECT_EQ(r.params[14], x);
  EXPECT_EQ(r.params[15], y);
  const auto still = h.ScreenCopy();
  h.RunFrame();
  EXPECT_EQ(h.ScreenCopy(), still);
}

TEST(SpriteSheet, CellsMoveFromTheStartToTheEndPoint) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 32, 16);  // four cells across, two down
  ASSERT_EQ(h.Start(5, 63, {5, 8, 8, 1, 30, 20, 10, 4}), 1);
  for (int counter = 0; counter < 6; ++counter) {
    h.RunFrame();
    if (counter >= 5) {
      EXPECT_EQ(h.At(10, 4), 0u);  // nothing after the duration
      continue;
    }
    const int b = std::min(counter, 3);
    const int x = 10 + 20 * b / 4, y = 4 + 16 * b / 4;
    EXPECT_EQ(h.At(x, y), CodedPixel(5, 8 * b, 0)) << counter;
    EXPECT_EQ(h.At(x + 7, y + 7), CodedPixel(5, 8 * b + 7, 7)) << counter;
  }
}

TEST(SpriteSheet, OneFrameShowsTheStartPointAndTheFirstCell) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 32, 16);
  ASSERT_EQ(h.Start(5, 63, {1, 8, 8, 1, 30, 20, 10, 4, 0, 0, 100, 100, 100}), 1);  // p12 100: still
  ResetUpdateRects();
  h.RunFrame();
  EXPECT_EQ(h.At(10, 4), CodedPixel(5, 0, 0));
  ASSERT_EQ(GetUpdateRectCount(), 0);  // moving: 30 != 10
}

TEST(SpriteSheet, AStillCellAddsItsRectangle) {
  EffectHarness still;
  still.ShowCodedPicture(5, 5, 32, 16);
  still.Start(5, 63, {3, 8, 8, 1, 12, 6, 12, 6, 0, 0, 100, 100, 100, 0});
  ResetUpdateRects();
  still.RunFrame();
  ASSERT_EQ(GetUpdateRectCount(), 1);
  int x, y, w, hh;
  GetUpdateRect(0, x, y, w, hh);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 6);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(hh, 8);
}

TEST(CellAnimation, PingPongRunsTheCellsUpAndBackAfterEachWait) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 24, 8);
  h.SetRect(5, 2, 20, 10, 24, 8);
  h.SetRect(5, 3, 20, 10, 24, 8);
  // Wait 2 with no variation; three cells of 8 x 8, ping-pong.
  ASSERT_EQ(h.Start(5, 98, {0, 8, 8, 3, -1, 1, 0, 1, 2, 0}), 1);
  const int cells[] = {-1, 0, 1, 2, 2, -1, -1, 0, 1, 2, 2, -1};
  for (int frame = 0; frame < 12; ++frame) {
    ResetUpdateRects();
    h.RunFrame();
    const int cell = cells[frame];
    EXPECT_EQ(h.At(21, 11), cell < 0 ? 0u : CodedPixel(5, 8 * cell + 1, 1)) << frame;
    EXPECT_EQ(GetUpdateRectCount(), cell < 0 ? 0 : 1) << frame;
  }
  EXPECT_EQ(h.Facade().GetLayerState(5)->effect, 98);
}

TEST(CellAnimation, WaitsComeFromTheGenerator) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 24, 8);
  EffectHarness::Reseed(1);  // 41: d = 80 * 40 * 2 / 100 = 64, wait 40 + 41 % 64 - 32
  ASSERT_EQ(h.Start(5, 98, {}), 1);
  EXPECT_EQ(h.Facade().GetLayerState(5)->params[14], 49);
}

TEST(CellAnimation, TheGateHoldsGatedAnimations) {
  EffectHarness gated;
  gated.ShowCodedPicture(5, 5, 24, 8);
  ASSERT_EQ(gated.Start(5, 98, {0, 8, 8, 2, -1, 0, 1, 1, 40, 0, 1, 0}), 1);  // gated wait 1
  gated.Facade().SetAnimationGate(0);
  gated.RunFrames(3);
  EXPECT_EQ(gated.At(1, 1), 0u);
  gated.Facade().SetAnimationGate(1);
  gated.RunFrame();
  EXPECT_EQ(gated.At(1, 1), CodedPixel(5, 1, 1));
}

TEST(CellAnimation, FramesPerCellIsAtLeastOneAndTheSourceLayerIsClamped) {
  EffectHarness h;
  ASSERT_EQ(h.Start(5, 98, {0, 8, 8, 3, 40, 0, 0, 0}), 1);
  const int32_t* p = h.Facade().GetLayerState(5)->params;
  EXPECT_EQ(p[4], 15);
  EXPECT_EQ(p[7], 1);
}


TEST(AnimatedRect, TranslucentInsideItsWindow) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 16, 16);
  ASSERT_EQ(h.Start(5, 9, {20, 50, 100, 0, 0, 1, 4, 4, 8, 8}), 1);
  h.RunFrame();  // counter 0: 100 %
  EXPECT_EQ(h.At(5, 5), CodedPixel(5, 5, 5));
  EXPECT_EQ(h.At(11, 11), CodedPixel(5, 11, 11));
  EXPECT_EQ(h.At(2, 2), 0u);
  EXPECT_EQ(h.At(12, 12), 0u);
  ASSERT_EQ(h.Start(5, 9, {20, 50, 100, 0, 0, 1, 4, 4, 0, 8}), 1);
  h.RunFrame();
  EXPECT_EQ(h.At(5, 5), 0u);  // an empty window draws nothing
}

TEST(ZoomRect, FromTheWholePictureToTheRectangle) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 64, 48);
  ASSERT_EQ(h.Start(5, 37, {10, 16, 12, 32, 24, 0, 0, 100, 0}), 1);
  h.RunFrame();
  EXPECT_EQ(h.At(0, 0), CodedPixel(5, 0, 0));
  EXPECT_EQ(h.At(63, 47), CodedPixel(5, 63, 47));
  h.RunFrames(12);
  // At the end the right edge is 64 + (-17 * 10000 + 5000) / 10000 = 48 with
  // the division truncating, the bottom 36: 32 x 24 from (16, 12), each
  // source pixel twice across and down.
  EXPECT_EQ(h.At(0, 0), CodedPixel(5, 16, 12));
  EXPECT_EQ(h.At(63, 47), CodedPixel(5, 47, 35));
  EXPECT_EQ(h.At(32, 24), CodedPixel(5, 32, 24));
  EXPECT_EQ(h.At(33, 25), CodedPixel(5, 32, 24));
}

TEST(CenterZoom, WithoutMagnificationTheScreenBlendsWithItself) {
  EffectHarness h;
  h.ShowCodedPicture(0, 200, 64, 48);
  ASSERT_EQ(h.Start(0, 74, {20, 32, 24, 50}), 1);  // zoom below 100: none
  h.RunFrame();
  for (auto [x, y] : {std::pair{0, 0}, {31, 23}, {32, 24}, {63, 47}, {10, 40}}) {
    const uint32_t p = CodedPixel(200, x, y);
    EXPECT_EQ(h.At(x, y), fx::EachByte(p, p, [](int a, int b) { return (a * 51 + b * 204) >> 8; })) << x << "," << y;
  }
}

TEST(CenterZoom, MagnifiesFromTheCornersReadingOldPixelsAndKeepsTheCentreOnScreen) {
  EffectHarness h;
  h.ShowCodedPicture(0, 200, 64, 48);
  ASSERT_EQ(h.Start(0, 74, {20, 32, 24, 200, 200, 100, 100}), 1);
  h.RunFrame();
  EXPECT_EQ(h.At(0, 0), CodedPixel(200, 16, 12));
  EXPECT_EQ(h.At(2, 2), CodedPixel(200, 17, 13));
  EXPECT_EQ(h.At(63, 47), CodedPixel(200, 48, 36));  // the right and bottom quadrants start at the far edges
  ASSERT_EQ(h.Start(0, 74, {20, 32, 24, 200, 200, 100, 100, 0, 0, 0, 0, 5000, -900}), 1);
  h.RunFrame();
  auto* zoom = static_cast<CEffectCenterZoom*>(h.Facade().Manager()->GetEffect(74));
  EXPECT_EQ(zoom->CentreX(), 62);
  EXPECT_EQ(zoom->CentreY(), 1);
  EXPECT_TRUE(h.GuardsIntact());
}

// The centre zoom pixel by pixel, as plainly as it can be written: each
// quadrant from its screen corner towards the centre, every pixel blended
// byte by byte with the source pixel the screen holds at that moment.
void PlainCentreZoom(uint32_t* screen, int W, int H, int centreX, int centreY, int32_t zoom, int64_t g) {
  const double v = std::max(double(int64_t(zoom) * 100) * 0.01, 100.0);
  const int ws = int(std::clamp<int64_t>(g * 256 / 100, 0, 256)), wd = int(std::clamp<int64_t>((100 - g) * 256 / 100, 0, 256));
  const double cx = centreX, cy = centreY;
  const double left = cx - cx * 100 / v, top = cy - cy * 100 / v;
  const double right = (W - cx) * 100 / v + cx, bottom = (H - cy) * 100 / v + cy;
  struct Quadrant {
    int cornerX, cornerY, dirX, dirY;
    double sx, sy;
    int columns, rows;
  };
  const Quadrant quadrants[4] = {{0, 0, 1, 1, left, top, centreX, centreY},
                                 {W - 1, 0, -1, 1, right, top, W - centreX, centreY},
                                 {0, H - 1, 1, -1, left, bottom, centreX, H - centreY},
                                 {W - 1, H - 1, -1, -1, right, bottom, W - centreX, H - centreY}};
  const int64_t maxX = (int64_t(W) << 16) - 1, maxY = (int64_t(H) << 16) - 1;
  for (const Quadrant& q : quadrants) {
    const int64_t xStep = int64_t((cx - q.sx) / q.columns * 65536), yStep = int64_t((cy - q.sy) / q.rows * 65536);
    int64_t y = std::clamp<int64_t>(int64_t(q.sy * 65536), 0, maxY);
    for (int j = 0; j < q.rows; ++j, y += yStep) {
      int64_t x = std::clamp<int64_t>(int64_t(q.sx * 65536), 0, maxX);
      for (int i = 0; i < q.columns; ++i, x += xStep) {
        if (y >> 16 < 0 || y >> 16 >= H || x >> 16 < 0 || x >> 16 >= W) continue;
        uint32_t& out = screen[size_t(q.cornerY + q.dirY * j) * W + q.cornerX + q.dirX * i];
        out = fx::EachByte(screen[size_t(y >> 16) * W + size_t(x >> 16)], out,
                           [ws, wd](int a, int b) { return (a * ws + b * wd) >> 8; });
      }
    }
  }
}

// Zoom and blend held from start to end and the centre kept, over a layer
// picture of noise: the effect writes exactly the pixels of the plain form.
TEST(CenterZoom, EqualsThePlainPixelByPixelForm) {
  struct Case {
    int w, h, cx, cy;
    int32_t zoom, blend;
  };
  const Case cases[] = {
      {64, 48, 32, 24, 200, 100},   // a copy
      {64, 48, 32, 24, 105, 50},    // the demo's slight zoom, half blended
      {64, 48, 20, 30, 150, 20},
      {64, 48, 32, 24, 333, 150},   // blend over 100: the source alone
      {64, 48, 32, 24, 120, -50},   // blend under 0: nothing changes
      {64, 48, 32, 24, 50, 30},     // no magnification: the screen with itself
      {64, 48, 1, 1, 170, 75},      // centres at the edges
      {64, 48, 62, 46, 170, 75},
      {37, 23, 5, 17, 10000, 64},   // odd sizes, a huge zoom
      {801, 3, 400, 1, 101, 99},
      // Rows near the centre read themselves, and with no magnification
      // every row does: those go pixel by pixel, reading what was just written.
      {64, 48, 32, 24, 100, 50},
      {64, 48, 31, 23, 101, 100},
      {96, 80, 50, 37, 102, 30},
      {800, 600, 400, 300, 108, 30},  // the demo's river
      // The source column's step, rounded down, falls behind over a long
      // row: its last pixels read ones that the row has just drawn.
      {8001, 3, 4000, 1, 102, 50},
      {8001, 3, 4000, 1, 102, 100},
  };
  uint32_t state = 12345;
  // Every version of the row loops the effect blends its runs with.
  std::vector<const BlitRows*> versions = {&ScalarBlitRows()};
  for (const BlitRows* v : {Sse2BlitRows(), Avx2BlitRows()})
    if (v) versions.push_back(v);
  for (const BlitRows* version : versions)
  for (const Case& c : cases) {
    UseBlitRows(version);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " zoom " + std::to_string(c.zoom) + " blend " +
                 std::to_string(c.blend) + " rows " + std::to_string(version - versions[0]));
    EffectHarness h(c.w, c.h);
    h.ShowCodedPicture(0, 200, c.w, c.h);
    ASSERT_EQ(h.Start(0, 74, {20, c.cx, c.cy, c.zoom, c.zoom, c.blend, c.blend, 0, 0, 0, 0, c.cx, c.cy}), 1);
    std::vector<uint32_t> expected(size_t(c.w) * c.h);
    for (uint32_t& p : expected) p = (state = state * 1664525u + 1013904223u) & 0x00FFFFFFu;
    std::copy(expected.begin(), expected.end(), h.Facade().GetLayerPicture(0)->GetPixels());
    PlainCentreZoom(expected.data(), c.w, c.h, c.cx, c.cy, c.zoom, c.blend);
    h.Facade().Draw(0, 1);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) ASSERT_EQ(h.Screen()[size_t(y) * c.w + x], expected[size_t(y) * c.w + x]) << x << "," << y;
  }
  UseBlitRows(nullptr);
}

TEST(FrameCycle, ShowsTheLayersInTurnThenStaysOnTheLast) {
  EffectHarness h;
  for (int layer : {12, 13, 14}) {
    h.ShowCodedPicture(layer, layer, 8, 8);
    h.Start(layer, 66, {});  // kept, not drawn by themselves
  }
  ASSERT_EQ(h.Start(5, 19, {20, 3, 5, 0, 12}), 1);
  for (int counter = 0; counter < 24; ++counter) {
    h.RunFrame();
    const int shown = 12 + std::min(counter / 5, 2);
    EXPECT_EQ(h.At(1, 1), CodedPixel(shown, 1, 1)) << counter;
  }
  ASSERT_EQ(h.Start(5, 19, {20, 3, 2, 1, 12}), 1);  // looping
  for (int counter = 0; counter < 8; ++counter) {
    h.RunFrame();
    EXPECT_EQ(h.At(1, 1), CodedPixel(12 + counter / 2 % 3, 1, 1)) << counter;
  }
}

}  // namespace
