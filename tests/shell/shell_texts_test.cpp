/*
 * Checks the shell's text helpers, called here without a host or a game folder: the names of list
 * files, the window title, and messages with numbers filled in.
 */
#include <gtest/gtest.h>

#include "shell/shell_texts.h"

// From 100 on, a letter takes the place of the tens: 123 is 23 past 100, so it gets the third
// letter and its last digit, C3.
TEST(ShellTexts, CgListNames) {
  struct Case {
    int i;
    const char* name;
  } cases[] = {
      {1, "spt\\cglist01.xtx"},   {9, "spt\\cglist09.xtx"},   {10, "spt\\cglist10.xtx"},
      {99, "spt\\cglist99.xtx"},  {100, "spt\\cglistA0.xtx"}, {109, "spt\\cglistA9.xtx"},
      {110, "spt\\cglistB0.xtx"}, {123, "spt\\cglistC3.xtx"}, {256, "spt\\cglistP6.xtx"},
  };
  for (const Case& c : cases) EXPECT_EQ(CgListFileName(c.i), c.name) << c.i;
}

// The first number is printed one higher than stored, so 0, 2, 5 gives 1.25. Middle and low follow
// with no separator, hence 1.1234 for 12 and 34.
TEST(ShellTexts, WindowTitleFormats) {
  struct Case {
    int32_t flag, high, middle, low;
    const char* message;
    int32_t lowNotPrint, middleNotPrint;
    const char* title;
  } cases[] = {
      {0, 3, 2, 5, "Ver", 0, 0, "Game"},
      {1, 0, 0, 0, "Ver", 0, 0, "Game"},          // flag 1 with no version: the bare title
      {2, 0, 0, 0, "Ver", 0, 0, "Game Ver1.00"},  // above 1: always
      {1, 0, 2, 5, "", 0, 0, "Game 1.25"},
      {1, 1, 2, 5, "v", 1, 0, "Game v2.2"},
      {1, 1, 2, 5, "v", 0, 1, "Game v2"},
      {1, 1, 2, 5, "v", 1, 1, "Game v2"},  // the middle flag wins
      {1, 0, 12, 34, "", 0, 0, "Game 1.1234"},
      {-1, 0, 2, 5, "", 0, 0, "Game 1.25"},
  };
  for (const Case& c : cases) {
    WindowTitleSettings s;
    s.title = "Game";
    s.addVersionFlag = c.flag;
    s.highVersion = c.high;
    s.middleVersion = c.middle;
    s.lowVersion = c.low;
    s.versionMessage = c.message;
    s.lowVersionNotPrint = c.lowNotPrint;
    s.middleVersionNotPrint = c.middleNotPrint;
    EXPECT_EQ(FormatWindowTitle(s), c.title) << c.flag << " " << c.high << c.middle << c.low;
  }
}

TEST(ShellTexts, NumbersAreFilledInWithoutFormatting) {
  // The two-byte row splits its expected literal before the 3, because a hex escape would take
  // that digit in as well.
  struct Case {
    const char* text;
    std::initializer_list<int32_t> numbers;
    const char* out;
  } cases[] = {
      {"%dbit", {16}, "16bit"},
      {"%dx%d or more", {800, 600}, "800x600 or more"},
      {"%d %d %d", {1}, "1 %d %d"},           // no number left: kept as written
      {"%s%n%x%p%", {7}, "%s%n%x%p%"},        // nothing but %d is touched
      {"100%% %d", {-5}, "100% -5"},
      {"\x83\x4A%d\x83\x89", {3}, "\x83\x4A" "3\x83\x89"},  // between two-byte characters
  };
  for (const Case& c : cases) EXPECT_EQ(FillInNumbers(c.text, c.numbers), c.out) << c.text;
}

TEST(ShellTexts, LongMessagesAreCutAtACharacterBoundary) {
  std::string text(1022, 'a');
  text += "\x83\x4A";  // a two-byte character across the 1023-byte limit
  std::string out = FillInNumbers(text, {});
  // The first byte of the pair would still fit as byte 1023, but half a character is not kept, so
  // both bytes go.
  EXPECT_EQ(out, std::string(1022, 'a'));
  EXPECT_EQ(FillInNumbers(std::string(5000, 'b') + "%d", {1}).size(), 1023u);
}
