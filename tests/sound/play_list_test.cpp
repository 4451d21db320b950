// The play-list grammar as one table of texts and the names they hand out
// (up to the first null, or the first names of an endless list), and Load
// from the game folder.
#include "sound/play_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_folder_fixture.h"

namespace {

std::vector<std::string> Names(CPlayList& list, size_t cap) {
  std::vector<std::string> out;
  while (out.size() < cap) {
    const char* name = list.NextName();
    if (!name) break;
    out.emplace_back(name);
  }
  return out;
}

TEST(PlayList, GrammarTable) {
  const std::string longName(300, 'n');
  std::string nested17;
  for (int i = 0; i < 17; ++i) nested17 += "[2:";
  nested17 += "x";
  for (int i = 0; i < 17; ++i) nested17 += "]";
  struct Case {
    std::string text;
    std::vector<std::string> names;
    size_t cap = 20;
  } cases[] = {
      {"a,b", {"a", "b"}},
      {"  a , , b  ", {"a", "b"}},
      {"[3:x]", {"x", "x", "x"}},
      {"[x]", std::vector<std::string>(12, "x"), 12},
      {"[0:x]", std::vector<std::string>(5, "x"), 5},
      {"a\r\nb", {"a"}},
      {"a\nb", {"a\nb"}},
      {"[2:a[2:b]]", {"a", "b", "b", "a", "b", "b"}},
      {"op1,[2:loopA loopB],[0:loopC]", {"op1", "loopA", "loopB", "loopA", "loopB", "loopC", "loopC"}, 7},
      {longName, {std::string(255, 'n'), std::string(45, 'n')}},
      {"", {}},
      {"\r\nname", {}},
      // Groups without a name end instead of repeating for ever.
      {"[]", {}},
      {"[0:]", {}},
      {"[0: , ]", {}},
      {"a[]b", {"a", "b"}},
      {"[[]]c", {"c"}},
      {"[2:[0:]x]", {"x", "x"}},
      // A "]" with no open group is passed over.
      {"]x", {"x"}},
      {"a]]b", {"a", "b"}},
      // Past the deepest level, groups are read as plain text.
      {nested17, std::vector<std::string>(size_t(1) << 15, "x"), size_t(1) << 16},
      // A count of 15 digits is held to the largest pass count.
      {"[999999999999999:y]", std::vector<std::string>(30, "y"), 30},
      {"[1234567890123456789:z]", {"6789:z", "6789:z", "6789:z"}, 3},
      {"[2x]", {"x", "x"}},
  };
  for (const Case& c : cases) {
    CPlayList list;
    list.SetText(c.text);
    const std::vector<std::string> names = Names(list, c.cap);
    EXPECT_EQ(names, c.names) << c.text.substr(0, 60);
  }
}

TEST(PlayList, RewindStartsTheGroupsAfresh) {
  CPlayList list;
  list.SetText("a,[2:b]");
  EXPECT_EQ(Names(list, 10), (std::vector<std::string>{"a", "b", "b"}));
  EXPECT_EQ(list.NextName(), nullptr);
  list.Rewind();
  EXPECT_EQ(Names(list, 10), (std::vector<std::string>{"a", "b", "b"}));
}

TEST(PlayList, LoadsAListOrTheMusicFileItself) {
  testsupport::TempGameFolder folder;
  folder.Write("wgq/scene.mml", std::string("intro,[0:loop]\r\n"));
  folder.Write("wgq/alone.wgq", std::string(64, '\0'));
  CPlayList list;
  ASSERT_EQ(list.Load("SCENE"), 1);
  EXPECT_EQ(Names(list, 3), (std::vector<std::string>{"intro", "loop", "loop"}));
  ASSERT_EQ(list.Load("alone"), 1);
  EXPECT_EQ(Names(list, 3), (std::vector<std::string>{"alone"}));
  EXPECT_EQ(list.Load("missing"), 0);
  EXPECT_EQ(list.Load(nullptr), 0);
}

}  // namespace
