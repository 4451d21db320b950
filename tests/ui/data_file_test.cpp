// The save slots' display settings read from the dataFile section: defaults
// that follow other keys, groups read only when their flag is on, and the
// chains of cursor and base pictures.
#include <gtest/gtest.h>

#include <memory>

#include "graphics/screen_buffer.h"
#include "support/game_folder_fixture.h"
#include "support/table_writer.h"
#include "ui/data_file.h"

using testsupport::XtxFromPairs;

namespace {

// The framework makes a new fixture for each test, so no settings file carries over from one test
// to another. The objects a test gets from Read are its own locals and are gone before the screen
// and the folder are destroyed.
class DataFileTest : public ::testing::Test {
 protected:
  // CDataFile is built without arguments and finds the settings by itself, so the file has to be
  // written first and under exactly this path.
  std::unique_ptr<CDataFile> Read(const std::vector<std::pair<std::string, std::string>>& keys) {
    folder.Write("init/dataFile.xtx", XtxFromPairs(keys));
    return std::make_unique<CDataFile>();
  }
  CScreenBuffer screen{64, 48};
  testsupport::TempGameFolder folder;
};

// A missing key takes the value of another one: the picture and selection sizes follow areaSizeX
// and areaSizeY, the selection position follows picPrintX and picPrintY, and the font step follows
// the font width. With saveTimePrintFlag left out, the save time objects are still made, so that
// group is on by default.
TEST_F(DataFileTest, SizesAndPositionsDefaultToTheKeysTheyFollow) {
  auto d = Read({{"areaSizeX", "150"}, {"areaSizeY", "110"}, {"picPrintX", "3"}, {"picPrintY", "4"},
                 {"saveTimeFontSizeX", "12"}, {"highVersion", "2"}});
  const CDataFile::Settings& s = d->GetSettings();
  EXPECT_EQ(s.picSizeX, 150);
  EXPECT_EQ(s.picSizeY, 110);
  EXPECT_EQ(s.selectSizeX, 150);
  EXPECT_EQ(s.selectPrintX, 3);
  EXPECT_EQ(s.selectPrintY, 4);
  EXPECT_EQ(s.saveTimeFontNextX, 12);
  EXPECT_NE(d->GetSaveTime4(), nullptr);
  EXPECT_NE(d->GetSaveTimeFont(), nullptr);
  int32_t version = 0;
  EXPECT_EQ(d->GetInt(&version, "highVersion"), 1);
  EXPECT_EQ(version, 2);
  EXPECT_EQ(d->GetErrorPicture(), nullptr);  // made only when named
}

// Only the save time group is switched off by a key here. The comment, added picture and special
// number groups keep 0, 16 and 2 without any flag in the table, so they are off unless asked for.
TEST_F(DataFileTest, AGroupWhoseFlagIsOffIsNotRead) {
  auto d = Read({{"saveTimePrintFlag", "0"}, {"saveTimePrintX", "40"}, {"commentPrintX", "9"},
                 {"addPicSizeX", "30"}, {"specialNumberKeta", "5"}, {"fileNameSelectPic", "sel"}});
  const CDataFile::Settings& s = d->GetSettings();
  EXPECT_EQ(s.saveTimePrintX, 0);
  EXPECT_EQ(s.commentPrintX, 0);
  EXPECT_EQ(s.addPicSizeX, 16);
  EXPECT_EQ(s.specialNumberKeta, 2);
  EXPECT_EQ(d->GetSaveTime4(), nullptr);
  EXPECT_EQ(d->GetSelectPicture(), nullptr);  // selectPrintMode 0 uses no picture
}

TEST_F(DataFileTest, CursorAndBasePicturesFollowTheirChains) {
  auto d = Read({{"selectPrintMode", "2"}, {"fileNameSelectPic", "sel"}, {"saveAnimePattern", "4"},
                 {"saveAnimeType", "3"}, {"loadAnimeSpeed2", "7"}});
  // The pointer must be known to exist before the comparisons, since two null pointers would also
  // be equal.
  ASSERT_NE(d->GetSelectPicture(), nullptr);
  EXPECT_EQ(d->GetSaveCursorPicture(), d->GetSelectPicture());
  EXPECT_EQ(d->GetLoadCursorPicture(), d->GetSelectPicture());
  EXPECT_EQ(d->GetOverwriteCursorPicture(), d->GetSelectPicture());
  // These settings are read before d is replaced below, which destroys the object they may refer
  // into.
  const CDataFile::Settings& s = d->GetSettings();
  EXPECT_EQ(s.anime[3].pattern, 4);  // the second save animation starts from the first
  EXPECT_EQ(s.anime[3].type, 3);
  EXPECT_EQ(s.anime[4].speed, 7);
  // The key for the second load animation leaves anime[1] at its own speed.
  EXPECT_EQ(s.anime[1].speed, 1);

  d = Read({{"selectPrintMode", "2"}, {"fileNameLoadCursor", "ld"}});
  ASSERT_NE(d->GetLoadCursorPicture(), nullptr);
  EXPECT_EQ(d->GetOverwriteCursorPicture(), d->GetLoadCursorPicture());
  // The overwrite cursor falls back to the load cursor, but the save cursor does not, so without a
  // selection picture it stays null.
  EXPECT_EQ(d->GetSaveCursorPicture(), nullptr);

  d = Read({{"basePrintFlag", "1"}, {"baseChangeLoadSave", "0"}, {"filenameLoadBase", "lb"},
            {"filenameSaveBase", "sb"}});
  ASSERT_NE(d->GetLoadBasePicture(), nullptr);
  // With baseChangeLoadSave at 0 the save screen shares the load base even though filenameSaveBase
  // is given; leaving the key out keeps the two apart.
  EXPECT_EQ(d->GetSaveBasePicture(), d->GetLoadBasePicture());
  d = Read({{"basePrintFlag", "1"}, {"filenameLoadBase", "lb"}, {"filenameSaveBase", "sb"}});
  EXPECT_NE(d->GetSaveBasePicture(), d->GetLoadBasePicture());
}

}  // namespace
