// The shatter design and the two users of it: the pieces' filler covering the
// screen with no gaps at several screen sizes, their velocities, the shatter
// transition pattern (34, 35) and effect 81 through the effect harness.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects/effect_layer_manager.h"
#include "effects/effect_shatter.h"
#include "transitions/shatter_design.h"
#include "transitions/shatter_pattern.h"
#include "transitions/transition_pattern_set.h"
#include "support/effect_harness.h"
#include "support/outline_geometry.h"
#include "support/pattern_stage.h"

namespace {

using testsupport::CodedPixel;
using testsupport::EffectHarness;
using testsupport::DistanceToOutline;
using testsupport::InsidePolygon;
using testsupport::PatternStage;
using testsupport::Vec;

std::vector<Vec> Outline(const CShatterDesign& design, int piece) {
  std::vector<Vec> out;
  for (int k = 0; k < design.PiecePointCount(piece); ++k)
    out.push_back({double(design.PiecePoint(piece, k).x), double(design.PiecePoint(piece, k).y)});
  return out;
}

// At progress 0 the pieces cover every pixel of the screen, and every pixel
// a piece draws lies inside its outline or on it. (The design's pieces
// overlap a little in places, 17 and 28 the most, so a pixel may be drawn
// twice, from the same place.)
TEST(ShatterDesign, ThePiecesCoverTheScreenWithoutGapsInsideTheirOutlines) {
  for (auto [w, h] : {std::pair{64, 48}, std::pair{96, 40}, std::pair{640, 480}, std::pair{800, 600},
                      std::pair{1024, 768}}) {
    const CShatterDesign design(w, h);
    std::vector<uint8_t> covered(size_t(w) * h, 0);
    std::vector<int32_t> spans(size_t(std::max(w, h)) * 8);
    for (int piece = 0; piece < CShatterDesign::kPieceCount; ++piece) {
      const int rows = design.PieceSpans(piece, spans.data(), spans.size());
      const CShatterDesign::Box& box = design.PieceBox(piece);
      ASSERT_EQ(rows, box.bottom - box.top + 1) << piece;
      const std::vector<Vec> outline = Outline(design, piece);
      for (int row = 0; row < rows; ++row)
        for (int x = spans[2 * row]; x <= spans[2 * row + 1]; ++x) {
          const Vec p{double(x), double(box.top + row)};
          ASSERT_TRUE(x >= 0 && x < w) << "piece " << piece << " x " << x;
          ASSERT_TRUE(InsidePolygon(outline, p) || DistanceToOutline(outline, p) <= 1.0)
              << w << "x" << h << " piece " << piece << " draws (" << x << ", " << box.top + row << ")";
          covered[size_t(box.top + row) * w + x] = 1;
        }
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_TRUE(covered[size_t(y) * w + x]) << w << "x" << h << " (" << x << ", " << y << ") is in no piece";
  }
}

TEST(ShatterDesign, PointsAreScaledIntoTheScreen) {
  const CShatterDesign design(800, 600);
  struct Case {
    int piece, k, x, y;
  } cases[] = {
      {0, 0, 0, 0},       // design point 0 (0, 0)
      {0, 1, 0, 87},      // 7 (0, 70): 600 x 70 / 480 = 87.5
      {0, 6, 112, 0},     // 1 (90, 0): 800 x 90 / 640 = 112.5
      {31, 2, 799, 599},  // 65 (639, 479): the design's last pixel is the screen's (not 798, 598)
      {19, 0, 799, 311},  // 34 (639, 249)
      {23, 1, 27, 599},   // 53 (22, 479): 800 x 22 / 640 = 27.5
      {9, 0, 575, 72},    // 15 (460, 58)
  };
  for (const Case& c : cases) {
    EXPECT_EQ(design.PiecePoint(c.piece, c.k).x, c.x) << c.piece << "/" << c.k;
    EXPECT_EQ(design.PiecePoint(c.piece, c.k).y, c.y) << c.piece << "/" << c.k;
  }
  const CShatterDesign::Point centre = design.PieceCentre(0);
  EXPECT_EQ(centre.x, 105);  // (0 + 0 + 32 + 153 + 235 + 207 + 112) / 7
  EXPECT_EQ(centre.y, 102);
}

// Velocities worked by hand: from the burst point to the piece's centre at
// 30 x (1 + distance / 200) pixels per frame, scaled by the speed percent.
TEST(ShatterDesign, PiecesFlyAwayFromTheBurstPointFasterWhenFarther) {
  struct Case {
    int w, h, piece, fromX, fromY, percent;
    double vx, vy;
  } cases[] = {
      {64, 48, 1, 32, 24, 100, -20.8934, -27.0386},   // centre (15, 2)
      {64, 48, 1, 0, 0, 100, 31.9868, 4.2649},
      {64, 48, 9, 32, 24, 100, 16.3349, -27.2248},    // centre (38, 14)
      {64, 48, 9, 0, 0, 50, 16.9251, 6.2356},
      {800, 600, 0, 400, 300, 100, -69.1594, -46.4189},
      {64, 48, 9, 38, 14, 100, 30.15, 0.0},           // from its own centre: distance 1, angle 0
      {64, 48, 9, 0, 0, 0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    const CShatterDesign design(c.w, c.h);
    float vx, vy;
    design.FlightVelocity(c.piece, c.fromX, c.fromY, c.percent, vx, vy);
    EXPECT_NEAR(vx, c.vx, 1e-3) << c.piece << " from " << c.fromX << "," << c.fromY;
    EXPECT_NEAR(vy, c.vy, 1e-3) << c.piece << " from " << c.fromX << "," << c.fromY;
  }
}

// ---- The transition pattern ----

TEST(ShatterPattern, PiecesDriftThenFlyOutOverTheNewPicture) {
  PatternStage stage;
  auto* pattern = dynamic_cast<CShatterPattern*>(stage.Set().GetPattern(34));
  ASSERT_NE(pattern, nullptr);
  EXPECT_NEAR(pattern->VelocityX(1), -20.8934, 1e-3);
  EXPECT_NEAR(pattern->VelocityY(1), -27.0386, 1e-3);

  // Step 10 of 100 is in the drift (the first 20 steps): piece 1 moved by
  // its velocity x 0.1 = (-2.09, -2.70), rounded by adding 0.5 and
  // truncating to (-1, -2). Its centre (15, 2) shows at (14, 0).
  stage.Draw(34, 10, 100);
  EXPECT_EQ(stage.At(14, 0), stage.OldAt(15, 2));
  // Piece 9 (centre (38, 14), velocity (16.33, -27.22)) moved by (2, -2).
  EXPECT_EQ(stage.At(40, 12), stage.OldAt(38, 14));

  // Then the pieces fly: at step 60 piece 9 has gone 0.2 + 40 / 80 x 0.8 =
  // 0.6 of its velocity, (9.8, -16.3) rounded to (10, -15).
  stage.Draw(34, 60, 100);
  EXPECT_EQ(stage.At(48, 0), stage.OldAt(38, 15));

  // Near the end the new picture shows through most of the screen.
  stage.Draw(34, 99, 100);
  int newPixels = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) newPixels += stage.At(x, y) == stage.NewAt(x, y);
  EXPECT_GT(newPixels, 64 * 48 / 3);
}

// Pattern 35 runs the flight backwards with the pictures exchanged: the
// pieces of the new picture come in and assemble over the old one.
TEST(ShatterPattern, TheReversedPatternAssemblesTheNewPicture) {
  PatternStage stage;
  stage.Draw(35, 90, 100);  // the forward pattern's step 10, of the new picture over the old
  EXPECT_EQ(stage.At(14, 0), stage.NewAt(15, 2));
  EXPECT_EQ(stage.At(40, 12), stage.NewAt(38, 14));
  stage.Draw(34, 10, 100);
  std::vector<uint32_t> forward = stage.ScreenCopy();
  stage.Draw(35, 90, 100);
  for (size_t i = 0; i < forward.size(); ++i) {
    // Same geometry, the pictures' tags exchanged.
    const uint32_t swapped = (forward[i] >> 16) == testsupport::kOldTag ? (forward[i] & 0xFFFF) | testsupport::kNewTag << 16
                                                                        : (forward[i] & 0xFFFF) | testsupport::kOldTag << 16;
    ASSERT_EQ(stage.Screen()[i], swapped) << i;
  }
}

// ---- Effect 81 ----

class ShatterEffect : public ::testing::Test {
 protected:
  ShatterEffect() { harness.ShowCodedPicture(0, kTag, 64, 48); }
  // The screen drawn at a given counter.
  std::vector<uint32_t> DrawAt(int counter) {
    harness.Facade().Manager()->GetLayerState(0)->counter = counter;
    harness.ClearScreen(0);
    harness.Facade().Draw(0, 1);
    return harness.ScreenCopy();
  }
  std::vector<uint32_t> Frame(std::vector<int32_t> params, int counter) {
    EXPECT_EQ(harness.Start(0, 81, params), 1);
    return DrawAt(counter);
  }
  static constexpr int kTag = 1;
  EffectHarness harness;
};

TEST_F(ShatterEffect, StartKeepsItsParametersWithTheirDefaults) {
  ASSERT_EQ(harness.Start(0, 81, {}), 1);
  const EffectLayer* r = harness.Facade().Manager()->GetLayerState(0);
  EXPECT_EQ(r->effect, 81);
  EXPECT_EQ(r->duration, 20);
  // The slow-start speed 100 is held to the duration.
  const std::vector<int32_t> expected = {20, 100, 100, 32, 24, 0, 20, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<int32_t>(r->params, r->params + 14), expected);
  ASSERT_EQ(harness.Start(0, 81, {200, 50, 0, 5, 6, 10, 100}), 1);
  EXPECT_EQ(r->params[6], 100);
  auto* effect = dynamic_cast<CEffectShatter*>(harness.Facade().Manager()->GetEffect(81));
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->FragmentCount(), 32);
  EXPECT_EQ(effect->FragmentMotion(3).gravity, 0.0f);
}

// Without speed and gravity nothing moves: the picture is drawn whole, piece
// by piece, at every frame.
TEST_F(ShatterEffect, WithoutSpeedOrGravityThePictureStaysWhole) {
  for (int counter : {0, 7, 20}) {
    const std::vector<uint32_t> screen = Frame({20, 0, 0}, counter);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) ASSERT_EQ(screen[size_t(y) * 64 + x], CodedPixel(kTag, x, y)) << x << "," << y;
  }
}

// With gravity alone every piece falls the same d^2 x gravity / 2: the whole
// picture moves down, 8 rows after 4 frames at 100 %.
TEST_F(ShatterEffect, WithoutSpeedThePiecesOnlyDrop) {
  const std::vector<uint32_t> screen = Frame({20, 0, 100}, 4);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(screen[size_t(y) * 64 + x], y < 8 ? 0u : CodedPixel(kTag, x, y - 8)) << x << "," << y;
}

// The slow start moves the pieces at p6 thousandths of their speed for p5
// eased frames: at 100 a frame of slow start is a tenth of a frame of flight,
// and with the default duration 20 the same p6 is held to 20, a fiftieth.
TEST_F(ShatterEffect, TheSlowStartCreepsAtItsShareOfTheSpeed) {
  struct Case {
    std::vector<int32_t> params;
    int counter;
    std::vector<int32_t> sameAs;
    int sameCounter;
  } cases[] = {
      {{200, 100, 0, 32, 24, 10, 100}, 10, {200, 100, 0, 32, 24, 0}, 1},  // 10 x 0.1 = 1 frame of flight
      {{20, 100, 0, 32, 24, 10, 100}, 10, {200, 100, 0, 32, 24, 10, 20}, 10},
      {{20, 100, 0, 32, 24, 10, 100}, 5, {200, 100, 0, 32, 24, 10, 100}, 1},  // 5 x 0.02 = 1 x 0.1
      {{200, 10, 0, 32, 24, 10, 100}, 13, {200, 10, 0, 32, 24, 0}, 4},  // 1 slow + 3 fast, at 10 %
  };
  for (const Case& c : cases) {
    const std::vector<uint32_t> a = Frame(c.params, c.counter), b = Frame(c.sameAs, c.sameCounter);
    EXPECT_EQ(a, b) << "counter " << c.counter;
    EXPECT_NE(a, Frame(c.sameAs, c.sameCounter + 1)) << "counter " << c.counter;
  }
}

TEST_F(ShatterEffect, PiecesFlyFromTheBurstPointAndStayAtTheEnd) {
  // From the top-left corner: piece 9 (centre (38, 14)) flies right and
  // down at (31.99 x ..., ...) x 50 %: (16.93, 6.24) per frame.
  Frame({20, 50, 0, 0, 0}, 1);
  EXPECT_EQ(harness.At(38 + 17, 14 + 6), CodedPixel(kTag, 38, 14));
  // The counter stops at the duration and the picture stays broken there.
  harness.Start(0, 81, {3, 50, 0, 0, 0});
  harness.ClearScreen(0);
  harness.RunFrames(5);
  EXPECT_EQ(harness.Facade().Manager()->GetLayerState(0)->counter, 3);
  const std::vector<uint32_t> end = DrawAt(3);
  harness.ClearScreen(0);
  harness.RunFrame();
  EXPECT_EQ(harness.ScreenCopy(), end);
  EXPECT_NE(end, Frame({3, 50, 0, 0, 0}, 0));
}

// The motions live in the one effect object: a start on another layer works
// them out again, and a restart after a load from the stored parameters.
TEST_F(ShatterEffect, ARestartWorksTheMotionsOutFromTheStoredParameters) {
  auto* effect = dynamic_cast<CEffectShatter*>(harness.Facade().Manager()->GetEffect(81));
  ASSERT_NE(effect, nullptr);
  harness.Start(0, 81, {20, 100, 100, 0, 0});
  const float vx = effect->FragmentMotion(9).vx;
  harness.Start(1, 81, {20, 100, 100, 64, 48});
  EXPECT_NE(effect->FragmentMotion(9).vx, vx);
  harness.Facade().Manager()->GetLayerState(1)->active = 0;
  harness.Facade().RestartAll();
  EXPECT_EQ(effect->FragmentMotion(9).vx, vx);
}

// A layer picture smaller than the screen is read only inside itself.
TEST_F(ShatterEffect, APictureSmallerThanTheScreenIsReadOnlyInside) {
  harness.ShowCodedPicture(0, kTag, 20, 10);
  const std::vector<uint32_t> screen = Frame({20, 0, 0}, 5);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(screen[size_t(y) * 64 + x], x < 20 && y < 10 ? CodedPixel(kTag, x, y) : 0u) << x << "," << y;
  EXPECT_TRUE(harness.GuardsIntact());
}

}  // namespace
