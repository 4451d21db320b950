// A rendered message frame through the whole game: the speaker's name and
// the text in the screen buffer. The frame is also written as print_message_frame.png beside
// the test program for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/mode_table.h"
#include "message_game.h"
#include "screens/print_message.h"
#include "support/game_harness.h"
#include "support/png_writer.h"
#include "support/script_assembler.h"
#include "support/table_writer.h"

using screenstest::MessageGame;
using testsupport::GameHarness;
using testsupport::ScriptAssembler;
using testsupport::WriteMinimalGameFiles;
using testsupport::XtxFromPairs;

namespace {

// The folder the test starts in (the build's test folder); the game runs in its own.
const std::filesystem::path kStartFolder = std::filesystem::current_path();

const std::string kSpeaker = "\x88\xA9\x97\x52";  // "茜由"
// "おはよう。今日もいい天気ですね。"
const std::string kText =
    "\x82\xA8\x82\xCD\x82\xE6\x82\xA4\x81\x42\x8D\xA1\x93\xFA\x82\xE0\x82\xA2\x82\xA2\x93\x56\x8B\x43\x82\xC5"
    "\x82\xB7\x82\xCB\x81\x42";

uint64_t Checksum(const GameHarness& h) {
  uint64_t sum = 1469598103934665603ull;
  const uint32_t* p = h.ScreenPixels();
  for (int i = 0; i < h.ScreenWidth() * h.ScreenHeight(); ++i) {
    sum = (sum ^ (p[i] & 0xFFFFFF)) * 1099511628211ull;
  }
  return sum;
}

TEST(PrintMessageFrame, ShowsTheNameAndTheText) {
  GameHarness h;
  ScriptAssembler a;
  a.Message(kSpeaker + "\r\n" + kText, 1);
  WriteMinimalGameFiles(h.Folder());
  h.Folder().Write("spt/sys.spt", a.Build());
  h.Folder().Write("spt/namecol.xtx", kSpeaker + ",255,210,120\r\n");
  h.Folder().Write("init/PrintMessage.xtx",
                   XtxFromPairs({{"printX", "70"}, {"printY", "420"}, {"nameX", "50"}, {"nameY", "352"},
                                 {"autoNameWindowFlag", "1"}}));
  MessageGame& game = h.Start<MessageGame>();
  game.SetSystemSetting(105, 4);  // the whole text in one frame
  game.NewGame(0, 0, -1, 0);
  h.RunFrames(3, 50);
  auto* screen = dynamic_cast<CPrintMessage*>(game.GetModeClass(mode::kPrintMessage));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(game.GetCurrentMode(), mode::kPrintMessage);
  EXPECT_EQ(screen->GetTyping(), 0);
  EXPECT_EQ(game.lastNameWindow, 1);  // the speaker is in the name-colour table
  EXPECT_EQ(game.lastCursorKind, 0);
  EXPECT_TRUE(h.BoxLines().empty());

  testsupport::WritePng((kStartFolder / "print_message_frame.png").string(), h.ScreenPixels(), h.ScreenWidth(),
                        h.ScreenHeight(), h.ScreenWidth());

  // The name is in its table colour, the text in white.
  int nameInk = 0, textInk = 0;
  for (int y = 352; y < 372; ++y)
    for (int x = 50; x < 200; ++x) nameInk += (h.Pixel(x, y) & 0xFFFFFF) == 0xFFD278u;
  for (int y = 420; y < 444; ++y)
    for (int x = 70; x < 70 + 16 * 25; ++x) textInk += (h.Pixel(x, y) & 0xFFFFFF) == 0xFFFFFFu;
  EXPECT_GT(nameInk, 20);
  EXPECT_GT(textInk, 200);
  // Pinned to fonts-ipafont-gothic (00303) and FreeType 2.12, as the font tests are.
  const uint64_t sum = Checksum(h);
  EXPECT_EQ(sum, 0xa85ede34a707477cull) << std::hex << sum;
}

}  // namespace
