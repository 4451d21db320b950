// The picture's place in the window and the mapping of window points to game
// pixels and back: 1x, 1.5x, wide and tall areas, rounding at odd sizes.
#include "platform/letterbox.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
  int outW, outH, gameW, gameH;
  int x, y, w, h;
};

TEST(Letterbox, FitsWithTheAspectKept) {
  const FitCase cases[] = {
      {800, 600, 800, 600, 0, 0, 800, 600},      // 1x
      {1200, 900, 800, 600, 0, 0, 1200, 900},    // 1.5x
      {1920, 1080, 800, 600, 240, 0, 1440, 1080},  // wide: bars left and right
      {1600, 600, 800, 600, 400, 0, 800, 600},   // wide at 1x
      {800, 1000, 800, 600, 0, 200, 800, 600},   // tall: bars above and below
      {1366, 768, 800, 600, 171, 0, 1024, 768},  // 1024 wide, the odd margin on the right
      {1280, 1024, 800, 600, 0, 32, 1280, 960},
      {399, 300, 800, 600, 0, 0, 399, 299},  // 299.25 rounds down
      {401, 301, 800, 600, 0, 0, 401, 301},  // 300.75 rounds up
  };
  for (const FitCase& c : cases) {
    Letterbox b = Letterbox::Fit(c.outW, c.outH, c.gameW, c.gameH);
    EXPECT_EQ((std::vector<int>{b.x, b.y, b.w, b.h}), (std::vector<int>{c.x, c.y, c.w, c.h}))
        << c.outW << "x" << c.outH;
  }
  Letterbox none = Letterbox::Fit(0, 0, 800, 600);  // a minimised window
  int x = 5, y = 7;
  none.ToGame(&x, &y);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 7);
}

// At a scale of 1 or more every game pixel maps out and back to itself, and
// the window points between two such starts belong to the left one.
TEST(Letterbox, GamePixelsMapOutAndBack) {
  for (auto [outW, outH] : {std::pair{800, 600}, {1200, 900}, {1920, 1080}, {1366, 768}, {800, 1000}}) {
    Letterbox b = Letterbox::Fit(outW, outH, 800, 600);
    SCOPED_TRACE(std::to_string(outW) + "x" + std::to_string(outH));
    for (int g = 0; g < 800; ++g) {
      int x = g, y = g % 600;
      b.ToOutput(&x, &y);
      int nextX = g + 1, nextY = y;
      b.ToOutput(&nextX, &nextY);
      for (int px = x; px < nextX; ++px) {
        int gx = px, gy = y;
        b.ToGame(&gx, &gy);
        ASSERT_EQ(gx, g) << "window x " << px;
        ASSERT_EQ(gy, g % 600);
      }
    }
  }
}

TEST(Letterbox, BarsLieOutsideTheScreen) {
  Letterbox wide = Letterbox::Fit(1920, 1080, 800, 600);
  int x = 239, y = 0;
  wide.ToGame(&x, &y);
  EXPECT_EQ(x, -1);  // just left of the picture
  x = 240 + 1440, y = 1079;
  wide.ToGame(&x, &y);
  EXPECT_EQ(x, 800);  // just right of it
  EXPECT_EQ(y, 599);
  x = 0, y = 0;
  wide.ToGame(&x, &y);
  EXPECT_LT(x, 0);

  Letterbox scaled = Letterbox::Fit(1200, 900, 800, 600);
  x = 600, y = 450;  // the centre
  scaled.ToGame(&x, &y);
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 300);
  x = 1199, y = 899;
  scaled.ToGame(&x, &y);
  EXPECT_EQ(x, 799);
  EXPECT_EQ(y, 599);
  x = 799, y = 599;
  scaled.ToOutput(&x, &y);
  EXPECT_EQ(x, 1199);  // 798.5 x 1.5 starts at 1197 + 2
  EXPECT_EQ(y, 899);
}

}  // namespace
