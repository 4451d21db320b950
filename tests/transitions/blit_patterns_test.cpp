// The picture-blit patterns on a 64 x 48 screen: for a few steps, every
// screen pixel against the picture pixel worked out by hand (the coded
// pictures tell which picture and which of its pixels a screen pixel shows).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

#include "transitions/blit_patterns.h"
#include "transitions/transition_pattern_set.h"
#include "graphics/picture.h"
#include "support/pattern_stage.h"

namespace {

using testsupport::CodedPixel;
using testsupport::kNewTag;
using testsupport::kOldTag;
using testsupport::PatternStage;

constexpr int W = 64, H = 48;

// The expected pixel of screen (x, y).
using Expected = std::function<uint32_t(int x, int y)>;
uint32_t O(int x, int y) { return CodedPixel(kOldTag, x, y); }
uint32_t N(int x, int y) { return CodedPixel(kNewTag, x, y); }

std::string FirstDifference(const PatternStage& stage, const Expected& expected) {
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (stage.At(x, y) != expected(x, y)) {
        std::ostringstream out;
        out << "(" << x << ", " << y << ") holds 0x" << std::hex << stage.At(x, y) << " expected 0x" << expected(x, y);
        return out.str();
      }
  return "";
}

struct Case {
  int pattern, step, total;
  Expected expected;
};

void ExpectAll(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    PatternStage stage(W, H);
    stage.ClearScreen(0xFFFFFFFF);
    stage.Draw(c.pattern, c.step, c.total);
    EXPECT_EQ(FirstDifference(stage, c.expected), "") << "pattern " << c.pattern << " step " << c.step << "/" << c.total;
  }
}

TEST(SlideIn, TheNewPictureSlidesInOverTheStillOldOne) {
  ExpectAll({
      // From the top: 3/4 of the old still shows, rows 12.. in place.
      {10, 1, 4, [](int x, int y) { return y < 12 ? N(x, y + 36) : O(x, y); }},
      // From the right, half-way: old columns 0..31 in place, new 0..31 at 32..63.
      {11, 2, 4, [](int x, int y) { return x < 32 ? O(x, y) : N(x - 32, y); }},
      // From the bottom.
      {12, 1, 4, [](int x, int y) { return y < 36 ? O(x, y) : N(x, y - 36); }},
      // From the left.
      {13, 3, 4, [](int x, int y) { return x < 48 ? N(x + 16, y) : O(x, y); }},
      // 14-17 run the same slides backwards: the old picture slides out.
      {14, 1, 4, [](int x, int y) { return y < 36 ? O(x, y + 12) : N(x, y); }},
      {15, 1, 4, [](int x, int y) { return x < 16 ? N(x, y) : O(x - 16, y); }},
      {15, 0, 4, O},
      {17, 4, 4, N},
  });
}

TEST(Door, TheTwoHalvesOfTheNewPictureCloseOverTheOld) {
  ExpectAll({
      // Columns: B = 32 x 3/4 = 24; the old band 8..55 stays.
      {19, 1, 4,
       [](int x, int y) {
         if (x < 8) return N(x + 24, y);
         if (x >= 56) return N(x - 24, y);
         return O(x, y);
       }},
      {19, 0, 4, O},
      {19, 4, 4, N},  // the halves meet exactly at the middle
      // Rows, half-way: E = 12, the old band 12..35 stays.
      {18, 2, 4,
       [](int x, int y) {
         if (y < 12) return N(x, y + 12);
         if (y >= 36) return N(x, y - 12);
         return O(x, y);
       }},
      // Reversed (21): the doors open on the new picture; at step 1 they are
      // where the forward doors are at step 3 (B = 8).
      {21, 1, 4,
       [](int x, int y) {
         if (x < 24) return O(x + 8, y);
         if (x >= 40) return O(x - 8, y);
         return N(x, y);
       }},
  });
}

TEST(Push, TheNewPicturePushesTheOldOneOut) {
  ExpectAll({
      // Down, half-way: the old picture's top half fills the screen's bottom half.
      {61, 2, 4, [](int x, int y) { return y < 24 ? N(x, y + 24) : O(x, y - 24); }},
      // Left.
      {62, 1, 4, [](int x, int y) { return x < 48 ? O(x + 16, y) : N(x - 48, y); }},
      // Up.
      {63, 1, 4, [](int x, int y) { return y < 36 ? O(x, y + 12) : N(x, y - 36); }},
      // Right.
      {64, 3, 4, [](int x, int y) { return x < 48 ? N(x + 16, y) : O(x - 48, y); }},
  });
}

TEST(Bounce, TheFallTakesNineSeventeenthsAndBouncesTwice) {
  EXPECT_EQ(CBouncePattern::FallHeight(0, 17, H), 48);
  EXPECT_EQ(CBouncePattern::FallHeight(4, 17, H), 39);  // 48 (1 - 16/81) + 0.5
  EXPECT_EQ(CBouncePattern::FallHeight(9, 17, H), 0);   // first landing
  EXPECT_EQ(CBouncePattern::FallHeight(12, 17, H), 5);  // the first bounce
  EXPECT_EQ(CBouncePattern::FallHeight(15, 17, H), 0);  // second landing
  EXPECT_GT(CBouncePattern::FallHeight(16, 17, H), 0);  // the second bounce
  EXPECT_EQ(CBouncePattern::FallHeight(17, 17, H), 0);
  for (int b : {1, 2, 3, 5}) EXPECT_EQ(CBouncePattern::FallHeight(b, b, H), 0) << b;
  ExpectAll({
      {23, 12, 17, [](int x, int y) { return y < 43 ? N(x, y + 5) : O(x, y); }},
      {23, 4, 17, [](int x, int y) { return y < 9 ? N(x, y + 39) : O(x, y); }},
      // Variant 1: the old picture drops away and bounces on the new one.
      {73, 12, 17, [](int x, int y) { return y < 43 ? N(x, y) : O(x, y - 43); }},
  });
}

TEST(BandScroll, BandsScrollOppositeWaysAndComeToRestOnTheNewPicture) {
  ExpectAll({
      // Two column bands at step 5 of 10. Band 0: T = 7, rem 2,
      // o = 4 x 5 x 48 / 49 = 19, t = 67: old at -29, new at 19. Band 1:
      // T = 8, rem 3, o = 9 x 7 x 48 / 64 = 47 -> 96 - 47 = 49, t = 1: new at
      // -47, old at 1.
      {69, 5, 10,
       [](int x, int y) {
         if (x < 32) return y < 19 ? O(x, y + 29) : N(x, y - 19);
         return y < 1 ? N(x, y + 47) : O(x, y - 1);
       }},
      // Two row bands: the same along the rows (D = 64). Band 0: o = 4 x 5 x
      // 64 / 49 = 26, t = 90: old at -38, new at 26. Band 1: o = 9 x 7 x 64 /
      // 64 = 63 -> 65, t = 1: new at -63, old at 1.
      {74, 5, 10,
       [](int x, int y) {
         if (y < 24) return x < 26 ? O(x + 38, y) : N(x - 26, y);
         return x < 1 ? N(x + 63, y) : O(x - 1, y);
       }},
      {72, 9, 10, N},  // from total - 1 on the new picture stands whole
      {72, 0, 1, O},   // but step 0 of a single step is still the old picture
      {72, 1, 1, N},
  });
}

TEST(ZoomBox, TheNewPictureGrowsOutOfTheMiddle) {
  // Step 2 of 4: g = 24, h = 16: the box is x 16..47, y 12..35.
  auto inBox = [](int x, int y) { return x >= 16 && x < 48 && y >= 12 && y < 36; };
  for (int n : {84, 86}) {
    PatternStage stage(W, H);
    if (n == 86) {  // a blend of coded pixels can round back to the old one: solid colours
      std::fill_n(stage.New().GetPixels(), W * H, 0x00204080u);
      stage.New().GetPixels()[0] = 0x00FFFFFF;  // the colour key: the first pixel
    }
    stage.Draw(n, 2, 4);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        if (!inBox(x, y)) {
          ASSERT_EQ(stage.At(x, y), O(x, y)) << n << " " << x << "," << y;
        } else if (n == 84) {
          ASSERT_EQ(stage.At(x, y) >> 16, uint32_t(kNewTag)) << x << "," << y;  // the new picture, scaled
        } else if (x != 16 || y != 12) {  // (16, 12) shows the new picture's first pixel: its colour key
          ASSERT_NE(stage.At(x, y), O(x, y)) << x << "," << y;  // faded in at 50 %
          ASSERT_NE(stage.At(x, y), 0x00204080u) << x << "," << y;
        } else {
          ASSERT_EQ(stage.At(x, y), O(x, y));
        }
      }
    if (n == 84) {
      EXPECT_EQ(stage.At(16, 12), N(0, 0));
      EXPECT_EQ(stage.At(47, 35), N(62, 46));  // half size: every second pixel
    }
  }
  // Reversed (85): the old picture shrinks into the middle over the new one.
  PatternStage stage(W, H);
  stage.Draw(85, 2, 4);
  EXPECT_EQ(stage.At(0, 0), N(0, 0));
  EXPECT_EQ(stage.At(16, 12) >> 16, uint32_t(kOldTag));
}

TEST(CrossFade, TheScreenGoesFromOldToNewByPercent) {
  PatternStage stage(W, H);
  std::fill_n(stage.Old().GetPixels(), W * H, 0x00C86420u);
  std::fill_n(stage.New().GetPixels(), W * H, 0x00204080u);
  // step 1 of 3 is 33 %, as the picture's cross-fade draws it.
  stage.Draw(0, 1, 3);
  const std::vector<uint32_t> drawn = stage.ScreenCopy();
  stage.Old().CrossFadeToScreen(&stage.New(), 33);
  EXPECT_EQ(stage.ScreenCopy(), drawn);
  stage.Old().CrossFadeToScreen(&stage.New(), 34);
  EXPECT_NE(stage.ScreenCopy(), drawn);

  // Without an old picture the new one is blended onto the screen.
  stage.ClearScreen(0x00808080);
  stage.Set().Draw(0, nullptr, &stage.New(), 1, 2);
  const std::vector<uint32_t> blended = stage.ScreenCopy();
  stage.ClearScreen(0x00808080);
  stage.New().BlendOntoScreen(50);
  EXPECT_EQ(stage.ScreenCopy(), blended);
  EXPECT_NE(blended[0], 0x00808080u);
  stage.ClearScreen(0x00808080);
  stage.Set().Draw(0, nullptr, &stage.New(), 0, 2);
  EXPECT_EQ(stage.At(5, 5), 0x00808080u);
}

}  // namespace
