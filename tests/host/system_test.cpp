#include <gtest/gtest.h>


#include <atomic>
#include <chrono>
#include <cstdlib>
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
