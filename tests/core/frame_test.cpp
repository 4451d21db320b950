// The order of one frame and its time keeping.
#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/screen_buffer.h"
#include "recording_game.h"
#include "support/game_harness.h"
#include "support/script_assembler.h"

using coretest::Log;
using coretest::RecordingGame;
using coretest::StubScreen;
using testsupport::GameHarness;
using testsupport::WithScreensLeftOut;
using testsupport::WriteMinimalGameFiles;

namespace {

// Every test calls Start before anything else, because game is null until then. The stub screens
// and the game's own hooks write to one shared log, so the order of entries in it is the order of
// steps in the frame.
class Frame : public ::testing::Test {
 protected:
  void Start(std::vector<std::pair<std::string, std::string>> keys = {}) {
    // The test's stub screens stand in the modes of the engine's.
    WriteMinimalGameFiles(h.Folder(), WithScreensLeftOut(keys, {1, 4, 13, 27}));
    game = &h.Start<RecordingGame>();
  }
  StubScreen* Add(int32_t mode, const char* name) {
    // The stub writes to the game's log under the given name, which is where entries such as
    // "nothing.calc" come from. The game takes the pointer in SetModeClass, and the fixture does
    // not delete it.
    auto* s = new StubScreen(game, name, &game->log);
    EXPECT_EQ(game->SetModeClass(mode, s), 1) << mode;
    return s;
  }
  GameHarness h;
  RecordingGame* game = nullptr;
};

}  // namespace

TEST_F(Frame, ACalcsNextModeIsEnteredAfterPresentationAndTheScriptInTheSameFrame) {
  Start();
  StubScreen* nothing = Add(1, "nothing");
  Add(13, "menu");
  nothing->next = 13;
  // The flag is what puts "script" into the first frame's log. The second frame, run without
  // setting it again, has no such step.
  game->SetRunFlagForTest();
  h.RunFrames(1);
  EXPECT_EQ(game->log, (Log{"beforeCalc", "nothing.calc", "afterCalc", "beforePrint", "nothing.print",
                            "afterPrint", "blt", "flip", "script", "beforeModeChange", "nothing.exit",
                            "menu.enter", "menu.init", "afterModeChange", "clearKeyboard", "frameEnd"}));
  EXPECT_EQ(game->GetCurrentMode(), 13);
  // The new screen's first calc and print come in the next frame.
  game->log.clear();
  h.RunFrames(1);
  EXPECT_EQ(game->log, (Log{"beforeCalc", "menu.calc", "afterCalc", "beforePrint", "menu.print", "afterPrint",
                            "blt", "flip", "clearKeyboard", "frameEnd"}));
}

TEST_F(Frame, TheMovieModeConvertsAndPresentsNothing) {
  Start();
  Add(27, "movie");
  // The mode is changed by hand, outside any frame, and the log is cleared afterwards, so the
  // counts below come from the two frames alone.
  game->SetNextMode(27);
  game->ChangeMode();
  game->log.clear();
  h.RunFrames(2);
  EXPECT_EQ(std::count(game->log.begin(), game->log.end(), "blt"), 0);
  EXPECT_EQ(std::count(game->log.begin(), game->log.end(), "flip"), 0);
  EXPECT_EQ(std::count(game->log.begin(), game->log.end(), "movie.print"), 2);
}

TEST_F(Frame, ADisabledFrameDoesNothing) {
  Start();
  Add(1, "nothing");
  game->DisableFrame();
  h.RunFrames(3);
  EXPECT_TRUE(game->log.empty());
  // A disabled frame is not counted either: three calls leave the counter at 0.
  EXPECT_EQ(game->GetFrameCounter(), 0);
}

TEST_F(Frame, AScreenThatEndsWithoutAFadeFinishesAtTheEndOfTheSameFrame) {
  Start();
  StubScreen* nothing = Add(1, "nothing");
  Add(4, "title");
  nothing->calc = [](StubScreen& s) { return s.EndMode(4); };
  h.RunFrames(1);
  const Log& log = game->log;
  // Gives a step's index in the log, or the log's size when the step is missing. A missing
  // left-hand step therefore fails the comparisons below.
  auto at = [&](const char* step) { return std::find(log.begin(), log.end(), step) - log.begin(); };
  EXPECT_LT(at("nothing.print"), at("nothing.finish"));
  EXPECT_LT(at("nothing.finish"), at("blt"));
  EXPECT_LT(at("nothing.finish"), at("title.enter"));
  EXPECT_EQ(game->GetCurrentMode(), 4);
}

TEST_F(Frame, LatenessAndLateTimeCounting) {
  // frameTime 50, maxSkipFrame 2: the late time is capped at 100 ms.
  struct Step {
    // Each frame adds its elapsed time to the lateness and takes off 50, never going below 0:
    // 0+200-50=150, then 150+50-50=150, then 150+20-50=120. The negative elapsed time counts as 0,
    // so 70+0-50=20. The late time is the lateness cut to 100.
    int32_t elapsed, lateness, lateTime, frameElapsed;
  } steps[] = {
      {200, 150, 100, 200}, {50, 150, 100, 50}, {20, 120, 100, 20}, {0, 70, 70, 0},
      {-30, 20, 20, 0},     {10, 0, 0, 10},     {10, 0, 0, 10},     {75, 25, 25, 75},
  };
  Start({{"frameTime", "50"}, {"maxSkipFrame", "2"}});
  int n = 0;
  for (const Step& s : steps) {
    game->RunFrame(s.elapsed);
    EXPECT_EQ(game->GetLateness(), s.lateness) << "frame " << n;
    EXPECT_EQ(game->GetLateTime(), s.lateTime) << "frame " << n;
    EXPECT_EQ(game->GetFrameElapsed(), s.frameElapsed) << "frame " << n;
    ++n;
  }
  EXPECT_EQ(game->GetFrameCounter(), n);
}

TEST_F(Frame, AfterAResetTwoFramesCannotRaiseTheLatenessToAFrameTime) {
  Start({{"frameTime", "50"}});
  // For two frames after the reset the lateness is held at one less than the frame time, 49. The
  // third frame is counted normally: 49+500-50=499.
  game->ResetFrameCounters();
  game->RunFrame(500);
  EXPECT_EQ(game->GetLateness(), 49);
  game->RunFrame(500);
  EXPECT_EQ(game->GetLateness(), 49);
  game->RunFrame(500);
  EXPECT_EQ(game->GetLateness(), 499);
}

TEST_F(Frame, PaintRectanglesArePendingUntilTheNextFrame) {
  Start({{"gameMouseCreateFlag", "0"}});  // the mouse adds its own rectangle
  // The list keeps 100 rectangles and drops the other 20 of these 120. The first frame takes the
  // list over, and the second finds nothing newly recorded.
  for (int i = 0; i < 120; ++i) game->RecordPaintRect(i, 0, 4, 4);
  game->RecordPaintRect(0, 0, 0, 5);  // empty: not kept
  h.RunFrames(1);
  EXPECT_EQ(GetUpdateRectCount(), 100);
  h.RunFrames(1);
  EXPECT_EQ(GetUpdateRectCount(), 0);
}

TEST_F(Frame, SetFrameTimeIsReadByTheMainLoopAndResetGoesBackToTheSetting) {
  Start({{"frameTime", "33"}});
  // SetFrameTime changes the running value only. The value from the settings is kept apart, so the
  // reset can bring back 33.
  game->SetFrameTime(16);
  EXPECT_EQ(game->GetFrameTime(), 16);
  game->ResetFrameTime();
  EXPECT_EQ(game->GetFrameTime(), 33);
}

TEST(FrameScript, TheDriverRunsTheStartScriptUntilItYields) {
  GameHarness h;
  WriteMinimalGameFiles(h.Folder());
  testsupport::ScriptAssembler a;
  using namespace testsupport::sx;
  // The script adds 7 instead of setting 7, so a second run of this line would show as 14.
  a.Expression(Set(Var(300), Var(300) + Num(7)));
  a.Message("\x82\xA0", 1);
  a.Expression(Set(Var(301), Num(1)));
  h.Folder().Write("spt/sys.spt", a.Build());
  CGame& game = h.Start();
  h.RunFrames(1);  // the run flag is off: nothing runs
  EXPECT_EQ(game.GetVariable(300), 0);
  game.SetScriptRunFlag(1);
  h.RunFrames(1);  // runs to the message and stops there
  EXPECT_EQ(game.GetVariable(300), 7);
  EXPECT_EQ(game.GetVariable(301), 0);
  h.RunFrames(2);
  EXPECT_EQ(game.GetVariable(300), 7);
  // The script goes on after the message. Had it started again from the top, it would stop at the
  // message once more and variable 301 would stay 0.
  game.SetScriptRunFlag(1);
  h.RunFrames(1);
  EXPECT_EQ(game.GetVariable(301), 1);
}

TEST(FrameScript, NoScriptFlagMakesNoMachines) {
  GameHarness h;
  WriteMinimalGameFiles(h.Folder(), {{"noScriptFlag", "1"}});
  CGame& game = h.Start();
  EXPECT_EQ(game.GetScriptMachine(0), nullptr);
  // With the run flag on and no machine to run, the frame still has to pass, and a direct
  // RunScript answers -1.
  game.SetScriptRunFlag(1);
  h.RunFrames(1);
  EXPECT_EQ(game.RunScript(-1), -1);
}
