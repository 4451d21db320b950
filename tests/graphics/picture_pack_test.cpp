// Picture packs: look-up by prefix and level, the loose-file fall-back, and
// index files that do not hold together.
#include "graphics/picture_pack.h"

#include <gtest/gtest.h>

#include "base/bytes.h"
#include "graphics/picture.h"
#include "graphics/picture_system.h"
#include "support/dwq_writer.h"
#include "support/game_folder_fixture.h"
#include "support/picture_pack_writer.h"

namespace {

using testsupport::PackEntry;

// A 2 x 1 picture whose first pixel tells where it came from.
std::vector<uint8_t> Tagged(uint32_t tag, bool withMask = false) {
  testsupport::DwqPicture p;
  p.width = 2;
  p.height = 1;
  p.pixels = {tag, 0x010203};
  if (withMask) p.mask = {0, 200};
  return testsupport::WriteDwq(p);
}

uint32_t TagOf(const char* name) {
  CPicture pic;
  if (!pic.LoadDWQ(name)) return 0;
  return pic.GetPixels()[0];
}

class PicturePackTest : public ::testing::Test {
 protected:
  void WritePack(const char* prefix, int level, std::vector<PackEntry> entries) {
    auto pack = testsupport::WritePicturePack(std::move(entries));
    folder_.Write(std::string("dwq/") + prefix + std::to_string(level) + ".gtb", pack.index);
    folder_.Write(std::string("dwq/") + prefix + std::to_string(level) + ".gpk", pack.data);
  }
  void Start(int levels) {
    SetPicturePackLevelCount(levels);
    InitPictureSystem();
  }
  ~PicturePackTest() override {
    ShutdownPictureSystem();
    SetPicturePackLevelCount(0);
  }
  testsupport::TempGameFolder folder_;
};

TEST_F(PicturePackTest, HighestLevelFirstThenLowerLevelsThenLooseFiles) {
  WritePack("bg", 0, {{"bg01", Tagged(0xB00001)}, {"bg02", Tagged(0xB00002)}, {"bg03", Tagged(0xB00003, true)}});
  WritePack("bg", 1, {{"bg01", Tagged(0xB10001)}, {"bg05", Tagged(0xB10005)}});
  folder_.Write("dwq/bg01.dwq", Tagged(0x100001));
  folder_.Write("dwq/bg09.dwq", Tagged(0x100009));
  folder_.Write("dwq/chara01.dwq", Tagged(0xC1));
  folder_.Write("dwq/ev01.dwq", Tagged(0xE1));
  Start(2);
  EXPECT_EQ(TagOf("bg01"), 0xB10001u);  // both levels hold it: the higher wins
  EXPECT_EQ(TagOf("bg02"), 0xB00002u);  // only the lower level
  EXPECT_EQ(TagOf("BG05"), 0xB10005u);  // case differing from the index
  EXPECT_EQ(TagOf("bg09"), 0x100009u);  // no pack holds it: the loose file
  EXPECT_EQ(TagOf("chara01"), 0xC1u);   // no prefix of a pack
  EXPECT_EQ(TagOf("ev01"), 0xE1u);      // a prefix without pack files
  EXPECT_EQ(TagOf("bg07"), 0u);         // nowhere
  // An entry in the middle of the data file keeps its mask part.
  CPicture masked;
  ASSERT_EQ(masked.LoadDWQ("bg03"), 1);
  ASSERT_EQ(masked.HasMask(), 1);
  EXPECT_EQ(masked.GetMask()[1], 200);
}

TEST_F(PicturePackTest, SystemNamesGoToTheirOwnPacks) {
  WritePack("sc", 0, {{"sc_title", Tagged(0x5C)}});
  WritePack("sm", 0, {{"sm_menu", Tagged(0x53)}});
  WritePack("sys", 0, {{"cursor", Tagged(0x5E)}, {"sc_title", Tagged(0xBAD)}});
  Start(1);
  EXPECT_EQ(TagOf("sys\\sc_title"), 0x5Cu);
  EXPECT_EQ(TagOf("SYS\\SC_TITLE"), 0x5Cu);
  EXPECT_EQ(TagOf("sys\\sm_menu"), 0x53u);
  EXPECT_EQ(TagOf("sys\\cursor"), 0x5Eu);
  EXPECT_EQ(BasePictureName("sys\\SC_Title"), "sc_title");
  // A two-byte character whose trail byte is '\' does not split the name,
  // and two-byte characters keep their case bytes.
  EXPECT_EQ(BasePictureName("ev\\\x95\\AB"), "\x95\\ab");
  EXPECT_EQ(BasePictureName("\x82\x41Z"), "\x82\x41z");
}

TEST_F(PicturePackTest, MissingDataFileFallsBackToTheLooseFile) {
  auto pack = testsupport::WritePicturePack({{"bg01", Tagged(0xB00001)}});
  folder_.Write("dwq/bg0.gtb", pack.index);
  folder_.Write("dwq/bg01.dwq", Tagged(0x100001));
  Start(1);
  EXPECT_EQ(TagOf("bg01"), 0x100001u);
}

TEST_F(PicturePackTest, WithoutPackLevelsEveryNameIsALooseFile) {
  WritePack("bg", 0, {{"bg01", Tagged(0xB00001)}});
  folder_.Write("dwq/bg01.dwq", Tagged(0x100001));
  Start(0);
  EXPECT_EQ(TagOf("bg01"), 0x100001u);
}

TEST(PictureIndex, RefusesIndexesThatDoNotHoldTogether) {
  auto good = testsupport::WritePicturePack({{"a", {1}}, {"b", {2, 3}}, {"c", {4}}}).index;
  PictureIndex index;
  ASSERT_TRUE(index.Load(good));
  EXPECT_EQ(index.Find("b"), 1);
  EXPECT_EQ(index.EntrySize(1), 2);
  EXPECT_EQ(index.EntrySize(2), -1);
  EXPECT_EQ(index.Find("bb"), -1);
  EXPECT_EQ(index.Find(""), -1);

  struct Case {
    const char* what;
    std::vector<uint8_t> image;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"count only partly there", {1, 0}});
  auto negative = good;
  base::StoreI32(negative.data(), -1);
  cases.push_back({"negative count", negative});
  auto huge = good;
  base::StoreI32(huge.data(), 0x7FFFFFFF);
  cases.push_back({"count past the file", huge});
  auto farName = good;
  base::StoreU32(&farName[4 + 4], 1000);
  cases.push_back({"name offset past the file", farName});
  auto unterminated = good;
  unterminated.pop_back();
  cases.push_back({"last name without its end", unterminated});
  for (const Case& c : cases) {
    EXPECT_FALSE(index.Load(c.image)) << c.what;
    EXPECT_EQ(index.Count(), 0) << c.what;
    EXPECT_EQ(index.Find("a"), -1) << c.what;
  }
  // Data offsets that run backwards give an empty entry, which loads as broken.
  auto backwards = good;
  base::StoreU32(&backwards[4 + 12 + 4], 0);
  base::StoreU32(&backwards[4 + 12], 5);
  ASSERT_TRUE(index.Load(backwards));
  EXPECT_EQ(index.EntrySize(0), 0);
}

}  // namespace
