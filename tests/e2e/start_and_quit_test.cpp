// Starting and stopping the real program as a player meets it: a display
// that cannot be reached, a start right after a quit, the folder's lock, a
// disk that cannot be written, is slow or fills up.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "demo/demo_game.h"
#include "game_run.h"
#include "support/game_folder_fixture.h"
#include "support/lock_probe.h"
#include "support/table_writer.h"
#include "support/unwritable_folder.h"

namespace {

// "二重起動はできません" as the scripted run writes the box to stderr.
constexpr char kSecondCopyBox[] = "\xE4\xBA\x8C\xE9\x87\x8D\xE8\xB5\xB7\xE5\x8B\x95\xE3\x81\xAF";

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class StartAndQuit : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(demo::WriteDemoGame(folder.Root())); }
  std::string LockFile() const { return folder.Root() + "/sav/QVXCommonGameByPalmo.lock"; }
  testsupport::TempGameFolder folder;
};

TEST_F(StartAndQuit, AnUnreachableDisplayStopsWithItsReasonAndLeavesTheFolderFree) {
  e2e::RunOptions nowhere;
  nowhere.display = "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:65000";
  nowhere.errorFile = "nowhere.txt";
  nowhere.timeLimitSeconds = 600;
  const e2e::GameRun failed = e2e::RunGame(folder.Root(), "frames 3", nowhere);
  EXPECT_NE(failed.exitCode, 0);
  EXPECT_NE(failed.exitCode, -1);  // it ended by itself
  EXPECT_TRUE(failed.checksums.empty());
  const std::string said = Text(folder.Read("nowhere.txt"));
  EXPECT_NE(said.find("画面を開けませんでした"), std::string::npos) << said;
  // SDL's own reason, named after the driver that gave it.
  EXPECT_NE(said.find("x11: "), std::string::npos) << said;
  // The next start runs.
  const e2e::GameRun next = e2e::RunGame(folder.Root(), "frames 3; 3 checksum");
  EXPECT_EQ(next.exitCode, 0);
  EXPECT_EQ(next.checksums.count(3), 1u);
  EXPECT_EQ(Text(folder.Read("stderr.txt")).find(kSecondCopyBox), std::string::npos);
}

// The player closes the game and starts it again at once: the new copy
// waits for the old one's last writes instead of being refused.
TEST_F(StartAndQuit, AStartRightAfterAQuitRuns) {
  pid_t first = -1;
  const std::string command = "cd '" + folder.Root() +
                              "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "
                              "GAME_INPUT_SCRIPT='frames 100000000' exec '" GAME_SJIS_PATH "' 2>first.txt";
  char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(command.c_str()), nullptr};
  ASSERT_EQ(posix_spawn(&first, "/bin/sh", nullptr, nullptr, argv, environ), 0);
  // Running: its lock is taken.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!testsupport::LockByteHeld(LockFile(), testsupport::kRunningByte) && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(testsupport::LockByteHeld(LockFile(), testsupport::kRunningByte));
  // A second copy meanwhile is refused with the box.
  e2e::RunOptions second;
  second.errorFile = "second.txt";
  EXPECT_EQ(e2e::RunGame(folder.Root(), "frames 3", second).exitCode, 0);
  EXPECT_NE(Text(folder.Read("second.txt")).find(kSecondCopyBox), std::string::npos);
  // The close box (a terminate signal), and a start as soon as the window is gone.
  ASSERT_EQ(kill(first, SIGTERM), 0);
  while (testsupport::LockByteHeld(LockFile(), testsupport::kRunningByte) && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_FALSE(testsupport::LockByteHeld(LockFile(), testsupport::kRunningByte));
  const e2e::GameRun again = e2e::RunGame(folder.Root(), "frames 3; 3 checksum");
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_EQ(again.checksums.count(3), 1u);
  const std::string said = Text(folder.Read("stderr.txt"));
  EXPECT_EQ(said.find(kSecondCopyBox), std::string::npos) << said;
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A lock that cannot be taken is another copy's: a folder in the lock file's
// place (as another user's lock file that this one may not write) refuses
// the start with the box, and so does a link there, which makes nothing
// where it points outside the game folder. Without them the game runs.
TEST_F(StartAndQuit, ALockThatCannotBeTakenRefusesTheStartAndALinkInItsPlaceMakesNothing) {
  const std::string outside = folder.Root() + ".outside.lock";
  const std::function<void()> blockers[] = {
      [&] { folder.MakeFolder("sav/QVXCommonGameByPalmo.lock"); },
      [&] { std::filesystem::create_symlink(outside, LockFile()); },
  };
  for (const auto& block : blockers) {
    folder.MakeFolder("sav");
    block();
    e2e::RunOptions refused;
    refused.errorFile = "refused.txt";
    const e2e::GameRun run = e2e::RunGame(folder.Root(), "frames 3; 3 checksum", refused);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.checksums.empty());
    EXPECT_NE(Text(folder.Read("refused.txt")).find(kSecondCopyBox), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(outside));
    std::filesystem::remove(LockFile());
  }
  const e2e::GameRun runs = e2e::RunGame(folder.Root(), "frames 3; 3 checksum");
  EXPECT_EQ(runs.exitCode, 0);
  EXPECT_EQ(runs.checksums.count(3), 1u);
}

using Files = std::map<std::string, std::vector<uint8_t>>;
Files Snapshot(const testsupport::TempGameFolder& folder) {
  Files files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder.Root()))
    if (e.is_regular_file()) {
      const std::string name = e.path().lexically_relative(folder.Root()).string();
      files[name] = folder.Read(name);
    }
  return files;
}

// Every folder of a game folder made so that nothing can be written into it
// (by its mode, and for a privileged user by the immutable attribute); undone
// when the list goes.
std::vector<std::unique_ptr<testsupport::UnwritableFolder>> LockEveryFolder(const std::string& root) {
  std::vector<std::unique_ptr<testsupport::UnwritableFolder>> locked;
  locked.push_back(std::make_unique<testsupport::UnwritableFolder>(root));
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.is_directory()) locked.push_back(std::make_unique<testsupport::UnwritableFolder>(e.path().string()));
  return locked;
}

// A game folder on a medium that cannot be written: the game plays, says at
// the first save (and at the quit) that it cannot write, and nothing there
// changes, not even by a temporary file.
TEST_F(StartAndQuit, AFolderWhereNothingCanBeWrittenPlaysAndSaysSoAtTheFirstSave) {
  folder.Write("init/nothing.xtx", testsupport::XtxFromPairs({{"startupJumpScriptFlag", "1"}}));
  ASSERT_EQ(e2e::RunGame(folder.Root(), "frames 3").exitCode, 0);
  std::filesystem::remove(folder.Root() + "/stderr.txt");
  const Files before = Snapshot(folder);
  auto locked = LockEveryFolder(folder.Root());
  if (!locked.front()->Holds()) GTEST_SKIP() << "this folder cannot be made unwritable";
  e2e::RunOptions options;
  options.errorFile = folder.Root() + ".said";  // beside the folder, which takes nothing
  // The second message; the save screen; the down button; the slot.
  const e2e::GameRun run = e2e::RunGame(
      folder.Root(), "frames 220; 20 click 400 500; 100 checksum; 120 key S; 150 click 668 570; 180 click 660 150",
      options);
  std::ifstream in(options.errorFile, std::ios::binary);
  const std::string said((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(options.errorFile);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.checksums.count(100), 1u);
  // "sav\data15.sav\xE3\x81\x8Csave..." and the system file's box at the quit.
  EXPECT_NE(said.find("sav\\data15.sav\xE3\x81\x8Csave"), std::string::npos) << said;
  EXPECT_NE(said.find("sav\\sysfile.sav\xE3\x81\x8Csave"), std::string::npos) << said;
  EXPECT_EQ(said.find(kSecondCopyBox), std::string::npos) << said;
  locked.clear();
  EXPECT_EQ(Snapshot(folder), before);
}

// The boxes of a scripted run as it writes them to standard error, in UTF-8.
std::vector<std::string> BoxLines(const std::string& said) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < said.size()) {
    const size_t end = std::min(said.find('\n', at), said.size());
    const std::string line = said.substr(at, end - at);
    for (const char* caption : {"[ERROR] ", "[Error] ", "[WARNING] ", "[Script error] "})
      if (line.rfind(caption, 0) == 0) lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// The same folder played as a player meets it, in both programs: from the
// title a new game, the story through its first nodes, a save into the last
// slot of the second page and the close box. Each kind of file that cannot be
// written is said once, in the game's own words in the program's encoding:
// the two progress files as one, the node slot files at the first node, then
// the save and the system file; the later failures go to the debug log only.
TEST_F(StartAndQuit, AFolderWhereNothingCanBeWrittenSaysEachKindOfFileOnceInTheGamesWords) {
  ASSERT_EQ(e2e::RunGame(folder.Root(), "frames 3").exitCode, 0);
  std::filesystem::remove(folder.Root() + "/stderr.txt");
  const Files before = Snapshot(folder);
  auto locked = LockEveryFolder(folder.Root());
  if (!locked.front()->Holds()) GTEST_SKIP() << "this folder cannot be made unwritable";
  // The title's new game; the story clicked on; the save screen, its down button and the slot; the close box.
  std::string script = "frames 900; 1 move 900 700; 115 click 140 510";
  for (int frame = 200; frame <= 560; frame += 15) script += "; " + std::to_string(frame) + " click 400 500";
  script += "; 600 key S; 630 click 668 570; 660 click 660 150; 720 close";
  // Both programs say the same words; these have no kanji that GB2312 writes
  // otherwise.
  const std::vector<std::string> expected = {
      "[ERROR] sav\\tavrel\\mita.datがsaveできませんでした",
      "[ERROR] sav\\tavrel\\chart1\\slot1001.datがsaveできませんでした",
      "[Error] sav\\data15.savがsaveできませんでした",
      "[Error] システムファイル:sav\\sysfile.savがsaveできませんでした",
  };
  for (const char* program : {GAME_SJIS_PATH, GAME_GB_PATH}) {
    SCOPED_TRACE(program);
    e2e::RunOptions options;
    options.program = program;
    options.errorFile = folder.Root() + ".said";  // beside the folder, which takes nothing
    const e2e::GameRun run = e2e::RunGame(folder.Root(), script, options);
    std::ifstream in(options.errorFile, std::ios::binary);
    const std::string said((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(options.errorFile);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(BoxLines(said), expected) << said;
    EXPECT_EQ(said.find("\xEF\xBF\xBD"), std::string::npos) << "a text the program's encoding does not hold";
  }
  locked.clear();
  EXPECT_EQ(Snapshot(folder), before);
}

// A game folder that lacks what every screen is drawn from, or whose start
// script cannot be read, says what is missing in both programs (a folder
// left out is said before the game starts), and plays on.
TEST_F(StartAndQuit, AFolderWithoutItsPicturesOrWithAnUnreadableStartScriptSaysWhatIsWrong) {
  struct Case {
    const char* what;
    std::vector<const char*> removed;  // from the demo's folder
    bool startScriptFolder;            // a folder in place of spt\sys.spt
    const char* sjis;                  // the box, as the program writes it in UTF-8
    const char* gb;
  };
  const Case cases[] = {
      {"no dwq", {"dwq"}, false, "[ERROR] dwqフォルダが見つかりません", "[ERROR] dwqフォルダが见つかりません"},
      {"no dwq\\sys and no sys pack",
       {"dwq/sys", "dwq/sys0.gtb", "dwq/sys0.gpk"},
       false,
       "[ERROR] dwq\\sysフォルダが見つかりません",
       "[ERROR] dwq\\sysフォルダが见つかりません"},
      {"dwq\\sys in the sys pack", {"dwq/sys"}, false, nullptr, nullptr},
      {"spt\\sys.spt a folder", {"spt/sys.spt"}, true, "[Script error] spt\\sys.sptが読めません",
       "[Script error] spt\\sys.sptが读めません"},
  };
  for (const Case& c : cases) {
    for (const bool gb : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (gb ? " in the GB2312 program" : ""));
      testsupport::TempGameFolder game;
      ASSERT_TRUE(demo::WriteDemoGame(game.Root()));
      for (const char* name : c.removed) ASSERT_GT(std::filesystem::remove_all(game.Root() + "/" + name), 0u) << name;
      if (c.startScriptFolder) game.MakeFolder("spt/sys.spt");
      e2e::RunOptions options;
      if (gb) options.program = GAME_GB_PATH;
      // The title's new game runs the start script.
      const e2e::GameRun run = e2e::RunGame(game.Root(), "frames 300; 1 move 900 700; 115 click 140 510", options);
      const std::string said = Text(game.Read("stderr.txt"));
      EXPECT_EQ(run.exitCode, 0);
      const std::vector<std::string> boxes = BoxLines(said);
      if (c.sjis)
        EXPECT_EQ(std::count(boxes.begin(), boxes.end(), gb ? c.gb : c.sjis), 1) << said;
      else
        EXPECT_EQ(said.find("フォルダ"), std::string::npos) << said;
      EXPECT_EQ(said.find("\xEF\xBF\xBD"), std::string::npos) << said;
    }
  }
}

// The quit's saves of the system file go to the writer's thread, on a disk
// that is slow (each write into a temporary file takes 300 ms) or fills up
// half-way through the file: the game ends by itself all the same, and once
// it has ended the file is the whole new one or the old one untouched, with
// no temporary file beside it.
TEST_F(StartAndQuit, AQuitOnASlowOrFullDiskLeavesTheWholeNewSystemFileOrTheOldOne) {
  // The system file of a first start stands as the one saved before.
  folder.Write("sav/sysfile.sav", folder.Read("sav/sysfile.org"));
  struct Case {
    const char* disk;
    const char* fault;  // what the disk says when it is slow or full
    bool written;
  };
  for (const Case c : {Case{"slow", "[disk] a slow write", true}, Case{"full", "[disk] full", false}}) {
    SCOPED_TRACE(c.disk);
    const std::vector<uint8_t> old = folder.Read("sav/sysfile.sav");
    ASSERT_FALSE(old.empty());
    e2e::RunOptions options;
    options.errorFile = "disk.txt";
    options.environment = std::string("LD_PRELOAD='" DISK_FAULT_PRELOAD_PATH
                                      "' ASAN_OPTIONS=\"verify_asan_link_order=0:$ASAN_OPTIONS\" GAME_TEST_DISK=") +
                          c.disk;
    const e2e::GameRun run = e2e::RunGame(folder.Root(), "frames 60; 10 checksum; 20 close", options);
    const std::string said = Text(folder.Read("disk.txt"));
    EXPECT_EQ(run.exitCode, 0) << said;
    EXPECT_EQ(run.checksums.count(10), 1u);
    EXPECT_NE(said.find(c.fault), std::string::npos) << said;
    const std::vector<uint8_t> now = folder.Read("sav/sysfile.sav");
    EXPECT_EQ(now.size(), old.size());
    if (c.written) {
      EXPECT_NE(now, old);
    } else {
      EXPECT_EQ(now, old);
      EXPECT_NE(said.find("sav\\sysfile.sav\xE3\x81\x8Csave"), std::string::npos) << said;
    }
    for (const auto& e : std::filesystem::directory_iterator(folder.Root() + "/sav"))
      EXPECT_NE(e.path().filename().string().rfind(".save-", 0), 0u) << e.path();
  }
}

}  // namespace
