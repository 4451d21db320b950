// The scripted run's input script and the screen checksum.
#include <gtest/gtest.h>

#include <vector>

#include "host/scripted_input.h"

using host::ScriptedInput;

// Semicolons and newlines both separate commands. The script names frames 20, 5, 9, 7, 30 and the
// steps come out as 5, 7, 9, 20, 30; the frame limit and the comment line add no step.
TEST(ScriptedInput, ParsesCommandsInFrameOrder) {
  std::string error;
  auto s = ScriptedInput::Parse(
      "frames 90\n# a comment\n20 key Return; 5 click 400 300;9 dump shot.ppm\n\n7 checksum; 30 wheel -2", &error);
  ASSERT_NE(s, nullptr) << error;
  EXPECT_EQ(s->FrameLimit(), 90);
  ASSERT_EQ(s->Steps().size(), 5u);
  EXPECT_EQ(s->Steps()[0].kind, ScriptedInput::Kind::kClick);
  EXPECT_EQ(s->Steps()[0].x, 400);
  EXPECT_EQ(s->Steps()[0].y, 300);
  EXPECT_EQ(s->Steps()[1].frame, 7);
  EXPECT_EQ(s->Steps()[2].name, "shot.ppm");
  EXPECT_EQ(s->Steps()[3].kind, ScriptedInput::Kind::kKey);
  EXPECT_EQ(s->Steps()[3].name, "Return");
  EXPECT_EQ(s->Steps()[4].kind, ScriptedInput::Kind::kWheel);
  // The wheel's signed amount is kept in x, so a negative turn must survive parsing.
  EXPECT_EQ(s->Steps()[4].x, -2);
  EXPECT_FALSE(s->IsPaced());
  EXPECT_NE(&s->GetClock(), &host::SystemClock());
}

TEST(ScriptedInput, APacedScriptRunsOnTheMachinesClock) {
  std::string error;
  auto s = ScriptedInput::Parse("paced; frames 10; 3 click 1 2", &error);
  ASSERT_NE(s, nullptr) << error;
  EXPECT_TRUE(s->IsPaced());
  EXPECT_EQ(&s->GetClock(), &host::SystemClock());
  EXPECT_EQ(s->FrameLimit(), 10);
  EXPECT_EQ(s->Steps().size(), 1u);
}

TEST(ScriptedInput, MalformedScriptsAreRefusedWithTheLine) {
  // Each entry breaks one rule: a missing, extra or non-numeric argument, an unknown command, a
  // number out of range, or a dump name that has a path in it or is not a stem followed by .ppm.
  for (const char* text : {"frames 0", "frames", "0 click 1 2", "x click 1 2", "5", "5 jump", "5 click 1",
                           "5 click a b", "5 checksum 3", "5 title x", "5 wheel", "5 wheel up", "5 wheel 1 2", "5 dump ../save.ppm", "5 dump sav\\data1.sav",
                           "5 dump /tmp/x.ppm", "5 dump shot.png", "5 dump .ppm", "frames 100000001", "2147483647 click 1 2", "paced 1"}) {
    std::string error;
    EXPECT_EQ(ScriptedInput::Parse(text, &error), nullptr) << text;
    EXPECT_NE(error.find(text), std::string::npos) << error;
  }
}

// Reading the clock twice gives the same time; only the sleeps add up, 45 + 1 = 46.
TEST(ScriptedInput, TheVirtualClockMovesOnlyWhenSleptOn) {
  host::VirtualClock clock;
  const uint32_t start = clock.NowMs();
  EXPECT_EQ(clock.NowMs(), start);
  clock.SleepMs(45);
  clock.SleepMs(1);
  EXPECT_EQ(host::ElapsedMs(start, clock.NowMs()), 46);
}

TEST(ScreenChecksum, FollowsEveryColourByteButNotTheUnusedOne) {
  std::vector<uint32_t> a(16 * 4, 0x00102030);
  const uint64_t base = host::ScreenChecksum(a.data(), 16, 4);
  std::vector<uint32_t> b = a;
  for (uint32_t& p : b) p |= 0xFF000000u;
  EXPECT_EQ(host::ScreenChecksum(b.data(), 16, 4), base);
  for (uint32_t change : {0x00010000u, 0x00000100u, 0x00000001u}) {
    b = a;
    // Index 63 is the last of the 16 * 4 pixels, so a sum that stops early fails here; each mask
    // flips the lowest bit of one colour byte.
    b[63] ^= change;
    EXPECT_NE(host::ScreenChecksum(b.data(), 16, 4), base) << change;
  }
  // Two pixels swapped give another checksum.
  b = a;
  // b and c hold the same pixel values and differ only in which place has the red one, so a plain
  // sum of pixels would not tell them apart.
  b[0] = 0x00FF0000;
  std::vector<uint32_t> c = a;
  c[1] = 0x00FF0000;
  EXPECT_NE(host::ScreenChecksum(b.data(), 16, 4), host::ScreenChecksum(c.data(), 16, 4));
  // All pixels of a are equal, so only the number of rows differs here.
  EXPECT_NE(host::ScreenChecksum(a.data(), 16, 4), host::ScreenChecksum(a.data(), 16, 3));
}
