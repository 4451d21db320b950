#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "host/clock.h"
#include "host/game_folder.h"
#include "host/instance_lock.h"
#include "host/system_info.h"
#include "support/game_folder_fixture.h"
#include "support/lock_probe.h"
#include "support/unwritable_folder.h"

using namespace host;

TEST(InstanceLock, TheGameFolderBelongsToOneCopy) {
  testsupport::TempGameFolder here;
  const std::string name = "QVX.Game_1-\x82\xA0";
  InstanceLock first, second, elsewhere;
  ASSERT_EQ(first.Acquire(name, 0), InstanceLock::Result::kAcquired);
  // The lock file lies in the folder's sav, which the lock makes.
  EXPECT_EQ(InstanceLock::LockFilePath(name), here.Root() + "/sav/QVX.Game_1-%82%A0.lock");
  EXPECT_TRUE(here.Exists("sav/QVX.Game_1-%82%A0.lock"));
  EXPECT_EQ(second.Acquire(name, 50), InstanceLock::Result::kAlreadyRunning);
  EXPECT_FALSE(second.Held());
  {
    // The same game in another folder runs.
    testsupport::TempGameFolder other;
    EXPECT_EQ(elsewhere.Acquire(name, 0), InstanceLock::Result::kAcquired);
  }
  host::SetGameFolder(here.Root());
  first.Release();
  EXPECT_EQ(second.Acquire(name, 0), InstanceLock::Result::kAcquired);
  EXPECT_FALSE(second.WaitedForEndingCopy());
}

TEST(InstanceLock, AStartWaitsForAnEndingCopyUntilItLetsTheFolderGo) {
  testsupport::TempGameFolder here;
  InstanceLock ending, next, third;
  ASSERT_EQ(ending.Acquire("game", 0), InstanceLock::Result::kAcquired);
  ending.MarkEnding();
  const std::string lockFile = InstanceLock::LockFilePath("game");
  EXPECT_FALSE(testsupport::LockByteHeld(lockFile, testsupport::kRunningByte));
  std::atomic<bool> done{false};
  InstanceLock::Result result = InstanceLock::Result::kUnavailable;
  std::thread start([&] {
    result = next.Acquire("game", 60000);
    done = true;
  });
  while (!testsupport::LockByteHeld(lockFile, testsupport::kRunningByte))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The waiting start counts as running: a third copy is refused at once,
  // however long it would wait.
  EXPECT_EQ(third.Acquire("game", 60000), InstanceLock::Result::kAlreadyRunning);
  EXPECT_FALSE(done);
  ending.Release();
  start.join();
  EXPECT_EQ(result, InstanceLock::Result::kAcquired);
  EXPECT_TRUE(next.WaitedForEndingCopy());
  // An ending copy that never lets go is given up on after the wait.
  next.MarkEnding();
  EXPECT_EQ(third.Acquire("game", 30), InstanceLock::Result::kAlreadyRunning);
  EXPECT_FALSE(third.Held());
}

TEST(InstanceLock, AFolderWhereNothingCanBeWrittenHasNoLock) {
  testsupport::TempGameFolder here;
  here.MakeFolder("sav");
  testsupport::UnwritableFolder locked(here.Root() + "/sav");
  if (!locked.Holds()) GTEST_SKIP() << "this folder cannot be made unwritable";
  InstanceLock lock;
  EXPECT_EQ(lock.Acquire("game", 0), InstanceLock::Result::kUnavailable);
  EXPECT_FALSE(lock.Held());
}

// Whatever stands in the lock's place and cannot be opened for writing as a
// file of its own (a folder, a link, a pipe) counts as another copy's lock;
// a link makes nothing and opens nothing where it points.
TEST(InstanceLock, WhatCannotBeLockedInTheLocksPlaceCountsAsAnotherCopysLock) {
  testsupport::TempGameFolder here;
  here.MakeFolder("sav");
  const std::string lockFile = InstanceLock::LockFilePath("game");
  const std::string outside = here.Root() + ".outside";  // beside the game folder
  ASSERT_EQ(::mkdir(outside.c_str(), 0755), 0);
  const std::string kept = outside + "/kept", made = outside + "/made";
  { std::ofstream(kept) << "kept"; }
  struct Case {
    const char* what;
    std::function<int()> put;
  } cases[] = {
      {"a folder", [&] { return ::mkdir(lockFile.c_str(), 0755); }},
      {"a link to nothing outside", [&] { return ::symlink(made.c_str(), lockFile.c_str()); }},
      {"a link to a file outside", [&] { return ::symlink(kept.c_str(), lockFile.c_str()); }},
      {"a pipe", [&] { return ::mkfifo(lockFile.c_str(), 0644); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.put(), 0);
    InstanceLock lock;
    EXPECT_EQ(lock.Acquire("game", 0), InstanceLock::Result::kBlocked);
    EXPECT_FALSE(lock.Held());
    EXPECT_FALSE(std::filesystem::exists(made));
    EXPECT_FALSE(testsupport::LockByteHeld(kept, testsupport::kRunningByte));
    std::filesystem::remove(lockFile);
  }
  std::ifstream in(kept);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
  std::filesystem::remove_all(outside);
}

namespace {

// Acquire's result in a child process running as another user (nobody), -1
// where this process cannot change its user.
int AcquireAsAnotherUser(const std::string& folder) {
  if (::geteuid() != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
    host::SetGameFolder(folder);
    InstanceLock lock;
    ::_exit(int(lock.Acquire("game", 0)));
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -2;
  return WEXITSTATUS(status);
}

}  // namespace

// A game folder shared by two users: one whose lock file the other may not
// write is refused as a second copy would be, never let run without the
// lock; in a folder that both may write, the lock file is made (or widened
// by its owner) so that both may lock it.
TEST(InstanceLock, AnotherUserWhoMayWriteTheFolderMayLockItAndOneWhoMayNotIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "only a privileged process can run a child as another user";
  testsupport::TempGameFolder here;
  here.MakeFolder("sav");
  const std::string sav = here.Root() + "/sav";
  ASSERT_EQ(::chmod(here.Root().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(sav.c_str(), 0755), 0);
  InstanceLock mine;
  ASSERT_EQ(mine.Acquire("game", 0), InstanceLock::Result::kAcquired);
  mine.Release();
  struct stat st;
  ASSERT_EQ(::stat(InstanceLock::LockFilePath("game").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0022, 0u);
  EXPECT_EQ(AcquireAsAnotherUser(here.Root()), int(InstanceLock::Result::kBlocked));

  ASSERT_EQ(::chmod(sav.c_str(), 0777), 0);
  ASSERT_EQ(mine.Acquire("game", 0), InstanceLock::Result::kAcquired);
  ASSERT_EQ(::stat(InstanceLock::LockFilePath("game").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0666, 0666u);
  EXPECT_EQ(AcquireAsAnotherUser(here.Root()), int(InstanceLock::Result::kAlreadyRunning));
  mine.Release();
  EXPECT_EQ(AcquireAsAnotherUser(here.Root()), int(InstanceLock::Result::kAcquired));
}

TEST(SystemInfo, DesktopOfTheDummyDriver) {
  DesktopMode mode;
  ASSERT_TRUE(QueryDesktop(&mode));
  EXPECT_EQ(mode.bitsPerPixel, 32);
  EXPECT_GE(mode.width, 640);
  EXPECT_GE(mode.height, 480);
  EXPECT_TRUE(mode.headless);
}

TEST(SystemInfo, LocalTimeFieldsAgreeWithEachOther) {
  LocalTime t = GetLocalTime();
  EXPECT_GE(t.year, 2020);
  EXPECT_GE(t.month, 1);
  EXPECT_LE(t.month, 12);
  EXPECT_LE(t.hour, 23);
  EXPECT_LE(t.milliseconds, 999);
  // Weekday from the date (Sakamoto's method), 0 = Sunday.
  static const int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  int y = t.year - (t.month < 3 ? 1 : 0);
  int wd = (y + y / 4 - y / 100 + y / 400 + kOffsets[t.month - 1] + t.day) % 7;
  EXPECT_EQ(t.dayOfWeek, wd);
}

TEST(Clock, DifferencesAreSigned32Bit) {
  EXPECT_EQ(ElapsedMs(0xFFFFFFF0u, 0x10u), 32);
  EXPECT_EQ(ElapsedMs(0x10u, 0xFFFFFFF0u), -32);
  uint32_t a = SystemClock().NowMs();
  SystemClock().SleepMs(2);
  EXPECT_GE(ElapsedMs(a, SystemClock().NowMs()), 2);
}
