// The start mode: its colour, its one frame and the three ways it moves on.
#include <gtest/gtest.h>

#include <vector>

#include "core/mode_table.h"
#include "product/game.h"
#include "support/game_harness.h"
#include "support/table_writer.h"

using testsupport::GameHarness;
using testsupport::WriteMinimalGameFiles;
using testsupport::XtxFromPairs;

namespace {

// A game that answers the codec check as the test says and records the
// new games asked of it and the frames presented before its first check.
class StartGame : public CGame {
 public:
  using CGame::CGame;
  int codecLevel = 5;
  int codecChecks = 0;
  int flips = 0, flipsBeforeCheck = -1;
  std::vector<std::vector<int32_t>> newGames;

  int CheckCodec() override {
    if (++codecChecks == 1) flipsBeforeCheck = flips;
    return codecLevel;
  }
  void Flip() override {
    ++flips;
    CGame::Flip();
  }
  int32_t NewGame(int32_t a, int32_t b, int32_t v, int32_t value) override {
    newGames.push_back({a, b, v, value});
    return -1;
  }
};

class Nothing : public ::testing::Test {
 protected:
  StartGame& Start(std::vector<std::pair<std::string, std::string>> keys, int codecLevel = 5) {
    WriteMinimalGameFiles(h.Folder());
    h.Folder().Write("init/nothing.xtx", XtxFromPairs(keys));
    StartGame& game = h.Start<StartGame>();
    game.codecLevel = codecLevel;
    // The game made its start screen while it was built.
    EXPECT_NE(game.GetModeClass(mode::kNothing), nullptr);
    EXPECT_EQ(game.CreateModeClass(mode::kNothing), 0);
    return game;
  }
  GameHarness h;
};

TEST_F(Nothing, FillsTheScreenAndMovesOnAfterOneFrame) {
  StartGame& game = Start({{"fillColorR", "10"}, {"fillColorG", "20"}, {"fillColorB", "30"}, {"nextMode", "title"}});
  EXPECT_EQ(game.GetCurrentMode(), mode::kNothing);
  h.RunFrames(1);
  EXPECT_EQ(h.Pixel(0, 0), 0x000A141Eu);
  EXPECT_EQ(h.Pixel(799, 599), 0x000A141Eu);
  EXPECT_EQ(game.GetCurrentMode(), mode::kTitle);
  EXPECT_EQ(game.codecChecks, 0);
  EXPECT_TRUE(game.newGames.empty());
}

TEST_F(Nothing, DefaultsToWhiteAndTheLogos) {
  StartGame& game = Start({});
  h.RunFrames(1);
  EXPECT_EQ(h.Pixel(400, 300), 0x00FFFFFFu);
  EXPECT_EQ(game.GetCurrentMode(), mode::kLogo);
}

TEST_F(Nothing, StartupJumpStartsANewGameAndStays) {
  StartGame& game = Start({{"startupJumpScriptFlag", "1"}, {"codecCheckFlag", "1"}}, 0);
  h.RunFrames(2);
  ASSERT_EQ(game.newGames.size(), 2u);
  EXPECT_EQ(game.newGames[0], (std::vector<int32_t>{0, 0, -1, 0}));
  EXPECT_EQ(game.IsSceneReplayMode(), 0);
  EXPECT_EQ(game.GetCurrentMode(), mode::kNothing);
  EXPECT_EQ(game.codecChecks, 0);
}

TEST_F(Nothing, CodecBelowTheLimitOpensTheCodecErrorScreen) {
  struct Case {
    int level;
    int32_t mode;
  };
  for (const Case c : {Case{2, mode::kCodecError}, Case{3, mode::kTitle}, Case{0, mode::kCodecError}}) {
    StartGame& game = Start({{"codecCheckFlag", "1"}, {"codecLimit", "3"}, {"nextMode", "4"}}, c.level);
    h.RunFrames(1);
    EXPECT_EQ(game.GetCurrentMode(), c.mode) << c.level;
    // The check opens the movie: it waits until the first frame is on the screen.
    EXPECT_EQ(game.flipsBeforeCheck, 1) << c.level;
    // The start screen asks once; the codec error screen asks the game again
    // (whose own answer is cached) to know whether movies could play.
    EXPECT_EQ(game.codecChecks, c.mode == mode::kCodecError ? 2 : 1);
  }
}

TEST(StartScreen, ADisableKeyKeepsItOutAndTheGameStaysInModeOne) {
  GameHarness h;
  WriteMinimalGameFiles(h.Folder(), {{"nothingClassDisable", "1"}});
  CGame& game = h.Start();
  EXPECT_EQ(game.GetModeClass(mode::kNothing), nullptr);
  h.RunFrames(2);
  EXPECT_EQ(game.GetCurrentMode(), mode::kNothing);
}

}  // namespace
