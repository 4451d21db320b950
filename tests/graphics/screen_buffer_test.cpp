// The screen buffer's update list: clipping, containment, the overflow into a
// full update and the two-frame full-update request.
#include "graphics/screen_buffer.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

struct R {
  int x, y, w, h;
  bool operator==(const R&) const = default;
};

R Stored(int i) {
  R r{};
  EXPECT_EQ(GetUpdateRect(i, r.x, r.y, r.w, r.h), 1);
  return r;
}

class ScreenBufferTest : public ::testing::Test {
 protected:
  ScreenBufferTest() : screen_(800, 600) {
    // Two resets leave any earlier request behind: a frame with no full update.
    ResetUpdateRects();
    ResetUpdateRects();
  }
  CScreenBuffer screen_;
};

TEST_F(ScreenBufferTest, CreatesTheBufferWithSpareRowsAndWholeScreenClip) {
  ASSERT_NE(GetScreenPixels(), nullptr);
  ASSERT_NE(GetScreenLineBuffer(), nullptr);
  EXPECT_EQ(GetScreenWidth(), 800);
  EXPECT_EQ(GetScreenHeight(), 600);
  EXPECT_EQ(std::make_tuple(GetClipLeft(), GetClipTop(), GetClipRight(), GetClipBottom()),
            std::make_tuple(0, 0, 800, 600));
  // The two spare rows after the last visible row belong to the buffer.
  GetScreenPixels()[800 * 602 - 1] = 0x123456;
  GetScreenLineBuffer()[600 * 32 - 1] = 1;
  EXPECT_EQ(GetScreenPixels()[800 * 602 - 1], 0x123456u);
}

TEST_F(ScreenBufferTest, ClipToScreen) {
  struct Case {
    R in;
    int result;
    R out;
  } cases[] = {
      {{790, 590, 20, 20}, 1, {790, 590, 10, 10}},
      {{-20, 0, 20, 5}, 0, {-20, 0, 20, 5}},
      {{-10, -10, 30, 30}, 1, {0, 0, 20, 20}},
      {{0, 0, 0, 5}, 0, {0, 0, 0, 5}},
      {{800, 0, 5, 5}, 0, {800, 0, 5, 5}},
      {{0, 599, 5, 5}, 1, {0, 599, 5, 1}},
      {{-100, -100, 2000, 2000}, 1, {0, 0, 800, 600}},
  };
  for (const Case& c : cases) {
    R r = c.in;
    EXPECT_EQ(ClipToScreen(r.x, r.y, r.w, r.h), c.result) << c.in.x << "," << c.in.y;
    EXPECT_EQ(r, c.out) << c.in.x << "," << c.in.y;
  }
}

TEST_F(ScreenBufferTest, RectanglesAreClippedAndContainedOnesDropped) {
  AddUpdateRect(-10, -10, 30, 30);
  ASSERT_EQ(GetUpdateRectCount(), 1);
  EXPECT_EQ(Stored(0), (R{0, 0, 20, 20}));
  AddUpdateRect(0, 0, 20, 20);
  AddUpdateRect(5, 5, 4, 4);
  EXPECT_EQ(GetUpdateRectCount(), 1);
  // Overlapping but not contained: stored whole, no merging.
  AddUpdateRect(10, 10, 20, 20);
  AddUpdateRect(790, 595, 50, 50);
  AddUpdateRect(800, 0, 5, 5);
  AddUpdateRect(-5, 0, 5, 5);
  AddUpdateRect(3, 3, 0, 9);
  // Sums that overflow 32 bits neither wrap into the screen nor past it.
  AddUpdateRect(INT32_MAX - 5, 0, 100, 10);
  AddUpdateRect(INT32_MIN + 1, 0, -100, 10);
  ASSERT_EQ(GetUpdateRectCount(), 3);
  EXPECT_EQ(Stored(1), (R{10, 10, 20, 20}));
  EXPECT_EQ(Stored(2), (R{790, 595, 10, 5}));
  EXPECT_EQ(IsFullUpdate(), 0);
  AddUpdateRect(700, 500, INT32_MAX, INT32_MAX);
  ASSERT_EQ(GetUpdateRectCount(), 4);
  EXPECT_EQ(Stored(3), (R{700, 500, 100, 100}));

  R r{1, 1, 1, 1};
  EXPECT_EQ(GetUpdateRect(-1, r.x, r.y, r.w, r.h), 0);
  EXPECT_EQ(r, (R{0, 0, 8, 8}));
  r = {1, 1, 1, 1};
  EXPECT_EQ(GetUpdateRect(4, r.x, r.y, r.w, r.h), 0);
  EXPECT_EQ(r, (R{0, 0, 8, 8}));
}

TEST_F(ScreenBufferTest, TheRectangleAfterTheLastSlotMakesAFullUpdate) {
  for (int i = 0; i < kMaxUpdateRects; ++i) AddUpdateRect(i * 2, 0, 1, 1);
  EXPECT_EQ(GetUpdateRectCount(), 255);
  EXPECT_EQ(IsFullUpdate(), 0);
  AddUpdateRect(0, 100, 1, 1);
  EXPECT_EQ(GetUpdateRectCount(), 255);
  EXPECT_EQ(IsFullUpdate(), 1);
  // The overflow counts for this frame only.
  ResetUpdateRects();
  EXPECT_EQ(IsFullUpdate(), 0);
  EXPECT_EQ(GetUpdateRectCount(), 0);
}

TEST_F(ScreenBufferTest, AreaReachingTheScreenMakesAFullUpdateEvenWhenOverlapping) {
  AddUpdateRect(0, 0, 800, 300);
  AddUpdateRect(0, 200, 800, 299);
  EXPECT_EQ(IsFullUpdate(), 0);
  AddUpdateRect(0, 499, 400, 3);  // 240000 + 239200 + 1200 = 480400 >= 480000
  EXPECT_EQ(IsFullUpdate(), 1);
}

TEST_F(ScreenBufferTest, FullUpdateRequestCoversThisFrameAndTheNext) {
  AddUpdateRect(0, 0, 8, 8);
  EXPECT_EQ(RequestFullUpdate(), 0);
  EXPECT_EQ(IsFullUpdate(), 1);
  ResetUpdateRects();
  EXPECT_EQ(IsFullUpdate(), 1);
  ResetUpdateRects();
  EXPECT_EQ(IsFullUpdate(), 0);
  // SetFullUpdate raises this frame only.
  SetFullUpdate(1);
  EXPECT_EQ(IsFullUpdate(), 1);
  ResetUpdateRects();
  EXPECT_EQ(IsFullUpdate(), 0);
}

}  // namespace
