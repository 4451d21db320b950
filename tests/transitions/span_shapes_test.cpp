// The span-mask shapes of the pattern set: the records they leave for every
// step, and the shapes themselves checked on the screen against their
// geometry (circle radius, clock hand, star, rotating star, heart) and the
// random-timed patterns giving the same frames for the same seed.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "transitions/transition_pattern_set.h"
#include "support/outline_geometry.h"
#include "support/pattern_stage.h"

namespace {

using testsupport::kNewTag;
using testsupport::kOldTag;
using testsupport::DistanceToOutline;
using testsupport::InsidePolygon;
using testsupport::PatternStage;
using testsupport::Vec;

// Whether screen pixel (x, y) shows the new picture (the coded pixels carry
// their picture's tag).
bool ShowsNew(const PatternStage& stage, int x, int y) { return (stage.At(x, y) >> 16 & 0xFF) == kNewTag; }

// The screen as rows of '#' (new) and '.' (old), for failure messages.
std::string Picture(const PatternStage& stage) {
  std::string out;
  for (int y = 0; y < stage.Height(); ++y) {
    out += '\n';
    for (int x = 0; x < stage.Width(); ++x) out += ShowsNew(stage, x, y) ? '#' : '.';
  }
  return out;
}

// Every record of every span shape, at every step of a few totals and on an
// odd width too, has runs that are never negative and fill the row exactly.
TEST(SpanShapes, RecordsFillEveryRowExactlyAtEveryStep) {
  enum Layout { kCount, kRuns4, kRuns6, kSoft };
  struct Shape {
    int first, last;
    Layout layout;
  } shapes[] = {{6, 7, kRuns4},   {9, 9, kRuns4},   {24, 25, kCount}, {28, 33, kRuns6}, {36, 37, kCount},
                {48, 59, kSoft},  {65, 68, kSoft},  {78, 79, kRuns6}};
  for (auto [w, h] : {std::pair{64, 48}, std::pair{96, 40}, std::pair{65, 49}}) {
    PatternStage stage(w, h);
    for (const Shape& shape : shapes)
      for (int n = shape.first; n <= shape.last; ++n)
        for (int total : {1, 2, 7, 20, 64})
          for (int step = 0; step <= total; ++step) {
            stage.Draw(n, step, total);
            const int32_t* r = stage.Set().GetSpanBuffer();
            for (int y = 0; y < h; ++y) {
              const std::string where = "pattern " + std::to_string(n) + " step " + std::to_string(step) + "/" +
                                        std::to_string(total) + " row " + std::to_string(y);
              int64_t sum = 0;
              switch (shape.layout) {
                case kCount:
                  ASSERT_GE(r[0], 0) << where;
                  ASSERT_LE(r[0], w) << where;
                  r += 1;
                  continue;
                case kRuns4:
                case kRuns6:
                  for (int k = 0; k < (shape.layout == kRuns4 ? 4 : 6); ++k) {
                    ASSERT_GE(r[k], 0) << where;
                    sum += r[k];
                  }
                  r += shape.layout == kRuns4 ? 4 : 6;
                  break;
                case kSoft:
                  ASSERT_GE(r[0], 0) << where;
                  ASSERT_GE(r[1], 0) << where;
                  ASSERT_GE(r[3], 0) << where;
                  sum = int64_t(r[0]) + r[1] + r[3];
                  r += 4;
                  break;
              }
              ASSERT_EQ(sum, w) << where;
            }
          }
  }
}

// On 64 x 48 the circle's reach is trunc(sqrt(32^2 + 24^2) + 1) = 41, so step
// 10 of 41 is a radius of 10 about (32, 24).
TEST(SpanShapes, TheCircleHasTheRadiusOfItsStep) {
  struct Row {
    int y, from, to;  // new columns from..to-1 (none when equal)
  } rows[] = {
      {24, 22, 42},  // q = 100, half width 10
      {18, 24, 40},  // q = 64, 8
      {30, 24, 40},
      {33, 28, 36},  // q = 19, trunc(4.36 + 0.5) = 4
      {14, 0, 0},    // q = 0: old
      {34, 0, 0},
      {0, 0, 0},
  };
  PatternStage stage;
  for (int reversed = 0; reversed < 2; ++reversed) {
    // Pattern 7 exchanges the pictures and counts back: step 31 is the same
    // circle, of the old picture over the new.
    stage.Draw(reversed ? 7 : 6, reversed ? 31 : 10, 41);
    for (const Row& row : rows)
      for (int x = 0; x < 64; ++x) {
        const bool inside = x >= row.from && x < row.to;
        EXPECT_EQ(ShowsNew(stage, x, row.y), inside != bool(reversed))
            << "pattern " << (reversed ? 7 : 6) << " (" << x << ", " << row.y << ")";
      }
  }
  stage.Draw(6, 41, 41);
  EXPECT_EQ(stage.DiffersFrom(stage.New()), "");  // the last radius passes the corners
}

// The clock's hand on 64 x 48 (centre (32, 24), rows up to 24 counting as the
// upper half) at 0, 45, 90, 180 and 270 degrees.
TEST(SpanShapes, TheClockHandStandsAtTheAngleOfItsStep) {
  struct Case {
    int step;  // of 8
    bool (*isNew)(int x, int y);
  } cases[] = {
      {0, [](int, int) { return false; }},
      // 45 degrees: m = 24 - y above the centre, the new wedge right of the
      // vertical and above the diagonal.
      {1, [](int x, int y) { return y < 24 && x >= 32 && x < 32 + (24 - y); }},
      // 90: the upper right quarter (row 24 itself has m = 0).
      {2, [](int x, int y) { return y < 24 && x >= 32; }},
      // 180: the right half.
      {4, [](int x, int) { return x >= 32; }},
      // 270: everything but the upper left quarter.
      {6, [](int x, int y) { return y > 24 || x >= 32; }},
      {8, [](int, int) { return true; }},
  };
  PatternStage stage;
  for (const Case& c : cases) {
    stage.Draw(9, c.step, 8);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x)
        ASSERT_EQ(ShowsNew(stage, x, y), c.isNew(x, y)) << "step " << c.step << " (" << x << ", " << y << ")"
                                                         << Picture(stage);
  }
  // Between the quarters the hand keeps going clockwise: at 135 degrees the
  // lower right quarter is filled from the hand (x = 32 + 6 at row 30) to the
  // right edge.
  stage.Draw(9, 3, 8);
  EXPECT_FALSE(ShowsNew(stage, 37, 30));  // ahead of the hand
  EXPECT_TRUE(ShowsNew(stage, 38, 30));
  EXPECT_TRUE(ShowsNew(stage, 63, 30));
  EXPECT_FALSE(ShowsNew(stage, 10, 30));
  EXPECT_TRUE(ShowsNew(stage, 40, 10));
}

// ---- Stars and the heart, against their outlines ----

// A five-pointed star about (cx, cy) with outer radius d, its outer points
// at `first` + 72k degrees (screen angles, clockwise from the x axis).
std::vector<Vec> Star(double cx, double cy, double d, double first) {
  std::vector<Vec> out;
  for (int k = 0; k < 10; ++k) {
    const double r = k & 1 ? d * 0.381966 : d, a = (first + 36 * k) * std::numbers::pi / 180;
    out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return out;
}

// Every screen pixel more than 1.5 pixels from the outline shows the picture
// of its side: new inside (old with the pictures exchanged).
void ExpectShape(const PatternStage& stage, const std::vector<Vec>& outline, bool insideIsNew,
                 const std::string& what) {
  int insideChecked = 0;
  for (int y = 0; y < stage.Height(); ++y)
    for (int x = 0; x < stage.Width(); ++x) {
      const Vec p{double(x), double(y)};
      if (DistanceToOutline(outline, p) <= 1.5) continue;
      const bool inside = InsidePolygon(outline, p);
      insideChecked += inside;
      ASSERT_EQ(ShowsNew(stage, x, y), inside == insideIsNew) << what << " (" << x << ", " << y << ")"
                                                              << Picture(stage);
    }
  EXPECT_GT(insideChecked, 20) << what;
}

TEST(SpanShapes, TheStarsHaveFivePointsAtTheirRadiusAndAngle) {
  // On 64 x 48 the outer radius is 64 x 1.8 x step / total about (32, 24).
  struct Case {
    int n, step, total;
    double d;          // outer radius
    double topPoint;   // screen angle of one outer point
    bool insideIsNew;  // the reversed patterns show the old picture inside
  } cases[] = {
      {28, 1, 8, 14.4, 270, true},   // one point straight up
      {28, 2, 8, 28.8, 270, true},   // the points leave the screen
      {29, 6, 8, 28.8, 270, false},
      {32, 2, 20, 11.52, 270, true},  // 2 x 720 / 20 = 72: a whole turn of its symmetry
      {32, 3, 20, 17.28, 306, true},  // 108 mod 72 = 36 more: a point straight down
      {33, 17, 20, 17.28, 306, false},
      {78, 5, 20, 28.8, 324, true},   // slow: 5 x 216 / 20 = 54 more
      {79, 15, 20, 28.8, 324, false},
  };
  PatternStage stage;
  for (const Case& c : cases) {
    stage.Draw(c.n, c.step, c.total);
    ExpectShape(stage, Star(32, 24, c.d, c.topPoint), c.insideIsNew,
                "pattern " + std::to_string(c.n) + " step " + std::to_string(c.step));
  }
  // The still star's top point and its arms, worked by hand at d = 14.4: the
  // point at row 24 - 14 = 10 (its first rows narrower than a pixel), the
  // arms' upper edge at row 24 - 14.4 sin 18 = 19.5, reaching 14.4 cos 18 =
  // 13.7 to either side.
  stage.Draw(28, 1, 8);
  for (int y = 0; y < 10; ++y) EXPECT_FALSE(ShowsNew(stage, 32, y)) << y;
  EXPECT_TRUE(ShowsNew(stage, 32, 14));
  EXPECT_TRUE(ShowsNew(stage, 32 - 12, 20));
  EXPECT_TRUE(ShowsNew(stage, 32 + 12, 20));
  EXPECT_FALSE(ShowsNew(stage, 32 - 12, 18));
  EXPECT_FALSE(ShowsNew(stage, 32 - 15, 20));
}

// The heart on 64 x 48 at e = 64 x 0.6 x step / total: lobes of radius e about
// (32 -+ e, 24 - e / sqrt 2), the shape as wide as the lobes down to row 24,
// then straight sides to the point at (32, 24 + 2e).
std::vector<Vec> HeartSides(double e) {
  const double shoulder = e + e * std::numbers::sqrt2 / 2;
  return {{32 - shoulder, 24}, {32 + shoulder, 24}, {32, 24 + 2 * e}};
}
bool InsideHeart(double e, Vec p) {
  const double cy = 24 - e * std::numbers::sqrt2 / 2;
  if (p.y > 24) return InsidePolygon(HeartSides(e), p);
  if (p.y > cy) return std::abs(p.x - 32) <= e + std::sqrt(std::max(e * e - (p.y - cy) * (p.y - cy), 0.0));
  return std::hypot(p.x - (32 - e), p.y - cy) < e || std::hypot(p.x - (32 + e), p.y - cy) < e;
}
double DistanceToHeart(double e, Vec p) {
  const double cy = 24 - e * std::numbers::sqrt2 / 2;
  const double lobes = std::min(std::abs(std::hypot(p.x - (32 - e), p.y - cy) - e),
                                std::abs(std::hypot(p.x - (32 + e), p.y - cy) - e));
  return std::min(lobes, DistanceToOutline(HeartSides(e), p));
}

TEST(SpanShapes, TheHeartHasTwoLobesOverAPoint) {
  struct Case {
    int n, step;  // of 8
    int shapeStep;  // the reversed pattern counts back
    bool insideIsNew;
  } cases[] = {{30, 1, 1, true}, {30, 2, 2, true}, {31, 6, 2, false}, {30, 3, 3, true}};
  PatternStage stage;
  for (const Case& c : cases) {
    stage.Draw(c.n, c.step, 8);
    const double e = 64 * 0.6 * c.shapeStep / 8;
    int insideChecked = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        const Vec p{double(x), double(y)};
        if (DistanceToHeart(e, p) <= 1.5) continue;
        insideChecked += InsideHeart(e, p);
        ASSERT_EQ(ShowsNew(stage, x, y), InsideHeart(e, p) == c.insideIsNew)
            << "pattern " << c.n << " step " << c.step << " (" << x << ", " << y << ")" << Picture(stage);
      }
    EXPECT_GT(insideChecked, 20);
  }
  // e = 9.6: the notch between the lobes at row 12 (2.4 above their
  // centres), the point at row 24 + 19 = 43.
  stage.Draw(30, 2, 8);
  EXPECT_FALSE(ShowsNew(stage, 32, 12));
  EXPECT_TRUE(ShowsNew(stage, 22, 12));
  EXPECT_TRUE(ShowsNew(stage, 42, 12));
  EXPECT_TRUE(ShowsNew(stage, 32, 40));
  EXPECT_FALSE(ShowsNew(stage, 32, 44));
}

// ---- Seeded patterns ----

// The patterns that draw from the game's generator give the same frames for
// the same seed, and other frames for another seed.
TEST(SeededPatterns, TheSameSeedGivesTheSameFrames) {
  const auto frames = [](uint32_t seed) {
    PatternStage stage;
    PatternStage::Reseed(seed);
    std::vector<std::vector<uint32_t>> out;
    for (int n : {24, 38, 39, 48, 53})
      for (int step : {3, 5, 8}) {
        stage.Draw(n, step, 12);
        out.push_back(stage.ScreenCopy());
      }
    return out;
  };
  const auto first = frames(1234), again = frames(1234), other = frames(4321);
  ASSERT_EQ(first.size(), again.size());
  for (size_t k = 0; k < first.size(); ++k) {
    EXPECT_EQ(first[k], again[k]) << "frame " << k;
    EXPECT_NE(first[k], other[k]) << "frame " << k;
  }
}

}  // namespace
