// The message screen's page: how a text splits into stored lines, the limits
// of a line and of a page, what reaches the history and in which colour, and
// where the speaker's name and the lines are drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mode_table.h"
#include "core/script_codes.h"
#include "message_game.h"
#include "screens/print_message.h"
#include "support/game_harness.h"
#include "support/table_writer.h"

using screenstest::MessageGame;
using testsupport::GameHarness;
using testsupport::WriteMinimalGameFiles;
using testsupport::XtxFromPairs;

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

// Six bytes of Shift-JIS make three full-width characters; the centring test depends on that
// count.
const std::string kSpeaker = "\x82\xA0\x82\xA2\x82\xA4";  // "あいう"

class PageTest : public ::testing::Test {
 protected:
  // The settings and the name colours go to disk before the game starts, since the message screen
  // already exists when h.Start returns. ASSERT_NE needs a function returning void, so the results
  // are handed over through the game and screen fields. Message mode is entered here without
  // running a frame, which lets a test call SetText straight away.
  void Start(const Keys& keys = {}, const std::string& nameColours = "") {
    WriteMinimalGameFiles(h.Folder(), {{"noScriptFlag", "1"}});
    h.Folder().Write("init/PrintMessage.xtx", XtxFromPairs(keys));
    if (!nameColours.empty()) h.Folder().Write("spt/namecol.xtx", nameColours);
    game = &h.Start<MessageGame>();
    screen = dynamic_cast<CPrintMessage*>(game->GetModeClass(mode::kPrintMessage));
    ASSERT_NE(screen, nullptr);
    game->SetSystemSetting(105, 4);
    game->SetNextMode(mode::kPrintMessage);
    game->ChangeMode();
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i < screen->GetLineCount(); ++i) out.emplace_back(screen->GetLine(i));
    return out;
  }
  // Texts only, without their colours. The record grows over all SetText calls until a test clears
  // it.
  std::vector<std::string> History() const {
    std::vector<std::string> out;
    for (const auto& line : game->history) out.push_back(line.text);
    return out;
  }
  // The leftmost and rightmost columns in rows y .. y + h - 1 whose pixel is
  // not black; -1 when there is none.
  std::pair<int, int> InkColumns(int y, int rows) const {
    // Both ends are inclusive. The -1 doubles as "nothing found yet": the first lit pixel replaces
    // it on both sides.
    int left = -1, right = -1;
    for (int row = y; row < y + rows; ++row)
      for (int x = 0; x < h.ScreenWidth(); ++x)
        if ((h.Pixel(x, row) & 0xFFFFFF) != 0) {
          if (left < 0 || x < left) left = x;
          right = std::max(right, x);
        }
    return {left, right};
  }

  GameHarness h;
  // Each Start sets both pointers anew, so a test that starts twice must read through them
  // afterwards.
  MessageGame* game = nullptr;
  CPrintMessage* screen = nullptr;
};

TEST_F(PageTest, TextSplitsAtCarriageReturns) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  // Only a carriage return splits; a lone line feed stays in the text. A break between texts can
  // leave an empty line, but a break at the very end adds none.
  const Case cases[] = {
      {"A\r\nB", {"A", "B"}},
      {"A\r\n\r\nB", {"A", "", "B"}},
      {"A\r\n", {"A"}},
      {"A\r", {"A"}},  // the carriage return's companion is the terminator: not taken
      {"A\nB", {"A\nB"}},
      {"", {}},
  };
  // A limit well above the longest case, so that no line is lost to the page size.
  Start({{"fullMessageNumber", "64"}});
  for (const Case& c : cases) {
    game->history.clear();
    screen->SetText(kMessageKind2, 1, c.text);
    EXPECT_EQ(Lines(), c.lines) << c.text;
    EXPECT_EQ(History(), c.lines) << c.text;
  }
  // The split reads no further than the terminator even when the text ends a buffer.
  const std::string tail = "X\r";
  // Exactly three bytes on the heap: X, the carriage return and the terminator. A read beyond them
  // leaves the block, where a memory checker can notice it.
  std::vector<char> exact(tail.begin(), tail.end());
  exact.push_back('\0');
  screen->SetText(kMessageKind2, 1, exact.data());
  EXPECT_EQ(Lines(), std::vector<std::string>{"X"});
}

TEST_F(PageTest, LongLinesAreCutWithoutSplittingACharacter) {
  Start({{"fullMessageNumber", "64"}});
  // A line holds at most 126 bytes. The 200 x's are cut there; 125 y's plus a two-byte character
  // would make 127, so the whole character goes and 125 bytes stay.
  screen->SetText(kMessageKind2, 1, (std::string(200, 'x') + "\r\n" + std::string(125, 'y') + "\x82\xA0").c_str());
  ASSERT_EQ(screen->GetLineCount(), 2);
  EXPECT_EQ(std::string(screen->GetLine(0)), std::string(126, 'x'));
  EXPECT_EQ(std::string(screen->GetLine(1)), std::string(125, 'y'));
  EXPECT_EQ(screen->GetLine(64), nullptr);
  EXPECT_EQ(screen->GetLine(-1), nullptr);
}

TEST_F(PageTest, PagesKeepTheirLinesAndTheHistoryGetsThemAll) {
  Start({{"windowMessageNumber", "4"}, {"fullMessageNumber", "3"}});
  // A window page keeps its first lines and drops the rest: of six, "n" to "3" stay, the speaker's
  // line counting as one of the four.
  screen->SetText(kMessageWithWindow, 1, "n\r\n1\r\n2\r\n3\r\n4\r\n5");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"n", "1", "2", "3"}));
  EXPECT_EQ(History().size(), 6u);
  // A full-screen page scrolls to its last lines; an appended text adds to it.
  screen->SetText(kMessageKind2, 2, "a\r\nb\r\nc\r\nd\r\ne");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"c", "d", "e"}));
  // The appended line makes four, one over the limit, so "c" scrolls out. The page keeps the kind
  // it was opened with.
  screen->SetText(kMessageKind3, 3, "f");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"d", "e", "f"}));
  EXPECT_EQ(screen->GetMessageKind(), kMessageKind2);
  EXPECT_EQ(screen->IsFullScreenMessage(), 1);
}

TEST_F(PageTest, MoreThanSixtyFourLinesScrollTheOldestAway) {
  // Set above 64 so that the screen's own ceiling decides: 70 lines less 64 leaves "6" as the
  // oldest.
  Start({{"fullMessageNumber", "100"}});
  std::string text;
  for (int i = 0; i < 70; ++i) text += std::to_string(i) + "\r\n";
  screen->SetText(kMessageKind2, 1, text.c_str());
  ASSERT_EQ(screen->GetLineCount(), 64);
  EXPECT_STREQ(screen->GetLine(0), "6");
  EXPECT_STREQ(screen->GetLine(63), "69");
  EXPECT_EQ(History().size(), 70u);
}

TEST_F(PageTest, SpeakerLinesTakeTheirColourInTheHistory) {
  Start({}, kSpeaker + ",255,128,0\r\n");
  screen->SetText(kMessageWithWindow, 1, (kSpeaker + "\r\nhello\r\n").c_str());
  screen->SetText(kMessageKind2, 1, (kSpeaker + "\r\nhello").c_str());
  screen->SetText(kMessageWithWindow, 1, "nobody\r\nhello");
  const std::vector<MessageGame::HistoryLine> expected = {
      {kSpeaker, 255, 128, 0}, {"hello", 255, 255, 255},  // window message: the speaker in colour
      {kSpeaker, 255, 255, 255}, {"hello", 255, 255, 255},  // full-screen page: all white
      {"nobody", 255, 255, 255}, {"hello", 255, 255, 255},  // a name the table lacks: white
  };
  // The history is not cleared between the three calls, so this checks order and colours together.
  EXPECT_EQ(game->history, expected);
}

TEST_F(PageTest, MessageIdsWithoutANumberCountAsNone) {
  Start();
  // A low half of 0xFFFF makes the whole id -1, whatever the high half holds; with 12 there, the
  // id is kept unchanged.
  screen->SetText(kMessageWithWindow, 3 << 16 | 0xFFFF, "a");
  EXPECT_EQ(screen->GetMessageId(), -1);
  screen->SetText(kMessageWithWindow, 3 << 16 | 12, "a");
  EXPECT_EQ(screen->GetMessageId(), 3 << 16 | 12);
}

TEST_F(PageTest, NameIsCentredInItsFieldAndTheTextStartsBelowIt) {
  const Keys common = {{"nameX", "200"},        {"nameY", "50"},      {"nameLengthMax", "5"},
                       {"nameFontSize", "20"},  {"nameSpace", "1"},   {"printX", "100"},
                       {"printY", "100"},       {"fontSize", "24"},   {"windowMessageNumber", "4"}};
  int left[2] = {};
  // The two runs differ only in the flag, so the blank margin inside the first glyph cancels out
  // of the difference.
  for (int centred = 0; centred < 2; ++centred) {
    Keys keys = common;
    keys.push_back({"nameCenterFlag", std::to_string(centred)});
    Start(keys);
    game->SystemCommand(kMessageWithWindow, 1, (kSpeaker + "\r\n\x82\xA0\x82\xA0").c_str());
    h.RunFrames(1, 50);
    left[centred] = InkColumns(50, 20).first;
    // This also fails on -1, when no name was drawn at all.
    ASSERT_GE(left[centred], 200);
    const auto text = InkColumns(100, 24);
    EXPECT_GE(text.first, 100);
    // Two characters of 24 pixels plus 1 of spacing end before column 150.
    EXPECT_LT(text.second, 100 + 2 * 25);
  }
  // Three full-width characters in a field of five, cells of 21 pixels: one cell further right.
  EXPECT_EQ(left[1] - left[0], 21);
}

TEST_F(PageTest, FullScreenPagesDoNotShowTheSpeakerLine) {
  Start({{"nameX", "200"}, {"nameY", "50"}, {"LPrintX", "100"}, {"LPrintY", "300"}, {"nextY", "30"}});
  game->SystemCommand(kMessageKind2, 1, "\x82\xA0\x82\xA0\r\n\x82\xA2\x82\xA2");
  h.RunFrames(1, 50);
  EXPECT_EQ(InkColumns(50, 20).first, -1);
  EXPECT_EQ(InkColumns(100, 30).first, -1);
  const auto line = InkColumns(300, 24);
  EXPECT_GE(line.first, 100);
  EXPECT_EQ(game->lastCursorKind, 2);
  // The cursor follows the last line's text: two cells of 25 from 100 give 150, and the second
  // line lies one nextY below the first, at 330.
  EXPECT_EQ(game->lastCursorX, 100 + 25 * 2);
  EXPECT_EQ(game->lastCursorY, 300 + 30);
}

}  // namespace
