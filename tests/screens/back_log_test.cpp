// The message history: its store of 256 lines as the game fills it, the
// view and how far it scrolls back, the voice of a line and its replay, and
// the ways out of the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mode_table.h"
#include "host/window_messages.h"
#include "screens/back_log.h"
#include "support/fake_system_mouse.h"
#include "support/dwq_writer.h"
#include "support/game_harness.h"
#include "support/player_input.h"
#include "support/script_assembler.h"
#include "support/table_writer.h"

namespace {

using testsupport::GameHarness;
using testsupport::XtxFromPairs;

// Runs the history screen inside a game that the harness starts on a temporary data folder. The
// fixture's game records voice file names instead of playing them, so a replay shows up as an
// entry in a list. Its tests add lines straight to the store, open the screen by a mode change and
// send mouse input, with a frame run after each input so that the screen can react. The two story
// tests use a plain game and a built script instead, so their lines and scene arrive through
// script commands.
class VoiceGame : public CGame {
 public:
  using CGame::CGame;
  std::vector<std::string> voices;
  int PlayVoiceFile(const char* name) override {
    voices.emplace_back(name);
    return 1;
  }
};

class History : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::WriteMinimalGameFiles(h.Folder());
    // Three shown rows are what the expected view tops and scroll counts below are worked out
    // from.
    h.Folder().Write("init/BackLog.xtx", XtxFromPairs({{"printLines", "3"}, {"fontSize", "20"}}));
    game = &h.Start<VoiceGame>();
    game->SetMouseSystemQuery(&mouse);
    log = dynamic_cast<CBackLog*>(game->GetModeClass(mode::kBackLog));
    // A fatal failure here also skips the test body, so the tests can use log without a check.
    ASSERT_NE(log, nullptr);
  }
  // The mouse is declared after the harness and so destroyed before it; the game must let go of it
  // first.
  void TearDown() override { game->SetMouseSystemQuery(nullptr); }
  void Add(int n) {
    // The number runs on across calls, so each added line has a text of its own.
    for (int i = 0; i < n; ++i) game->AddBacklogLine(("line " + std::to_string(added++)).c_str(), 255, 255, 255);
  }
  int added = 0;
  void Open() {
    // The game did not come here from a message, so the mode to return to is set by hand; the
    // tests that leave expect it.
    game->SetReturnModeOf(mode::kBackLog, mode::kPrintMessage);
    game->SetNextMode(mode::kBackLog);
    game->ChangeMode();
    h.RunFrames(2);  // the screen waits two frames before it takes input
  }
  void Wheel(int notches) {
    testsupport::SendWheel(game, notches);
    h.RunFrames(1);
  }
  void Click(int x, int y) {
    testsupport::SendClick(game, mouse, x, y);
    h.RunFrames(1);
  }
  GameHarness h;
  testsupport::FakeSystemMouse mouse;
  VoiceGame* game = nullptr;
  CBackLog* log = nullptr;
};

TEST_F(History, TheStoreKeepsTheNewestLinesAndScrollsBackAtMost226) {
  // The store starts with its first line and the bar.
  struct Case {
    // The total added so far, not the step from the case before.
    int added;
    int32_t kept, writePos, upSteps;
  } cases[] = {{0, 2, 2, 0}, {1, 3, 3, 0}, {5, 7, 7, 4}, {300, 226, 302 % 256, 223}};
  int total = 0;
  for (const Case& c : cases) {
    // One store serves all cases, so only the difference is added: 0, 1, 4, then 295 lines.
    Add(c.added - total);
    total = c.added;
    EXPECT_EQ(log->GetKeptCount(), c.kept) << c.added;
    EXPECT_EQ(log->GetWritePos(), c.writePos) << c.added;
    log->Init();
    // After 300 lines the write position is 302 % 256 = 46 and the top is 46 - 3 = 43. Adding 256
    // keeps the sum from going negative when the position has just wrapped.
    EXPECT_EQ(log->GetViewTop(), (c.writePos - std::min(c.kept, 3) + 256) % 256) << c.added;
    EXPECT_FALSE(log->CanScrollDown()) << "the newest lines are shown";
    int steps = 0;
    while (log->ScrollUp(1)) ++steps;
    // The steps are the kept lines beyond the three shown: 7 - 3 = 4, and 226 - 3 = 223.
    EXPECT_EQ(steps, c.upSteps) << c.added;
    while (log->ScrollDown(1)) --steps;
    EXPECT_EQ(steps, 0);
  }
  EXPECT_STREQ(log->GetText(log->GetWritePos() - 1), "line 299");
}

TEST_F(History, VoicesColoursAndLongTexts) {
  game->SetBacklogLineVoice("ay0001_longer_than_fourteen");
  game->AddBacklogLine("spoken", 255, 255, 255);
  game->AddBacklogLine("silent", 255, 255, 255);
  // The voice name is cut to 14 characters.
  EXPECT_STREQ(log->GetVoice(log->GetWritePos() - 2), "ay0001_longer_");
  // A voice is used up by the line that follows it.
  EXPECT_STREQ(log->GetVoice(log->GetWritePos() - 1), "");
  game->SetBacklogLineColor(1, 1, 2, 3);
  // The 1 reaches the newest line; the one before it stays white.
  EXPECT_EQ(log->GetColor(log->GetWritePos() - 1), 0x010203u);
  EXPECT_EQ(log->GetColor(log->GetWritePos() - 2), 0xFFFFFFu);
  const std::string longText(200, 'x');
  game->AddBacklogLine(longText.c_str(), 255, 255, 255);
  EXPECT_EQ(std::string(log->GetText(log->GetWritePos() - 1)), std::string(126, 'x'));
  game->AddBacklogLine(nullptr, 1, 1, 1);
  // A null text adds no line, so the newest is still the cut one.
  EXPECT_EQ(std::string(log->GetText(log->GetWritePos() - 1)), std::string(126, 'x'));
}

TEST_F(History, TheWheelScrollsAndLeavesAtTheBottomTheArrowDoesNot) {
  Add(10);
  Open();
  ASSERT_EQ(game->GetCurrentMode(), mode::kBackLog);
  const int32_t newest = log->GetViewTop();
  Wheel(1);
  // One notch moves two lines and an arrow click one, so two clicks undo it.
  EXPECT_EQ(log->GetViewTop(), (newest - 2 + 256) % 256);
  const CBackLog::Layout& l = log->GetLayout();
  Click(l.downX + 1, l.downY + 1);
  Click(l.downX + 1, l.downY + 1);
  EXPECT_EQ(log->GetViewTop(), newest);
  Click(l.downX + 1, l.downY + 1);
  EXPECT_EQ(game->GetCurrentMode(), mode::kBackLog) << "the down arrow does not leave";
  Wheel(-1);
  h.RunFrames(1);
  EXPECT_EQ(game->GetCurrentMode(), mode::kPrintMessage);
}

TEST_F(History, AClickOnTheVoiceMarkReplaysTheLinesVoice) {
  game->SetBacklogLineVoice("mi0002");
  game->AddBacklogLine("spoken", 255, 255, 255);
  // This line puts the spoken one in the middle row and leaves a row without a voice below it.
  Add(1);
  Open();
  const CBackLog::Layout& l = log->GetLayout();
  // The spoken line is the second of the three shown.
  const int32_t y = l.printY + (1 + 3) * l.nextY + l.voiceY;
  Click(l.printX + l.voiceX + 2, y + 2);
  EXPECT_EQ(game->voices, std::vector<std::string>{"mi0002"});
  Click(l.printX + l.voiceX + 2, y + l.nextY + 2);  // the line without a voice
  EXPECT_EQ(game->voices.size(), 1u);
  // A right click leaves.
  game->WindowProc(nullptr, host::WM_RBUTTONDOWN, 0, host::MakeLParam(5, 5));
  h.RunFrames(2);
  EXPECT_EQ(game->GetCurrentMode(), mode::kPrintMessage);
}

// The story's voice command gives its voice to the line that comes next (the
// speaker's name of the message), for the two speech channels only.
TEST(HistoryOfAStory, TheVoiceOfASpeechChannelGoesWithTheNextLine) {
  GameHarness h;
  testsupport::WriteMinimalGameFiles(h.Folder());
  testsupport::ScriptAssembler a;
  a.Voice("ha0001", {1, 0});
  a.Message("Haru\r\nspoken", 1);
  a.Voice("yu0001", {2, 2});  // a channel for other voices
  a.Message("Yuki\r\nunvoiced", 2);
  h.Folder().Write("spt/sys.spt", a.Build());
  CGame& game = h.Start();
  auto* log = dynamic_cast<CBackLog*>(game.GetModeClass(mode::kBackLog));
  ASSERT_NE(log, nullptr);
  game.SetSystemSetting(105, 4);  // each text whole in one frame
  game.NewGame(0, 0, -1, 0);
  h.RunFrames(30);
  // The click moves the story on from the first message to the second.
  game.WindowProc(nullptr, host::WM_LBUTTONDOWN, 0, host::MakeLParam(400, 500));
  game.WindowProc(nullptr, host::WM_LBUTTONUP, 0, host::MakeLParam(400, 500));
  h.RunFrames(30);
  std::vector<std::pair<std::string, std::string>> lines;
  // So few lines are stored that the positions have not wrapped, and a plain count from oldest to
  // newest works.
  for (int32_t e = log->GetWritePos() - log->GetKeptCount(); e < log->GetWritePos(); ++e)
    if (log->GetText(e)[0]) lines.emplace_back(log->GetText(e), log->GetVoice(e));
  ASSERT_GE(lines.size(), 4u);
  // The store's own starting entries may come first, so only the last four are compared.
  const std::vector<std::pair<std::string, std::string>> story(lines.end() - 4, lines.end());
  EXPECT_EQ(story, (std::vector<std::pair<std::string, std::string>>{
                       {"Haru", "ha0001"}, {"spoken", ""}, {"Yuki", ""}, {"unvoiced", ""}}));
}

// Background mode 2: the scene behind the history, scaled to half and
// shifted, with green taking red's settings and blue its own offset.
TEST(HistoryOfAStory, TheFilteredSceneIsTheBackground) {
  GameHarness h;
  testsupport::WriteMinimalGameFiles(h.Folder());
  h.Folder().Write("init/BackLog.xtx",
                   XtxFromPairs({{"bgMode", "2"}, {"backMultiR", "50"}, {"backDeltaR", "10"}, {"backDeltaB", "20"}}));
  testsupport::DwqPicture scene;
  scene.width = 800, scene.height = 600;
  // One colour everywhere, so the sampled pixel does not depend on its place.
  scene.pixels.assign(800 * 600, 0x806040);
  h.Folder().Write("dwq/bg/bg001.dwq", testsupport::WriteDwq(scene));
  testsupport::ScriptAssembler a;
  a.CommandText(kCommandLayerPicture, 0, "bg001");
  a.Message("\r\nline", 1);
  h.Folder().Write("spt/sys.spt", a.Build());
  CGame& game = h.Start();
  game.SetSystemSetting(105, 4);
  game.NewGame(0, 0, -1, 0);
  h.RunFrames(10);
  ASSERT_EQ(h.Pixel(795, 5), 0x806040u);
  // The wheel distance sits in the high word; 120 is one notch up, which opens the history from
  // the message.
  game.WindowProc(nullptr, host::WM_MOUSEWHEEL, host::WPARAM(uint16_t(120)) << 16, 0);
  h.RunFrames(4);
  ASSERT_EQ(game.GetCurrentMode(), mode::kBackLog);
  // Red 128 / 2 + 10 = 74 (0x4A), green 96 / 2 + 10 = 58 (0x3A), blue 64 / 2 + 20 = 52 (0x34).
  EXPECT_EQ(h.Pixel(795, 5), 0x4A3A34u);
}

}  // namespace
