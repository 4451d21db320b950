// The scene-voice, variable-name and name-colour tables.
#include <gtest/gtest.h>

#include <string>

#include "support/game_folder_fixture.h"
#include "support/table_writer.h"
#include "sysdata/name_color_table.h"
#include "sysdata/scene_voice_table.h"
#include "sysdata/variable_name_table.h"

namespace {

// Lets a text that may be null be compared by content: building a std::string from a null pointer
// is undefined, and "(null)" shows up plainly in a failure message.
std::string Str(const char* s) { return s ? s : "(null)"; }

// The constructor reads the file from the game folder, so the file is written first. The folder
// object ends on return, and the tests then query what the constructor took in.
CSceneVoiceTable VoiceTable(const std::string& text) {
  testsupport::TempGameFolder dir;
  testsupport::RecordedBoxes boxes;
  dir.Write("kel/sceneVoice.xtx", text);
  return CSceneVoiceTable();
}

}  // namespace

TEST(SceneVoiceTable, EntryWithoutVoiceAndWithAFlag) {
  CSceneVoiceTable t = VoiceTable("[chara1]\r\n@s01,!,text1,#3\r\n");
  ASSERT_EQ(t.GetGroupCount(), 1);
  ASSERT_EQ(t.GetEntryCount(0), 1);
  EXPECT_EQ(Str(t.GetEntryName(0, 0)), "s01");
  // A "!" in the voice place stands for no voice.
  EXPECT_EQ(t.GetEntryVoice(0, 0), nullptr);
  // The count takes in each token of the entry: the name, the voice, the text and the flag. Text
  // index 0 is therefore the third token.
  EXPECT_EQ(t.GetEntryLineCount(0, 0), 4);
  EXPECT_EQ(Str(t.GetEntryText(0, 0, 0)), "text1");
  EXPECT_EQ(t.GetEntryText(0, 0, 1), nullptr);  // the "#3" token
  EXPECT_EQ(t.GetEntryText(0, 0, 2), nullptr);
  // "#3" sets bit 3, and 1 << 3 is 8.
  EXPECT_EQ(t.GetEntryFlags(0, 0), 0x8);
}

TEST(SceneVoiceTable, GroupsAndEntriesAreIndexed) {
  CSceneVoiceTable t = VoiceTable("[a] @e1 v1 line1 line2 #0 #31 @e2 v2 [b] [c] @e3 @e4 voice4 #32 #x #-1 #\n");
  ASSERT_EQ(t.GetGroupCount(), 3);
  EXPECT_EQ(t.GetEntryCount(0), 2);
  // "[b]" is followed at once by "[c]", and an empty group still counts and keeps its index.
  EXPECT_EQ(t.GetEntryCount(1), 0);
  EXPECT_EQ(t.GetEntryCount(2), 2);
  EXPECT_EQ(t.GetEntryLineCount(0, 0), 6);
  EXPECT_EQ(Str(t.GetEntryVoice(0, 0)), "v1");
  EXPECT_EQ(Str(t.GetEntryText(0, 0, 1)), "line2");
  // "#0" and "#31" set the lowest and the highest bit; the cast avoids comparing a negative
  // number.
  EXPECT_EQ(uint32_t(t.GetEntryFlags(0, 0)), 0x80000001u);
  EXPECT_EQ(t.GetEntryLineCount(0, 1), 2);  // the group token after it is not its line
  EXPECT_EQ(Str(t.GetEntryVoice(0, 1)), "v2");
  EXPECT_EQ(t.GetEntryText(0, 1, 0), nullptr);
  EXPECT_EQ(t.GetEntryLineCount(2, 0), 1);
  EXPECT_EQ(t.GetEntryVoice(2, 0), nullptr);  // fewer than two tokens
  EXPECT_EQ(Str(t.GetEntryName(2, 1)), "e4");
  EXPECT_EQ(t.GetEntryFlags(2, 1), 0);  // bit numbers outside 0..31 and non-numbers set nothing
  EXPECT_EQ(t.GetEntryLineCount(2, 1), 6);
  // Outside the counts.
  EXPECT_EQ(t.GetEntryCount(3), 0);
  EXPECT_EQ(t.GetEntryCount(-1), 0);
  EXPECT_EQ(t.GetEntryName(0, 2), nullptr);
  EXPECT_EQ(t.GetEntryName(1, 0), nullptr);
  EXPECT_EQ(t.GetEntryVoice(-1, 0), nullptr);
  EXPECT_EQ(t.GetEntryText(0, 0, -1), nullptr);
  EXPECT_EQ(t.GetEntryLineCount(0, -1), 0);
  EXPECT_EQ(t.GetEntryFlags(5, 0), 0);
}

TEST(SceneVoiceTable, LimitsAndStrayTokens) {
  // Tokens before the first group belong to nothing: neither the entry nor the "#1" may show up in
  // group 0.
  std::string text = "@before #1 stray\n";
  for (int g = 0; g < 100; ++g) text += "[g] @e" + std::to_string(g) + " ";
  CSceneVoiceTable t = VoiceTable(text);
  EXPECT_EQ(t.GetGroupCount(), CSceneVoiceTable::kMaxGroups);
  EXPECT_EQ(Str(t.GetEntryName(0, 0)), "e0");  // the entry before any group is left out
  EXPECT_EQ(t.GetEntryFlags(0, 0), 0);
  EXPECT_EQ(Str(t.GetEntryName(98, 0)), "e98");
  // The text holds 100 groups, each with an entry. Index 98 is the last one kept, so index 99
  // answers as outside the table.
  EXPECT_EQ(t.GetEntryCount(99), 0);

  std::string many = "[g]";
  // Five entries more than the 1000 that fit, to see that the surplus is dropped and not added to
  // the last entry.
  for (int e = 0; e < 1005; ++e) many += " @e" + std::to_string(e);
  CSceneVoiceTable full = VoiceTable(many);
  EXPECT_EQ(full.GetEntryCount(0), CSceneVoiceTable::kMaxEntries);
  EXPECT_EQ(full.GetEntryLineCount(0, 999), 1);  // the left-out entries are not its lines
}

// A missing file is reported in exactly one box, which names the path with a backslash, and the
// table can still be queried.
TEST(SceneVoiceTable, MissingFileLeavesItEmpty) {
  testsupport::TempGameFolder dir;
  testsupport::RecordedBoxes boxes;
  CSceneVoiceTable t;
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "file not found");
  EXPECT_EQ(boxes.boxes[0].text, "kel\\sceneVoice.xtx");
  EXPECT_EQ(t.GetGroupCount(), 0);
  EXPECT_EQ(t.GetEntryName(0, 0), nullptr);
}

TEST(VariableNameTable, FindsExactNamesAndReportsOthers) {
  testsupport::RecordedBoxes boxes;
  // Declared before vars, which is given its address, so that it outlives vars.
  CTextTable names;
  std::string text = "rnd year Year date";
  names.Tokenize(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  CVariableNameTable vars(&names);
  // The number is the token's position from 0, with "rnd" at 0.
  EXPECT_EQ(vars.Find("year"), 1);
  EXPECT_EQ(vars.Find("Year"), 2);
  EXPECT_EQ(vars.Find("date"), 3);
  // Checked before the first miss, so that the box below can only come from "week".
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(vars.Find("week"), -1);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "week");
  EXPECT_EQ(boxes.boxes[0].caption, "var not found");
  // Only the answers are checked from here on, not whether these two calls add a box.
  EXPECT_EQ(vars.Find(""), -1);
  EXPECT_EQ(vars.Find(nullptr), -1);
}

TEST(VariableNameTable, NamesPastTheLastVariableAreNotFound) {
  testsupport::RecordedBoxes boxes;
  CTextTable names;
  std::string text;
  // Makes v0 to v1000. The last name is in the text table, but its position 1000 is past the last
  // variable number, 999.
  for (int i = 0; i < 1001; ++i) text += "v" + std::to_string(i) + " ";
  names.Tokenize(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  CVariableNameTable vars(&names);
  EXPECT_EQ(vars.Find("v999"), 999);
  EXPECT_EQ(vars.Find("v1000"), -1);
}

TEST(VariableNameTable, ReadsTheInvertedFile) {
  testsupport::TempGameFolder dir;
  testsupport::RecordedBoxes boxes;
  // The name's second byte, 0x63, is also the ASCII letter c, so the lookup has to match the bytes
  // of the name as they are.
  dir.Write("spt/var.fxf", testsupport::InvertBytes("a,b,\x8E\x63\x82\xE8\x93\xFA\x90\x94\r\n"));  // 残り日数
  CTextTable names;
  ASSERT_EQ(names.Load("spt\\var.fxf", 1), 1);
  CVariableNameTable vars(&names);
  EXPECT_EQ(vars.Find("\x8E\x63\x82\xE8\x93\xFA\x90\x94"), 2);
}

TEST(NameColorTable, ColoursByName) {
  testsupport::TempGameFolder dir;
  testsupport::RecordedBoxes boxes;
  dir.Write("spt/namecol.xtx", "A,255,128,0\r\nB,256,-1,300\r\nA,1,2,3\r\nC,1\r\n");
  CNameColorTable t;
  EXPECT_EQ(t.GetColor("A"), CNameColorTable::kWhite);  // nothing loaded yet
  ASSERT_EQ(t.Load("spt\\namecol.xtx"), 1);
  // The second "A" line, with 1,2,3, does not replace the first.
  EXPECT_EQ(t.GetColor("A"), 0xFF8000u);
  // 256 gives 0x00, -1 gives 0xFF and 300, which is 0x12C, gives 0x2C.
  EXPECT_EQ(t.GetColor("B"), 0x00FF2Cu);  // each part AND 0xFF
  EXPECT_EQ(t.Find("A"), 0);
  EXPECT_EQ(t.Find("B"), 1);
  EXPECT_EQ(t.Find("C"), -1);  // an incomplete last entry is no entry
  EXPECT_EQ(t.GetColor("a"), CNameColorTable::kWhite);
  EXPECT_EQ(t.GetColor(nullptr), CNameColorTable::kWhite);
  EXPECT_TRUE(boxes.boxes.empty());

  // A file that cannot be read drops the previous table.
  EXPECT_EQ(t.Load("spt\\missing.xtx"), 0);
  EXPECT_EQ(t.GetColor("A"), CNameColorTable::kWhite);
  EXPECT_EQ(boxes.boxes.size(), 1u);
  // Three tokens make no full entry of a name and three parts, so the load answers 0 as for a
  // missing file.
  dir.Write("spt/short.xtx", "A,1,2");
  EXPECT_EQ(t.Load("spt\\short.xtx"), 0);
  EXPECT_EQ(t.Find("A"), -1);
}
