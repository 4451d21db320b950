#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "base/encoding.h"
#include "fake_shell.h"
#include "host/game_folder.h"
#include "shell/main_control.h"
#include "support/game_folder_fixture.h"
#include "support/table_writer.h"
#include "sysdata/system_file.h"

using testsupport::RecordedBoxes;
using testsupport::TempGameFolder;

namespace {

// The machine is scripted; the system file is the real one in the game folder.
class ScriptedMachine final : public CShellHost {
 public:
  bool HasMmx() override { return true; }
  bool QueryDesktop(host::DesktopMode* out, std::string*) override {
    *out = {32, 1024, 768};
    return true;
  }
  bool TakeInstanceLock(const char*) override { return !otherInstanceRunning; }
  bool InstanceLockWaited() override { return waitedForEndingCopy; }
  // The system file as the disk has it when the lock is let go.
  void ReleaseInstanceLock() override { fileAtRelease = OnDisk(); }
  std::string OnDisk() const {
    std::ifstream in(host::GameFolder() + "/sav/sysfile.sav", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  host::Clock& GetClock() override { return clock; }
  host::MessageSource& GetMessages() override { return messages; }
  std::unique_ptr<host::Window> CreateWindow(const host::WindowSettings& settings, host::WindowProcedure procedure,
                                             std::string* error) override {
    placed = settings;
    host::WindowSettings hidden = settings;
    hidden.visible = false;
    return host::Window::Create(hidden, std::move(procedure), error);
  }

  bool otherInstanceRunning = false, waitedForEndingCopy = false;
  std::string fileAtRelease;
  shelltest::FakeClock clock;
  shelltest::ScriptedMessages messages;
  host::WindowSettings placed;
};

class SystemFileStartTest : public ::testing::Test {
 protected:
  SystemFileStartTest() {
    dir_.MakeFolder("sav");
    dir_.Write("spt/project.xtx", "a b c d");
    dir_.Write("init/game.xtx", "");
    dir_.Write("init/mainControl.xtx", "");
  }
  ~SystemFileStartTest() override {
    sysfile::SetScriptCount(64);
    sysfile::SetCGListCount(20);
  }

  TempGameFolder dir_;
  RecordedBoxes boxes_;
  ScriptedMachine machine_;
};

TEST_F(SystemFileStartTest, ARefusedSecondStartLeavesTheRunningGamesFileAsItWas) {
  {
    CMainControl first(nullptr, nullptr, &machine_);
    ASSERT_EQ(first.CheckStartup(), 1);
    first.Release();
  }
  std::vector<uint8_t> saved = dir_.Read("sav/sysfile.sav");
  ASSERT_FALSE(saved.empty());

  machine_.otherInstanceRunning = true;
  {
    CMainControl second(nullptr, nullptr, &machine_);
    EXPECT_EQ(second.CheckStartup(), 0);
    second.Release();
  }
  EXPECT_EQ(dir_.Read("sav/sysfile.sav"), saved);

  // A start that went on saves again on the way out (the counter moves on).
  machine_.otherInstanceRunning = false;
  {
    CMainControl third(nullptr, nullptr, &machine_);
    ASSERT_EQ(third.CheckStartup(), 1);
  }
  EXPECT_NE(dir_.Read("sav/sysfile.sav"), saved);
}

TEST_F(SystemFileStartTest, TheWindowOpensWhereTheSystemFileLastSawIt) {
  {
    CSystemFile file;
    file.Load(0);
    file.SetWindowPosition(120, 80);
    ASSERT_EQ(file.Save(0), 1);
  }
  CMainControl shell(nullptr, nullptr, &machine_);
  ASSERT_EQ(shell.CheckStartup(), 1);
  ASSERT_NE(shell.CreateMainWindow(), nullptr);
  EXPECT_EQ(machine_.placed.x, 120);
  EXPECT_EQ(machine_.placed.y, 80);
  EXPECT_TRUE(machine_.placed.bordered);
  EXPECT_EQ(shell.GetScriptCount(), 4);
}

TEST_F(SystemFileStartTest, TheStartRemovesWhatAnInterruptedSaveLeft) {
  dir_.Write("sav/.save-Ab12Cd", "half a file");
  {
    CMainControl shell(nullptr, nullptr, &machine_);
    EXPECT_TRUE(dir_.Exists("sav/.save-Ab12Cd"));
    ASSERT_EQ(shell.CheckStartup(), 1);
    EXPECT_FALSE(dir_.Exists("sav/.save-Ab12Cd"));
  }
  EXPECT_TRUE(dir_.Exists("sav/sysfile.sav"));
}

// The saves at the quit go to the writer's thread while the game is taken
// down. However slow the disk or whatever fails there, the file on disk is
// the old one or the new one whole, and the new one is on disk before the
// folder's lock is let go.
TEST_F(SystemFileStartTest, ASlowOrFailingWriterLeavesTheOldFileOrTheWholeNewOneBeforeTheLockGoes) {
  enum class Writer { kSlow, kFailing };
  for (Writer writer : {Writer::kSlow, Writer::kFailing}) {
    SCOPED_TRACE(writer == Writer::kSlow ? "slow" : "failing");
    {
      CMainControl earlier(nullptr, nullptr, &machine_);
      ASSERT_EQ(earlier.CheckStartup(), 1);
    }
    const std::string old = machine_.OnDisk();
    ASSERT_EQ(old.size(), size_t(sysfile::kFileSize));
    boxes_.boxes.clear();
    {
      CMainControl shell(nullptr, nullptr, &machine_);
      ASSERT_EQ(shell.CheckStartup(), 1);
      shelltest::FakeGame game(&machine_.clock);
      game.stopAfter = 1;
      if (writer == Writer::kFailing) host::SetWriteFaultForTesting(1000);
      host::PauseQueuedWritesForTesting(true);
      ASSERT_EQ(shell.MainLoop(game), 1);
      // The quit asked for the save and went on without waiting for it.
      EXPECT_EQ(machine_.OnDisk(), old);
      EXPECT_TRUE(boxes_.boxes.empty());
      shell.Release();
      if (writer == Writer::kSlow) {
        const std::string now = machine_.OnDisk();
        ASSERT_EQ(now.size(), old.size());
        EXPECT_NE(now, old);
        EXPECT_EQ(machine_.fileAtRelease, now);
        EXPECT_TRUE(boxes_.boxes.empty());
      } else {
        EXPECT_EQ(machine_.OnDisk(), old);
        EXPECT_EQ(machine_.fileAtRelease, old);
        // The quit's save said so, once; the silent one after it did not.
        ASSERT_EQ(boxes_.boxes.size(), 1u);
        EXPECT_EQ(boxes_.boxes[0].text, enc::GetBuiltInTexts().systemFileNotSaved);
      }
      host::SetWriteFaultForTesting(-1);
    }
  }
}

// A start that had to wait for a copy ending in the same folder reads the
// system file again: the ending copy wrote it after this one first read it.
TEST_F(SystemFileStartTest, AStartAfterAnEndingCopyReadsTheFileItLeft) {
  CSystemFile ending;
  ending.Load(0);
  CMainControl shell(nullptr, nullptr, &machine_);
  ending.SetWindowPosition(32, 12);
  ASSERT_EQ(ending.Save(0), 1);
  machine_.waitedForEndingCopy = true;
  ASSERT_EQ(shell.CheckStartup(), 1);
  ASSERT_NE(shell.CreateMainWindow(), nullptr);
  EXPECT_EQ(machine_.placed.x, 32);
  EXPECT_EQ(machine_.placed.y, 12);
}

}  // namespace
