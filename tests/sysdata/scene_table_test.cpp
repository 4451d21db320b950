/*
 * Checks how the scene table reads its file and what it falls back on. The constructor loads
 * spt/scene.dat from the test's folder, while LoadImage() takes bytes directly; either way, data
 * that is refused leaves the built-in table. The image is a size word, a group count and then, for
 * each group, a scene count and its scenes, each made of a script word, a part count and the part
 * words. The sign of a script or part word carries a flag.
 */
#include "sysdata/scene_table.h"

#include <gtest/gtest.h>

#include "support/game_folder_fixture.h"
#include "support/scene_table_writer.h"

using testsupport::SceneTableBytes;
using testsupport::SceneTableWords;

namespace {

// "spt\scene.datがみつからにゃいよ" and "spt\scene.datが壊れています"
const std::string kMissing = "spt\\scene.dat\x82\xAA\x82\xDD\x82\xC2\x82\xA9\x82\xE7\x82\xC9\x82\xE1\x82\xA2\x82\xE6";
// Both messages are spelled as Shift-JIS bytes, so the comparison does not depend on this source
// file's encoding.
const std::string kDamaged = "spt\\scene.dat\x82\xAA\x89\xF3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB7";

// The fallback equals a file with one group and one unmarked scene of script 2, whose single part
// word is 1.
void ExpectBuiltIn(const CSceneTable& t) {
  EXPECT_EQ(t.GetGroupCount(), 1);
  EXPECT_EQ(t.GetSceneCount(0), 1);
  EXPECT_EQ(t.GetMarkedSceneCount(0), 0);
  EXPECT_EQ(t.GetSceneScript(0, 0), 2);
  EXPECT_EQ(t.GetPartCount(0, 0), 1);
  EXPECT_EQ(t.GetPartLabel(0, 0, 0), 0);
  EXPECT_EQ(t.GetPartCheckLabel(0, 0, 0), 0);
}

}  // namespace

TEST(SceneTable, ReadsGroupsScenesAndParts) {
  testsupport::TempGameFolder dir;
  testsupport::RecordedBoxes boxes;
  dir.Write("spt/scene.dat", SceneTableBytes({
                                 {{-5, {3, -4}}, {7, {}}, {-8, {1}}},
                                 {},
                                 {{9, {10, 11, -12}}},
                             }));
  CSceneTable t;
  EXPECT_TRUE(boxes.boxes.empty());
  ASSERT_EQ(t.GetGroupCount(), 3);
  EXPECT_EQ(t.GetSceneCount(0), 3);
  EXPECT_EQ(t.GetMarkedSceneCount(0), 2);
  EXPECT_EQ(t.GetSceneScript(0, 0), 5);
  // Script word -5: the minus sign marks the scene, and the script number is 5.
  EXPECT_EQ(t.IsSceneMarked(0, 0), 1);
  EXPECT_EQ(t.GetPartCount(0, 0), 2);
  // A label is the part word's magnitude less 1: 3 gives 2, and -4 gives 3.
  EXPECT_EQ(t.GetPartLabel(0, 0, 0), 2);
  EXPECT_EQ(t.GetPartLabel(0, 0, 1), 3);
  EXPECT_EQ(t.GetPartCheckLabel(0, 0, 0), 2);
  // A negative part word has a label but no check label; for a positive one both are the same.
  EXPECT_EQ(t.GetPartCheckLabel(0, 0, 1), -1);
  EXPECT_EQ(t.GetSceneScript(0, 1), 7);
  EXPECT_EQ(t.IsSceneMarked(0, 1), 0);
  EXPECT_EQ(t.GetPartCount(0, 1), 0);
  EXPECT_EQ(t.GetSceneScript(0, 2), 8);
  EXPECT_EQ(t.GetPartLabel(0, 2, 0), 0);
  EXPECT_EQ(t.GetSceneCount(1), 0);
  EXPECT_EQ(t.GetSceneScript(2, 0), 9);
  EXPECT_EQ(t.GetMarkedSceneCount(2), 0);
  EXPECT_EQ(t.GetPartCheckLabel(2, 0, 1), 10);
  EXPECT_EQ(t.GetPartLabel(2, 0, 2), 11);
  // Outside the counts.
  EXPECT_EQ(t.GetSceneCount(3), 0);
  EXPECT_EQ(t.GetSceneCount(-1), 0);
  EXPECT_EQ(t.GetMarkedSceneCount(3), 0);
  EXPECT_EQ(t.GetSceneScript(3, 0), 0);
  EXPECT_EQ(t.GetSceneScript(0, 3), 0);
  EXPECT_EQ(t.GetSceneScript(0, -1), 0);
  // Group 1 exists but has no scenes, so scene 0 is already outside.
  EXPECT_EQ(t.IsSceneMarked(1, 0), 0);
  EXPECT_EQ(t.GetPartCount(2, 1), 0);
  EXPECT_EQ(t.GetPartLabel(0, 0, 2), -1);
  EXPECT_EQ(t.GetPartLabel(0, 0, -1), -1);
  EXPECT_EQ(t.GetPartCheckLabel(0, 1, 0), -1);
}

TEST(SceneTable, MissingFileGivesTheBuiltInTable) {
  testsupport::TempGameFolder dir;
  testsupport::RecordedBoxes boxes;
  CSceneTable t;
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, kMissing);
  EXPECT_EQ(boxes.boxes[0].caption, "ERROR");
  ExpectBuiltIn(t);
}

// The size word counts bytes from the start of the file, itself included. This file has six words,
// so 24 is the exact size, and 20 loses the part word that the part count announces.
TEST(SceneTable, SizeWordBoundsTheImage) {
  auto file = SceneTableBytes({{{3, {1}}}});
  struct Case {
    int32_t sizeWord;
    // What LoadImage() returns: 1 when the image is taken, 0 when it is refused.
    int taken;
  } cases[] = {
      {0, 1},                       // below 4: read as 16000, which the file does not reach
      {3, 1},                       //
      {-7, 1},                      //
      {int32_t(file.size()), 1},    //
      {int32_t(file.size()) + 2, 1},  // longer than the file: the file's words
      {int32_t(file.size()) - 4, 0},  // cuts the scene's part
      {8, 0},                       // only the group count
      {4, 0},                       //
  };
  testsupport::TempGameFolder dir;
  testsupport::RecordedBoxes boxes;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sizeWord);
    // The folder is empty, so the table starts as the built-in one, and a refused image must leave
    // it so.
    CSceneTable t;
    std::vector<uint8_t> bytes = SceneTableBytes({{{3, {1}}}}, c.sizeWord);
    EXPECT_EQ(t.LoadImage(bytes), c.taken);
    if (c.taken) {
      EXPECT_EQ(t.GetSceneScript(0, 0), 3);
    } else {
      ExpectBuiltIn(t);
    }
  }
}

// Counts may be negative, larger than the words that follow, or so large that four bytes for each
// would overflow 32 bits. One bad count refuses the whole file, even when earlier records are
// complete, as in {2, 1, 2, 0}, where only the second group is absent.
TEST(SceneTable, BadCountsAreRefused) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  } cases[] = {
      {"empty", {}},
      {"three bytes", {1, 2, 3}},
      {"size word only", SceneTableWords({})},
      {"negative group count", SceneTableWords({-1})},
      {"group count past the data", SceneTableWords({2, 1, 2, 0})},
      {"huge group count", SceneTableWords({0x7FFFFFFF, 0})},
      {"negative scene count", SceneTableWords({1, -1})},
      {"scene count past the data", SceneTableWords({1, 2, 5, 0})},
      {"huge scene count", SceneTableWords({1, 0x7FFFFFFF, 1, 0})},
      {"negative part count", SceneTableWords({1, 1, 5, -1})},
      {"part count past the data", SceneTableWords({1, 1, 5, 3, 1, 2})},
      {"huge part count", SceneTableWords({1, 1, 5, 0x7FFFFFFF})},
      {"scene record cut", SceneTableWords({1, 1, 5})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder and recorder for each case, so that the box count of 1 belongs to this file
    // alone.
    testsupport::TempGameFolder dir;
    testsupport::RecordedBoxes boxes;
    dir.Write("spt/scene.dat", c.file);
    CSceneTable t;
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, kDamaged);
    EXPECT_EQ(boxes.boxes[0].caption, "ERROR");
    ExpectBuiltIn(t);
  }
}

TEST(SceneTable, ExtremeWordsGiveDefinedAnswers) {
  testsupport::TempGameFolder dir;
  testsupport::RecordedBoxes boxes;
  CSceneTable t;
  // INT32_MIN has no positive counterpart in 32 bits, so its magnitude is taken as INT32_MAX; the
  // label is then one less. The second part word is 0, which gives label -1.
  ASSERT_EQ(t.LoadImage(SceneTableWords({1, 1, INT32_MIN, 2, INT32_MIN, 0})), 1);
  EXPECT_EQ(t.IsSceneMarked(0, 0), 1);
  EXPECT_EQ(t.GetSceneScript(0, 0), INT32_MAX);
  EXPECT_EQ(t.GetPartLabel(0, 0, 0), INT32_MAX - 1);
  EXPECT_EQ(t.GetPartCheckLabel(0, 0, 0), -1);
  EXPECT_EQ(t.GetPartLabel(0, 0, 1), -1);  // part word 0: no label
}
