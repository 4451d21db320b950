/*
 * Checks how game paths with backslashes, any letter case and Shift-JIS names are turned into
 * files on disk, and how those files are read, stamped, replaced, moved aside and opened as
 * streams. A test first makes a TempGameFolder, whose root the host calls then resolve against,
 * lays out files through it with their exact disk spelling, and calls the host functions with the
 * game's spelling. Results are compared with what the fixture or the file system reports. The
 * write fault and the queue pause are set through free functions and not through the fixture, so a
 * test that sets one has to end it before it goes on to ordinary writes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "host/game_folder.h"
#include "support/game_folder_fixture.h"

using testsupport::TempGameFolder;

TEST(GameFolder, ResolvesComponentsWithoutRegardToCase) {
  TempGameFolder dir;
  dir.Write("Init/MainControl.XTX", "a");
  dir.Write("dwq/sys/Button.dwq", "b");
  std::string p;
  // The resolved path carries the spelling found on disk, not the one asked for, and this holds
  // for folders as well as for the file name.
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
  // The second entry would end up inside the folder again, yet it is refused: a ".." component is
  // enough, wherever the path would lead. A colon is refused in a later component as well as after
  // a drive letter.
  const char* refused[] = {"..\\a\\b.txt", "a\\..\\a\\b.txt", "\\etc\\passwd", "/etc/passwd",
                           "C:\\a\\b.txt", "a\\c:b.txt", ""};
  for (const char* r : refused) {
    std::string p;
    // The third argument lets the last component be missing, so a refusal here comes from the form
    // of the path and not from a file that isn't there.
    EXPECT_FALSE(host::ResolveGamePath(r, &p, true)) << r;
  }
}

TEST(GameFolder, ConvertsShiftJisNames) {
  TempGameFolder dir;
  dir.Write("sav/\xE3\x81\x82.txt", "jp");  // "あ" in UTF-8 on disk
  std::vector<uint8_t> data;
  // The first two backslashes are the separator; the third starts the hex escape of the name's
  // first byte.
  ASSERT_TRUE(host::ReadGameFile("sav\\\x82\xA0.txt", &data));  // "あ" in Shift-JIS
  EXPECT_EQ(data.size(), 2u);
}

// A stamp taken with a read stays the file's until the file is replaced or
// written with another size; a file whose write is queued, or that is
// missing, has none.
TEST(GameFolder, AFileKeepsItsStampUntilItChanges) {
  TempGameFolder dir;
  dir.Write("dwq/Bg.dwq", "0123456789");
  host::FileBytes bytes;
  host::GameFileStamp read, now;
  ASSERT_TRUE(host::ReadGameFileRange("dwq\\bg.dwq", 2, 3, &bytes, &read));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "234");
  ASSERT_TRUE(host::StampGameFile("DWQ\\BG.DWQ", &now));
  EXPECT_EQ(now, read);
  // Same size and same contents as Bg.dwq, so the stamp has to tell files apart by more than
  // these.
  dir.Write("dwq/other.dwq", "0123456789");
  ASSERT_TRUE(host::StampGameFile("dwq\\other.dwq", &now));
  EXPECT_FALSE(now == read);

  // Ten bytes again, as before: a replacement must change the stamp even when the size stays the
  // same.
  ASSERT_TRUE(host::WriteGameFileReplacing("dwq\\bg.dwq", std::vector<uint8_t>(10, 'x')));
  ASSERT_TRUE(host::StampGameFile("dwq\\bg.dwq", &now));
  EXPECT_FALSE(now == read);
  // Takes the stamp afresh, so that the next comparison is with the replaced file. The length of
  // 100 runs past the end and is cut to the ten bytes there are.
  ASSERT_TRUE(host::ReadGameFileRange("dwq\\bg.dwq", 0, 100, &bytes, &read));
  dir.Write("dwq/Bg.dwq", "012345678");  // in place, shorter
  ASSERT_TRUE(host::StampGameFile("dwq\\bg.dwq", &now));
  EXPECT_FALSE(now == read);

  // Holds the write in the queue, so that the calls below meet a file whose new bytes are not on
  // disk yet.
  host::PauseQueuedWritesForTesting(true);
  ASSERT_TRUE(host::QueueGameFileReplacing("dwq\\bg.dwq", std::vector<uint8_t>(4, 'q')));
  EXPECT_FALSE(host::StampGameFile("dwq\\bg.dwq", &now));
  // A caller that asks for a stamp gets a failure here, not bytes with an unset stamp; the same
  // read without one succeeds.
  EXPECT_FALSE(host::ReadGameFileRange("dwq\\bg.dwq", 0, 100, &bytes, &read));
  ASSERT_TRUE(host::ReadGameFileRange("dwq\\bg.dwq", 0, 100, &bytes));  // the queued bytes, without a stamp
  EXPECT_EQ(bytes.size(), 4u);
  host::WaitForQueuedWrites();
  EXPECT_TRUE(host::StampGameFile("dwq\\bg.dwq", &now));
  EXPECT_FALSE(host::StampGameFile("dwq\\missing.dwq", &now));
  EXPECT_FALSE(host::StampGameFile("dwq", &now));  // a folder
}

TEST(GameFolder, ReplacingWriteKeepsTheOldFileOnFailure) {
  TempGameFolder dir;
  dir.Write("sav/data0.sav", "old contents");
  std::vector<uint8_t> fresh(100, 7);
  // The fault is set below the 100 bytes of the write, so the write fails. It stays in force for
  // later writes until -1 clears it.
  host::SetWriteFaultForTesting(50);
  EXPECT_FALSE(host::WriteGameFileReplacing("sav\\data0.sav", fresh));
  host::SetWriteFaultForTesting(-1);
  auto kept = dir.Read("sav/data0.sav");
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "old contents");
  ASSERT_TRUE(host::WriteGameFileReplacing("SAV\\data0.sav", fresh));
  EXPECT_EQ(dir.Read("sav/data0.sav"), fresh);
  // A folder that cannot be made (a file stands in its place) fails the write.
  EXPECT_FALSE(host::WriteGameFileReplacing("sav\\data0.sav\\x.sav", fresh));
  EXPECT_EQ(dir.Read("sav/data0.sav"), fresh);
}

TEST(GameFolder, ABackslashInsideATwoByteCharacterDoesNotSplitThePath) {
  TempGameFolder dir;
  // The character names both the folder and the file, so it is met before a separator and before
  // the extension. Split byte by byte, the path below would fall into "sav", 0x95, an empty name,
  // 0x95 and ".txt".
  dir.Write("sav/\xE8\xA1\xA8/\xE8\xA1\xA8.txt", "hyo");  // "表" in UTF-8 on disk
  std::vector<uint8_t> data;
  // "表" in Shift-JIS is 0x95 0x5C: its second byte is a backslash.
  ASSERT_TRUE(host::ReadGameFile("sav\\\x95\x5C\\\x95\x5C.txt", &data));
  EXPECT_EQ(data.size(), 3u);
}

TEST(GameFolder, ExactSpellingWinsAndEveryFolderOnTheWayMustExist) {
  TempGameFolder dir;
  // Two folders that differ only in case can stand side by side only on a case-sensitive file
  // system.
  dir.Write("Data/a.txt", "upper");
  dir.Write("data/a.txt", "lower");
  dir.Write("plain.txt", "p");
  std::vector<uint8_t> data;
  ASSERT_TRUE(host::ReadGameFile("data\\a.txt", &data));
  EXPECT_EQ(std::string(data.begin(), data.end()), "lower");
  ASSERT_TRUE(host::ReadGameFile("Data\\a.txt", &data));
  EXPECT_EQ(std::string(data.begin(), data.end()), "upper");
  std::string p;
  // A plain file on the way is no folder, so nothing can be found below it.
  EXPECT_FALSE(host::ResolveGamePath("plain.txt\\x", &p));
  // Only the last component may be missing; the folder "none" would have to exist already.
  EXPECT_FALSE(host::ResolveGamePath("none\\new.sav", &p, true));
  // "DATA" matches neither folder exactly, so only the end of the path is checked and not which of
  // the two was taken. A new file keeps the spelling the caller gave.
  ASSERT_TRUE(host::ResolveGamePath("DATA\\New.sav", &p, true));
  EXPECT_EQ(p.substr(p.size() - 7), "New.sav");
}

namespace {

// The names in a folder of the temporary game folder.
std::vector<std::string> Names(const TempGameFolder& dir, const std::string& folder) {
  // The directory iterator promises no order, so the names are sorted to let tests compare whole
  // lists and positions. Names with a leading dot are included.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.Root() + "/" + folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Keeps the permission, set-id and sticky bits and drops the file type, so the result compares
// directly with an octal mode.
mode_t ModeOf(const TempGameFolder& dir, const std::string& path) {
  struct stat st {};
  ::stat((dir.Root() + "/" + path).c_str(), &st);
  return st.st_mode & 07777;
}

}  // namespace

TEST(GameFolder, ReplacedFileKeepsItsModeAndANewOneGetsTheUsualOne) {
  TempGameFolder dir;
  dir.Write("sav/kept.sav", "old");
  ::chmod((dir.Root() + "/sav/kept.sav").c_str(), 0640);
  const std::vector<uint8_t> fresh(10, 1);
  ASSERT_TRUE(host::WriteGameFileReplacing("sav\\kept.sav", fresh));
  EXPECT_EQ(ModeOf(dir, "sav/kept.sav"), 0640u);
  // The mask can only be read by setting it, so it is put back at once. With a mask of 022 a new
  // file is expected to have 0666 & ~022 = 0644.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  ASSERT_TRUE(host::WriteGameFileReplacing("sav\\new.sav", fresh));
  EXPECT_EQ(ModeOf(dir, "sav/new.sav"), 0666u & ~mask);
}

TEST(GameFolder, KilledSaveLeavesATemporaryFileThatTheNextStartRemoves) {
  // The same for a write done at once and for one handed to the writer's thread.
  for (const bool queued : {false, true}) {
    SCOPED_TRACE(queued ? "queued" : "at once");
    TempGameFolder dir;
    dir.Write("sav/data0.sav", "old contents");
    dir.Write("sav/.save-notmine", "a file of another name stays");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must leave inside this block, or it would run the rest of the test as a second
    // process. It reaches the exit with 0 only if the fault did not end it, and the parent's check
    // for 137 then fails.
    if (child == 0) {
      host::SetWriteFaultForTesting(4, true);
      const std::vector<uint8_t> fresh(100, 7);
      if (queued) {
        host::QueueGameFileReplacing("sav\\data0.sav", fresh);
        // Without the wait the child could exit before the writer's thread had come to the write
        // and its fault.
        host::WaitForQueuedWrites();
      } else {
        host::WriteGameFileReplacing("sav\\data0.sav", fresh);
      }
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // 137 is 128 + 9, the status a shell reports for a process ended by SIGKILL; here it is an
    // ordinary exit code, which is why WIFEXITED holds.
    EXPECT_EQ(WEXITSTATUS(status), 137);
    std::vector<std::string> names = Names(dir, "sav");
    // The two files laid out above and the temporary one left behind. A dot sorts before "d", so
    // the ".save-" names come ahead of data0.sav.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0].substr(0, 6), ".save-");
    EXPECT_EQ(dir.Read("sav/data0.sav"), std::vector<uint8_t>(std::begin("old contents"), std::end("old contents") - 1));

    // The file that stays shares the ".save-" prefix, so the removal must look at more than the
    // prefix.
    host::RemoveStaleTemporaryFiles("sav");
    EXPECT_EQ(Names(dir, "sav"), (std::vector<std::string>{".save-notmine", "data0.sav"}));
  }
}

TEST(GameFolder, MovingAsideNeverReplacesAFile) {
  TempGameFolder dir;
  dir.Write("sav/a.sav", "a");
  dir.Write("sav/b.bad", "b");
  // The target differs from b.bad only in case and still counts as taken. The source is left in
  // place, as the next move of it shows.
  EXPECT_FALSE(host::MoveGameFileAside("sav\\a.sav", "sav\\B.BAD"));
  EXPECT_EQ(dir.Read("sav/b.bad"), std::vector<uint8_t>{'b'});
  EXPECT_TRUE(host::MoveGameFileAside("sav\\a.sav", "sav\\a.bad"));
  EXPECT_FALSE(dir.Exists("sav/a.sav"));
  EXPECT_EQ(dir.Read("sav/a.bad"), std::vector<uint8_t>{'a'});
  EXPECT_FALSE(host::MoveGameFileAside("sav\\none.sav", "sav\\none.bad"));
}

TEST(GameFolder, ReadsAreHeldToTheirLimit) {
  TempGameFolder dir;
  dir.Write("a.bin", std::string(100, 'x'));
  std::vector<uint8_t> data;
  // The limit is inclusive: 100 bytes pass a limit of 100 and fail one of 99, and the failure also
  // empties the vector filled by the read before.
  EXPECT_EQ(host::ReadGameFileLimited("a.bin", 100, &data), host::ReadResult::kRead);
  EXPECT_EQ(data.size(), 100u);
  EXPECT_EQ(host::ReadGameFileLimited("a.bin", 99, &data), host::ReadResult::kTooLarge);
  EXPECT_TRUE(data.empty());
  EXPECT_FALSE(host::ReadGameFile("a.bin", &data, 99));
  EXPECT_EQ(host::ReadGameFileLimited("b.bin", 100, &data), host::ReadResult::kMissing);
  // A folder under the name is told apart from nothing at all: kUnreadable, not kMissing.
  dir.MakeFolder("c.bin");
  EXPECT_EQ(host::ReadGameFileLimited("c.bin", 100, &data), host::ReadResult::kUnreadable);
}

TEST(GameFolder, ARangeReadIntoAVectorThatHeldAnotherFileHoldsOnlyTheRange) {
  TempGameFolder dir;
  dir.Write("long.bin", std::string(300, 'L'));
  dir.Write("short.bin", "0123456789");
  std::vector<uint8_t> data;
  // Fills the vector with 300 bytes first, so that any left over would show in the shorter reads
  // that follow.
  ASSERT_TRUE(host::ReadGameFileRange("long.bin", 0, 1000, &data));
  ASSERT_EQ(data, std::vector<uint8_t>(300, 'L'));
  ASSERT_TRUE(host::ReadGameFileRange("short.bin", 2, 5, &data));
  EXPECT_EQ(std::string(data.begin(), data.end()), "23456");
  // Only 300 - 290 = 10 bytes remain after the offset, and the read succeeds with those.
  ASSERT_TRUE(host::ReadGameFileRange("long.bin", 290, 1000, &data));
  EXPECT_EQ(data, std::vector<uint8_t>(10, 'L'));
  ASSERT_TRUE(host::ReadGameFileRange("short.bin", 0, 1000, &data));
  EXPECT_EQ(std::string(data.begin(), data.end()), "0123456789") << "a longer read after a shorter one";
  // Every refusal leaves nothing of what the vector held.
  for (const auto& [path, offset] : {std::pair{"short.bin", 11}, std::pair{"missing.bin", 0}, std::pair{"..\\x.bin", 0}}) {
    // Filled again before each refusal, so that the empty vector is the work of the refused call
    // and not of the one before.
    ASSERT_TRUE(host::ReadGameFileRange("long.bin", 0, 1000, &data));
    EXPECT_FALSE(host::ReadGameFileRange(path, uint64_t(offset), 5, &data)) << path;
    EXPECT_TRUE(data.empty()) << path;
  }
}

TEST(GameFolder, APipeOrADeviceInPlaceOfAFileIsNotFound) {
  TempGameFolder dir;
  dir.MakeFolder("init");
  // Opening a pipe to read normally blocks until something opens it to write, and /dev/zero never
  // ends, so the calls below must turn both away before reading.
  ASSERT_EQ(::mkfifo((dir.Root() + "/init/game.xtx").c_str(), 0644), 0);
  std::filesystem::create_symlink("/dev/zero", dir.Root() + "/init/zero.xtx");
  dir.Write("init/plain.xtx", "a");
  std::filesystem::create_symlink(dir.Root() + "/init/plain.xtx", dir.Root() + "/init/linked.xtx");
  for (const char* path : {"init\\game.xtx", "init\\zero.xtx"}) {
    std::string disk;
    std::vector<uint8_t> data;
    EXPECT_FALSE(host::ResolveGamePath(path, &disk)) << path;
    EXPECT_FALSE(host::ResolveGamePath(path, &disk, true)) << path << ": no write goes into it either";
    EXPECT_FALSE(host::GameFileExists(path)) << path;
    EXPECT_EQ(host::ReadGameFileLimited(path, 100, &data), host::ReadResult::kMissing) << path;
    EXPECT_FALSE(host::ReadGameFileRange(path, 0, 100, &data)) << path;
  }
  std::vector<uint8_t> data;
  EXPECT_TRUE(host::ReadGameFile("init\\linked.xtx", &data)) << "a link to a regular file is one";
  EXPECT_TRUE(host::GameFileExists("init")) << "folders are still found";
}

// A stream that writes never goes through a link, so that no file outside
// the game folder is made or written by a name inside it; one that reads
// may (a game's files may be links), and a plain file takes every mode.
TEST(GameFolder, AStreamThatWritesIsNeverOpenedThroughALink) {
  TempGameFolder dir;
  const std::string outside = dir.Root() + ".outside";  // beside the game folder
  dir.Write("kept.txt", "kept");
  // The link's target does not exist, so a "w" or "a" that followed it would create a file beside
  // the game folder.
  std::filesystem::create_symlink(outside, dir.Root() + "/log.txt");
  // This link leads to a file inside the folder and is refused for writing all the same.
  std::filesystem::create_symlink(dir.Root() + "/kept.txt", dir.Root() + "/linked.txt");
  // "r+" neither creates nor truncates, but it can write, so it belongs with the others.
  for (const char* mode : {"w", "wb", "a", "ab", "r+", "a+b"}) {
    EXPECT_EQ(host::OpenGameFileStream("log.txt", mode), nullptr) << mode;
    EXPECT_EQ(host::OpenGameFileStream("linked.txt", mode), nullptr) << mode;
  }
  EXPECT_FALSE(std::filesystem::exists(outside));
  EXPECT_EQ(dir.Read("kept.txt"), std::vector<uint8_t>({'k', 'e', 'p', 't'}));
  std::FILE* read = host::OpenGameFileStream("LINKED.TXT", "rb");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(std::fgetc(read), 'k');
  std::fclose(read);
  std::FILE* log = host::OpenGameFileStream("new.txt", "ab");
  ASSERT_NE(log, nullptr);
  std::fputs("one", log);
  std::fclose(log);
  // Another spelling must open the file just made: the second text lands after the first, giving
  // "onetwo", and no second file takes it.
  log = host::OpenGameFileStream("NEW.TXT", "a");
  ASSERT_NE(log, nullptr);
  std::fputs("two", log);
  std::fclose(log);
  EXPECT_EQ(dir.Read("new.txt"), std::vector<uint8_t>({'o', 'n', 'e', 't', 'w', 'o'}));
  EXPECT_EQ(host::OpenGameFileStream("..\\x.txt", "w"), nullptr);
  EXPECT_EQ(host::OpenGameFileStream("new.txt", "x"), nullptr);
}
