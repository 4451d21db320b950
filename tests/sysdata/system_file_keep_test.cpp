// System files that must never be lost: files that cannot be read are set
// aside before anything is written, and blocks stored at another size than
// this build's keep what they hold.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "host/game_folder.h"
#include "system_file_test_util.h"

using namespace sysfiletest;
using sysfile::SystemField;

namespace {

// These values differ from the defaults, so a test can tell what was read from the file. The word
// at 1936 is left at zero while its default is 2, so there a zero shows that the file was read.
W MarkedSettings() {
  W w;
  w.SystemWord(176, 33).SystemWord(1920, 2).SystemText(256, "Face");
  w.PayloadWord(W::kSystemVar, 0, 11).FlagBit(W::kMesFlag, 100).PayloadWord(W::kMusicFlag, 4, 3);
  return w;
}

}  // namespace

// Load answers 0, reports kUnreadable and keeps the defaults, but leaves the writing to Save. The
// old contents are then looked for under sysfile.bad, which shows that they were moved and not
// overwritten.
TEST_F(SystemFileTest, FileThatCannotBeReadIsSetAsideBeforeDefaultsAreSaved) {
  // A folder where the file should be cannot be read as a file by anyone; a
  // file without read permission only by a user without privileges.
  struct Unreadable {
    std::string what;
    bool folder;
  };
  for (const Unreadable& u : {Unreadable{"a folder", true}, Unreadable{"no read permission", false}}) {
    SCOPED_TRACE(u.what);
    boxes.boxes.clear();
    // The first pass leaves both a new sysfile.sav and a sysfile.bad behind. With that sysfile.bad
    // still there, the second pass would find its copy under sysfile.bad1.
    std::filesystem::remove_all(dir.Root() + "/sav");
    std::vector<uint8_t> original = MarkedSettings().Bytes();
    if (u.folder) {
      dir.MakeFolder("sav/sysfile.sav");
      dir.Write("sav/sysfile.sav/inside", original);
    } else {
      dir.Write("sav/sysfile.sav", original);
      ::chmod((dir.Root() + "/sav/sysfile.sav").c_str(), 0);
      // Mode 0 does not stop a privileged user from reading, so the file would load normally and
      // the checks below would fail.
      if (::access((dir.Root() + "/sav/sysfile.sav").c_str(), R_OK) == 0) continue;  // privileged user
    }
    CSystemFile f;
    EXPECT_EQ(f.Load(1), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, kUnreadable) << "there, but it cannot be read";
    EXPECT_EQ(f.GetSystemInt(SystemField::kMusicVolume), 90);
    EXPECT_FALSE(dir.Exists("sav/sysfile.sav"));
    ASSERT_EQ(f.Save(1), 1);
    EXPECT_EQ(SystemWordAt(dir.Read("sav/sysfile.sav"), 176), 90);
    ::chmod((dir.Root() + "/sav/sysfile.bad").c_str(), 0644);
    EXPECT_EQ(dir.Read(u.folder ? "sav/sysfile.bad/inside" : "sav/sysfile.bad"), original);
  }
}

// The copy gets the first free name: sysfile.bad, then the same with a number from 1 up. Two are
// taken here, so the five bytes of "third", too short for a system file, go to sysfile.bad2.
TEST_F(SystemFileTest, EarlierCopiesSetAsideAreKept) {
  dir.Write("sav/sysfile.bad", "first");
  dir.Write("sav/sysfile.bad1", "second");
  dir.Write("sav/sysfile.sav", "third");
  CSystemFile f;
  EXPECT_EQ(f.Load(0), 0);
  EXPECT_EQ(dir.Read("sav/sysfile.bad"), std::vector<uint8_t>({'f', 'i', 'r', 's', 't'}));
  EXPECT_EQ(dir.Read("sav/sysfile.bad1"), std::vector<uint8_t>({'s', 'e', 'c', 'o', 'n', 'd'}));
  EXPECT_EQ(dir.Read("sav/sysfile.bad2"), std::vector<uint8_t>({'t', 'h', 'i', 'r', 'd'}));
}

// With no free name left the damaged file stays where it is, and the later Save answers 0, since
// writing would destroy the only copy.
TEST_F(SystemFileTest, FileThatCannotBeSetAsideIsNeverReplaced) {
  // For n = 0 the name has no number, so this takes ten names, sysfile.bad and sysfile.bad1 to
  // sysfile.bad9.
  for (int n = 0; n <= 9; ++n) dir.Write("sav/sysfile.bad" + (n ? std::to_string(n) : std::string()), "taken");
  std::vector<uint8_t> damaged = MarkedSettings().Truncated(5000);
  dir.Write("sav/sysfile.sav", damaged);
  CSystemFile f;
  EXPECT_EQ(f.Load(1), 0);
  EXPECT_EQ(f.GetSystemInt(SystemField::kMusicVolume), 33);  // what could be read is still taken
  boxes.boxes.clear();
  EXPECT_EQ(f.Save(1), 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, kNotSaved);
  EXPECT_EQ(dir.Read("sav/sysfile.sav"), damaged);
}

// A few bytes after the last block do no harm, but at 2 MiB the file is refused as a whole: the
// intact blocks at its front are not taken, so the music volume is 90 and not 33.
TEST_F(SystemFileTest, FarTooLargeFileIsRefusedAndSetAside) {
  std::vector<uint8_t> huge = MarkedSettings().Bytes();
  huge.resize(size_t(2) << 20, 0x11);
  dir.Write("sav/sysfile.sav", huge);
  CSystemFile f;
  EXPECT_EQ(f.Load(1), 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, kDamaged);
  EXPECT_EQ(f.GetSystemInt(SystemField::kMusicVolume), 90);
  EXPECT_EQ(dir.Read("sav/sysfile.bad").size(), huge.size());
}

TEST_F(SystemFileTest, BlockOfAnotherSizeIsReadAsFarAsItAgrees) {
  struct Case {
    std::string what;
    int block;
    int32_t size;
  };
  const Case cases[] = {
      {"SYSTEM DATA of an older build", W::kSystemData, 1024},
      {"SYSTEM DATA cut inside the font face", W::kSystemData, 258},
      {"SYSTEMVAR of an older build", W::kSystemVar, 32 + 4 * 100},
      {"SYSTEM DATA of a newer build", W::kSystemData, 4096},
      {"MUSICFLAG of a newer build", W::kMusicFlag, 2000},
      {"nothing but the header", W::kMusicFlag, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.boxes.clear();
    W w = MarkedSettings();
    // Entry 120 lies past the 100 entries of the older SYSTEMVAR, so it falls back to 0 there and
    // stays 99 in the other cases.
    w.PayloadWord(W::kSystemVar, 120, 99);
    dir.Write("sav/sysfile.sav", w.ResizedBlock(c.block, c.size, 0x77));
    CSystemFile f;
    EXPECT_EQ(f.Load(1), 1);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_FALSE(dir.Exists("sav/sysfile.bad"));
    CSystemFile defaults;
    const bool shortSystem = c.block == W::kSystemData && c.size < 2048;
    EXPECT_EQ(f.GetSystemInt(SystemField::kMusicVolume), 33);
    // Past the stored block, the defaults.
    EXPECT_EQ(f.GetSystemInt(SystemField::kMessageWindowLook), shortSystem ? 0 : 2);
    // Sizes 1024 and 258 end before the fields at 1920 and 1936, which then keep their defaults.
    // The 4096 case holds both, and its extra bytes are dropped.
    EXPECT_EQ(f.GetSystemDataWord(1936), shortSystem ? 2 : 0);
    // The face starts at 256, so 258 stored bytes hold two of its characters. The rest of the
    // field keeps the default's bytes from the third on: the merge is by byte, not by field.
    EXPECT_EQ(f.GetFontFace(), c.size == 258 ? std::string("Fa") + std::string(defaults.GetFontFace()).substr(2)
                                             : std::string("Face"));
    EXPECT_EQ(f.GetSystemVariable(0), 11);
    EXPECT_EQ(f.GetSystemVariable(120), c.block == W::kSystemVar ? 0 : 99);
    EXPECT_EQ(f.CheckMessageFlag(0, 100), 1);
    EXPECT_EQ(f.GetMusicPlayCount(4), c.size == 32 ? 0 : 3);
    // The next save writes this build's blocks, which load again as they are.
    ASSERT_EQ(f.Save(0), 1);
    std::vector<uint8_t> saved = dir.Read("sav/sysfile.sav");
    ASSERT_EQ(saved.size(), W::FileSize());
    EXPECT_EQ(WordAt(saved, W::Offset(c.block)), W::Size(c.block));
    CSystemFile again;
    EXPECT_EQ(again.Load(1), 1);
    EXPECT_TRUE(std::equal(f.GetImage().begin(), f.GetImage().end(), again.GetImage().begin(),
                           again.GetImage().end()));
  }
}

TEST_F(SystemFileTest, BlockStoredShorterThanItsHeaderLoadsQuietly) {
  // A block may be stored with as little as its size word: what it holds is
  // read, the rest of it keeps the defaults, and the next block follows.
  struct Case {
    int block;
    int32_t size;
  };
  // Sizes 4, 20 and 31 end inside the 32-byte header, 32 ends with it, and 68 ends just after the
  // window's x at 64. The full 2048 is there for comparison.
  const Case cases[] = {
      {W::kSystemData, 4},  {W::kSystemData, 20}, {W::kSystemData, 31}, {W::kSystemData, 32},
      {W::kSystemData, 68}, {W::kSystemData, 2048}, {W::kFileInfo, 32}, {W::kMusicFlag, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(W::Name(c.block)) + " stored with " + std::to_string(c.size) + " bytes");
    boxes.boxes.clear();
    W w = MarkedSettings();
    w.SystemWord(64, 123).SystemWord(68, 45).SystemWord(92, 6);
    dir.Write("sav/sysfile.sav", w.ResizedBlock(c.block, c.size));
    CSystemFile f;
    EXPECT_EQ(f.Load(1), 1);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_FALSE(dir.Exists("sav/sysfile.bad"));
    EXPECT_TRUE(dir.Exists("sav/sysfile.sav"));
    // SYSTEM DATA's fields as far as it is stored, then the defaults.
    const int32_t stored = c.block == W::kSystemData ? c.size : 2048;
    int32_t x = -1, y = -1;
    f.GetWindowPosition(&x, &y);
    // A word at offset o counts as stored from size o + 4 on: 64 needs 68 bytes, 68 needs 72, 176
    // needs 180. With 68 bytes x is therefore 123 while y keeps its default 0.
    EXPECT_EQ(x, stored >= 68 ? 123 : 0);
    EXPECT_EQ(y, stored >= 72 ? 45 : 0);
    EXPECT_EQ(f.GetSystemInt(SystemField::kSaveCount), stored >= 96 ? 6 : 0);
    EXPECT_EQ(f.GetSystemInt(SystemField::kMusicVolume), stored >= 180 ? 33 : 90);
    EXPECT_EQ(f.GetSystemInt(SystemField::kMessageWindowLook), stored >= 1924 ? 2 : 0);
    EXPECT_EQ(f.GetSystemDataWord(1936), stored >= 1940 ? 0 : 2);  // the file holds 0 there
    EXPECT_EQ(f.GetFontFace(), stored >= 260 ? std::string_view("Face") : CSystemFile().GetFontFace());
    // The blocks after it are read where it ends.
    EXPECT_EQ(f.GetSystemVariable(0), 11);
    EXPECT_EQ(f.CheckMessageFlag(0, 100), 1);
    EXPECT_EQ(f.GetMusicPlayCount(4), c.block == W::kMusicFlag ? 0 : 3);
    // Saved again whole, with this build's headers.
    ASSERT_EQ(f.Save(0), 1);
    CSystemFile again;
    EXPECT_EQ(again.Load(1), 1);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(std::equal(f.GetImage().begin(), f.GetImage().end(), again.GetImage().begin(),
                           again.GetImage().end()));
  }
}

// The block keeps its full length in the file, but its number and size word do not pass. Blocks
// after it are still found by their own headers, so only its flags fall back to 0, while Load
// answers 0 and the whole file is set aside.
TEST_F(SystemFileTest, OneBadBlockHeaderCostsOnlyThatBlock) {
  W w = MarkedSettings();
  w.HeaderNumber(W::kMesFlag, 77).HeaderSize(W::kMesFlag, 3);
  dir.Write("sav/sysfile.sav", w.Bytes());
  CSystemFile f;
  EXPECT_EQ(f.Load(1), 0);
  EXPECT_EQ(f.GetSystemInt(SystemField::kMusicVolume), 33);
  EXPECT_EQ(f.CheckMessageFlag(0, 100), 0);
  EXPECT_EQ(f.GetSystemVariable(0), 11);
  EXPECT_EQ(f.GetMusicPlayCount(4), 3);
  EXPECT_EQ(dir.Read("sav/sysfile.bad"), w.Bytes());
}
