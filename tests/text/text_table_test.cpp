/*
 * Checks how bytes become tokens in CTextTable, how keys are looked up among them, and how
 * CConfigFile and ParseSettingInt turn them into settings. Bytes go in straight through Tokenize,
 * or as a file written to a TempGameFolder and loaded by its backslash path. Further calls append
 * to the same list, in which a key stands at an even index with its value right after it. Errors
 * come out as message boxes, so a RecordedBoxes has to exist before a call that is expected to
 * fail.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/encoding.h"
#include "support/game_folder_fixture.h"
#include "support/table_writer.h"
#include "text/config_file.h"
#include "text/text_table.h"

namespace {

// The size is passed along so that zero bytes inside the text count too. The tokens are copied
// because the table ends with this function.
std::vector<std::string> Tokens(const std::string& text) {
  testsupport::RecordedBoxes boxes;
  CTextTable t;
  t.Tokenize(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  std::vector<std::string> out;
  for (int i = 0; i < t.GetCount(); ++i) out.emplace_back(t.GetToken(i));
  return out;
}

}  // namespace

// One comma directly after a token is its separator. In "a,,b" the first comma closes a and the
// second stands where a token should start, which gives "". In "a ,b" the blank has already ended
// a, so the comma gives "" again. The single comma in ",a" or "a," adds nothing, and a zero byte
// counts as a blank.
TEST(TextTable, SplitsAtBlanksLineEndsAndCommas) {
  struct Case {
    std::string text;
    std::vector<std::string> tokens;
  } cases[] = {
      {"key,value", {"key", "value"}},
      {"key value", {"key", "value"}},
      {"key, value", {"key", "value"}},
      {"a,,b", {"a", "", "b"}},
      {"a ,b", {"a", "", "b"}},
      {",a", {"a"}},
      {"a\tb\r\nc\n", {"a", "b", "c"}},
      {"a,", {"a"}},
      {"", {}},
      {std::string("a\0b", 3), {"a", "b"}},
      {std::string("\0\0", 2), {}},
      {"\x82\xA0\x82\xA2,x", {"\x82\xA0\x82\xA2", "x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

// A token may hold 63 bytes at most. The 64 b's end the reading, so y is never stored, yet Load
// still returns 1 and keeps x and the 63 a's.
TEST(TextTable, LongTokenStopsTheLoadKeepingEarlierTokens) {
  testsupport::TempGameFolder dir;
  testsupport::RecordedBoxes boxes;
  std::string ok63(63, 'a'), bad64(64, 'b');
  dir.Write("init/t.xtx", "x " + ok63 + " " + bad64 + " y");
  CTextTable t;
  EXPECT_EQ(t.Load("init\\t.xtx", 0), 1);
  ASSERT_EQ(t.GetCount(), 2);
  EXPECT_EQ(std::string(t.GetToken(1)), ok63);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "ERROR");
  EXPECT_EQ(boxes.boxes[0].text, "\x95\xCF\x90\x94\x82\xCC\x92\xB7\x82\xB3\x82\xC9\x96\xE2\x91\xE8\x82\xAA\x82\xA0"
                                 "\x82\xE8\x82\xDC\x82\xB7\x82\xC9\x82\xE1");
}

TEST(TextTable, MissingFileShowsItsPath) {
  testsupport::TempGameFolder dir;
  testsupport::RecordedBoxes boxes;
  CTextTable t;
  EXPECT_EQ(t.Load("init\\none.xtx", 0), 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "init\\none.xtx");
  EXPECT_EQ(boxes.boxes[0].caption, "file not found");
  EXPECT_EQ(t.GetToken(0), nullptr);
  EXPECT_EQ(t.FindKey("a", 1), -1);
}

TEST(TextTable, EachFileThatCannotBeLoadedSaysWhy) {
  testsupport::TempGameFolder dir;
  dir.MakeFolder("init/folder.xtx");
  // Opening a pipe for reading can block until a writer comes, so a Load that simply opened this
  // path could hang the test.
  ASSERT_EQ(::mkfifo((dir.Root() + "/init/pipe.xtx").c_str(), 0644), 0);
  dir.Write("init/locked.xtx", "a,1");
  ::chmod((dir.Root() + "/init/locked.xtx").c_str(), 0);
  // A privileged user can read the file even with mode 0, and its load would then succeed, so the
  // loop leaves that case out.
  const bool privileged = ::access((dir.Root() + "/init/locked.xtx").c_str(), R_OK) == 0;
  // A file not found keeps the box it has always had; one that is there but
  // cannot be read says so, "init\folder.xtxが読めません".
  const std::string unreadable = enc::GetBuiltInTexts().fileUnreadable;
  struct Case {
    const char* path;
    std::string text;
    const char* caption;
  } cases[] = {{"init\\folder.xtx", "init\\folder.xtx" + unreadable, "ERROR"},
               {"init\\pipe.xtx", "init\\pipe.xtx", "file not found"},  // only regular files are game files
               {"init\\locked.xtx", "init\\locked.xtx" + unreadable, "ERROR"}};
  for (const Case& c : cases) {
    if (privileged && std::string(c.path) == "init\\locked.xtx") continue;
    testsupport::RecordedBoxes boxes;
    CTextTable t;
    EXPECT_EQ(t.Load(c.path, 0), 0) << c.path;
    ASSERT_EQ(boxes.boxes.size(), 1u) << c.path;
    EXPECT_EQ(boxes.boxes[0].text, c.text);
    EXPECT_EQ(boxes.boxes[0].caption, c.caption) << c.path;
  }
}

// A later load leaves the tokens of the earlier ones where they were.
TEST(TextTable, GrowsPastItsCapacityKeepingTokensInPlace) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "t" + std::to_string(i) + " ";
  CTextTable t;
  t.Tokenize(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  ASSERT_EQ(t.GetCount(), 1000);
  const char* first = t.GetToken(0);
  // The first 500 bytes hold t0 to t121 (30 + 360 + 110 bytes with their blanks), so 122 tokens
  // are appended to the 1000.
  t.Tokenize(reinterpret_cast<const uint8_t*>(text.data()), 500);
  EXPECT_GT(t.GetCount(), 1000);
  EXPECT_GE(t.GetCapacity(), t.GetCount());
  EXPECT_EQ(t.GetToken(0), first);
  EXPECT_STREQ(t.GetToken(0), "t0");
  EXPECT_STREQ(t.GetToken(999), "t999");
  EXPECT_STREQ(t.GetToken(1000), "t0");
  // Growth has to work from a capacity of 0 as well, where multiplying alone would stay at 0.
  CTextTable tiny(0);
  tiny.Tokenize(reinterpret_cast<const uint8_t*>("a b"), 3);
  EXPECT_EQ(tiny.GetCount(), 2);
}

// The tokens are those of the table's rule as the game has always read it,
// on data of every separator, runs of commas and blanks, zero bytes and
// tokens up to and past the longest a table may hold.
TEST(TextTable, TokensFollowTheRuleOnRandomData) {
  // The rule, step by step: one comma after a token is its separator, blanks
  // are skipped, a token ends at a blank, a comma or a zero byte, and one of
  // 64 bytes or more ends the table.
  const auto rule = [](const std::string& d, bool* tooLong) {
    std::vector<std::string> out;
    size_t pos = 0;
    *tooLong = false;
    for (;;) {
      // The comma is tested before the blanks are skipped, and only once. With the two steps
      // swapped, "a ,b" would lose its empty token.
      if (pos < d.size() && d[pos] == ',') ++pos;
      while (pos < d.size() && std::string_view(" \t\r\n\0", 5).find(d[pos]) != std::string_view::npos) ++pos;
      if (pos >= d.size()) return out;
      size_t end = pos;
      while (end < d.size() && std::string_view(" \t\r\n\0,", 6).find(d[end]) == std::string_view::npos) ++end;
      if (end - pos >= 64) {
        *tooLong = true;
        return out;
      }
      out.push_back(d.substr(pos, end - pos));
      // The separator is left for the next round. An empty token arises only at a comma, which
      // that round skips, so the loop cannot stand still.
      pos = end;
    }
  };
  std::mt19937 random(7);
  const char alphabet[] = {'a', 'b', ' ', ',', '\t', '\r', '\n', '\0', '\x82', '\xA0'};
  for (int round = 0; round < 300; ++round) {
    std::string data;
    const size_t size = random() % 4000;
    const size_t run = 1 + random() % 80;  // the longest stretch of token bytes
    while (data.size() < size) {
      const char c = alphabet[random() % sizeof alphabet];
      const bool tokenByte = c == 'a' || c == 'b' || c == '\x82' || c == '\xA0';
      data.append(tokenByte ? 1 + random() % run : 1 + random() % 3, c);
    }
    bool tooLong = false;
    const std::vector<std::string> want = rule(data, &tooLong);
    testsupport::RecordedBoxes boxes;
    CTextTable t(int32_t(random() % 3));
    t.Tokenize(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    ASSERT_EQ(t.GetCount(), int32_t(want.size())) << round;
    for (int32_t i = 0; i < t.GetCount(); ++i) ASSERT_EQ(t.GetToken(i), want[size_t(i)]) << round << " " << i;
    EXPECT_EQ(boxes.boxes.size(), tooLong ? 1u : 0u) << round;
  }
}

// A file larger than a table may be is refused with a box that says so,
// before any of it is read; the table stays as it was.
TEST(TextTable, AFileLargerThanATableMayBeIsRefusedAndSaysSo) {
  testsupport::TempGameFolder dir;
  dir.Write("chart/chart1.xtx", "");
  ASSERT_EQ(::truncate((dir.Root() + "/chart/chart1.xtx").c_str(), off_t(64 << 20) + 1), 0);
  testsupport::RecordedBoxes boxes;
  CTextTable t;
  t.Tokenize(reinterpret_cast<const uint8_t*>("k 1"), 3);
  EXPECT_EQ(t.Load("chart\\chart1.xtx", 0), 0);
  EXPECT_EQ(t.GetCount(), 2);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "ERROR");
  EXPECT_EQ(boxes.boxes[0].text, "chart\\chart1.xtx" + std::string(enc::GetBuiltInTexts().fileTooLarge));
}

TEST(TextTable, NegativeGrowIsRefused) {
  testsupport::RecordedBoxes boxes;
  CTextTable t(10);
  t.Tokenize(reinterpret_cast<const uint8_t*>("a b"), 3);
  EXPECT_EQ(t.Grow(-5), 0);
  EXPECT_EQ(t.GetCapacity(), 10);
  EXPECT_STREQ(t.GetToken(1), "b");
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "expand error");
}

TEST(TextTable, LookUps) {
  CTextTable t;
  // The nine tokens have the indexes 0 to 8. FindKey looks at the even ones with a value after
  // them; its second argument is 1 to ignore case and 0 to compare exactly, so "key" gives 2 (Key)
  // or 4.
  std::string text = "windowSizeX 800 Key 1 key 2 a b odd";
  t.Tokenize(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  EXPECT_EQ(t.FindKey("WINDOWSIZEX", 1), 0);
  EXPECT_EQ(t.FindKey("WINDOWSIZEX", 0), -1);
  EXPECT_EQ(t.FindKey("key", 1), 2);  // the first occurrence wins
  EXPECT_EQ(t.FindKey("key", 0), 4);
  EXPECT_EQ(t.FindKey("odd", 1), -1);  // the last token of an odd count is no key
  EXPECT_EQ(t.Find("b", -1, 0), 7);
  EXPECT_EQ(t.Find("Key", 5, 0), 2);  // wraps around
  EXPECT_EQ(t.Find("800", -1, 1), 1);
  // The token a stands at 6, which steps of 2 reach from 0 but not from 1. Index 9 lies past the
  // last token, 8.
  EXPECT_EQ(t.FindFrom("a", 2, 0), 6);
  EXPECT_EQ(t.FindFrom("a", 2, 1), -1);
  EXPECT_EQ(t.FindFrom("a", 1, 9), -1);
  // An empty key is never found, not even as an empty token; nor is one
  // longer than a token may be.
  CTextTable empty;
  // The first comma is skipped and the second gives the empty token 0; then come 1, b and 2. So b
  // is a key at index 2.
  empty.Tokenize(reinterpret_cast<const uint8_t*>(",,1 b 2"), 7);
  ASSERT_STREQ(empty.GetToken(0), "");
  EXPECT_EQ(empty.FindKey("", 1), -1);
  EXPECT_EQ(empty.FindKey("", 0), -1);
  EXPECT_EQ(empty.FindKey("B", 1), 2);
  EXPECT_EQ(empty.FindKey(std::string(64, 'b').c_str(), 1), -1);
}

TEST(TextTable, InvertedFilesGiveTheSameTokens) {
  testsupport::TempGameFolder dir;
  dir.Write("spt/var.fxf", testsupport::InvertBytes("flag1 10\r\nflag2,20"));
  CTextTable t;
  // With 1 as its second argument Load turns the inverted bytes back before splitting them; only
  // then are the separators there to find.
  ASSERT_EQ(t.Load("spt\\var.fxf", 1), 1);
  ASSERT_EQ(t.GetCount(), 4);
  EXPECT_STREQ(t.GetToken(2), "flag2");
  EXPECT_STREQ(t.GetToken(3), "20");
}

TEST(TextTable, SecondLoadAppends) {
  testsupport::TempGameFolder dir;
  dir.Write("a.xtx", "k 1");
  dir.Write("b.xtx", "k 2");
  CTextTable t;
  t.Load("a.xtx", 0);
  t.Load("b.xtx", 0);
  ASSERT_EQ(t.GetCount(), 4);
  // The list is now k 1 k 2 and the search stops at index 0, so the file loaded first wins for a
  // repeated key.
  EXPECT_STREQ(t.GetToken(t.FindKey("k", 1) + 1), "1");
}

TEST(ConfigFile, ReadsIntegersAndStrings) {
  testsupport::TempGameFolder dir;
  dir.Write("init/PrintMessage.xtx",
            testsupport::XtxFromPairs({{"PrintX", "100"}, {"neg", "-5"}, {"word", "abc"}, {"px", "12px"},
                                       {"hex", "0x10"}, {"name", "\x82\xA0"}}) + "lonely");
  CConfigFile c;
  // Load takes the bare section name and adds the init folder and the .xtx ending. A key that is
  // present gives 1 even if its value is no number: abc gives 0, and 0x10 stops at the x and gives
  // 0.
  ASSERT_EQ(c.Load("PrintMessage", 10), 1);
  struct Case {
    const char* key;
    int found;
    int32_t value;
  } cases[] = {{"printx", 1, 100}, {"neg", 1, -5}, {"word", 1, 0}, {"px", 1, 12},
               {"hex", 1, 0},      {"lonely", 0, 77}, {"absent", 0, 77}};
  for (const auto& k : cases) {
    int32_t v = 77;
    EXPECT_EQ(c.GetInt(&v, k.key), k.found) << k.key;
    EXPECT_EQ(v, k.value) << k.key;
  }
  const char* s = "default";
  EXPECT_EQ(c.GetString(&s, "NAME"), 1);
  EXPECT_STREQ(s, "\x82\xA0");
}

TEST(ConfigFile, MissingSectionKeepsDefaultsAndSharedTablesAreNotFreed) {
  testsupport::TempGameFolder dir;
  testsupport::RecordedBoxes boxes;
  CConfigFile c;
  EXPECT_EQ(c.Load("none", 10), 0);
  int32_t v = 3;
  EXPECT_EQ(c.GetInt(&v, "x"), 0);
  EXPECT_EQ(v, 3);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "init\\none.xtx");

  CTextTable shared;
  shared.Tokenize(reinterpret_cast<const uint8_t*>("a 1"), 3);
  {
    CConfigFile borrower;
    // The table stays with its owner: shared lives on the stack and is read again after borrower
    // is gone, so CConfigFile must not delete a table set this way.
    borrower.SetTable(&shared);
    EXPECT_EQ(borrower.GetInt(&v, "A"), 1);
  }
  EXPECT_STREQ(shared.GetToken(1), "1");
}

// Blanks and a sign may come first, then digits count up to the first other character; with no
// digits, or a null pointer, the result is 0. The limit goes by the value and not by the number of
// digits, since the long row of zeros before 12 still gives 12.
TEST(ConfigFile, ParsesSettingIntegersAsTheGameDoes) {
  const std::pair<const char*, int32_t> cases[] = {
      {"  +42x", 42},
      {"-2147483648", INT32_MIN},
      {"2147483647", INT32_MAX},
      {"", 0},
      // Past the range the value stays at the limit instead of wrapping.
      {"2147483648", INT32_MAX},
      {"99999999999", INT32_MAX},
      {"-2147483649", INT32_MIN},
      {"-99999999999999999999999999", INT32_MIN},
      {"00000000000000000000000012", 12},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(ParseSettingInt(text), want) << text;
  EXPECT_EQ(ParseSettingInt(nullptr), 0);
}
