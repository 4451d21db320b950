// Replacing writes handed to the writer's thread: the order they reach the
// disk in, what readers see while they wait, the failures that come back to
// the writer's owner, and the end that waits for them.
#include "host/file_writer.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "host/game_folder.h"
#include "support/game_folder_fixture.h"

namespace {

using testsupport::TempGameFolder;

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// The file as it is on disk now, without waiting for the queue; "<none>"
// when there is none.
std::string OnDisk(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<none>";
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names renamed into a folder, in the order the disk got them.
class RenameWatch {
 public:
  explicit RenameWatch(const std::string& dir) : fd_(::inotify_init1(IN_NONBLOCK)) {
    EXPECT_GE(::inotify_add_watch(fd_, dir.c_str(), IN_MOVED_TO), 0);
  }
  ~RenameWatch() { ::close(fd_); }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
      for (char* p = buffer; p < buffer + n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(p);
        names.emplace_back(e->name);
        p += sizeof(inotify_event) + e->len;
      }
    }
    return names;
  }

 private:
  int fd_;
};

TEST(FileWriter, WritesReachTheDiskInTheirOrderAndANewerOneReplacesTheLastWaiting) {
  TempGameFolder dir;
  dir.MakeFolder("sav");
  const std::string sav = dir.Root() + "/sav/";
  RenameWatch watch(sav);
  {
    host::FileWriter writer;
    writer.PauseForTesting(true);
    writer.Queue(sav + "a", Bytes("a1"));
    writer.Queue(sav + "b", Bytes("b1"));
    writer.Queue(sav + "a", Bytes("a2"));  // after b: written again
    writer.Queue(sav + "c", Bytes("c1"));
    writer.Queue(sav + "a", Bytes("a3"));
    writer.Queue(sav + "a", Bytes("a4"));  // right after a3, which has not started: its place
    EXPECT_EQ(*writer.Find(sav + "a"), Bytes("a4"));
    EXPECT_EQ(*writer.Find(sav + "b"), Bytes("b1"));
    EXPECT_EQ(OnDisk(sav + "a"), "<none>");
    writer.Drain();
    EXPECT_EQ(writer.Find(sav + "a"), nullptr);
  }
  EXPECT_EQ(watch.Names(), (std::vector<std::string>{"a", "b", "a", "c", "a"}));
  EXPECT_EQ(OnDisk(sav + "a"), "a4");
  EXPECT_EQ(OnDisk(sav + "b"), "b1");
  EXPECT_EQ(OnDisk(sav + "c"), "c1");
}

TEST(FileWriter, DestroyingTheWriterWritesEverythingItWasHanded) {
  TempGameFolder dir;
  dir.MakeFolder("sav");
  const std::string sav = dir.Root() + "/sav/";
  {
    host::FileWriter writer;
    writer.PauseForTesting(true);
    for (int i = 0; i < 12; ++i) writer.Queue(sav + std::to_string(i), Bytes("file " + std::to_string(i)));
    EXPECT_EQ(OnDisk(sav + "0"), "<none>");
  }
  for (int i = 0; i < 12; ++i) EXPECT_EQ(OnDisk(sav + std::to_string(i)), "file " + std::to_string(i));
}

TEST(QueuedGameFileWrites, ReadersGetTheQueuedBytesBeforeTheyReachTheDisk) {
  TempGameFolder dir;
  dir.Write("sav/old.dat", "old contents");
  const std::string sav = dir.Root() + "/sav/";
  host::PauseQueuedWritesForTesting(true);
  ASSERT_TRUE(host::QueueGameFileReplacing("sav\\old.dat", Bytes("new contents")));
  ASSERT_TRUE(host::QueueGameFileReplacing("sav\\Fresh.dat", Bytes("fresh")));
  EXPECT_FALSE(host::QueueGameFileReplacing("..\\x.dat", Bytes("x")));
  EXPECT_EQ(OnDisk(sav + "old.dat"), "old contents");
  EXPECT_EQ(OnDisk(sav + "Fresh.dat"), "<none>");

  std::vector<uint8_t> data;
  EXPECT_TRUE(host::ReadGameFile("SAV\\OLD.DAT", &data));
  EXPECT_EQ(data, Bytes("new contents"));
  EXPECT_EQ(host::ReadGameFileLimited("sav\\old.dat", 11, &data), host::ReadResult::kTooLarge);
  EXPECT_TRUE(host::ReadGameFileRange("sav\\old.dat", 4, 3, &data));
  EXPECT_EQ(data, Bytes("con"));
  EXPECT_FALSE(host::ReadGameFileRange("sav\\old.dat", 13, 3, &data));
  // A file that is not on disk yet is there for the game, in any case.
  EXPECT_TRUE(host::GameFileExists("sav\\fresh.DAT"));
  EXPECT_TRUE(host::ReadGameFile("sav\\FRESH.dat", &data));
  EXPECT_EQ(data, Bytes("fresh"));
  // Another spelling of it is the same file, not a second one.
  ASSERT_TRUE(host::QueueGameFileReplacing("sav\\FRESH.DAT", Bytes("fresher")));
  EXPECT_TRUE(host::ReadGameFile("sav\\fresh.dat", &data));
  EXPECT_EQ(data, Bytes("fresher"));

  // Whoever goes to the disk by the path finds it written.
  std::string disk;
  ASSERT_TRUE(host::ResolveGamePath("sav\\old.dat", &disk));
  EXPECT_EQ(OnDisk(disk), "new contents");
  EXPECT_EQ(OnDisk(sav + "Fresh.dat"), "fresher");
  EXPECT_FALSE(std::filesystem::exists(sav + "FRESH.DAT"));
}

TEST(QueuedGameFileWrites, TheFilesOnDiskWaitForTheQueuedWrites) {
  TempGameFolder dir;
  dir.Write("sav/a.dat", "a0");
  const std::string sav = dir.Root() + "/sav/";
  using Step = void (*)();
  const std::pair<const char*, Step> steps[] = {
      {"a replacing write", [] { host::WriteGameFileReplacing("sav\\b.dat", Bytes("b")); }},
      {"a copy", [] { host::CopyGameFile("sav\\a.dat", "sav\\c.dat"); }},
      {"setting a file aside", [] { host::SetGameFileAside("sav\\a.dat", "sav\\a.bad"); }},
      {"removing stale temporary files", [] { host::RemoveStaleTemporaryFiles("sav"); }},
      {"the fault seam", [] { host::SetWriteFaultForTesting(-1); }},
  };
  for (const auto& [what, step] : steps) {
    SCOPED_TRACE(what);
    host::PauseQueuedWritesForTesting(true);
    ASSERT_TRUE(host::QueueGameFileReplacing("sav\\a.dat", Bytes(what)));
    step();
    EXPECT_EQ(OnDisk(sav + (std::string_view(what) == "setting a file aside" ? "a.bad" : "a.dat")), what);
    host::WaitForQueuedWrites();
  }
  // The copy took the queued bytes; the write after the queued one stands.
  EXPECT_EQ(OnDisk(sav + "c.dat"), "a copy");
  EXPECT_EQ(OnDisk(sav + "b.dat"), "b");
}

TEST(QueuedGameFileWrites, AFailedWriteComesBackToItsHandlerAndKeepsTheOldFile) {
  TempGameFolder dir;
  dir.Write("sav/a.dat", "old contents");
  std::vector<std::string> failed;
  host::SetWriteFaultForTesting(4);
  for (const char* name : {"a.dat", "b.dat"}) {
    const std::string path = std::string("sav\\") + name;
    ASSERT_TRUE(host::QueueGameFileReplacing(path, Bytes("new contents"), [&failed, path] { failed.push_back(path); }));
  }
  host::WaitForQueuedWrites();
  EXPECT_EQ(failed, (std::vector<std::string>{"sav\\a.dat", "sav\\b.dat"}));
  host::SetWriteFaultForTesting(-1);
  EXPECT_EQ(dir.Read("sav/a.dat"), Bytes("old contents"));
  EXPECT_FALSE(dir.Exists("sav/b.dat"));
  // Readers see the disk again once the write has failed.
  std::vector<uint8_t> data;
  EXPECT_TRUE(host::ReadGameFile("sav\\a.dat", &data));
  EXPECT_EQ(data, Bytes("old contents"));
  // A write that succeeds calls nobody.
  ASSERT_TRUE(host::QueueGameFileReplacing("sav\\a.dat", Bytes("new"), [&failed] { failed.push_back("again"); }));
  host::WaitForQueuedWrites();
  EXPECT_EQ(failed.size(), 2u);
  EXPECT_EQ(dir.Read("sav/a.dat"), Bytes("new"));
}

// The answer of a write waits while the writer does, follows the write that
// took its place, and tells a failure from a file written.
TEST(QueuedGameFileWrites, AnAnswerTellsWhenItsWriteIsDoneAndHowItWent) {
  TempGameFolder dir;
  auto first = std::make_shared<host::WriteAnswer>(), second = std::make_shared<host::WriteAnswer>(),
       other = std::make_shared<host::WriteAnswer>();
  host::PauseQueuedWritesForTesting(true);
  ASSERT_TRUE(host::QueueGameFileReplacing("sav\\a.dat", Bytes("one"), {}, first));
  ASSERT_TRUE(host::QueueGameFileReplacing("sav\\a.dat", Bytes("two"), {}, second));
  ASSERT_TRUE(host::QueueGameFileReplacing("sav\\b.dat", Bytes("b"), {}, other));
  for (const auto& answer : {first, second, other}) EXPECT_EQ(answer->State(), host::WriteState::kWaiting);
  host::WaitForQueuedWrites();
  for (const auto& answer : {first, second, other}) EXPECT_EQ(answer->State(), host::WriteState::kWritten);
  EXPECT_EQ(dir.Read("sav/a.dat"), Bytes("two"));

  auto failing = std::make_shared<host::WriteAnswer>();
  host::SetWriteFaultForTesting(1);
  ASSERT_TRUE(host::QueueGameFileReplacing("sav\\a.dat", Bytes("three"), {}, failing));
  host::WaitForQueuedWrites();
  host::SetWriteFaultForTesting(-1);
  EXPECT_EQ(failing->State(), host::WriteState::kFailed);
  EXPECT_EQ(dir.Read("sav/a.dat"), Bytes("two"));
}

TEST(QueuedGameFileWrites, AWriteMakesTheFoldersItNeedsEvenWhenTheyGoAfterItWasQueued) {
  TempGameFolder dir;
  dir.Write("sav/tavrel/mita.dat", "old");
  // The player removes sav while the write waits.
  host::PauseQueuedWritesForTesting(true);
  ASSERT_TRUE(host::QueueGameFileReplacing("sav\\tavrel\\mita.dat", Bytes("seen")));
  std::filesystem::remove_all(dir.Root() + "/sav");
  host::WaitForQueuedWrites();
  EXPECT_EQ(OnDisk(dir.Root() + "/sav/tavrel/mita.dat"), "seen");
  // And before the writes are handed over, queued or not.
  std::filesystem::remove_all(dir.Root() + "/sav");
  ASSERT_TRUE(host::QueueGameFileReplacing("sav\\tavrel\\tsuka.dat", Bytes("taken")));
  ASSERT_TRUE(host::WriteGameFileReplacing("sav\\data1.sav", Bytes("saved")));
  EXPECT_EQ(OnDisk(dir.Root() + "/sav/tavrel/tsuka.dat"), "taken");
  EXPECT_EQ(OnDisk(dir.Root() + "/sav/data1.sav"), "saved");
  ASSERT_TRUE(host::CreateGameFolder("chart\\bak\\old"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.Root() + "/chart/bak/old"));
  // A folder keeps the spelling on disk that it has.
  dir.MakeFolder("SAV2");
  ASSERT_TRUE(host::WriteGameFileReplacing("sav2\\new\\a.dat", Bytes("a")));
  EXPECT_EQ(OnDisk(dir.Root() + "/SAV2/new/a.dat"), "a");
}

}  // namespace
