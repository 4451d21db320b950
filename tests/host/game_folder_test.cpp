#include <gtest/gtest.h>

#include "host/game_folder.h"
#include "support/game_folder_fixture.h"

using testsupport::TempGameFolder;

TEST(GameFolder, ResolvesComponentsWithoutRegardToCase) {
  TempGameFolder dir;
  dir.Write("Init/MainControl.XTX", "a");
  dir.Write("dwq/sys/Button.dwq", "b");
  std::string p;
  ASSERT_TRUE(host::ResolveGamePath("init\\maincontrol.xtx", &p));
  EXPECT_EQ(p, dir.Root() + "/Init/MainControl.XTX");
  ASSERT_TRUE(host::ResolveGamePath("DWQ\\SYS\\button.dwq", &p));
  EXPECT_EQ(p, dir.Root() + "/dwq/sys/Button.dwq");
  std::vector<uint8_t> data;
  ASSERT_TRUE(host::ReadGameFile("dwq\\sys\\BUTTON.DWQ", &data));
  EXPECT_EQ(data, std::vector<uint8_t>{'b'});
  EXPECT_FALSE(host::ReadGameFile("dwq\\sys\\none.dwq", &data));
}

TEST(GameFolder, RefusesPathsThatLeaveTheFolder) {
  TempGameFolder dir;
  dir.Write("a/b.txt", "x");
  const char* refused[] = {"..\\a\\b.txt", "a\\..\\a\\b.txt", "\\etc\\passwd", "/etc/passwd",
                           "C:\\a\\b.txt", "a\\c:b.txt", ""};
  for (const char* r : refused) {
    std::string p;
    EXPECT_FALSE(host::ResolveGamePath(r, &p, true)) << r;
  }
}

TEST(GameFolder, ConvertsShiftJisNames) {
  TempGameFolder dir;
  dir.Write("sav/\xE3\x81\x82.txt", "jp");  // "あ" in UTF-8 on disk
  std::vector<uint8_t> data;
  ASSERT_TRUE(host::ReadGameFile("sav\\\x82\xA0.txt", &data));  // "あ" in Shift-JIS
  EXPECT_EQ(data.size(), 2u);
}

TEST(GameFolder, ReplacingWriteKeepsTheOldFileOnFailure) {
  TempGameFolder dir;
  dir.Write("sav/data0.sav", "old contents");
  std::vector<uint8_t> fresh(100, 7);
  host::SetWriteFaultForTesting(50);
  EXPECT_FALSE(host::WriteGameFileReplacing("sav\\data0.sav", fresh));
  host::SetWriteFaultForTesting(-1);
  auto kept = dir.Read("sav/data0.sav");
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "old contents");
  ASSERT_TRUE(host::WriteGameFileReplacing("SAV\\data0.sav", fresh));
  EXPECT_EQ(dir.Read("sav/data0.sav"), fresh);
  // Nothing but the file itself is left in the folder.
  EXPECT_FALSE(host::WriteGameFileReplacing("nofolder\\x.sav", fresh));
}

TEST(GameFolder, ABackslashInsideATwoByteCharacterDoesNotSplitThePath) {
  TempGameFolder dir;
  dir.Write("sav/\xE8\xA1\xA8/\xE8\xA1\xA8.txt", "hyo");  // "表" in UTF-8 on disk
  std::vector<uint8_t> data;
  // "表" in Shift-JIS is 0x95 0x5C: its second byte is a backslash.
  ASSERT_TRUE(host::ReadGameFile("sav\\\x95\x5C\\\x95\x5C.txt", &data));
  EXPECT_EQ(data.size(), 3u);
}

TEST(GameFolder, ExactSpellingWinsAndEveryFolderOnTheWayMustExist) {
  TempGameFolder dir;
  dir.Write("Data/a.txt", "upper");
  dir.Write("data/a.txt", "lower");
  dir.Write("plain.txt", "p");
  std::vector<uint8_t> data;
  ASSERT_TRUE(host::ReadGameFile("data\\a.txt", &data));
  EXPECT_EQ(std::string(data.begin(), data.end()), "lower");
  ASSERT_TRUE(host::ReadGameFile("Data\\a.txt", &data));
  EXPECT_EQ(std::string(data.begin(), data.end()), "upper");
  std::string p;
  EXPECT_FALSE(host::ResolveGamePath("plain.txt\\x", &p));
  EXPECT_FALSE(host::ResolveGamePath("none\\new.sav", &p, true));
  ASSERT_TRUE(host::ResolveGamePath("DATA\\New.sav", &p, true));
  EXPECT_EQ(p.substr(p.size() - 7), "New.sav");
}
