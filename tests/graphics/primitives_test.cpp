// The drawing primitives: formulas on chosen pixels, the ellipse and line
// shapes, and clipping of rectangles against every edge of the screen.
#include "graphics/primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "drawing_fixture.h"

namespace {

class PrimitivesTest : public ScreenTest {};

TEST_F(PrimitivesTest, RectangleFormulas) {
  MakeScreen(32, 8);
  struct Case {
    const char* what;
    uint32_t before, after;
    // A plain function pointer is enough because the lambdas capture nothing; each carries its
    // arguments as constants.
    void (*draw)();
  };
  // The blends cut downwards: 50 % of 255 is 127 (0x7F), and 1 % of black leaves white at 253
  // (0xFD). The "100 %" case passes 130, so a percentage above 100 must act as 100. Adding keeps
  // the top byte 0x55, while both blending and filling replace it.
  const Case cases[] = {
      {"fill", 0xFF123456u, 0x00010203u, [] { FillRect(0, 0, 32, 8, 1, 2, 3); }},
      {"blend 50 % white over black", 0x00000000u, 0x007F7F7Fu, [] { BlendRect(0, 0, 32, 8, 255, 255, 255, 50); }},
      {"blend: the spare byte blends with 0", 0xFF000000u, 0x7F7F7F7Fu,
       [] { BlendRect(0, 0, 32, 8, 255, 255, 255, 50); }},
      {"blend 1 %", 0x00FFFFFFu, 0x00FDFDFDu, [] { BlendRect(0, 0, 32, 8, 0, 0, 0, 1); }},
      {"blend 100 %", 0xFFFFFFFFu, 0x00000102u, [] { BlendRect(0, 0, 32, 8, 0, 1, 2, 130); }},
      {"add raises red, lowers blue", 0x55F01020u, 0x55FF1000u, [] { AddRectColor(0, 0, 32, 8, 40, 0, -40); }},
      {"add saturates both ways", 0x00808080u, 0x00FF00FFu, [] { AddRectColor(0, 0, 32, 8, 255, -255, 999); }},
  };
  for (const Case& c : cases) {
    for (size_t i = 0; i < Pixels(); ++i) Screen()[i] = c.before;
    c.draw();
    for (size_t i = 0; i < Pixels(); ++i) ASSERT_EQ(Screen()[i], c.after) << c.what;
  }
}

struct Rect {
  int x, y, w, h;
};

// The right and bottom edges are exclusive, and the sums are 64-bit because 10 + INT_MAX doesn't
// fit an int. With a width or height of zero or less no point can meet both conditions, so such a
// rectangle is empty.
bool Inside(const Rect& r, int x, int y) {
  return x >= r.x && y >= r.y && int64_t(x) < int64_t(r.x) + r.w && int64_t(y) < int64_t(r.y) + r.h;
}

TEST_F(PrimitivesTest, RectanglesClipToEveryEdge) {
  MakeScreen(48, 24);
  // Rectangles that just touch an edge from outside must draw nothing, while {-20, -20, 21, 21}
  // covers pixel (0, 0) alone. The one at INT_MIN with size INT_MAX ends at -1, still off the
  // screen.
  const Rect rects[] = {
      {-5, -5, 10, 10},      {40, 3, 20, 4},        {3, 20, 4, 20},        {-100, 5, 110, 2},
      {0, -3, 48, 4},        {-10, -10, 100, 100},  {48, 0, 5, 5},         {0, 24, 5, 5},
      {-5, 0, 5, 5},         {0, -5, 5, 5},         {5, 5, 0, 3},          {5, 5, 3, 0},
      {5, 5, -3, 4},         {5, 5, 4, -3},         {INT_MAX, 0, 5, 5},    {10, 10, INT_MAX, INT_MAX},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX},         {-20, -20, 21, 21},    {47, 23, 1, 1},
  };
  for (const Rect& r : rects) {
    FillPattern(7);
    const auto before = Copy();
    FillRect(r.x, r.y, r.w, r.h, 1, 2, 3);
    AddRectColor(r.x, r.y, r.w, r.h, 1, 1, 1);
    // A full blend with black leaves 0 in all four bytes whatever the two calls before it wrote.
    // The inside therefore has one known value, and outside any of the three calls would show up
    // as a change to the pattern.
    BlendRect(r.x, r.y, r.w, r.h, 0, 0, 0, 100);
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const uint32_t expect = Inside(r, x, y) ? 0u : before[size_t(y) * size_t(width_) + size_t(x)];
        ASSERT_EQ(At(x, y), expect) << "rect " << r.x << "," << r.y << "," << r.w << "," << r.h << " at " << x << ","
                                    << y;
      }
  }
}

TEST_F(PrimitivesTest, EllipseRowsAndSpans) {
  MakeScreen(160, 120);
  for (size_t i = 0; i < Pixels(); ++i) Screen()[i] = 0;
  // Adding 1 to red on a cleared screen makes every visit countable: a pixel drawn twice would
  // hold 0x00020000 and fail the check for 0 below.
  AddEllipseColor(100, 100, 10, 5, 1, 0, 0);
  int first = -1, last = -1;
  for (int y = 0; y < height_; ++y) {
    int left = -1, right = -1, count = 0;
    for (int x = 0; x < width_; ++x)
      if (At(x, y) == 0x00010000u) {
        if (left < 0) left = x;
        right = x;
        ++count;
      } else {
        ASSERT_EQ(At(x, y), 0u);
      }
    if (count == 0) continue;
    if (first < 0) first = y;
    last = y;
    // If the count equals the distance between the outermost pixels, the row has no gap.
    EXPECT_EQ(count, right - left + 1) << "row " << y << " is one span";
    // The middle row reaches the full radius on both sides, 100 - 10 to 100 + 10, and the rows at
    // 100 - 5 and 100 + 5 shrink to a single pixel.
    if (y == 100) {
      EXPECT_EQ(std::make_pair(left, right), std::make_pair(90, 110));
    }
    if (y == 95 || y == 105) {
      EXPECT_EQ(std::make_pair(left, right), std::make_pair(100, 100));
    }
  }
  EXPECT_EQ(first, 95);
  EXPECT_EQ(last, 105);
}

TEST_F(PrimitivesTest, EllipseClipsAndIgnoresEmptyRadii) {
  MakeScreen(40, 20);
  for (size_t i = 0; i < Pixels(); ++i) Screen()[i] = 0x00808080u;
  // A radius of zero or less on either axis draws nothing, even if the other one is valid.
  AddEllipseColor(5, 5, 0, 9, 9, 9, 9);
  AddEllipseColor(5, 5, 9, -1, 9, 9, 9);
  for (size_t i = 0; i < Pixels(); ++i) ASSERT_EQ(Screen()[i], 0x00808080u);
  // Centred off the top-left corner: only the quarter on the screen changes.
  AddEllipseColor(-3, -3, 20, 20, -128, 0, 0);
  // The corner lies 3 pixels from the centre on each axis, well within the radius, and its red
  // goes from 128 to 0. Pixel (39, 19) is 42 columns away and keeps its colour.
  EXPECT_EQ(At(0, 0), 0x00008080u);
  EXPECT_EQ(At(39, 19), 0x00808080u);
  // The lowest row of this ellipse is INT_MIN + INT_MAX = -1, just above the screen, while its
  // right edge lies beyond the range of int.
  AddEllipseColor(INT_MAX, INT_MIN, INT_MAX, INT_MAX, 1, 1, 1);
  // The square of this radius is 10^12, too large for 32 bits. The ellipse covers the whole
  // screen, so even the far corner gets its blue raised to 255.
  AddEllipseColor(20, 10, 1000000, 1000000, 0, 0, 127);
  EXPECT_EQ(At(39, 19) & 0xFF, 0xFFu);
}

TEST_F(PrimitivesTest, LinesSetTheirPointsOnly) {
  MakeScreen(16, 8);
  struct Case {
    int x0, y0, x1, y1;
    std::vector<std::pair<int, int>> points;
  };
  // In the first case y is i / 3, giving 0, 0, 0, 1. Drawn from the other end it is 1 - i / 3,
  // giving 1, 1, 1, 0, so the two directions set different pixels. Points off the screen are left
  // out of the lists.
  const Case cases[] = {
      {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
      {4, 4, 4, 4, {{4, 4}}},
      {3, 1, 0, 0, {{3, 1}, {2, 1}, {1, 1}, {0, 0}}},  // truncation towards zero
      {-2, 2, 2, 2, {{0, 2}, {1, 2}, {2, 2}}},
      {14, 6, 17, 9, {{14, 6}, {15, 7}}},
      {0, 7, 0, 100, {{0, 7}}},
      // Far ends: every column of row 3, and the diagonal through the corner.
      {-2000000000, 3, 2000000000, 3, {{0, 3}, {5, 3}, {15, 3}}},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, {{0, 0}, {3, 3}, {7, 7}}},
      {INT_MAX, INT_MAX, INT_MAX, INT_MIN, {}},
  };
  for (const Case& c : cases) {
    for (size_t i = 0; i < Pixels(); ++i) Screen()[i] = 0;
    DrawLine(c.x0, c.y0, c.x1, c.y1, 1, 2, 3);
    int set = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) set += At(x, y) == 0x00010203u;
    // The far lines list only samples of their points, so their totals are given here: 16 for the
    // full row, and 8 for the diagonal, which the height of the screen limits.
    const bool far = c.x0 == -2000000000 || c.x0 == INT_MIN;
    EXPECT_EQ(set, far ? (c.y0 == 3 ? 16 : 8) : int(c.points.size())) << c.x0 << "," << c.y0 << " to " << c.x1 << ","
                                                                      << c.y1;
    for (auto [x, y] : c.points) EXPECT_EQ(At(x, y), 0x00010203u) << x << "," << y;
  }
}

// Every point of a line is x0 + i * (x1 - x0) / steps, truncated towards zero,
// for i = 0 .. steps, where steps is the longer side; the walk along the line
// must land on each of them, whichever way the line runs and wherever it starts
// to be on the screen.
TEST_F(PrimitivesTest, LinesMeetTheirFormulaAtEveryPoint) {
  MakeScreen(40, 24);
  // Every ordered pair is drawn, so each line runs in both directions, and an end paired with
  // itself makes a line of a single point.
  const int ends[][2] = {{0, 0},   {39, 23}, {-7, 5},  {45, -3}, {13, 30}, {-50, -20}, {20, 11},
                         {3, 100}, {-1, 22}, {90, 17}, {39, 0},  {7, -9},  {1000, 501}};
  __extension__ using Wide = __int128;
  for (const auto& a : ends) {
    for (const auto& b : ends) {
      for (size_t i = 0; i < Pixels(); ++i) Screen()[i] = 0;
      DrawLine(a[0], a[1], b[0], b[1], 1, 2, 3);
      const int64_t dx = int64_t(b[0]) - a[0], dy = int64_t(b[1]) - a[1];
      // When both ends coincide, steps is 0. Dividing by 1 instead lets the single round, i = 0,
      // yield the start point.
      const int64_t steps = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy), q = steps == 0 ? 1 : steps;
      std::vector<uint32_t> expected(Pixels(), 0);
      for (int64_t i = 0; i <= steps; ++i) {
        // The offset is truncated, not the final coordinate, which matters for a negative start.
        // From (45, -3) to (0, 0), i = 10 gives y = -3 + 30 / 45 = -3, while cutting the sum -2.33
        // would give -2.
        const int64_t x = a[0] + int64_t(Wide(i) * dx / q), y = a[1] + int64_t(Wide(i) * dy / q);
        if (x >= 0 && x < 40 && y >= 0 && y < 24) expected[size_t(y * 40 + x)] = 0x00010203u;
      }
      for (size_t i = 0; i < Pixels(); ++i)
        ASSERT_EQ(Screen()[i], expected[i]) << a[0] << "," << a[1] << " to " << b[0] << "," << b[1] << ": pixel "
                                            << i % 40 << "," << i / 40;
    }
  }
}

TEST_F(PrimitivesTest, AbsentPrimitiveDrawsNothing) {
  MakeScreen(16, 8);
  const auto before = Copy();
  // The arguments describe a visible white area over the whole screen, so an unchanged copy shows
  // that the call itself draws nothing.
  DrawAbsentPrimitive(0, 0, 16, 8, 255, 255, 255, 100, 0, 0, 0);
  EXPECT_EQ(Copy(), before);
}

}  // namespace
