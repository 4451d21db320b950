#include <gtest/gtest.h>

#include "fake_shell.h"
#include "host/event_pump.h"
#include "shell/main_control.h"
#include "support/game_folder_fixture.h"
#include "support/table_writer.h"

using shelltest::FakeGame;
using shelltest::FakeShellHost;
using testsupport::RecordedBoxes;
using testsupport::TempGameFolder;

namespace {

class MainLoopTest : public ::testing::Test {
 protected:
  void Settings(const std::vector<std::pair<std::string, std::string>>& pairs) {
    dir_.Write("init/mainControl.xtx", testsupport::XtxFromPairs(pairs));
  }
  // Runs the loop from clock time 1000; frame starts are given relative to it.
  std::vector<uint32_t> Run(FakeGame& game) {
    CMainControl shell(nullptr, nullptr, &host_);
    EXPECT_EQ(shell.CheckStartup(), 1);
    EXPECT_EQ(shell.MainLoop(game), 1);
    std::vector<uint32_t> rel;
    for (uint32_t t : game.starts) rel.push_back(t - 1000);
    return rel;
  }

  TempGameFolder dir_;
  RecordedBoxes boxes_;
  FakeShellHost host_;
};

TEST_F(MainLoopTest, IdleFramesStartEveryPeriodFromPeriodLessFive) {
  Settings({{"windowSizeX", "800"}});
  FakeGame game(&host_.clock);
  game.frameTime = 50;
  game.stopAfter = 6;
  EXPECT_EQ(Run(game), (std::vector<uint32_t>{45, 95, 145, 195, 245, 295}));
  // The elapsed time handed to a frame is measured from the previous frame.
  EXPECT_EQ(game.elapsedArgs, (std::vector<int32_t>{45, 50, 50, 50, 50, 50}));
  EXPECT_EQ(game.custom, std::vector<bool>(6, false));
  EXPECT_EQ(game.desktopWidth, 1920);
  EXPECT_EQ(game.desktopHeight, 1080);
}

TEST_F(MainLoopTest, ASlowFrameResetsTheBaseWithoutCatchingUp) {
  FakeGame game(&host_.clock);
  game.frameTime = 50;
  game.stopAfter = 5;
  game.onFrame = [&game](int n) { game.cost = n == 1 ? 120 : 0; };
  // Frame 1 starts at 95 and ends at 215; one sleep later the next frame runs
  // at once, and the period counts again from there.
  EXPECT_EQ(Run(game), (std::vector<uint32_t>{45, 95, 216, 261, 311}));
}

TEST_F(MainLoopTest, AFrameTimeChangedInAFrameIsUsedForTheNextWait) {
  FakeGame game(&host_.clock);
  game.frameTime = 50;
  game.stopAfter = 5;
  game.onFrame = [&game](int n) {
    if (n == 1) game.frameTime = 100;
    if (n == 3) game.frameTime = 20;
  };
  EXPECT_EQ(Run(game), (std::vector<uint32_t>{45, 95, 195, 295, 315}));
}

TEST_F(MainLoopTest, AtLeastOneSleepFallsBetweenFrames) {
  std::vector<std::string> log;
  host_.clock.log = &log;
  FakeGame game(&host_.clock);
  game.log = &log;
  // Frames that waited for their time and frames that came late, in turn.
  game.frameTime = 50;
  game.onFrame = [&game](int n) { game.cost = n % 2 ? 120 : 0; };
  game.stopAfter = 6;
  Run(game);
  for (size_t i = 0; i + 1 < log.size(); ++i) {
    if (log[i] == "frame") {
      EXPECT_EQ(log[i + 1], "sleep") << "after entry " << i;
    }
  }
  EXPECT_EQ(game.starts.size(), 6u);
}

TEST_F(MainLoopTest, TheAlternativeFrameStepRunsWhenTheOldFrameFlagIsOff) {
  Settings({{"oldUseGeneralFlag", "0"}});
  FakeGame game(&host_.clock);
  game.stopAfter = 2;
  Run(game);
  EXPECT_EQ(game.custom, (std::vector<bool>{true, true}));
}

TEST_F(MainLoopTest, AGameThatRefusesToStartRunsNoFrame) {
  FakeGame game(&host_.clock);
  game.startResult = 0;
  CMainControl shell(nullptr, nullptr, &host_);
  ASSERT_EQ(shell.CheckStartup(), 1);
  EXPECT_EQ(shell.MainLoop(game), 0);
  EXPECT_TRUE(game.starts.empty());
  // Nothing reaches a game that is not running.
  EXPECT_EQ(CMainControl::MainWindowProc(nullptr, host::WM_KEYDOWN, host::VK_F4, 0), 0);
  EXPECT_TRUE(game.received.empty());
}

TEST_F(MainLoopTest, QuitSavesTheSystemFileWithMessagesAndReleaseSavesSilently) {
  FakeGame game(&host_.clock);
  game.stopAfter = 1;
  {
    CMainControl shell(nullptr, nullptr, &host_);
    ASSERT_EQ(shell.CheckStartup(), 1);
    EXPECT_EQ(shell.MainLoop(game), 1);
    EXPECT_EQ(host_.saves, (std::vector<int>{1}));
    shell.Release();
    EXPECT_EQ(host_.saves, (std::vector<int>{1, 0}));
    EXPECT_EQ(host_.deleted, 1);
    EXPECT_FALSE(host_.lockHeld);
  }
  // The destructor finds everything released already.
  EXPECT_EQ(host_.saves.size(), 2u);
  EXPECT_EQ(host_.deleted, 1);
}

TEST_F(MainLoopTest, ClosingTheWindowGoesThroughTheGameAndEndsTheLoop) {
  FakeGame game(&host_.clock);
  game.stopAfter = 1000;
  CWheelMessageTranslator wheel(0xC123);
  CMainControl shell(nullptr, &wheel, &host_);
  ASSERT_EQ(shell.CheckStartup(), 1);
  host::Window* window = shell.CreateMainWindow();
  ASSERT_NE(window, nullptr);
  game.onFrame = [&](int n) {
    if (n == 1) {
      host_.messages.script.push_back({window, 0xC123, host::WPARAM(120) << 16, 0});
      host_.messages.script.push_back({window, host::WM_CLOSE, 0, 0});
    }
  };
  EXPECT_EQ(shell.MainLoop(game), 1);
  EXPECT_EQ(game.starts.size(), 2u);
  // The registered wheel message arrives as WM_MOUSEWHEEL; the game passes
  // WM_CLOSE on, which destroys the window and posts the quit message.
  std::vector<uint32_t> tail(game.received.end() - 2, game.received.end());
  EXPECT_EQ(tail, (std::vector<uint32_t>{host::WM_MOUSEWHEEL, host::WM_CLOSE}));
  EXPECT_TRUE(window->IsDestroyed());
}

}  // namespace
