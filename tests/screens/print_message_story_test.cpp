// A compiled script of several messages by two speakers, run frame by frame
// through the message screen: typing on screen, clicks that complete and
// advance, the history in the speakers' colours, and the skip key running
// through the rest in one frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mode_table.h"
#include "host/window_messages.h"
#include "message_game.h"
#include "screens/print_message.h"
#include "support/game_harness.h"
#include "support/player_input.h"
#include "support/script_assembler.h"
#include "support/table_writer.h"

using screenstest::MessageGame;
using testsupport::GameHarness;
using testsupport::ScriptAssembler;
using testsupport::WriteMinimalGameFiles;
using testsupport::XtxFromPairs;

namespace {

const std::string kAyu = "\x88\xA9\x97\x52";  // "亜由", the first speaker
const std::string kMio = "\x94\xFC\x89\x9B";  // "美桜", the second speaker
const std::string kLine1 = "\x82\xA8\x82\xCD\x82\xE6\x82\xA4\x81\x42\x81\x42";  // "おはよう。。"
const std::string kLine2 = "\x82\xA8\x82\xCD\x82\xE6\x82\xA4";                  // "おはよう"

// The rightmost column from x on in rows y .. y + 23 that holds ink, -1 for none.
int InkRight(const GameHarness& h, int x, int y) {
  int right = -1;
  for (int row = y; row < y + 24; ++row)
    for (int col = x; col < h.ScreenWidth(); ++col)
      if ((h.Pixel(col, row) & 0xFFFFFF) != 0) right = std::max(right, col);
  return right;
}

class StoryTest : public ::testing::Test {
 protected:
  void Start() {
    ScriptAssembler a;
    a.Message(kAyu + "\r\n" + kLine1, 1);
    a.Message(kMio + "\r\n" + kLine2, 2);
    a.Message(kAyu + "\r\n" + kLine2, 3);
    a.Message(kMio + "\r\n" + kLine1, 4);
    a.Message(kAyu + "\r\n" + kLine2, 5);
    WriteMinimalGameFiles(h.Folder());
    h.Folder().Write("spt/sys.spt", a.Build());
    // The start screen leaves a black screen for the text.
    h.Folder().Write("init/nothing.xtx", XtxFromPairs({{"fillColorR", "0"}, {"fillColorG", "0"}, {"fillColorB", "0"}}));
    h.Folder().Write("spt/namecol.xtx", kAyu + ",255,0,0\r\n" + kMio + ",0,0,255\r\n");
    h.Folder().Write("init/PrintMessage.xtx", XtxFromPairs({{"printX", "100"}, {"printY", "450"},
                                                            {"nameX", "80"}, {"nameY", "410"}}));
    game = &h.Start<MessageGame>();
    screen = dynamic_cast<CPrintMessage*>(game->GetModeClass(mode::kPrintMessage));
    ASSERT_NE(screen, nullptr);
    game->SetSystemSetting(105, 2);  // 60 characters a second: 3 in a 50 ms frame
    game->NewGame(0, 0, -1, 0);
  }
  void Frame(bool click = false, int key = 0) {
    if (click) game->mouse.SetButton(CMouseState::kLeft, 1);
    if (key) testsupport::SendKey(game, key);
    h.RunFrames(1, 50);
    game->mouse.SetButton(CMouseState::kLeft, 0);
    game->mouse.EndFrame();
  }

  GameHarness h;
  MessageGame* game = nullptr;
  CPrintMessage* screen = nullptr;
};

TEST_F(StoryTest, MessagesTypeWaitForClicksAndSkipRunsThroughTheRest) {
  Start();
  Frame();  // the script reaches message 1 and asks for the message screen
  EXPECT_EQ(game->GetCurrentMode(), mode::kPrintMessage);
  EXPECT_EQ(screen->GetLine(0), kAyu);
  EXPECT_EQ(game->GetScriptRunFlag(), 0);

  Frame();  // three characters typed
  EXPECT_EQ(screen->GetShownCells(1), 3);
  const int typed3 = InkRight(h, 100, 450);
  EXPECT_GT(typed3, 100);
  EXPECT_GT(InkRight(h, 80, 410), 80);  // the speaker's name
  Frame();  // all six
  EXPECT_EQ(screen->GetTyping(), 0);
  EXPECT_GT(InkRight(h, 100, 450), typed3 + 2 * 25);
  Frame();
  Frame();
  EXPECT_EQ(screen->GetLine(0), kAyu);  // waiting for the click

  Frame(true);  // the click resumes the script, which hands over message 2 in the same frame
  EXPECT_EQ(game->IsMessageRead(1, -1), 1);
  EXPECT_EQ(screen->GetLine(0), kMio);
  EXPECT_EQ(screen->GetShownCells(1), 0);
  Frame();
  EXPECT_EQ(screen->GetShownCells(1), 3);
  Frame(true);  // the click completes the text only
  EXPECT_EQ(screen->GetShownCells(1), 4);
  EXPECT_EQ(screen->GetLine(0), kMio);
  Frame(true);
  EXPECT_EQ(screen->GetLine(0), kAyu);  // message 3

  Frame(false, host::VK_F5);  // the skip runs through messages 3 to 5 and the end of the script
  for (int id = 1; id <= 5; ++id) EXPECT_EQ(game->IsMessageRead(id, -1), 1) << id;
  EXPECT_EQ(game->GetSkipFlag(), 0);
  EXPECT_EQ(screen->GetLine(1), kLine2);  // message 5's page

  const std::vector<MessageGame::HistoryLine> expected = {
      {kAyu, 255, 0, 0},   {kLine1, 255, 255, 255}, {kMio, 0, 0, 255}, {kLine2, 255, 255, 255},
      {kAyu, 255, 0, 0},   {kLine2, 255, 255, 255}, {kMio, 0, 0, 255}, {kLine1, 255, 255, 255},
      {kAyu, 255, 0, 0},   {kLine2, 255, 255, 255},
  };
  EXPECT_EQ(game->history, expected);
  EXPECT_TRUE(h.BoxLines().empty());
}

}  // namespace
