// Rendered message frames through the whole game: the speaker's name and
// the text, then the same with the message and name windows and the cursor
// (system pictures from dwq\sys and from a system picture pack). The frames
// are also written as PNG files beside the test program for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/mode_table.h"
#include "host/scripted_input.h"
#include "message_game.h"
#include "support/dwq_writer.h"
#include "screens/print_message.h"
#include "support/game_harness.h"
#include "support/picture_pack_writer.h"
#include "support/png_writer.h"
#include "support/script_assembler.h"
#include "support/table_writer.h"
#include "support/text_render_fixture.h"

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

// A DWQ picture of w x h: a vertical gradient of the colour, alpha everywhere.
std::vector<uint8_t> WindowPicture(int w, int h, uint32_t rgb, uint8_t alpha) {
  testsupport::DwqPicture dwq;
  dwq.width = w;
  dwq.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t shade = uint32_t(y * 64 / h);
      dwq.pixels.push_back(rgb + (shade << 16 | shade << 8 | shade));
      dwq.mask.push_back(x < 2 || y < 2 || x >= w - 2 || y >= h - 2 ? 255 : alpha);
    }
  return testsupport::WriteDwq(dwq);
}

uint64_t Checksum(const GameHarness& h) {
  return host::ScreenChecksum(h.ScreenPixels(), h.ScreenWidth(), h.ScreenHeight());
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
  EXPECT_EQ(sum, 0x2c276b614519f70aull) << std::hex << sum;
}

TEST(PrintMessageFrame, ShowsTheWindowsTheTextAndTheCursor) {
  GameHarness h;
  ScriptAssembler a;
  a.Message(kSpeaker + "\r\n" + kText, 1);
  // The system pictures as a game lays them out: a loose file in dwq\sys and
  // a system picture pack of one level.
  WriteMinimalGameFiles(h.Folder(), {{"dwqPackLevel", "1"}});
  h.Folder().Write("spt/sys.spt", a.Build());
  h.Folder().Write("spt/namecol.xtx", kSpeaker + ",255,210,120\r\n");
  h.Folder().Write("init/messageWindow.xtx",
                   XtxFromPairs({{"printX", "40"}, {"printY", "390"}, {"sizeX", "720"}, {"sizeY", "190"},
                                 {"nameWindowFlag", "1"}, {"namePrintX", "40"}, {"namePrintY", "340"},
                                 {"nameSizeX", "200"}, {"nameSizeY", "44"}}));
  h.Folder().Write("init/messageCursor.xtx",
                   XtxFromPairs({{"sizeX1", "16"}, {"sizeY1", "16"}, {"printX1", "730"}, {"printY1", "550"}}));
  h.Folder().Write("init/PrintMessage.xtx",
                   XtxFromPairs({{"printX", "70"}, {"printY", "420"}, {"nameX", "50"}, {"nameY", "352"},
                                 {"autoNameWindowFlag", "1"}}));
  h.Folder().Write("dwq/sys/ta_meswin.dwq", WindowPicture(720, 190, 0x101830, 170));
  const testsupport::PicturePackFiles pack = testsupport::WritePicturePack(
      {{"ta_namewin", WindowPicture(200, 44, 0x302010, 200)}, {"mes_cur", WindowPicture(16, 16, 0xC0C0C0, 255)}});
  h.Folder().Write("dwq/sys0.gtb", pack.index);
  h.Folder().Write("dwq/sys0.gpk", pack.data);

  MessageGame& game = h.Start<MessageGame>();
  game.SetSystemSetting(105, 4);  // the whole text in one frame
  game.NewGame(0, 0, -1, 0);
  h.RunFrames(3, 50);
  auto* screen = dynamic_cast<CPrintMessage*>(game.GetModeClass(mode::kPrintMessage));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(game.GetCurrentMode(), mode::kPrintMessage);
  EXPECT_EQ(screen->GetTyping(), 0);
  EXPECT_EQ(game.lastNameWindow, 1);  // the speaker is in the name-colour table
  EXPECT_TRUE(h.BoxLines().empty());

  testsupport::WritePng((kStartFolder / "print_message_window_frame.png").string(), h.ScreenPixels(), h.ScreenWidth(),
                        h.ScreenHeight(), h.ScreenWidth());

  // The windows' borders are opaque.
  EXPECT_EQ(h.Pixel(40, 390) & 0xFFFFFF, 0x101830u);
  EXPECT_EQ(h.Pixel(40, 340) & 0xFFFFFF, 0x302010u);
  // The cursor's square.
  EXPECT_EQ(h.Pixel(731, 551) & 0xFFFFFF, 0xC4C4C4u);  // its gradient's second row
  // Pinned to fonts-ipafont-gothic (00303) and FreeType 2.12, as the font tests are.
  const uint64_t sum = Checksum(h);
  EXPECT_EQ(sum, 0xbd820f3544091d0cull) << std::hex << sum;
}

// The ellipsis and the long dash draw as the special glyphs of
// dwq\sys\spfont24 (solid boxes here), or as the font's own characters
// (thin marks) when the game's santenUseFlag and dashUseFlag are 0.
TEST(PrintMessageFrame, EllipsisAndDashDrawTheirSpecialGlyphsWhenSwitchedOn) {
  for (const char* flag : {"1", "0"}) {
    GameHarness h;
    ScriptAssembler a;
    a.Message("\r\n\x81\x63\x81\x63\x81\x5C\x81\x5C", 1);  // "……――"
    WriteMinimalGameFiles(h.Folder(), {{"santenUseFlag", flag}, {"dashUseFlag", flag}});
    testsupport::WriteSpecialGlyphPicture(h.Folder());
    h.Folder().Write("spt/sys.spt", a.Build());
    h.Folder().Write("init/PrintMessage.xtx", XtxFromPairs({{"printX", "100"}, {"printY", "400"}}));
    MessageGame& game = h.Start<MessageGame>();
    game.SetSystemSetting(105, 4);  // the whole text in one frame
    game.NewGame(0, 0, -1, 0);
    h.RunFrames(3, 50);
    const bool special = flag[0] == '1';
    // Each of the four cells of 25 pixels (size 24, spacing 1).
    for (int cell = 0; cell < 4; ++cell) {
      int ink = 0;
      for (int y = 400; y < 424; ++y)
        for (int x = 100 + 25 * cell; x < 124 + 25 * cell; ++x) ink += (h.Pixel(x, y) & 0xFFFFFF) == 0xFFFFFFu;
      if (special)
        EXPECT_GT(ink, 300) << "cell " << cell;
      else
        EXPECT_LT(ink, 150) << "cell " << cell;
      EXPECT_GT(ink, 0) << "cell " << cell << " flag " << flag;
    }
  }
}

}  // namespace
