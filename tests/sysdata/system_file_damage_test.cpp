// Damaged and truncated system files, and saves that fail.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "host/game_folder.h"
#include "support/unwritable_folder.h"
#include "system_file_test_util.h"

using namespace sysfiletest;

namespace {

// A payload word of every block but FILE INFO carries a value of its own, so
// a test can tell which blocks were taken (in SYSTEM DATA one that no save
// changes).
int32_t Sentinel(int block) { return 0x5E000000 + block; }
int32_t SentinelWord(int block) { return block == W::kSystemData ? 200 : 1; }
W MarkedFile() {
  W w;
  for (int b = 1; b < W::kBlocks; ++b) w.PayloadWord(b, SentinelWord(b), Sentinel(b));
  return w;
}

// Blocks taken from the file, as a bit set over the block indices.
uint32_t TakenBlocks(const CSystemFile& f) {
  uint32_t taken = 0;
  for (int b = 1; b < W::kBlocks; ++b)
    if (PayloadWordAt(f.GetImage(), b, SentinelWord(b)) == Sentinel(b)) taken |= 1u << b;
  return taken;
}

constexpr uint32_t kAll = 0x3FE;
uint32_t Before(int block) { return ((1u << block) - 1) & kAll; }
uint32_t AllBut(int block) { return kAll & ~(1u << block); }

struct Damage {
  std::string what;
  std::function<std::vector<uint8_t>()> file;
  uint32_t taken;  // blocks kept from the file; the others are at their defaults
  int result;      // what Load answers
};

std::vector<Damage> DamageTable() {
  std::vector<Damage> cases;
  for (int b = 1; b < W::kBlocks; ++b) {
    std::string n = W::Name(b);
    cases.push_back({"cut inside " + n, [b] { return MarkedFile().Truncated(W::Offset(b) + size_t(W::Size(b)) / 2); },
                     Before(b), 0});
    cases.push_back({"cut inside the header of " + n, [b] { return MarkedFile().Truncated(W::Offset(b) + 10); },
                     Before(b), 0});
    cases.push_back({"cut before " + n, [b] { return MarkedFile().Truncated(W::Offset(b)); }, Before(b), 0});
    // A block whose size word is wrong is still read as far as it says, and
    // the next block is found by its own header. The last block's bytes past
    // its size are bytes after the file.
    cases.push_back({"short size of " + n, [b] { return MarkedFile().HeaderSize(b, W::Size(b) - 4).Bytes(); },
                     kAll, b == W::kMusicFlag ? 1 : 0});
    // Longer than the file allows only at the last block.
    cases.push_back({"long size of " + n, [b] { return MarkedFile().HeaderSize(b, W::Size(b) + 4).Bytes(); },
                     b == W::kMusicFlag ? AllBut(b) : kAll, 0});
    cases.push_back({"zero size of " + n, [b] { return MarkedFile().HeaderSize(b, 0).Bytes(); }, AllBut(b), 0});
    cases.push_back({"huge size of " + n, [b] { return MarkedFile().HeaderSize(b, 0x7FFFFFFF).Bytes(); },
                     AllBut(b), 0});
    cases.push_back({"negative size of " + n, [b] { return MarkedFile().HeaderSize(b, -1).Bytes(); }, AllBut(b), 0});
    cases.push_back({"wrong number of " + n, [b] { return MarkedFile().HeaderNumber(b, 99).Bytes(); }, AllBut(b), 0});
    cases.push_back({"zero-padded name of " + n,
                     [b, n] { return MarkedFile().HeaderName(b, n.substr(0, n.find_last_not_of(' ') + 1)).Bytes(); },
                     AllBut(b), 0});
    cases.push_back({"other name in " + n, [b] { return MarkedFile().HeaderName(b, "OTHER BLOCK    ").Bytes(); },
                     AllBut(b), 0});
  }
  // A size word below the header's size makes a short block only where it
  // holds that block's own number and name as far as it is stored, and a
  // block stored short is followed by the next one: else the block is lost.
  const std::pair<std::string, std::function<std::vector<uint8_t>()>> notShort[] = {
      {"SYSTEM DATA stored with 3 bytes", [] { return MarkedFile().ResizedBlock(W::kSystemData, 3); }},
      {"short SYSTEM DATA with another number",
       [] { return MarkedFile().HeaderNumber(W::kSystemData, 5).ResizedBlock(W::kSystemData, 20); }},
      {"short SYSTEM DATA with another name",
       [] { return MarkedFile().HeaderName(W::kSystemData, "SYSTEM DATB").ResizedBlock(W::kSystemData, 31); }},
      {"size word 20 in a whole SYSTEM DATA", [] { return MarkedFile().HeaderSize(W::kSystemData, 20).Bytes(); }},
  };
  for (const auto& [what, file] : notShort) cases.push_back({what, file, AllBut(W::kSystemData), 0});
  const std::pair<std::string, std::function<std::vector<uint8_t>()>> unreadable[] = {
      {"empty file", [] { return std::vector<uint8_t>(); }},
      {"cut inside FILE INFO", [] { return MarkedFile().Truncated(40); }},
      {"random bytes", [] { return std::vector<uint8_t>(W::FileSize(), 0xA5); }},
  };
  for (const auto& [what, file] : unreadable) cases.push_back({what, file, 0, 0});
  // FILE INFO holds only the count: the blocks after it stand on their own,
  // and a count that disagrees with them costs none of them. A file is damaged
  // when its count is one no file can hold.
  const std::pair<std::string, std::function<std::vector<uint8_t>()>> badInfo[] = {
      {"FILE INFO misnamed", [] { return MarkedFile().HeaderName(W::kFileInfo, "FILE INFO").Bytes(); }},
      {"FILE INFO wrong size", [] { return MarkedFile().HeaderSize(W::kFileInfo, 65).Bytes(); }},
      {"FILE INFO wrong number", [] { return MarkedFile().HeaderNumber(W::kFileInfo, 1).Bytes(); }},
      {"block count 0", [] { return MarkedFile().BlockCount(0).Bytes(); }},
      {"block count 11", [] { return MarkedFile().BlockCount(11).Bytes(); }},
      {"block count -1", [] { return MarkedFile().BlockCount(-1).Bytes(); }},
  };
  for (const auto& [what, file] : badInfo) cases.push_back({what, file, kAll, 0});
  // A count below the intact blocks that follow it loads quietly with all of
  // them; so does a file of only the blocks its count names.
  for (int32_t count : {1, 2, 9})
    cases.push_back({"block count " + std::to_string(count) + " over ten intact blocks",
                     [count] { return MarkedFile().BlockCount(count).Bytes(); }, kAll, 1});
  cases.push_back({"two blocks counted 2", [] { return MarkedFile().BlockCount(2).Truncated(W::Offset(2)); },
                   Before(2), 1});
  cases.push_back({"two blocks swapped",
                   [] {
                     auto bytes = MarkedFile().Bytes();
                     // Each block is found by its header wherever it stands.
                     std::swap_ranges(bytes.begin() + long(W::Offset(W::kVoiceFlag)),
                                      bytes.begin() + long(W::Offset(W::kMovieFlag)),
                                      bytes.begin() + long(W::Offset(W::kMovieFlag)));
                     return bytes;
                   },
                   kAll, 0});
  cases.push_back({"bytes after the last block",
                   [] {
                     auto bytes = MarkedFile().Bytes();
                     bytes.insert(bytes.end(), 100, 0xEE);
                     return bytes;
                   },
                   kAll, 1});
  return cases;
}

}  // namespace

TEST_F(SystemFileTest, DamagedFilesKeepTheBlocksThatCheckOutAndSaveCleanly) {
  for (const auto& c : DamageTable()) {
    SCOPED_TRACE(c.what);
    boxes.boxes.clear();
    std::vector<uint8_t> original = c.file();
    dir.Write("sav/sysfile.sav", original);
    CSystemFile f;
    EXPECT_EQ(f.Load(1), c.result);
    EXPECT_EQ(TakenBlocks(f), c.taken);
    if (c.result == 0) {
      ASSERT_EQ(boxes.boxes.size(), 1u);
      EXPECT_EQ(boxes.boxes[0].text, kDamaged);
      EXPECT_EQ(boxes.boxes[0].caption, "Error");
      // The file as it was is kept aside, and nothing has replaced it yet.
      EXPECT_EQ(dir.Read("sav/sysfile.bad"), original);
      EXPECT_FALSE(dir.Exists("sav/sysfile.sav"));
      std::filesystem::remove(dir.Root() + "/sav/sysfile.bad");
    } else {
      EXPECT_TRUE(boxes.boxes.empty());
      EXPECT_FALSE(dir.Exists("sav/sysfile.bad"));
    }
    // Refused blocks are at their defaults, headers included.
    CSystemFile defaults;
    for (int b = 1; b < W::kBlocks; ++b) {
      if (c.taken & (1u << b)) continue;
      auto got = f.GetImage().subspan(W::Offset(b), size_t(W::Size(b)));
      auto want = defaults.GetImage().subspan(W::Offset(b), size_t(W::Size(b)));
      if (b == W::kSystemData) {  // apart from the save time
        got = got.subspan(64);
        want = want.subspan(64);
      }
      EXPECT_TRUE(std::equal(got.begin(), got.end(), want.begin(), want.end())) << W::Name(b);
    }

    ASSERT_EQ(f.Save(0), 1);
    boxes.boxes.clear();
    CSystemFile again;
    EXPECT_EQ(again.Load(1), 1);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(TakenBlocks(again), c.taken);
    EXPECT_TRUE(std::equal(f.GetImage().begin(), f.GetImage().end(), again.GetImage().begin(), again.GetImage().end()));
  }
}

TEST_F(SystemFileTest, DamagedFileIsReportedOnlyWhenAsked) {
  dir.Write("sav/sysfile.sav", MarkedFile().Truncated(100));
  CSystemFile f;
  EXPECT_EQ(f.Load(0), 0);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(dir.Read("sav/sysfile.bad").size(), 100u);
}

TEST_F(SystemFileTest, FailedWriteLeavesTheOldFileAndTheCounter) {
  const long faults[] = {0, 1, 5000, long(W::FileSize()) - 1};
  for (long fault : faults) {
    SCOPED_TRACE(fault);
    boxes.boxes.clear();
    std::vector<uint8_t> old = MarkedFile().SystemWord(92, 7).Bytes();
    dir.Write("sav/sysfile.sav", old);
    CSystemFile f;
    ASSERT_EQ(f.Load(1), 1);
    f.SetMessageFlag(1, 1);
    std::vector<uint8_t> image(f.GetImage().begin(), f.GetImage().end());
    host::SetWriteFaultForTesting(fault);
    EXPECT_EQ(f.Save(1), 0);
    host::SetWriteFaultForTesting(-1);
    EXPECT_EQ(dir.Read("sav/sysfile.sav"), old);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), f.GetImage().begin(), f.GetImage().end()));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, kNotSaved);
    EXPECT_EQ(boxes.boxes[0].caption, "Error");
    EXPECT_EQ(f.Save(0), 1);
    EXPECT_EQ(SystemWordAt(dir.Read("sav/sysfile.sav"), 92), 8);
  }
  EXPECT_EQ(boxes.boxes.size(), 1u);
}


TEST_F(SystemFileTest, UnwritableFolderLeavesTheOldFile) {
  std::vector<uint8_t> old = MarkedFile().Bytes();
  dir.Write("sav/sysfile.sav", old);
  CSystemFile f;
  ASSERT_EQ(f.Load(1), 1);
  f.SetCGFlag(1, 1);
  {
    testsupport::UnwritableFolder locked(dir.Root() + "/sav");
    if (!locked.Holds()) GTEST_SKIP() << "the folder cannot be made unwritable here";
    EXPECT_EQ(f.Save(1), 0);
  }
  EXPECT_EQ(dir.Read("sav/sysfile.sav"), old);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, kNotSaved);
  EXPECT_EQ(f.Save(1), 1);
  EXPECT_NE(dir.Read("sav/sysfile.sav"), old);
}
