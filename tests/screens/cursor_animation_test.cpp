// The slot cursor's frames over time for each kind of animation: looping,
// stopping, back and forth, and the cross-fade shares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/cursor_animation.h"

namespace {

// The frames shown over `steps` advances, one letter per step ("0123...").
std::string Frames(int32_t patterns, int32_t speed, int32_t type, int steps) {
  CCursorAnimation a;
  a.Configure(patterns, speed, type);
  std::string shown;
  for (int i = 0; i < steps; ++i) {
    shown += char('0' + a.Frame().frame);
    a.Advance();
  }
  return shown;
}

TEST(CursorAnimation, FramesFollowTheType) {
  struct Case {
    int32_t patterns, speed, type;
    int steps;
    std::string frames;
  };
  const Case cases[] = {
      {4, 2, 4, 16, "0011223322110000"},  // back and forth, stops on frame 0
      {4, 1, 2, 7, "0123333"},            // stops on the last frame
      {3, 1, 1, 7, "0120120"},            // loops
      {3, 1, 3, 9, "012101210"},          // back and forth, loops
      {1, 3, 1, 4, "0000"},               // one pattern never moves
      {0, 0, 0, 3, "000"},
      {3, 1, 9, 4, "0120"},               // a type above 8 acts as 5
      {3, 1, -2, 4, "0120"},              // below 1 as 1
      {2, 0, 1, 4, "0101"},               // speed 0 acts as 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.patterns) + " patterns, speed " + std::to_string(c.speed) + ", type " +
                 std::to_string(c.type));
    EXPECT_EQ(Frames(c.patterns, c.speed, c.type, c.steps), c.frames);
  }
}

TEST(CursorAnimation, CrossFadeSharesTheFrameWithTheNextOne) {
  CCursorAnimation a;
  a.Configure(3, 4, 5);
  for (int i = 0; i < 5; ++i) a.Advance();
  CursorFrame f = a.Frame();
  EXPECT_EQ(f.frame, 1);
  EXPECT_EQ(f.next, 2);
  EXPECT_EQ(f.percent, 75);
  for (int i = 0; i < 6; ++i) a.Advance();  // counter 11: frame 2 fading into frame 0
  f = a.Frame();
  EXPECT_EQ(f.frame, 2);
  EXPECT_EQ(f.next, 0);
  EXPECT_EQ(f.percent, 25);
  a.Reset();
  EXPECT_EQ(a.Frame().frame, 0);
  EXPECT_EQ(a.Frame().percent, 100);

  // Stopping with a cross-fade: at the end the last frame fades into itself.
  a.Configure(2, 2, 6);
  for (int i = 0; i < 10; ++i) a.Advance();
  f = a.Frame();
  EXPECT_EQ(f.frame, 1);
  EXPECT_EQ(f.next, 1);
}

}  // namespace
