/*
 * Drives the shell's startup against a scripted machine and recorded message boxes, to pin down
 * which checks run, in what order, and what a refusal leaves behind. A test first writes the
 * settings into a temporary game folder and scripts the desktop, the lock and the box answers;
 * only then does it construct the shell, because construction already counts the lists and
 * scripts. CheckStartup then returns 1 to go on or 0 to stop, and the recorded captions, lock
 * names and windows show how far it came.
 */
#include <gtest/gtest.h>

#include "base/random.h"
#include "fake_shell.h"
#include "host/message_box.h"
#include "shell/main_control.h"
#include "shell/shell_texts.h"
#include "support/game_folder_fixture.h"
#include "support/table_writer.h"

using shelltest::FakeShellHost;
using testsupport::RecordedBoxes;
using testsupport::TempGameFolder;

namespace {

// An OK box announces a stop that the player cannot decline. A Yes/No box leaves the choice open:
// No goes on and Yes stops.
constexpr int kWarnOk = host::kMbOk | host::kMbIconWarning;
constexpr int kWarnYesNo = host::kMbYesNo | host::kMbIconWarning;

class StartupChecksTest : public ::testing::Test {
 protected:
  // The three words in the project file give the script count of 3, and the mutex name is what the
  // lock is later asked for.
  void SetUp() override {
    dir_.Write("spt/project.xtx", "a b c");
    dir_.Write("init/game.xtx", "mutexName,MyGame\r\n");
  }
  // The texts go in front of the test's own pairs, and the first occurrence of a key counts, so a
  // test can add flags and sizes but cannot replace these texts. The %s is there to show that it
  // stays as written when numbers are filled in.
  void Settings(std::vector<std::pair<std::string, std::string>> pairs) {
    pairs.insert(pairs.begin(), {{"mmxErrorMessage", "mmx"}, {"mmxErrorTitle", "MMX"},
                                 {"bppErrorMessage", "%dbit%s"}, {"bppErrorTitle", "BPP"},
                                 {"windowSizeErrorMessage", "%dx%d"}, {"windowSizeErrorTitle", "SIZE"},
                                 {"mutexErrorMessage", "twice"}, {"mutexErrorTitle", "MUTEX"}});
    dir_.Write("init/mainControl.xtx", testsupport::XtxFromPairs(pairs));
  }
  // Every check fails: no MMX, a 16-bit 1024x768 desktop, another copy running.
  void FailEverything() {
    host_.mmx = false;
    host_.desktop = {16, 1024, 768};
    host_.otherInstanceRunning = true;
  }
  // A caption names the check that raised the box, so this list gives the order of the checks that
  // failed.
  std::vector<std::string> Captions() const {
    std::vector<std::string> c;
    for (const auto& b : boxes_.boxes) c.push_back(b.caption);
    return c;
  }

  TempGameFolder dir_;
  RecordedBoxes boxes_;
  FakeShellHost host_;
};

TEST_F(StartupChecksTest, ChecksRunInOrderAndNoGoesOn) {
  Settings({{"mmxErrorMustAbortFlag", "0"}, {"needBpp", "24"}, {"bppErrorMustAbortFlag", "0"},
            {"windowSizeX", "1280"}, {"windowSizeErrorMustAbortFlag", "0"}});
  FailEverything();
  // The lock must be free here: a second copy stops the start without a question, whatever was
  // answered before.
  host_.otherInstanceRunning = false;
  boxes_.answers = {host::kIdNo, host::kIdNo, host::kIdNo};
  CMainControl shell(nullptr, nullptr, &host_);
  EXPECT_EQ(shell.CheckStartup(), 1);
  ASSERT_EQ(Captions(), (std::vector<std::string>{"MMX", "BPP", "SIZE"}));
  EXPECT_EQ(boxes_.boxes[0].text, "mmx");
  EXPECT_EQ(boxes_.boxes[1].text, "24bit%s");
  // No height is configured, so the 600 is the default.
  EXPECT_EQ(boxes_.boxes[2].text, "1280x600");
  for (const auto& b : boxes_.boxes) EXPECT_EQ(b.type, kWarnYesNo);
  // The lock is requested once, after the three questions; the mutex check is on although no flag
  // asks for it.
  EXPECT_EQ(host_.lockNames, (std::vector<std::string>{"MyGame"}));
  // Going on after a refused desktop size, the window is kept on the desktop.
  ASSERT_NE(shell.CreateMainWindow(), nullptr);
  ASSERT_EQ(host_.windows.size(), 1u);
  // The client width stays 1280 although the desktop has 1024. Moving the window back by its
  // overhang would give a negative x, so 0 is the limit.
  EXPECT_EQ(host_.windows[0].x, 0);
  EXPECT_EQ(host_.windows[0].clientWidth, 1280);
}

TEST_F(StartupChecksTest, AbortFlagsShowAnOkBoxAndStop) {
  // The MMX row is the one without MMX; with it missing in the other rows, an extra MMX box would
  // come first.
  struct Case {
    const char* abortKey;
    bool mmx;
    const char* caption;
  } cases[] = {
      {"mmxErrorMustAbortFlag", false, "MMX"},
      {"bppErrorMustAbortFlag", true, "BPP"},
      {"windowSizeErrorMustAbortFlag", true, "SIZE"},
  };
  for (const Case& c : cases) {
    // The first occurrence of a key counts: the case's abort flag comes first.
    Settings({{c.abortKey, "1"}, {"needBpp", "24"}, {"windowSizeX", "1280"}, {"mmxErrorMustAbortFlag", "0"},
              {"bppErrorMustAbortFlag", "0"}, {"windowSizeErrorMustAbortFlag", "0"}});
    host_.mmx = c.mmx;
    host_.desktop = {16, 1024, 768};
    boxes_.boxes.clear();
    // In the SIZE case the BPP box comes first and needs a No to go on, which is why the last box
    // is the one examined.
    boxes_.answers = {host::kIdNo, host::kIdNo, host::kIdNo};
    host_.lockNames.clear();
    CMainControl shell(nullptr, nullptr, &host_);
    EXPECT_EQ(shell.CheckStartup(), 0) << c.abortKey;
    ASSERT_FALSE(boxes_.boxes.empty());
    EXPECT_EQ(boxes_.boxes.back().caption, c.caption) << c.abortKey;
    EXPECT_EQ(boxes_.boxes.back().type, kWarnOk) << c.abortKey;
    EXPECT_TRUE(host_.lockNames.empty()) << c.abortKey;
  }
}

// The MMX abort flag is not set, yet No gets past that check, so it is off by default. After the
// Yes neither the size check nor the lock is reached.
TEST_F(StartupChecksTest, YesStopsAtTheCheckThatAsked) {
  Settings({{"needBpp", "24"}, {"bppErrorMustAbortFlag", "0"}, {"windowSizeX", "1280"}});
  FailEverything();
  boxes_.answers = {host::kIdNo, host::kIdYes};
  CMainControl shell(nullptr, nullptr, &host_);
  EXPECT_EQ(shell.CheckStartup(), 0);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"MMX", "BPP"}));
  EXPECT_TRUE(host_.lockNames.empty());
}

TEST_F(StartupChecksTest, ASecondInstanceAlwaysStopsAndARefusedStartSavesNothing) {
  Settings({{"checkMutexFlag", "1"}, {"mmxErrorMustAbortFlag", "0"}, {"bppErrorMustAbortFlag", "0"},
            {"windowSizeErrorMustAbortFlag", "0"}});
  // The default machine passes the other checks, so the lock alone causes the refusal.
  host_.otherInstanceRunning = true;
  {
    CMainControl shell(nullptr, nullptr, &host_);
    EXPECT_EQ(shell.CheckStartup(), 0);
    ASSERT_EQ(Captions(), (std::vector<std::string>{"MUTEX"}));
    EXPECT_EQ(boxes_.boxes[0].text, "twice");
    EXPECT_EQ(boxes_.boxes[0].type, kWarnOk);
    shell.Release();
  }
  // The system file was loaded once, with errors shown, before the refusal. Nothing may be saved
  // after it, since the file belongs to the running copy too, and Release followed by the
  // destructor deletes the object once.
  EXPECT_EQ(host_.loads, (std::vector<int>{1}));
  EXPECT_TRUE(host_.saves.empty());
  EXPECT_EQ(host_.deleted, 1);
}

TEST_F(StartupChecksTest, AHeadlessDesktopTakesAWindowOfAnySize) {
  Settings({{"windowSizeX", "1280"}, {"windowSizeY", "720"}, {"windowSizeErrorMustAbortFlag", "1"}});
  // The same 1280 pixels are too wide for a 1024 desktop in the first round and accepted in the
  // second, where only the headless mark differs.
  for (bool headless : {false, true}) {
    host_.desktop = {32, 1024, 768, headless};
    boxes_.boxes.clear();
    CMainControl shell(nullptr, nullptr, &host_);
    EXPECT_EQ(shell.CheckStartup(), headless ? 1 : 0) << headless;
    EXPECT_EQ(Captions(), headless ? std::vector<std::string>{} : std::vector<std::string>{"SIZE"});
    if (!headless) continue;
    ASSERT_NE(shell.CreateMainWindow(), nullptr);
    EXPECT_EQ(host_.windows.back().clientWidth, 1280);
    EXPECT_EQ(host_.windows.back().clientHeight, 720);
    EXPECT_EQ(host_.windows.back().x, 0);
  }
}

TEST_F(StartupChecksTest, WithoutTheMutexCheckASecondCopyStarts) {
  Settings({{"checkMutexFlag", "0"}});
  host_.otherInstanceRunning = true;
  CMainControl shell(nullptr, nullptr, &host_);
  EXPECT_EQ(shell.CheckStartup(), 1);
  EXPECT_TRUE(boxes_.boxes.empty());
  // With the flag off the lock is not even requested, so the other copy goes unnoticed.
  EXPECT_TRUE(host_.lockNames.empty());
}

TEST_F(StartupChecksTest, MessagesWithoutTheNumberFlagAreShownAsWritten) {
  Settings({{"needBpp", "24"}, {"bppErrorMesAddNumFlag", "0"}, {"bppErrorMustAbortFlag", "0"},
            {"windowSizeX", "1280"}, {"windowSizeErrorMesAddNumFlag", "0"}, {"windowSizeErrorMustAbortFlag", "0"}});
  host_.desktop = {16, 1024, 768};
  boxes_.answers = {host::kIdNo, host::kIdNo};
  CMainControl shell(nullptr, nullptr, &host_);
  EXPECT_EQ(shell.CheckStartup(), 1);
  ASSERT_EQ(boxes_.boxes.size(), 2u);
  EXPECT_EQ(boxes_.boxes[0].text, "%dbit%s");
  EXPECT_EQ(boxes_.boxes[1].text, "%dx%d");
}

TEST_F(StartupChecksTest, TheGeneratorIsSeededAsConfigured) {
  struct Case {
    const char* seed;
    uint32_t expected;  // the state the generator starts from; 99 = left alone
  } cases[] = {{"-1", 1234}, {"77", 77}, {"0", 99}, {"-5", 99}};
  for (const Case& c : cases) {
    Settings({{"initRandomSeed", c.seed}});
    // 99 marks an untouched generator. A seed of -1 takes the host's time seed, 1234, a positive
    // one is used as it is, and 0 or -5 leaves the 99 in place.
    base::SetRandomState(99);
    CMainControl shell(nullptr, nullptr, &host_);
    ASSERT_EQ(shell.CheckStartup(), 1);
    EXPECT_EQ(base::RandomState(), c.expected) << c.seed;
  }
}

TEST_F(StartupChecksTest, CgListsAreCountedUpToTheFirstGap) {
  for (int i = 1; i <= 5; ++i) dir_.Write("spt/cglist0" + std::to_string(i) + ".xtx", "x");
  // Number 6 is missing, so this file lies past the gap and the count stays at 5.
  dir_.Write("spt/CGLIST07.XTX", "x");
  Settings({});
  CMainControl shell(nullptr, nullptr, &host_);
  EXPECT_EQ(shell.GetCgListCount(), 5);
  EXPECT_EQ(shell.GetScriptCount(), 3);
  EXPECT_EQ(host_.counts, (std::vector<int32_t>{5, 5, 3}));
  EXPECT_EQ(host_.created, 1);
}

TEST_F(StartupChecksTest, DefaultLayoutsAreLeftAloneAndAGivenSystemFileIsRecomputed) {
  // The name starts with a four-character folder part ending in a backslash; it is cut off and
  // written with a forward slash instead.
  for (int i = 1; i <= 20; ++i) dir_.Write("spt/" + CgListFileName(i).substr(4), "x");
  std::string project;
  for (int i = 0; i < 64; ++i) project += "s" + std::to_string(i) + " ";
  dir_.Write("spt/project.xtx", project);
  Settings({});
  {
    CMainControl shell(nullptr, nullptr, &host_);
    // The -1 stands for a count that already matches the default layout, 20 lists and 64 scripts,
    // and is not to be changed.
    EXPECT_EQ(host_.counts, (std::vector<int32_t>{20, -1, -1}));
  }
  // A system file handed in is recomputed only when a layout changed, and is
  // not deleted by the shell.
  host_.deleted = 0;
  {
    CMainControl shell(FakeShellHost::SystemFileToken(), nullptr, &host_);
    EXPECT_EQ(host_.recomputed, 0);
  }
  // Without scripts the count becomes 1 instead of 64, which changes the layout and forces the
  // recomputation.
  dir_.Write("init/game.xtx", "noScriptFlag,1\r\n");
  {
    CMainControl shell(FakeShellHost::SystemFileToken(), nullptr, &host_);
    EXPECT_EQ(host_.counts, (std::vector<int32_t>{20, -1, 1}));
    EXPECT_EQ(host_.recomputed, 1);
  }
  EXPECT_EQ(host_.deleted, 0);
  EXPECT_EQ(host_.created, 1);
}

TEST_F(StartupChecksTest, AStoredPositionPastTheDesktopEdgeIsMovedBack) {
  Settings({});
  host_.desktop = {32, 1024, 768};
  struct Case {
    int32_t x, y, wantX, wantY;
  } cases[] = {
      {100, 50, 100, 50},
      {900, 700, 1024 - 806, 768 - 625},  // outer size 806 x 625
      {-30, -40, 0, 0},
  };
  // For x = 900 the right edge would be 900 + 806 = 1706, past 1024, so x becomes 218; y = 700
  // becomes 143 in the same way. Negative positions go to 0.
  for (const Case& c : cases) {
    host_.storedX = c.x;
    host_.storedY = c.y;
    host_.windows.clear();
    CMainControl shell(nullptr, nullptr, &host_);
    ASSERT_EQ(shell.CheckStartup(), 1);
    ASSERT_NE(shell.CreateMainWindow(), nullptr);
    EXPECT_EQ(host_.windows[0].x, c.wantX) << c.x;
    EXPECT_EQ(host_.windows[0].y, c.wantY) << c.y;
    EXPECT_TRUE(host_.windows[0].bordered);
  }
}

}  // namespace
