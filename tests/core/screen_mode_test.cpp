// The switch between window and full screen through a display factory that
// records what it was asked and can make the mode change fail, the window
// messages around it (move, maximize, activation), and the boss screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/display_factory.h"
#include "host/debug_log.h"
#include "platform/direct_draw_display.h"
#include "product/game.h"
#include "support/dwq_writer.h"
#include "support/game_harness.h"
#include "sysdata/system_file.h"

using testsupport::GameHarness;

namespace {

// Both calls append to one log, so a test can compare what was asked for and in what order: a
// switch must show its "change" entry before its "create" entry.
class FakeDisplays : public DisplayFactory {
 public:
  std::unique_ptr<CDirectDrawDisplay> CreateDisplay(host::Window*, int32_t width, int32_t height) override {
    log.push_back("create " + std::to_string(width) + "x" + std::to_string(height));
    // The window passed in is ignored and the display is built on a null one, since these tests
    // run without a window.
    return std::make_unique<CDirectDrawDisplay>(nullptr, width, height);
  }
  int ChangeScreenMode(host::Window*, int fullScreen) override {
    log.push_back("change " + std::to_string(fullScreen));
    // Only the way to full screen can fail; the way back to the window reports 0 whatever the test
    // has set.
    return fullScreen ? fullScreenResult : 0;
  }
  std::vector<std::string> log;
  int fullScreenResult = 0;
};

// Members are destroyed in reverse order, so the displays go before the harness that holds the
// game; TearDown therefore detaches the factory first.
struct ScreenModeTest : ::testing::Test {
  GameHarness h;
  CSystemFile file;
  FakeDisplays displays;
  CGame* game = nullptr;

  void Start(const std::vector<std::pair<std::string, std::string>>& keys = {}) {
    testsupport::WriteMinimalGameFiles(h.Folder(), keys);
    testsupport::GameStart start;
    start.width = 64;
    start.height = 48;
    start.systemFile = &file;
    game = &h.Start<CGame>(start);
    // Set after the start, so the log holds nothing from the game's construction, only the
    // switches that follow.
    game->SetDisplayFactory(&displays);
  }
  void TearDown() override {
    if (game) game->SetDisplayFactory(nullptr);
  }
  host::LRESULT Send(uint32_t message, host::WPARAM wParam = 0, host::LPARAM lParam = 0) {
    // Calls the window procedure directly, so the message has been handled in full when this
    // returns.
    return game->WindowProc(nullptr, message, wParam, lParam);
  }
  int32_t FullScreen() { return game->GetSystemSetting(4); }
};

TEST_F(ScreenModeTest, KeysAndMaximizeSwitchThroughANewDisplay) {
  Start();
  struct Step {
    uint32_t message;
    host::WPARAM wParam;
    int32_t fullScreenAfter;
    std::vector<std::string> asked;
  };
  // The steps share one game and their order matters: each starts in the mode the step before
  // left. The fourth, for instance, needs the full screen that the third switched on.
  const Step steps[] = {
      {host::WM_KEYDOWN, host::VK_F12, 1, {"change 1", "create 64x48"}},
      {host::WM_KEYDOWN, host::VK_F12, 0, {"change 0", "create 64x48"}},
      {host::WM_SYSKEYDOWN, host::VK_RETURN, 1, {"change 1", "create 64x48"}},
      // Maximizing in full screen changes nothing; there is no way back but the keys.
      {host::WM_SIZE, host::SIZE_MAXIMIZED, 1, {}},
      {host::WM_SYSKEYDOWN, host::VK_RETURN, 0, {"change 0", "create 64x48"}},
      {host::WM_SIZE, host::SIZE_RESTORED, 0, {}},
      {host::WM_SIZE, host::SIZE_MAXIMIZED, 1, {"change 1", "create 64x48"}},
  };
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(n++);
    displays.log.clear();
    // Zeroed before each step, so that a count of 2 afterwards can only come from this step's
    // switch.
    game->SetWheelIgnoreCount(0);
    const CDirectDrawDisplay* before = game->GetDisplay();
    Send(s.message, s.wParam);
    EXPECT_EQ(FullScreen(), s.fullScreenAfter);
    EXPECT_EQ(file.GetSystemInt(sysfile::SystemField::kFullScreen), s.fullScreenAfter);
    EXPECT_EQ(displays.log, s.asked);
    const bool switched = !s.asked.empty();
    EXPECT_EQ(game->GetWheelIgnoreCount(), switched ? 2 : 0);
    ASSERT_NE(game->GetDisplay(), nullptr);
    // The pointers are compared only where no switch was made: a new display may be allocated at
    // the address of the released one, so equality would prove nothing there.
    if (!switched) {
      EXPECT_EQ(game->GetDisplay(), before);
    }
  }
  EXPECT_TRUE(h.BoxLines().empty());
}

TEST_F(ScreenModeTest, AFailedModeChangeIsReportedAndTheSwitchCompletes) {
  struct Case {
    int result;
    const char* box;
  };
  // The value 1 is here beside the negative ones because any result other than 0 counts as a
  // failure, not just those below it.
  const Case cases[] = {{-1, "er: DISP_CHANGE_FAILED"},   {-2, "er: DISP_CHANGE_BADMODE"},
                        {1, "er: DISP_CHANGE_RESTART"},   {-3, "er: DISP_CHANGE_NOTUPDATED"},
                        {-4, "er: DISP_CHANGE_BADFLAGS"}, {-5, "er: DISP_CHANGE_BADPARAM"}};
  Start();
  for (const Case& c : cases) {
    displays.fullScreenResult = c.result;
    h.Boxes().boxes.clear();
    game->ToFullScreenMode();
    EXPECT_EQ(h.BoxLines(), std::vector<std::string>{c.box});
    EXPECT_EQ(FullScreen(), 1);
    EXPECT_NE(game->GetDisplay(), nullptr);
    // Puts the game back in window mode, so the next case makes a real switch to full screen
    // again.
    game->ToWindowMode();
    EXPECT_EQ(FullScreen(), 0);
  }
}

TEST_F(ScreenModeTest, OnlyMovesInWindowModeAreKept) {
  Start();
  // The coordinates travel as two 16-bit halves, so the negative y checks the sign: -30 is packed
  // as 0xFFE2, which would read as 65506 if taken as unsigned.
  Send(host::WM_MOVE, 0, host::MakeLParam(120, -30));
  int32_t x = 0, y = 0;
  file.GetWindowPosition(&x, &y);
  EXPECT_EQ(x, 120);
  EXPECT_EQ(y, -30);
  EXPECT_EQ(game->GetWindowX(), 120);
  game->ToFullScreenMode();
  // In full screen the move to 0, 0 must not replace the kept position, neither in the system file
  // nor in the game.
  Send(host::WM_MOVE, 0, host::MakeLParam(0, 0));
  file.GetWindowPosition(&x, &y);
  EXPECT_EQ(x, 120);
  EXPECT_EQ(game->GetWindowY(), -30);
}

TEST_F(ScreenModeTest, MessagesAnsweredWithoutTheDefaultHandling) {
  Start();
  EXPECT_EQ(Send(host::MM_MCINOTIFY), 1);
  // Activation with a display that lost nothing leaves the screen alone.
  EXPECT_EQ(Send(host::WM_ACTIVATEAPP, 1), 0);
  EXPECT_EQ(Send(host::WM_ACTIVATEAPP, 0), 0);
  EXPECT_EQ(Send(host::WM_SETCURSOR), 0);
}

TEST_F(ScreenModeTest, BossScreenCoversTheFrameWithItsColourOrPicture) {
  testsupport::DwqPicture away;
  away.width = 64;
  away.height = 48;
  away.pixels.assign(64 * 48, 0x123456);
  h.Folder().Write("dwq/sys/away.dwq", testsupport::WriteDwq(away));
  struct Case {
    std::vector<std::pair<std::string, std::string>> keys;
    // Zero can serve as the mark because neither covering colour is black: 200, 100, 50 gives
    // 0xC8, 0x64, 0x32, hence 0xC86432.
    uint32_t covered;  // the pixel while the boss screen is on; 0: not covered
  };
  const Case cases[] = {
      {{{"bossComingType", "1"}, {"bossComingColorR", "200"}, {"bossComingColorG", "100"}, {"bossComingColorB", "50"}},
       0xC86432},
      {{{"bossComingType", "2"}, {"bossComingFileName", "away"}}, 0x123456},
      // Type 0 has no boss screen even when the key turns it on.
      {{{"bossComingType", "0"}, {"bossComingColorR", "200"}}, 0},
  };
  for (const Case& c : cases) {
    Start(c.keys);
    h.RunFrames(1);
    // Read before the key is pressed, as the picture that type 0 must still show afterwards.
    const uint32_t plain = h.Pixel(10, 10) & 0xFFFFFF;
    Send(host::WM_KEYDOWN, host::VK_SUBTRACT);
    h.RunFrames(1);
    EXPECT_EQ(h.Pixel(10, 10) & 0xFFFFFF, c.covered ? c.covered : plain);
    Send(host::WM_KEYDOWN, host::VK_SUBTRACT);
    EXPECT_EQ(game->IsBossScreenOn(), 0);
    game->SetDisplayFactory(nullptr);
  }
  EXPECT_TRUE(h.BoxLines().empty());
}

TEST_F(ScreenModeTest, VersionKeyWritesEachLibrarysStamp) {
  Start();
  // Logging and capture start only after the game is up and end right after the key, so the exact
  // comparison sees the key's lines alone.
  host::EnableDebugLog(true);
  ::testing::internal::CaptureStderr();
  Send(host::WM_KEYDOWN, host::VK_MULTIPLY);
  const std::string out = ::testing::internal::GetCapturedStderr();
  host::EnableDebugLog(false);
  EXPECT_EQ(out,
            "DorvDirectXLib : Sep 28 2006 , 19:55:48\n"
            "VEZEREV : Sep 28 2006 , 20:03:24\n"
            "QVXUtilLib : Sep 28 2006 , 19:52:34\n"
            "QVXLib : Sep 28 2006 , 19:49:13\n");
}

}  // namespace
