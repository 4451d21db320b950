// The frame-skip controller: the level its lateness gives, the skip a caller
// gets for its limit, the payback of skipped frames, and the game's
// SetFrameSkipLimit over it through whole frames.
#include <gtest/gtest.h>

#include "core/frame_skip.h"
#include "product/game.h"
#include "support/game_harness.h"

using testsupport::GameHarness;
using testsupport::WriteMinimalGameFiles;

namespace {

// A controller (threshold 50, step 10) at a level, given the time that brings
// its lateness to `time`.
struct LevelCase {
  int32_t startLevel;
  int32_t time;
  int32_t maxLevel;
  int32_t level;
};

CFrameSkip AtLevel(int32_t level, int32_t maxLevel) {
  CFrameSkip s;
  s.SetMaxSkip(maxLevel);
  // Each of these lateness values lies just above the bound of the next level.
  const int32_t lateness[] = {60, 501, 1001};
  for (int32_t i = 0; i < level; ++i) s.AddFrameTime(lateness[i] - int32_t(s.GetLateness()));
  return s;
}

}  // namespace

TEST(FrameSkipTest, LatenessRaisesAndLowersTheLevelOneStepAtATime) {
  const LevelCase cases[] = {
      {0, 40, 3, 0},    // below the threshold
      {0, 60, 3, 1},    // above it: one level up
      {1, 501, 3, 2},   // beyond step x level x threshold
      {1, 499, 3, 1},   // not beyond it
      {0, 5000, 3, 1},  // one level a frame, however late
      {2, 400, 3, 1},   // below step x (level - 1) x threshold: down
      {2, 600, 3, 2},
      {3, 1600, 3, 3},  // never above the maximum
      {2, 1100, 2, 2},
  };
  for (const LevelCase& c : cases) {
    CFrameSkip s = AtLevel(c.startLevel, c.maxLevel);
    ASSERT_EQ(s.GetLevel(), c.startLevel) << c.time;
    s.AddFrameTime(c.time - int32_t(s.GetLateness()));
    EXPECT_EQ(s.GetLateness(), c.time);
    EXPECT_EQ(s.GetLevel(), c.level) << "from " << c.startLevel << " with " << c.time;
  }
}

TEST(FrameSkipTest, SkipIsTheLimitBelowTheLevelElseTheLevel) {
  CFrameSkip s = AtLevel(2, 3);
  const struct {
    int32_t limit, skip;
  } cases[] = {{-1, 2}, {5, 2}, {2, 2}, {1, 1}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(s.GetSkip(c.limit), c.skip) << c.limit;
}

TEST(FrameSkipTest, ConsumedFramesArePaidBackAndAFrameWithoutConsumerResets) {
  CFrameSkip s;
  s.AddFrameTime(120);
  EXPECT_EQ(s.GetLevel(), 1);
  s.Consume(1);
  EXPECT_EQ(s.GetLateness(), 70);
  s.Consume(5);  // never more than one threshold below zero
  EXPECT_EQ(s.GetLateness(), -50);
  s.EndFrame();  // consumed: kept
  EXPECT_EQ(s.GetLateness(), -50);

  s.AddFrameTime(200);
  EXPECT_EQ(s.GetLevel(), 1);
  s.EndFrame();  // nobody consumed this frame
  EXPECT_EQ(s.GetLateness(), 0);
  EXPECT_EQ(s.GetLevel(), 0);

  s.SetThreshold(100);  // a new frame time
  s.AddFrameTime(90);
  EXPECT_EQ(s.GetLevel(), 0);
}

TEST(FrameSkipTest, TheGameHandsOutTheSkipOfLateFramesAndPaysItBack) {
  GameHarness h;
  WriteMinimalGameFiles(h.Folder(), {{"frameTime", "50"}, {"maxSkipFrame", "3"}, {"skipAdjustFrame", "2"}});
  CGame& game = h.Start();
  CFrameSkip& skip = game.GetFrameSkip();

  // Whole frames of 250 ms: the level climbs one a frame while the skip
  // asked for within the frame keeps the lateness from being reset.
  std::vector<int32_t> taken;
  for (int i = 0; i < 4; ++i) {
    skip.AddFrameTime(250);
    taken.push_back(game.SetFrameSkipLimit(5));
    skip.EndFrame();
  }
  EXPECT_EQ(taken, (std::vector<int32_t>{1, 2, 3, 3}));
  EXPECT_EQ(skip.GetLateness(), 4 * 250 - (1 + 2 + 3 + 3) * 50);

  EXPECT_EQ(game.SetFrameSkipLimit(1), 1);  // the caller's own limit
  EXPECT_EQ(game.SetFrameSkipLimit(0), 3);  // 0 stands for maxSkipFrame
  EXPECT_EQ(game.SetFrameSkipLimit(-1), 0);
  EXPECT_EQ(skip.GetLevel(), 0);
  EXPECT_EQ(skip.GetLateness(), 0);

  // A frame of the game where nobody asks for a skip ends at level 0.
  h.RunFrames(1, 400);
  EXPECT_EQ(skip.GetLevel(), 0);
  // The frame time becomes the threshold.
  game.SetFrameTime(100);
  skip.AddFrameTime(99);
  EXPECT_EQ(skip.GetLevel(), 0);
}
