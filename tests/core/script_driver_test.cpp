// The script driver over the three script levels: a scenario assembled in
// code runs frame by frame; the skip modes run through messages; the end of
// a script and scripts that never wait cannot hold a frame for ever.
#include <gtest/gtest.h>

#include "core/script_codes.h"
#include "core/script_machine.h"
#include "script_game.h"
#include "support/game_harness.h"
#include "support/script_assembler.h"

using coretest::ScriptGame;
using testsupport::GameHarness;
using testsupport::ScriptAssembler;
using namespace testsupport::sx;

namespace {

struct DriverTest : ::testing::Test {
  GameHarness h;
  ScriptGame* game = nullptr;
  void Start(const ScriptAssembler& sys) {
    testsupport::WriteMinimalGameFiles(h.Folder());
    h.Folder().Write("spt/sys.spt", sys.Build());
    game = &h.Start<ScriptGame>();
    game->trace.clear();
  }
  // The trace without the frame numbers' prefix kept, for the lines that match.
  std::vector<std::string> Lines(const std::string& part) const {
    std::vector<std::string> out;
    for (const std::string& s : game->trace)
      if (s.find(part) != std::string::npos) out.push_back(s);
    return out;
  }
};

TEST_F(DriverTest, ScenarioRunsFrameByFrame) {
  ScriptAssembler sub;
  sub.Expression(Set(Var(302), Var(301) + Num(1)));
  sub.Message("sub", 1);
  sub.EndSubScript();
  h.Folder().Write("spt/sub.spt", sub.Build());

  ScriptAssembler a;
  a.Expression(Set(Var(300), Num(5)));
  a.Expression(Set(Var(301), Var(300) * Num(3) + Num(1)));
  a.CallScript("sub");
  a.Expression(Set(Var(303), Num(7)));
  a.Message("two", 2);
  const int32_t past = a.NewLabel();
  a.Goto(past);
  a.Expression(Set(Var(304), Num(99)));
  a.Bind(past);
  a.CommandValue(kCommandAutoMode, 1);
  a.Command(kCommandFrameTime, {40});
  a.CountDownWait(30);
  a.EndGame();
  Start(a);

  game->SetVariable(250, 8);
  game->SetVariable(20, 9);
  game->SetVariable(150, 9);
  EXPECT_EQ(game->NewGame(0, 0, 320, 4), -1);
  EXPECT_EQ(game->GetVariable(250), 8);  // system and low variables are kept
  EXPECT_EQ(game->GetVariable(20), 9);
  EXPECT_EQ(game->GetVariable(150), 0);
  EXPECT_EQ(game->GetVariable(320), 4);

  h.RunFrames(1);  // frame 0: to the message of the called script
  EXPECT_EQ(game->GetVariable(301), 16);
  EXPECT_EQ(game->GetVariable(302), 17);
  EXPECT_EQ(game->GetScriptLevel(), 1);
  EXPECT_EQ(game->GetScriptRunFlag(), 0);
  h.RunFrames(2);  // nothing runs until a screen resumes the script
  game->SetScriptRunFlag(1);
  h.RunFrames(1);  // frame 3: back to level 0, on to message 2
  EXPECT_EQ(game->GetScriptLevel(), 0);
  EXPECT_EQ(game->GetVariable(303), 7);
  game->SetScriptRunFlag(1);
  h.RunFrames(1);  // frame 4: over the jump, commands, to the wait
  EXPECT_EQ(game->GetVariable(304), 0);
  EXPECT_EQ(game->GetAutoMode(), 1);
  EXPECT_EQ(game->GetFrameTime(), 40);
  game->SetScriptRunFlag(1);
  h.RunFrames(1);  // frame 5: the end of the game goes to the title, which restarts its own music
  EXPECT_EQ(game->GetCurrentMode(), 4);
  EXPECT_EQ(game->file.GetSystemVariable(50), 8);
  EXPECT_EQ(game->trace, (std::vector<std::string>{"0 command 5556000A 0", "0 command 22220001 1",
                                                   "3 command 22220001 2", "4 command 3333001E 1",
                                                   "4 command 33330028 1", "4 command 22220004 1",
                                                   "5 stopMusic -1", "5 music 0 0"}));
}

TEST_F(DriverTest, CallsBeyondTheThirdLevelShowABoxAndStay) {
  for (const char* name : {"one", "two", "three"}) {
    ScriptAssembler s;
    if (std::string(name) == "one") s.CallScript("two");
    if (std::string(name) == "two") s.CallScript("three");
    s.Message(name, 1);
    h.Folder().Write(std::string("spt/") + name + ".spt", s.Build());
  }
  ScriptAssembler a;
  a.CallScript("one");
  Start(a);
  game->NewGame(0, 0, -1, 0);
  h.RunFrames(1);
  EXPECT_EQ(game->GetScriptLevel(), 2);
  ASSERT_EQ(h.BoxLines().size(), 1u);
  EXPECT_NE(h.BoxLines()[0].find("spt\\three.spt"), std::string::npos);
  EXPECT_STREQ(game->GetCurrentMachine()->GetScriptName(), "spt\\three.spt");
}

TEST_F(DriverTest, SkipRunsThroughMessagesAndStopsAtAChoice) {
  ScriptAssembler a;
  for (int id = 1; id <= 5; ++id) a.Message("m", id);
  a.Choice({"yes", "no"}, 7);
  a.Message("after", 6);
  Start(a);
  game->NewGame(0, 0, -1, 0);
  h.RunFrames(1);
  EXPECT_EQ(Lines("22220001").size(), 1u);
  game->StartSkip(0);
  h.RunFrames(1);
  // Messages 2 to 5 in the same frame, each marked read, then the choice.
  EXPECT_EQ(Lines("1 command 22220001").size(), 4u);
  for (int id = 1; id <= 5; ++id) EXPECT_EQ(game->IsMessageRead(id, -1), 1) << id;
  EXPECT_EQ(game->IsMessageRead(6, -1), 0);
  EXPECT_EQ(game->GetSkipFlag(), 0);
  EXPECT_EQ(game->GetFastSkip(), 0);
  EXPECT_EQ(game->GetChoiceCount(), 2);
  EXPECT_EQ(game->GetScriptRunFlag(), 0);
}

TEST_F(DriverTest, UnreadOnlySkipStopsAtTheFirstUnreadMessage) {
  ScriptAssembler a;
  for (int id = 1; id <= 4; ++id) {
    a.Command(kCommandMessageState, {id, 0});
    a.Message("m", id);
  }
  Start(a);
  game->file.SetMessageFlag(0, 2);
  game->NewGame(0, 0, -1, 0);
  h.RunFrames(1);  // message 1 shows
  game->StartSkip(1);  // F4 marks message 1 read
  h.RunFrames(1);
  EXPECT_EQ(game->GetSkipFlag(), 0);
  EXPECT_EQ(game->GetCurrentMessage(), 3);
  EXPECT_EQ(game->IsMessageRead(3, -1), 0);
  EXPECT_EQ(Lines("22220001").size(), 3u);
}

TEST_F(DriverTest, SkipEndsAtTheEndOfTheScript) {
  ScriptAssembler a;
  a.Message("m", 1);
  a.Message("m", 2);
  Start(a);
  game->NewGame(0, 0, -1, 0);
  game->StartSkip(0);
  h.RunFrames(1);
  EXPECT_EQ(game->GetSkipFlag(), 0);
  EXPECT_EQ(game->GetScriptRunFlag(), 0);
  EXPECT_EQ(Lines("22220001").size(), 2u);
}

TEST_F(DriverTest, ScriptsThatNeverWaitLeaveTheFrame) {
  ScriptAssembler a;
  const int32_t top = a.NewLabel();
  a.Bind(top);
  a.Expression(Compound(Var(300), '+', Num(1)));
  a.Yield();
  a.Goto(top);
  Start(a);
  game->NewGame(0, 0, -1, 0);
  h.RunFrames(2);
  // The frame ends with the script still running; the next goes on.
  EXPECT_GT(game->GetVariable(300), 1);
  EXPECT_EQ(game->GetScriptRunFlag(), 1);
  EXPECT_EQ(game->GetFrameCounter(), 2);
}

TEST_F(DriverTest, SkipWithoutAScriptEnds) {
  ScriptAssembler a;
  Start(a);
  game->GetScriptMachine(0)->LoadScript("spt\\missing.spt");
  game->NewGame(0, 0, -1, 0);
  game->StartSkip(0);
  h.RunFrames(1);
  EXPECT_EQ(game->GetSkipFlag(), 0);
  EXPECT_EQ(game->GetScriptRunFlag(), 0);
}

TEST_F(DriverTest, RestartRunsFromTheTop) {
  ScriptAssembler a;
  a.Expression(Compound(Var(300), '+', Num(1)));
  a.Message("m", 1);
  a.Restart();
  Start(a);
  game->NewGame(0, 0, -1, 0);
  h.RunFrames(1);
  EXPECT_EQ(game->GetVariable(300), 1);
  game->SetScriptRunFlag(1);
  h.RunFrames(1);
  EXPECT_EQ(game->GetVariable(300), 2);
  EXPECT_EQ(Lines("22220001").size(), 2u);
}

TEST_F(DriverTest, ReturnAtLevelZeroEndsTheRun) {
  ScriptAssembler a;
  a.Expression(Compound(Var(300), '+', Num(1)));
  a.EndSubScript();
  a.Message("m", 1);
  Start(a);
  game->NewGame(0, 0, -1, 0);
  game->StartSkip(0);
  h.RunFrames(1);
  EXPECT_EQ(game->GetScriptLevel(), 0);
  EXPECT_EQ(game->GetVariable(300), 1);
  EXPECT_EQ(game->GetScriptRunFlag(), 0);
  EXPECT_EQ(game->GetSkipFlag(), 0);
}

TEST_F(DriverTest, JumpToCaseAfterAChoice) {
  ScriptAssembler a;
  a.Choice({"a", "b"}, 3);
  a.BlockStart();
  a.Case(1);
  a.Block([&] { a.Expression(Set(Var(300), Num(1))); });
  a.Case(2);
  a.Block([&] { a.Expression(Set(Var(300), Num(2))); });
  a.BlockEnd();
  a.Message("end", 9);
  Start(a);
  game->NewGame(0, 0, -1, 0);
  h.RunFrames(1);
  game->JumpToCase(2);
  game->SetScriptRunFlag(1);
  h.RunFrames(1);
  EXPECT_EQ(game->GetVariable(300), 2);
}

TEST(DriverWithoutScripts, NewGameDoesNothing) {
  GameHarness h;
  testsupport::WriteMinimalGameFiles(h.Folder(), {{"noScriptFlag", "1"}});
  ScriptGame& game = h.Start<ScriptGame>();
  game.SetVariable(300, 5);
  EXPECT_EQ(game.NewGame(0, 1, -1, 0), -1);
  EXPECT_EQ(game.GetScriptRunFlag(), 0);
  EXPECT_EQ(game.GetVariable(300), 5);
  game.RestartScript(-1, 0);
  game.JumpToCase(1);
  h.RunFrames(1);
}

TEST_F(DriverTest, ResetGameStateClearsTheScriptSetValues) {
  ScriptAssembler a;
  Start(a);
  game->SystemCommand(kCommandConfigMask, 3, nullptr);
  game->SystemCommand(kCommandMessageControl2, 4, nullptr);
  game->SystemCommand(kCommandAutoMode, 1, nullptr);
  game->SetControlSkip(1);
  game->ResetGameState();
  EXPECT_EQ(game->GetConfigMask(), 0);
  EXPECT_EQ(game->GetMessageLock2(), 0);
  EXPECT_EQ(game->GetAutoMode(), 0);
  EXPECT_EQ(game->GetControlSkip(), 0);
}

}  // namespace
