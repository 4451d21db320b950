// The choice screen through the game: a script's choice of three, each
// click continuing at its case; the history lines of a choice; the time
// limit that takes the default answer in the frame it runs out; and the
// ways out to the history that leave the choice to be entered again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mode_table.h"
#include "host/window_messages.h"
#include "screens/back_log.h"
#include "screens/select_message.h"
#include "support/fake_system_mouse.h"
#include "support/game_harness.h"
#include "support/player_input.h"
#include "support/script_assembler.h"
#include "support/table_writer.h"

namespace {

using testsupport::GameHarness;
using testsupport::ScriptAssembler;
using namespace testsupport::sx;

class Choice : public ::testing::Test {
 protected:
  // A choice of three (with a time limit when given) whose cases set
  // variable 300 to 1, 2 or 3, then a message.
  void Start(int32_t defaultChoice = 0, int32_t timeLimit = 0, std::vector<std::string> prompts = {}) {
    ScriptAssembler a;
    a.Choice({"one", "two", "three"}, 5, prompts, defaultChoice, timeLimit);
    a.BlockStart();
    for (int32_t c = 1; c <= 4; ++c) {
      a.Case(c);
      a.Block([&] { a.Expression(Set(Var(300), Num(c))); });
    }
    a.BlockEnd();
    a.Message("after", 9);
    testsupport::WriteMinimalGameFiles(h.Folder());
    h.Folder().Write("spt/sys.spt", a.Build());
    game = &h.Start();
    game->SetMouseSystemQuery(&mouse);
    choice = dynamic_cast<CSelectMessage*>(game->GetModeClass(mode::kSelectMessage));
    history = dynamic_cast<CBackLog*>(game->GetModeClass(mode::kBackLog));
    ASSERT_NE(choice, nullptr);
    ASSERT_NE(history, nullptr);
    game->NewGame(0, 0, -1, 0);
    h.RunFrames(2, 40);
    ASSERT_EQ(game->GetCurrentMode(), mode::kSelectMessage);
  }
  void TearDown() override {
    if (game) game->SetMouseSystemQuery(nullptr);
  }
  // A point on choice row i (no prompt lines, default layout).
  static int RowY(int i) { return 383 - 2 + 30 * i + 5; }
  void Click(int x, int y) {
    testsupport::SendClick(game, mouse, x, y);
    h.RunFrames(1, 40);
  }
  std::string Line(int back) const { return history->GetText(history->GetWritePos() - back); }

  GameHarness h;
  testsupport::FakeSystemMouse mouse;
  CGame* game = nullptr;
  CSelectMessage* choice = nullptr;
  CBackLog* history = nullptr;
};

TEST_F(Choice, EachChoiceContinuesAtItsCase) {
  for (int pick = 0; pick < 3; ++pick) {
    SCOPED_TRACE(pick);
    h.Stop();
    game = nullptr;
    Start();
    EXPECT_EQ(choice->GetChoiceCount(), 3);
    mouse.MoveTo(70, RowY(pick));
    h.RunFrames(1, 40);
    EXPECT_EQ(choice->GetHover(), pick);
    Click(70, RowY(pick));
    EXPECT_EQ(choice->GetAnswer(), pick + 1);
    EXPECT_EQ(game->GetVariable(300), 0) << "the click animates first";
    h.RunFrames(6, 40);
    EXPECT_EQ(game->GetVariable(300), pick + 1);
    EXPECT_EQ(game->GetCurrentMode(), mode::kPrintMessage);
  }
}

TEST_F(Choice, TheHistoryHoldsTheChoiceAndMarksTheChosenLine) {
  Start();
  // Header, the three choices; then the click adds three separators.
  EXPECT_EQ(Line(3), "one");
  EXPECT_EQ(Line(1), "three");
  EXPECT_EQ(history->GetColor(history->GetWritePos() - 4), (64u << 16) | (192u << 8) | 255u);
  Click(70, RowY(1));
  EXPECT_EQ(history->GetColor(history->GetWritePos() - 5), (192u << 16) | (232u << 8) | 255u) << "two";
  EXPECT_EQ(history->GetColor(history->GetWritePos() - 4), 0xFFFFFFu) << "three";
  EXPECT_EQ(history->GetColor(history->GetWritePos() - 1), 0x808080u);
}

TEST_F(Choice, TheTimeLimitTakesTheDefaultInTheFrameItRunsOut) {
  Start(2, 400);
  EXPECT_EQ(choice->GetTimeLimit(), 400);
  h.RunFrames(7, 40);
  EXPECT_GT(choice->GetRemainingTime(), 0);
  h.RunFrames(2, 40);
  EXPECT_EQ(choice->GetRemainingTime(), 0);
  h.RunFrames(2, 40);
  EXPECT_EQ(game->GetVariable(300), 2);
  // The time-out line and the separators follow the choices, then the story's next line.
  EXPECT_EQ(Line(1), "after");
  EXPECT_EQ(history->GetColor(history->GetWritePos() - 5), (255u << 16) | (64u << 8) | 128u);
  EXPECT_EQ(Line(7), "two");
  EXPECT_EQ(history->GetColor(history->GetWritePos() - 7), (192u << 16) | (232u << 8) | 255u);
}

TEST_F(Choice, ADefaultOfNoneTimesOutToTheCaseAfterTheChoices) {
  Start(0, 80);
  h.RunFrames(5, 40);
  EXPECT_EQ(game->GetVariable(300), 4);
}

TEST_F(Choice, TheWheelOpensTheHistoryAndTheChoiceResumes) {
  Start();
  mouse.MoveTo(70, RowY(0));
  game->WindowProc(nullptr, host::WM_MOUSEWHEEL, host::WPARAM(uint16_t(120)) << 16, 0);
  h.RunFrames(4, 40);  // the history waits two frames before it takes input
  EXPECT_EQ(game->GetCurrentMode(), mode::kBackLog);
  game->WindowProc(nullptr, host::WM_RBUTTONDOWN, 0, host::MakeLParam(5, 5));
  h.RunFrames(4, 40);
  EXPECT_EQ(game->GetCurrentMode(), mode::kSelectMessage);
  EXPECT_EQ(choice->GetChoiceCount(), 3);
  Click(70, RowY(2));
  h.RunFrames(6, 40);
  EXPECT_EQ(game->GetVariable(300), 3);
}

TEST_F(Choice, OnlyShownRowsAnswerAndHidingTheWindowStopsPicking) {
  Start(0, 0, {"#prompt", "#line"});
  EXPECT_EQ(choice->GetPromptLineCount(), 2);
  EXPECT_EQ(choice->HitTestChoice(70, RowY(2)), 0) << "below two prompt lines";
  EXPECT_EQ(choice->HitTestChoice(70, RowY(3)), 1);
  EXPECT_EQ(choice->HitTestChoice(70, RowY(4)), -1) << "the third choice is below the four rows shown";
  game->WindowProc(nullptr, host::WM_RBUTTONDOWN, 0, host::MakeLParam(5, 5));
  h.RunFrames(1, 40);
  EXPECT_TRUE(choice->IsWindowHidden());
  Click(70, RowY(2));
  EXPECT_FALSE(choice->IsWindowHidden());
  EXPECT_EQ(choice->GetAnswer(), 0) << "the click only showed the window";
}

}  // namespace
