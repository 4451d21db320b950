// The debug mode's title and lines through the game: the script's debug
// commands fill them, the frame shows them in the presented picture, and the
// screen buffer that the game captures from never keeps them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/debug_text.h"
#include "core/script_codes.h"
#include "graphics/screen_buffer.h"
#include "support/game_harness.h"
#include "support/script_assembler.h"

using testsupport::GameHarness;
using testsupport::ScriptAssembler;

namespace {

// White pixels of the shown picture and of the screen buffer in the band of
// the title and the first line.
struct Ink {
  int shown = 0, buffer = 0;
};
Ink WhiteInBand(const GameHarness& h) {
  Ink ink;
  const std::vector<uint32_t> shown = h.ShownPixels();
  for (int y = 8; y < 50; ++y)
    for (int x = 16; x < 200; ++x) {
      const size_t at = size_t(y) * 320 + size_t(x);
      if (at < shown.size()) ink.shown += (shown[at] & 0xFFFFFF) == 0xFFFFFF;
      ink.buffer += (h.Pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    }
  return ink;
}

TEST(DebugText, TheTitleAndLinesShowOverThePresentedPictureOnlyInDebugMode) {
  for (const int debug : {1, 0}) {
    GameHarness h;
    testsupport::WriteMinimalGameFiles(h.Folder());
    h.Folder().Write("spt/project.xtx", "sys\r\n");
    ScriptAssembler a;
    a.CommandText(kCommandDebugTitle1, 0, "chapter");
    a.CommandText(kCommandDebugTitle2, 0, "two");
    a.DebugLine("hello");
    a.Message("x", 1);
    h.Folder().Write("spt/sys.spt", a.Build());
    CGame& game = h.Start({.width = 320, .height = 240, .window = true});
    game.SetDebugMode(debug);
    game.NewGame(0, 0, -1, 0);
    std::fill_n(GetScreenPixels(), 320 * 240, 0x102030u);
    h.RunFrames(2);
    const CDebugText* text = game.GetDebugText();
    ASSERT_NE(text, nullptr);
    if (debug) {
      EXPECT_EQ(text->GetTitle(),
                "sys\x81\x79"
                "chapter\x81\x7A"
                "two");  // "sys【chapter】two"
      ASSERT_EQ(text->GetLineCount(), 1);
      EXPECT_STREQ(text->GetLine(0), "hello");
    } else {
      EXPECT_EQ(text->GetLineCount(), 0);
    }
    const Ink ink = WhiteInBand(h);
    if (debug)
      EXPECT_GT(ink.shown, 40);
    else
      EXPECT_EQ(ink.shown, 0);
    EXPECT_EQ(ink.buffer, 0) << "debug " << debug;
  }
}

TEST(DebugText, KeepsTheLastTwentyLinesCutTo255Bytes) {
  CDebugText text;
  for (int i = 0; i < 25; ++i) text.AddLine(std::to_string(i).c_str());
  ASSERT_EQ(text.GetLineCount(), 20);
  EXPECT_STREQ(text.GetLine(0), "5");
  EXPECT_STREQ(text.GetLine(19), "24");
  EXPECT_EQ(text.GetLine(20), nullptr);
  text.AddLine(std::string(300, 'x').c_str());
  EXPECT_EQ(std::string(text.GetLine(19)).size(), 255u);
}

}  // namespace
