// The click-wait cursor: pattern and percent sequences of each kind, how the
// kinds take their settings from kind 1, the text end that kinds 3 and 4
// follow, its look pictures and the screen it keeps under itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parts/message_cursor.h"
#include "parts/work_picture_pool.h"
#include "parts_fixture.h"

namespace {

// Sets up cursors from small settings sections and follows them in two ways: through the pattern
// and percent they report frame by frame, and through the pixels they draw. A cursor reads its
// settings when it is made, so each test writes the section first and makes the cursor after it.
// Calls count the kinds from 0, while most keys count them from 1, so kind 2 in a call is the one
// set by the keys ending in 3. The last test draws through a work picture pool and expects the
// screen back unchanged.
class MessageCursorTest : public partstest::PartsTest {};

TEST_F(MessageCursorTest, PatternAndPercentSequencesFollowEachKindsSettings) {
  // Kind 1 sets the defaults of kinds 2 and 4; kind 3 has its own.
  WriteSection("messageCursor", {{"animePattern1", "4"}, {"animeReverse1", "1"}, {"percentStart1", "100"},
                                 {"percentEnd1", "0"}, {"percentLoop1", "10"}, {"percentReverse1", "1"},
                                 {"animePattern3", "3"}, {"animeSpeed3", "2"}, {"animeReverse3", "0"},
                                 {"percentStart3", "40"}, {"percentEnd3", "80"}, {"percentLoop3", "4"},
                                 {"percentReverse3", "0"}});
  CMessageCursor cursor(nullptr, 0);
  // Four patterns there and back take six steps, as the end patterns are shown once per turn and
  // not twice.
  const std::vector<int> thereAndBack = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0};
  const std::vector<int> slowLoop = {0, 0, 1, 1, 2, 2, 0, 0, 1, 1, 2, 2, 0};
  std::vector<int> fade;  // 100 down to 0 over 10 frames, then back up
  // For frame 13 this gives 100 - 10 * (20 - 13) = 30, on the way back up; frame 10 is the turning
  // point at 0.
  for (int c = 0; c < 20; ++c) fade.push_back(100 - 10 * (c < 10 ? c : 20 - c));
  // Four frames from 40 to 80 make steps of 10. Without the reverse the ramp starts over when it
  // would reach 80, so the end value itself is not shown.
  const std::vector<int> ramp = {40, 50, 60, 70, 40, 50, 60, 70};
  for (int kind = 0; kind < 4; ++kind) {
    // A new cursor for each kind, because Animate moves all the kinds on together and the
    // sequences are expected from frame 0.
    CMessageCursor fresh(nullptr, 0);
    std::vector<int> patterns, percents;
    for (int f = 0; f < 20; ++f) {
      // Both values are read before Animate, so the first entry is the state a new cursor starts
      // in.
      patterns.push_back(fresh.ShownPattern(kind));
      percents.push_back(fresh.Percent(kind));
      fresh.Animate(1);
    }
    const std::vector<int>& wantPatterns = kind == 2 ? slowLoop : thereAndBack;
    EXPECT_EQ(std::vector<int>(patterns.begin(), patterns.begin() + 13), wantPatterns) << "kind " << kind;
    if (kind == 2) {
      EXPECT_EQ(std::vector<int>(percents.begin(), percents.begin() + 8), ramp);
    } else {
      EXPECT_EQ(percents, fade) << "kind " << kind;
    }
  }
  // Several frames at once move the pattern on by whole steps.
  cursor.Animate(5);
  EXPECT_EQ(cursor.ShownPattern(0), 1);  // step 5 of the there-and-back cycle
  EXPECT_EQ(cursor.ShownPattern(2), 2);  // 5 frames at 2 a pattern: two steps, 1 frame left over
}

TEST_F(MessageCursorTest, ZeroSpeedsAndLoopsCountAsOne) {
  // A pattern count, speed or loop length of zero or less would otherwise end up as a divisor or
  // an endless step. Held to one, a single pattern stays at 0 and the percent stays within its
  // range.
  WriteSection("messageCursor", {{"animePattern1", "0"}, {"animeSpeed1", "0"}, {"percentLoop1", "-3"},
                                 {"percentStart1", "0"}, {"percentEnd1", "100"}});
  CMessageCursor cursor(nullptr, 0);
  for (int f = 0; f < 5; ++f) {
    cursor.Animate(1);
    EXPECT_EQ(cursor.ShownPattern(0), 0);
    EXPECT_GE(cursor.Percent(0), 0);
    EXPECT_LE(cursor.Percent(0), 100);
  }
}

TEST_F(MessageCursorTest, DrawsThePatternAtItsPlaceAndKindsThreeAndFourFollowTheTextEnd) {
  // Two 4 x 4 patterns side by side: red then green.
  partstest::WriteSysPicture(folder_, "cur", 8, 4, [](int x, int) { return x < 4 ? 0xFF0000u : 0x00FF00u; });
  // The text end is set to (30, 20) below. A kind that follows it adds its own place, giving (32,
  // 21); fullFixX or fullFixY drops the text end on that axis alone, so x becomes 2 in the fifth
  // case and y becomes 1 in the sixth.
  struct Case {
    int fullFixX, fullFixY, kind, wantX, wantY;
  } cases[] = {
      {0, 0, 0, 5, 6}, {0, 0, 1, 5, 6},  // kind 2 stands where kind 1 does
      {0, 0, 2, 30 + 2, 20 + 1}, {0, 0, 3, 30 + 2, 20 + 1},  // kind 4 where kind 3 does
      {1, 0, 2, 2, 20 + 1},      {0, 1, 3, 30 + 2, 1},
  };
  for (const Case& c : cases) {
    WriteSection("messageCursor", {{"fullFixX", std::to_string(c.fullFixX)}, {"fullFixY", std::to_string(c.fullFixY)},
                                   {"filenameCursor1", "cur"}, {"sizeX1", "4"}, {"sizeY1", "4"}, {"printX1", "5"},
                                   {"printY1", "6"}, {"printX3", "2"}, {"printY3", "1"}, {"animePattern1", "2"}});
    CMessageCursor cursor(nullptr, 0);
    cursor.SetTextEnd(30, 20);
    Clear(0);
    ResetUpdateRects();
    cursor.Print(c.kind, 0);
    EXPECT_EQ(Pixel(c.wantX, c.wantY), 0xFF0000u) << "kind " << c.kind;
    EXPECT_EQ(Pixel(c.wantX + 3, c.wantY + 3), 0xFF0000u) << "kind " << c.kind;
    // Two opposite corners and a count of 16 together pin down the exact 4 x 4 square, with no
    // pixel of the second pattern beside it.
    EXPECT_EQ(CountNot(0), 16) << "kind " << c.kind;
    int x, y, w, h;
    ASSERT_EQ(GetUpdateRect(0, x, y, w, h), 1);
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{c.wantX, c.wantY, 4, 4}));
    // No animeSpeed is given, and by default one frame is enough to reach the next pattern.
    cursor.Animate(1);
    cursor.Print(c.kind, 0);
    EXPECT_EQ(Pixel(c.wantX, c.wantY), 0x00FF00u) << "the second pattern, kind " << c.kind;
  }
  CMessageCursor cursor(nullptr, 0);
  Clear(0);
  // Kinds outside 0 to 3 draw nothing. The section of the last case is still in place, so a valid
  // kind would have left pixels here.
  cursor.Print(4, 0);
  cursor.Print(-1, 0);
  EXPECT_EQ(CountNot(0), 0);
}

TEST_F(MessageCursorTest, PercentsBelowOneHundredBlendAndZeroDrawsNothing) {
  partstest::WriteSolidPicture(folder_, "cur", 4, 4, 0xC8C8C8);
  // Equal start and end hold the percent still. At 50 the grey is mixed with the black screen, so
  // the pixel is neither black nor the full colour; a negative percent is treated like zero.
  struct Case {
    int start, end;
    bool drawn, opaque;
  } cases[] = {{100, 100, true, true}, {50, 50, true, false}, {0, 0, false, false}, {-5, -5, false, false}};
  for (const Case& c : cases) {
    WriteSection("messageCursor", {{"filenameCursor1", "cur"}, {"sizeX1", "4"}, {"sizeY1", "4"},
                                   {"percentStart1", std::to_string(c.start)}, {"percentEnd1", std::to_string(c.end)}});
    CMessageCursor cursor(nullptr, 0);
    Clear(0);
    cursor.Print(0, 0);
    const uint32_t p = Pixel(1, 1);
    EXPECT_EQ(p != 0, c.drawn) << c.start;
    if (c.drawn) {
      EXPECT_EQ(p == 0xC8C8C8u, c.opaque) << c.start;
    }
  }
}

TEST_F(MessageCursorTest, LookKeysCountTheKindFromZeroAndTheLooksFromOne) {
  // With kind 3 placed at 0 and no text end set, all four kinds are drawn over pixel (0, 0).
  std::vector<std::pair<std::string, std::string>> keys = {
      {"cursorNumberScript", "2"}, {"sizeX1", "4"}, {"sizeY1", "4"}, {"printX3", "0"}, {"printY3", "0"}};
  for (int kind = 0; kind < 4; ++kind)
    for (int script = 1; script <= 2; ++script) {
      const std::string name = "c" + std::to_string(kind) + std::to_string(script);
      keys.push_back({"filenameCursor" + std::to_string(kind) + "_" + std::to_string(script), name});
      // Each of the eight pictures gets its own colour, kind in the high digit and look in the low
      // byte: kind 2 with look 1 is 0x300010.
      partstest::WriteSolidPicture(folder_, name, 4, 4, uint32_t(0x100000 * (kind + 1) + 0x10 * script));
    }
  WriteSection("messageCursor", keys);
  CMessageCursor cursor(nullptr, 0);
  for (int script = 0; script < 3; ++script) {
    cursor.SetScriptNumber(script);
    for (int kind = 0; kind < 4; ++kind) {
      cursor.Print(kind, 0);
      const int look = script < 2 ? script : 0;  // out of range shows look 0
      EXPECT_EQ(Pixel(0, 0), uint32_t(0x100000 * (kind + 1) + 0x10 * (look + 1))) << kind << " " << script;
    }
  }
}

TEST_F(MessageCursorTest, TheScreenUnderTheCursorComesBackExactly) {
  partstest::WriteSolidPicture(folder_, "cur", 24, 10, 0xFFFFFF);
  // The slot is as wide as the widest kind and as tall as the tallest.
  WriteSection("messageCursor", {{"filenameCursor1", "cur"}, {"sizeX1", "6"}, {"sizeY1", "10"}, {"sizeX3", "24"},
                                 {"sizeY3", "3"}, {"printX3", "-4"}, {"printY3", "-2"}});
  CWorkPicturePool pool;
  CMessageCursor cursor(&pool, 2);
  // All kinds share one slot, so it must hold the largest size on each axis: the width comes from
  // kind 3 and the height from kind 1.
  EXPECT_EQ(cursor.GetSlotWidth(0), 24);
  EXPECT_EQ(cursor.GetSlotHeight(0), 10);
  FillPattern();
  const uint64_t before = Checksum();
  // The last text end puts the cursor at (-4, -2), partly off the left and top edges, so only one
  // of its three rows is on the screen and the background must be clipped in the same way.
  const int ends[][2] = {{10, 10}, {80, 60}, {0, 0}};
  for (const auto& end : ends) {
    // The restore has to come before the next print, or the cursor's own pixels would be saved as
    // background and stay behind when it moves.
    pool.RestoreAll();
    EXPECT_EQ(Checksum(), before);
    cursor.SetTextEnd(end[0], end[1]);
    cursor.Animate(1);
    cursor.Print(2, 1);
    EXPECT_NE(Checksum(), before);
  }
  pool.RestoreAll();
  EXPECT_EQ(Checksum(), before);
}

}  // namespace
