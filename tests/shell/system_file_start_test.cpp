#include <gtest/gtest.h>

#include "fake_shell.h"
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
  bool QueryDesktop(host::DesktopMode* out) override {
    *out = {32, 1024, 768};
    return true;
  }
  bool TakeInstanceLock(const char*) override { return !otherInstanceRunning; }
  void ReleaseInstanceLock() override {}
  host::Clock& GetClock() override { return clock; }
  host::MessageSource& GetMessages() override { return messages; }
  std::unique_ptr<host::Window> CreateWindow(const host::WindowSettings& settings, host::WindowProcedure procedure,
                                             std::string* error) override {
    placed = settings;
    host::WindowSettings hidden = settings;
    hidden.visible = false;
    return host::Window::Create(hidden, std::move(procedure), error);
  }

  bool otherInstanceRunning = false;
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

}  // namespace
