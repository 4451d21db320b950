/*
 * Checks the byte layout of the system file from both sides: images built with W from literal
 * offsets are loaded through CSystemFile, and what CSystemFile saves is compared with such images.
 * Message boxes collect in the fixture, so a test that loads more than once counts them over all
 * its loads. The script and CG list counts belong to no object: a CSystemFile takes them over when
 * it is made or when SetFlagDimensions is called, so they must be set before that.
 */
#include <cstring>

#include "host/game_folder.h"
#include "host/message_box.h"
#include "system_file_test_util.h"

using namespace sysfiletest;
using sysfile::SystemField;

namespace {

// A file with a chosen value in every block, written from the layout.
W ChosenFile() {
  W w;
  w.SystemWord(64, 123).SystemWord(68, -45).SystemWord(84, 1).SystemWord(88, 1).SystemWord(136, 3);
  // Offsets count from the start of the block, so they include its 32-byte header. Table entries
  // are 4 bytes wide: voice switch 3 is at 1536 + 12 = 1548, and mode setting 2 at 1792 + 8 =
  // 1800.
  w.SystemWord(176, 33).SystemWord(208, 77).SystemWord(1536 + 4 * 3, 1).SystemWord(1792 + 4 * 2, 7);
  w.SystemWord(1856 + 4 * 15, 9).SystemWord(1920, 2).SystemWord(1936, 5).SystemWord(600, 0x1234);
  w.SystemText(224, "Yamada").SystemText(240, "Taro").SystemText(256, "Face Name");
  w.PayloadWord(W::kSystemVar, 0, 11).PayloadWord(W::kSystemVar, 99, -7).PayloadWord(W::kSystemVar, 127, 5);
  w.FlagBit(W::kMesFlag, 3 * 4096 + 100);      // script 3, message 100 (4096 columns)
  w.FlagBit(W::kCGFlag, 2 * 512 + 511);        // list 2, CG 511 (512 columns)
  w.FlagBit(W::kFilmFlag, 5 * 2048 + 7);       // script 5, label 7 (2048 columns)
  w.FlagBit(W::kMovieFlag, 1 * 384 + 2);       // row 1, movie 2 (384 columns)
  w.PayloadWord(W::kVoiceFlag, 9, 1).PayloadWord(W::kMusicFlag, 4, 3);
  // The tests look for this word in the raw image. Its top bit is set, hence the cast to the
  // signed type.
  w.PayloadWord(W::kSceneFlag, 0, int32_t(0xDEADBEEF));
  return w;
}

// The game's defaults, from the layout table of the SYSTEM DATA block.
W DefaultFile() {
  W w;
  const int32_t words[][2] = {{72, 800}, {76, 600}, {80, 16},  {96, 30},   {100, 70},  {104, 60},  {108, 80},
                              {112, 60}, {116, 80}, {120, 70}, {124, 80},  {128, 1},   {132, 1},   {136, 2},
                              {176, 90}, {180, 90}, {184, 90}, {188, 90},  {192, 1},   {196, 1},   {200, 1},
                              {204, 1},  {212, 90}, {216, 1},  {1936, 2},  {1940, 2},  {1944, 2}};
  for (const auto& [offset, value] : words) w.SystemWord(offset, value);
  w.SystemText(224, "\x81\x73\x81\x9F\x90\xA9\x81\x74");  // 《◆姓》
  w.SystemText(240, "\x81\x73\x81\x9F\x96\xBC\x81\x74");  // 《◆名》
  w.SystemText(256, "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E");  // ＭＳ ゴシック
  return w;
}

// Compares two images apart from the save time (SYSTEM DATA 32-63).
void ExpectSameApartFromSaveTime(std::span<const uint8_t> got, std::span<const uint8_t> want) {
  // A failed ASSERT leaves only this function, so the calling test goes on with its later checks.
  ASSERT_EQ(got.size(), want.size());
  size_t timeAt = W::Offset(W::kSystemData) + 32;
  for (size_t i = 0; i < got.size(); ++i) {
    if (i >= timeAt && i < timeAt + 32) continue;
    ASSERT_EQ(got[i], want[i]) << "byte " << i;
  }
}

}  // namespace

TEST_F(SystemFileTest, LoadsEveryFieldFromItsOffset) {
  dir.Write("sav/sysfile.sav", ChosenFile().Bytes());
  CSystemFile f;
  EXPECT_EQ(f.Load(1), 1);
  EXPECT_TRUE(boxes.boxes.empty());
  int32_t x = 0, y = 0;
  EXPECT_EQ(f.GetWindowPosition(&x, &y), 1);
  EXPECT_EQ(x, 123);
  EXPECT_EQ(y, -45);
  EXPECT_EQ(f.GetSystemInt(SystemField::kFullScreen), 1);
  EXPECT_EQ(f.GetSystemInt(SystemField::kDirectXVolumeMode), 1);
  EXPECT_EQ(f.GetSystemInt(SystemField::kMessageSpeed), 3);
  EXPECT_EQ(f.GetSystemInt(SystemField::kMusicVolume), 33);
  EXPECT_EQ(f.GetSystemInt(SystemField::kVoiceVolume), 0);  // the file's zero, not the default 90
  EXPECT_EQ(f.GetSystemInt(SystemField::kRunCount), 77);
  EXPECT_EQ(f.GetSystemInt(SystemField::kMessageWindowLook), 2);
  EXPECT_EQ(f.GetSystemDataWord(1936), 5);
  EXPECT_EQ(f.GetSystemDataWord(600), 0x1234);
  EXPECT_EQ(f.GetVoiceSwitch(3), 1);
  EXPECT_EQ(f.GetVoiceSwitch(2), 0);
  EXPECT_EQ(f.GetExpModeSetting(2), 7);
  EXPECT_EQ(f.GetExpCheckSetting(15), 9);
  EXPECT_EQ(f.GetHeroFamilyName(), "Yamada");
  EXPECT_EQ(f.GetHeroGivenName(), "Taro");
  EXPECT_EQ(f.GetFontFace(), "Face Name");
  EXPECT_EQ(f.GetSystemVariable(0), 11);
  EXPECT_EQ(f.GetSystemVariable(99), -7);
  EXPECT_EQ(f.GetSystemVariable(127), 5);
  EXPECT_EQ(f.CheckMessageFlag(3, 100), 1);
  EXPECT_EQ(f.CheckMessageFlag(3, 101), 0);
  EXPECT_EQ(f.CheckMessageFlag(4, 100), 0);
  EXPECT_EQ(f.CheckCGFlag(2, 511), 1);
  EXPECT_EQ(f.CheckCGFlag(3, 0), 0);
  EXPECT_EQ(f.CheckFilmFlag(5, 7), 1);
  EXPECT_EQ(f.CheckFilmFlag(5, 6), 0);
  EXPECT_EQ(f.CheckMovieFlag(1, 2), 1);
  // Row 0, column 386 works out to bit 386, which is also 1 * 384 + 2, the movie set in the file.
  // Without a column check the answer would be 1.
  EXPECT_EQ(f.CheckMovieFlag(0, 386), 0);  // outside the 384 columns, not the same bit
  EXPECT_EQ(f.CheckVoiceFlag(9), 1);
  EXPECT_EQ(f.CheckVoiceFlag(8), 0);
  EXPECT_EQ(f.CheckMusicFlag(4), 1);
  EXPECT_EQ(f.GetMusicPlayCount(4), 3);
  EXPECT_EQ(PayloadWordAt(f.GetImage(), W::kSceneFlag, 0), int32_t(0xDEADBEEF));
}

TEST_F(SystemFileTest, SavesDefaultsAndChosenFieldsAtTheirOffsets) {
  CSystemFile f;
  f.SetWindowPosition(-3, 456);
  f.SetSystemInt(SystemField::kFullScreen, 1);
  f.SetSystemInt(SystemField::kSoundVolume, 12);
  f.SetSystemDataWord(1000, 0x01020304);
  f.SetVoiceSwitch(63, 1);
  f.SetExpModeSetting(0, 4);
  f.SetHeroFamilyName("0123456789ABCDEFGHI");  // kept to 15 bytes
  f.SetSystemVariable(50, -2);
  // Script 63, message 4095 is the last of the table's 262144 bits: 63 * 4096 + 4095 = 262143.
  f.SetMessageFlag(63, 4095);
  f.SetCGFlag(19, 0);
  f.SetFilmFlag(0, 2047);
  f.SetMovieFlag(19, 383);
  f.SetVoiceFlag(255);
  f.CountMusicPlay(0);
  f.CountMusicPlay(0);
  ASSERT_EQ(f.Save(1), 1);

  W want = DefaultFile();
  want.SystemWord(64, -3).SystemWord(68, 456).SystemWord(84, 1).SystemWord(184, 12).SystemWord(1000, 0x01020304);
  want.SystemWord(1536 + 4 * 63, 1).SystemWord(1792, 4).SystemWord(92, 1);  // first save: counter 1
  want.SystemText(224, "0123456789ABCDE");
  want.PayloadWord(W::kSystemVar, 50, -2);
  want.FlagBit(W::kMesFlag, 63 * 4096 + 4095).FlagBit(W::kCGFlag, 19 * 512).FlagBit(W::kFilmFlag, 2047);
  want.FlagBit(W::kMovieFlag, 19 * 384 + 383).PayloadWord(W::kVoiceFlag, 255, 1).PayloadWord(W::kMusicFlag, 0, 2);
  std::vector<uint8_t> file = dir.Read("sav/sysfile.sav");
  ExpectSameApartFromSaveTime(file, want.Bytes());
  int32_t year = SystemWordAt(file, 32), month = SystemWordAt(file, 36), weekday = SystemWordAt(file, 44);
  EXPECT_GE(year, 2024);
  EXPECT_TRUE(month >= 1 && month <= 12);
  EXPECT_TRUE(weekday >= 0 && weekday <= 6);
  EXPECT_LT(SystemWordAt(file, 60), 1000);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(SystemFileTest, LoadChangeSaveLoadKeepsEveryBlock) {
  dir.Write("sav/sysfile.sav", ChosenFile().Bytes());
  CSystemFile first;
  ASSERT_EQ(first.Load(1), 1);
  first.SetSystemInt(SystemField::kMusicOn, 0);
  first.SetMessageFlag(10, 10);
  first.SetSystemVariable(1, 99);
  first.SetCGFlag(0, 0);
  first.SetFilmFlag(63, 0);
  first.SetVoiceFlag(0);
  first.SetMovieFlag(0, 0);
  first.CountMusicPlay(255);
  first.SetFontFace("Other");
  ASSERT_EQ(first.Save(1), 1);
  // The chosen file holds 0 at offset 92, so the first save makes it 1. The second object takes
  // that 1 from the file and goes on to 2.
  EXPECT_EQ(first.GetSystemInt(SystemField::kSaveCount), 1);

  std::vector<uint8_t> file = dir.Read("sav/sysfile.sav");
  // The save time is compared here too: Save puts it, like the counter, into the image as well as
  // the file.
  EXPECT_TRUE(std::equal(file.begin(), file.end(), first.GetImage().begin(), first.GetImage().end()));
  CSystemFile second;
  ASSERT_EQ(second.Load(1), 1);
  EXPECT_TRUE(std::equal(file.begin(), file.end(), second.GetImage().begin(), second.GetImage().end()));
  EXPECT_EQ(second.GetSystemInt(SystemField::kMusicOn), 0);
  EXPECT_EQ(second.CheckMessageFlag(10, 10), 1);
  EXPECT_EQ(second.CheckMessageFlag(3, 100), 1);
  EXPECT_EQ(second.GetSystemVariable(1), 99);
  EXPECT_EQ(second.CheckCGFlag(0, 0), 1);
  EXPECT_EQ(second.CheckFilmFlag(63, 0), 1);
  EXPECT_EQ(second.CheckVoiceFlag(0), 1);
  EXPECT_EQ(second.CheckMovieFlag(0, 0), 1);
  EXPECT_EQ(second.GetMusicPlayCount(255), 1);
  EXPECT_EQ(second.GetFontFace(), "Other");
  EXPECT_EQ(PayloadWordAt(second.GetImage(), W::kSceneFlag, 0), int32_t(0xDEADBEEF));
  ASSERT_EQ(second.Save(1), 1);
  EXPECT_EQ(second.GetSystemInt(SystemField::kSaveCount), 2);
}

// Without a sysfile.sav, Load reads sysfile.org and answers 1 without a message. It creates
// nothing: the player's file appears with the first Save, and the shipped one is left as it was.
TEST_F(SystemFileTest, FallsBackToTheShippedFile) {
  std::vector<uint8_t> shipped = W().SystemWord(176, 44).Bytes();
  dir.Write("sav/sysfile.org", shipped);
  CSystemFile f;
  EXPECT_EQ(f.Load(1), 1);
  EXPECT_EQ(f.GetSystemInt(SystemField::kMusicVolume), 44);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_FALSE(dir.Exists("sav/sysfile.sav"));
  ASSERT_EQ(f.Save(1), 1);
  EXPECT_TRUE(dir.Exists("sav/sysfile.sav"));
  EXPECT_EQ(dir.Read("sav/sysfile.org"), shipped);

  // Once the player's file exists the shipped one is no longer read.
  dir.Write("sav/sysfile.org", W().SystemWord(176, 55).Bytes());
  CSystemFile again;
  EXPECT_EQ(again.Load(1), 1);
  EXPECT_EQ(again.GetSystemInt(SystemField::kMusicVolume), 44);
}

// For a missing file Load itself saves: it reports kNotFound, answers 0 and writes the defaults at
// once, so the save counter is already 1 afterwards.
TEST_F(SystemFileTest, MissingFileGivesDefaultsAndWritesThem) {
  CSystemFile f;
  EXPECT_EQ(f.Load(1), 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, kNotFound);
  EXPECT_EQ(boxes.boxes[0].caption, "Error");
  EXPECT_EQ(boxes.boxes[0].type, host::kMbOk);
  ASSERT_TRUE(dir.Exists("sav/sysfile.sav"));  // the folder is made too
  std::vector<uint8_t> file = dir.Read("sav/sysfile.sav");
  ExpectSameApartFromSaveTime(file, DefaultFile().SystemWord(92, 1).Bytes());
  EXPECT_EQ(f.GetSystemInt(SystemField::kSaveCount), 1);

  CSystemFile quiet;
  dir.Write("sav/sysfile.sav", "");  // an empty file is damaged, not missing
  EXPECT_EQ(quiet.Load(0), 0);
  EXPECT_EQ(boxes.boxes.size(), 1u);
}

// The expected values share out a fixed number of bits per table over the rows. Rows are the
// count, kept within 2 to 256 for scripts and 1 to 256 for lists. Message, film and CG columns are
// the largest power of two that fits: 262144 / 65 = 4032 gives 2048 messages, 131072 / 65 = 2016
// gives 1024 labels, and 10240 / 20 gives 512 CGs. Movies get whole 32-bit words instead: 256
// words / 3 rows = 85, so 85 * 32 columns.
TEST_F(SystemFileTest, FlagDimensionsFollowTheCounts) {
  // 65 and 161 are each one past a count that divides its table evenly. 64 scripts get 4096
  // messages, 65 only 2048; 10240 / 160 would be 64, but 161 lists get 32 CGs.
  struct Case {
    int32_t scripts, lists;
    sysfile::FlagDimensions want;
  } cases[] = {
      {64, 20, {64, 4096, 64, 2048, 20, 512, 20, 384}},
      {65, 3, {65, 2048, 65, 1024, 3, 2048, 3, 85 * 32}},
      {1, 0, {2, 0x20000, 2, 0x10000, 1, 8192, 1, 256 * 32}},
      {300, 300, {256, 1024, 256, 512, 256, 32, 256, 32}},
      {2, 2, {2, 0x20000, 2, 0x10000, 2, 4096, 2, 128 * 32}},
      {100, 161, {100, 2048, 100, 1024, 161, 32, 161, 32}},
  };
  for (const auto& c : cases) {
    sysfile::SetScriptCount(c.scripts);
    sysfile::SetCGListCount(c.lists);
    CSystemFile f;
    const auto& d = f.GetFlagDimensions();
    EXPECT_EQ(d.messageRows, c.want.messageRows) << c.scripts;
    EXPECT_EQ(d.messageColumns, c.want.messageColumns) << c.scripts;
    EXPECT_EQ(d.filmRows, c.want.filmRows) << c.scripts;
    EXPECT_EQ(d.filmColumns, c.want.filmColumns) << c.scripts;
    EXPECT_EQ(d.cgRows, c.want.cgRows) << c.lists;
    EXPECT_EQ(d.cgColumns, c.want.cgColumns) << c.lists;
    EXPECT_EQ(d.movieRows, c.want.movieRows) << c.lists;
    EXPECT_EQ(d.movieColumns, c.want.movieColumns) << c.lists;
  }
}

// An existing object keeps its dimensions when the counts change, hence the old 4096 first. A
// flag's bit is row * columns + column, so after SetFlagDimensions the same indices past row 0
// mean another bit.
TEST_F(SystemFileTest, SetFlagDimensionsTakesCountsChangedLater) {
  CSystemFile f;
  sysfile::SetScriptCount(65);
  sysfile::SetCGListCount(3);
  EXPECT_EQ(f.GetFlagDimensions().messageColumns, 4096);
  f.SetFlagDimensions();
  EXPECT_EQ(f.GetFlagDimensions().messageColumns, 2048);
  EXPECT_EQ(f.GetFlagDimensions().cgColumns, 2048);
}

TEST_F(SystemFileTest, FlagsLandOnTheirBitAndIgnoreOutsideIndices) {
  sysfile::SetCGListCount(3);
  CSystemFile f;
  f.SetCGFlag(2, 2047);  // bit 6143
  // 2 * 2048 + 2047 = 6143 is bit 31 of word 191: bits count up from the lowest in each word.
  EXPECT_EQ(PayloadWordAt(f.GetImage(), W::kCGFlag, 6143 / 32), int32_t(1u << (6143 % 32)));
  // Taken after the one valid flag, so that a single comparison further down shows that none of
  // the refused calls changed a byte.
  std::vector<uint8_t> before(f.GetImage().begin(), f.GetImage().end());
  struct Kind {
    void (CSystemFile::*set)(int32_t, int32_t);
    int (CSystemFile::*check)(int32_t, int32_t) const;
    int32_t rows, columns;
  } kinds[] = {
      {&CSystemFile::SetCGFlag, &CSystemFile::CheckCGFlag, 3, 2048},
      {&CSystemFile::SetFilmFlag, &CSystemFile::CheckFilmFlag, 64, 2048},
      {&CSystemFile::SetMessageFlag, &CSystemFile::CheckMessageFlag, 64, 4096},
      {&CSystemFile::SetMovieFlag, &CSystemFile::CheckMovieFlag, 3, 85 * 32},
  };
  for (const auto& k : kinds) {
    // The pair {0, columns} would land on row 1, column 0 if only the resulting bit were checked.
    // The extreme pairs would overflow row * columns + column, so both indices must be tested
    // before the sum is formed.
    const int32_t bad[][2] = {{k.rows, 0},  {-1, 0}, {0, k.columns}, {0, -1}, {INT32_MIN, INT32_MAX},
                              {INT32_MAX, INT32_MIN}};
    for (const auto& [a, b] : bad) {
      (f.*k.set)(a, b);
      EXPECT_EQ((f.*k.check)(a, b), 0) << a << "," << b;
    }
  }
  EXPECT_EQ(f.SetVoiceFlag(256), 256);
  EXPECT_EQ(f.SetVoiceFlag(-1), -1);
  f.CountMusicPlay(256);
  f.CountMusicPlay(-1);
  f.SetSystemVariable(128, 1);
  // These indices would land in a neighbouring table: switch 64 at 1792, the first mode setting,
  // mode setting 16 at 1856, the first check setting, and check setting -1 at 1852, the last mode
  // setting.
  f.SetVoiceSwitch(64, 1);
  f.SetExpModeSetting(16, 1);
  f.SetExpCheckSetting(-1, 1);
  // 2048 is the first offset past the block, 30 lies in its header, and 65 is no multiple of 4.
  f.SetSystemDataWord(2048, 1);
  f.SetSystemDataWord(30, 1);
  f.SetSystemDataWord(65, 1);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), f.GetImage().begin(), f.GetImage().end()));
  EXPECT_EQ(f.CheckVoiceFlag(256), 0);
  EXPECT_EQ(f.CheckMusicFlag(-1), 0);
  EXPECT_EQ(f.GetSystemDataWord(2048), 0);
}

TEST_F(SystemFileTest, MusicCountStopsAt9999AndVoiceEntryTestsTheWord) {
  dir.Write("sav/sysfile.sav",
            W().PayloadWord(W::kMusicFlag, 1, 9999).PayloadWord(W::kMusicFlag, 2, 9998)
                .PayloadWord(W::kVoiceFlag, 3, 4).Bytes());
  CSystemFile f;
  ASSERT_EQ(f.Load(1), 1);
  f.CountMusicPlay(1);
  f.CountMusicPlay(2);
  f.CountMusicPlay(2);
  EXPECT_EQ(f.GetMusicPlayCount(1), 9999);
  EXPECT_EQ(f.GetMusicPlayCount(2), 9999);
  EXPECT_EQ(f.CheckVoiceFlag(3), 1);  // any non-zero entry counts as heard
  f.SetVoiceFlag(3);
  // SetVoiceFlag turned the 4 into 5: what the entry held is kept, not replaced by 1.
  EXPECT_EQ(PayloadWordAt(f.GetImage(), W::kVoiceFlag, 3), 5);
}

TEST_F(SystemFileTest, ShortBlockCountLoadsOnlyTheBlocksItCounts) {
  W w = ChosenFile();
  // The count covers FILE INFO and SYSTEM DATA, and the file is cut to match. It is the cut that
  // keeps the later blocks out: with all ten present, a count of 2 would still load every one.
  w.BlockCount(2);
  dir.Write("sav/sysfile.sav", w.Truncated(W::Offset(W::kMesFlag)));
  CSystemFile f;
  EXPECT_EQ(f.Load(1), 1);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(f.GetSystemInt(SystemField::kMusicVolume), 33);
  EXPECT_EQ(f.CheckMessageFlag(3, 100), 0);
  EXPECT_EQ(f.GetSystemVariable(0), 0);
  EXPECT_EQ(f.GetMusicPlayCount(4), 0);
  // The count in memory stays ten, so the next save writes every block.
  EXPECT_EQ(PayloadWordAt(f.GetImage(), W::kFileInfo, 0), 10);
}

TEST_F(SystemFileTest, TextFieldsStopAtTheirSizeWithoutATerminator) {
  W w;
  // Letters A to P fill 224 to 239, with no zero between the two names. The family name stops at
  // 15 characters, so P is left out, and the given name starts with Q at 240 and ends at the zero
  // after Z.
  w.SystemText(224, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");  // runs over both name fields
  dir.Write("sav/sysfile.sav", w.Bytes());
  CSystemFile f;
  ASSERT_EQ(f.Load(1), 1);
  EXPECT_EQ(f.GetHeroFamilyName(), "ABCDEFGHIJKLMNO");
  EXPECT_EQ(f.GetHeroGivenName(), "QRSTUVWXYZ");
  // The face field runs from 256 to 511, so 255 characters and a zero fill it, and the word at 512
  // must stay untouched.
  f.SetFontFace(std::string(300, 'x'));
  EXPECT_EQ(f.GetFontFace(), std::string(255, 'x'));
  EXPECT_EQ(SystemWordAt(f.GetImage(), 512), 0);  // nothing written past the field
}
