#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/clock.h"
#include "host/instance_lock.h"
#include "host/system_info.h"

using namespace host;

TEST(InstanceLock, ASecondHolderOfTheSameNameIsRefused) {
  std::string name = "lock-test-" + std::to_string(::getpid());
  InstanceLock first, second, other;
  ASSERT_EQ(first.Acquire(name), InstanceLock::Result::kAcquired);
  EXPECT_EQ(second.Acquire(name), InstanceLock::Result::kAlreadyRunning);
  EXPECT_FALSE(second.Held());
  EXPECT_EQ(other.Acquire(name + "-other"), InstanceLock::Result::kAcquired);
  first.Release();
  EXPECT_EQ(second.Acquire(name), InstanceLock::Result::kAcquired);
  std::remove(InstanceLock::LockFilePath(name).c_str());
  std::remove(InstanceLock::LockFilePath(name + "-other").c_str());
}

TEST(InstanceLock, NamesAreKeptInsideTheLockFolder) {
  setenv("XDG_RUNTIME_DIR", "/run/x", 1);
  EXPECT_EQ(InstanceLock::LockFilePath("QVX.Game_1-a"), "/run/x/vngame-QVX.Game_1-a.lock");
  EXPECT_EQ(InstanceLock::LockFilePath("../a b/\x82\xA0"), "/run/x/vngame-..%2Fa%20b%2F%82%A0.lock");
  unsetenv("XDG_RUNTIME_DIR");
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
