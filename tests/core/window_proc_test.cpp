// The game's window procedure fed with synthetic messages: the exit keys
// under their flags, the skip keys, arrows as wheel steps, the wheel-ignore
// count, key tests and their aliases, shortcuts and the close sequence.
#include <gtest/gtest.h>

#include "core/common_general.h"
#include "core/mode_table.h"
#include "script_game.h"
#include "support/game_harness.h"
#include "ui/mouse_state.h"

using coretest::ScriptGame;
using testsupport::GameHarness;

namespace {

// Every test gets its own harness and a newly started game. Key and KeyUp call WindowProc
// directly, so their effect can be read on the next line without running a frame. Mouse triggers
// and wheel steps are the exception: the tests call PollMouse before reading them.
struct WindowTest : ::testing::Test {
  GameHarness h;
  ScriptGame* game = nullptr;
  void SetUp() override {
    testsupport::WriteMinimalGameFiles(h.Folder());
    game = &h.Start<ScriptGame>();
    // The tests compare the whole trace, so entries recorded during the start must go first.
    game->trace.clear();
  }
  void Key(int key) { game->WindowProc(nullptr, host::WM_KEYDOWN, host::WPARAM(key), 0); }
  void KeyUp(int key) { game->WindowProc(nullptr, host::WM_KEYUP, host::WPARAM(key), 0); }
};

TEST_F(WindowTest, ExitKeysUnderTheirFlags) {
  struct Case {
    int key;
    int32_t escOff, f9Off, levelZeroMode;
    bool quits;
  };
  // Each key has a row that quits, one with its own flag set and one in mode 29. The last row sets
  // the Escape flag while F9 is pressed and still expects a quit, so the flags must not affect
  // each other.
  const Case cases[] = {
      {host::VK_ESCAPE, 0, 0, 10, true},  {host::VK_ESCAPE, 1, 0, 10, false}, {host::VK_ESCAPE, 0, 0, 29, false},
      {host::VK_F9, 0, 0, 10, true},      {host::VK_F9, 0, 1, 10, false},     {host::VK_F9, 0, 0, 29, false},
      {host::VK_F9, 1, 0, 10, true},
  };
  for (const Case& c : cases) {
    game->trace.clear();
    game->SetExitFlags(c.escOff, c.f9Off);
    game->SetMode(c.levelZeroMode);
    Key(c.key);
    EXPECT_EQ(game->trace == std::vector<std::string>{"0 quit"}, c.quits)
        << c.key << " " << c.escOff << " " << c.f9Off << " " << c.levelZeroMode;
  }
}

// Shift toggles on the press and its release changes nothing: 0, 1, still 1, then 0 on the second
// press. Ctrl sets the value while held and clears it on release.
TEST_F(WindowTest, ShiftFlipsAndCtrlHoldsControlSkip) {
  Key(host::VK_SHIFT);
  EXPECT_EQ(game->GetControlSkip(), 1);
  EXPECT_EQ(game->IsShiftHeld(), 1);
  KeyUp(host::VK_SHIFT);
  EXPECT_EQ(game->GetControlSkip(), 1);
  EXPECT_EQ(game->IsShiftHeld(), 0);
  Key(host::VK_SHIFT);
  EXPECT_EQ(game->GetControlSkip(), 0);
  Key(host::VK_CONTROL);
  EXPECT_EQ(game->GetControlSkip(), 1);
  Key(host::VK_CONTROL);  // auto-repeat keeps it on
  EXPECT_EQ(game->GetControlSkip(), 1);
  KeyUp(host::VK_CONTROL);
  EXPECT_EQ(game->GetControlSkip(), 0);
  EXPECT_EQ(game->IsCtrlHeld(), 0);
}

TEST_F(WindowTest, ArrowKeysAreWheelStepsEvenWhileWheelIsIgnored) {
  game->SetWheelIgnoreCount(2);
  // The wheel delta sits in the high word of wParam; 120 is one notch.
  game->WindowProc(nullptr, host::WM_MOUSEWHEEL, host::WPARAM(uint16_t(120)) << 16, 0);
  game->PollMouse();
  EXPECT_EQ(game->GetMouseState()->GetWheel(), 0);
  Key(host::VK_UP);
  game->PollMouse();
  EXPECT_EQ(game->GetMouseState()->GetWheel(), 1);
  h.RunFrames(1);
  // Numpad 2 counts as the down arrow, both as a wheel step and for CheckKey.
  Key(host::VK_NUMPAD0 + 2);
  game->PollMouse();
  EXPECT_EQ(game->GetMouseState()->GetWheel(), -1);
  EXPECT_EQ(game->CheckKey(host::VK_DOWN), 1);
  // The ignore count runs down once a frame.
  h.RunFrames(2);
  EXPECT_EQ(game->GetWheelIgnoreCount(), 0);
  // The cast keeps the negative delta within 16 bits, so -240 becomes 65296 before the shift. Two
  // notches still read as -1: GetWheel gives the direction, not the distance.
  game->WindowProc(nullptr, host::WM_MOUSEWHEEL, host::WPARAM(uint16_t(-240)) << 16, 0);
  game->PollMouse();
  EXPECT_EQ(game->GetMouseState()->GetWheel(), -1);
}

TEST_F(WindowTest, CheckKeyAndItsAliases) {
  struct Case {
    int pressed, code;
    int expected;
  };
  // Codes 26 to 31 each stand for a direction or paging key, and 27 and 26 gather several keys.
  // The rows expecting 0 check that a code does not answer to a neighbouring key.
  const Case cases[] = {
      {host::VK_PRIOR, 27, 1},  {host::VK_ESCAPE, 27, 1}, {host::VK_INSERT, 27, 1}, {host::VK_NEXT, 26, 1},
      {host::VK_DELETE, 26, 1}, {host::VK_LEFT, 28, 1},   {host::VK_RIGHT, 29, 1},  {host::VK_UP, 30, 1},
      {host::VK_DOWN, 31, 1},   {host::VK_UP, 31, 0},     {host::VK_RETURN, 13, 1}, {host::VK_SPACE, 13, 0},
      {'L', 'L', 1},            {'L', 'S', 0},
  };
  // Escape is among the pressed keys and must not quit here.
  game->SetExitFlags(1, 1);
  for (const Case& c : cases) {
    // No releases are sent, so without this the down arrow of one row would still answer code 31
    // in the next, which expects 0.
    game->ClearKeyboard();
    Key(c.pressed);
    EXPECT_EQ(game->CheckKey(c.code), c.expected) << c.pressed << " " << c.code;
  }
  game->ClearKeyboard();
  EXPECT_EQ(game->CheckKey(host::VK_PRIOR), 0);
  // Codes outside the key range read as not pressed.
  EXPECT_EQ(game->CheckKey(-1), 0);
  EXPECT_EQ(game->CheckKey(100000), 0);
}

TEST_F(WindowTest, SkipKeysInTheMessageScreen) {
  game->SetMode(10);
  Key(host::VK_F4);
  EXPECT_EQ(game->GetSkipFlag(), 1);
  EXPECT_EQ(game->GetSkipUnreadOnly(), 1);
  EXPECT_EQ(game->GetScriptRunFlag(), 1);
  // Skipping must be off again, or the flag left by F4 would satisfy the check after F5.
  game->StopSkip();
  Key(host::VK_F5);
  EXPECT_EQ(game->GetSkipFlag(), 1);
  EXPECT_EQ(game->GetSkipUnreadOnly(), 0);
  EXPECT_EQ(game->SkipAll(), 1);
  // Outside the message screen and in a scene replay the keys do nothing.
  game->StopSkip();
  game->SetMode(12);
  Key(host::VK_F5);
  EXPECT_EQ(game->GetSkipFlag(), 0);
  // Back in the message screen, only the replay mode can be what blocks F4.
  game->SetMode(10);
  game->SetSceneReplayMode(1);
  Key(host::VK_F4);
  EXPECT_EQ(game->GetSkipFlag(), 0);
}

TEST_F(WindowTest, ScreenModeAndBossKeys) {
  Key(host::VK_F12);
  // Alt+Enter arrives as a system key message, not as WM_KEYDOWN.
  game->WindowProc(nullptr, host::WM_SYSKEYDOWN, host::VK_RETURN, 0);
  EXPECT_EQ(game->trace, (std::vector<std::string>{"0 toggleScreenMode", "0 toggleScreenMode"}));
  Key(host::VK_SUBTRACT);
  EXPECT_EQ(game->IsBossScreenOn(), 1);
  Key(host::VK_SUBTRACT);
  EXPECT_EQ(game->IsBossScreenOn(), 0);
}

TEST_F(WindowTest, ShortcutsNeedTheirScreens) {
  game->ClearKeyboard();
  Key('C');
  // The result is the mode to open, or -1 for none. The mode passed in becomes the opened screen's
  // return mode.
  EXPECT_EQ(game->CheckShortcutKeys(10), 12);
  EXPECT_EQ(game->GetModeClass(12)->GetReturnMode(), 10);
  game->ClearKeyboard();
  Key('L');
  EXPECT_EQ(game->CheckShortcutKeys(10), 5);
  EXPECT_EQ(game->GetModeClass(5)->GetReturnMode(), 10);
  // A scene replay has no saving and loading.
  game->SetSceneReplayMode(1);
  game->ClearKeyboard();
  Key('S');
  EXPECT_EQ(game->CheckShortcutKeys(10), -1);
  // A game without a configuration screen has no configuration shortcut.
  testsupport::WriteMinimalGameFiles(h.Folder(), testsupport::WithScreensLeftOut({}, {mode::kConfig}));
  // Starting again gives another game, so the pointer is taken anew and its trace cleared.
  game = &h.Start<ScriptGame>();
  game->trace.clear();
  Key('C');
  EXPECT_EQ(game->CheckShortcutKeys(10), -1);
  EXPECT_TRUE(game->trace.empty());
}

TEST_F(WindowTest, CloseSequenceKeepsSystemVariablesAndStopsFrames) {
  game->SetVariable(200, 1);
  game->SetVariable(299, 42);
  game->SetVariable(300, 5);
  game->WindowProc(nullptr, host::WM_CLOSE, 0, 0);
  EXPECT_EQ(game->trace, (std::vector<std::string>{"0 stopMusic -1"}));
  // Variables from 200 on are kept as system variables from 0 on: 200 goes to 0 and 299 to 99.
  EXPECT_EQ(game->file.GetSystemVariable(0), 1);
  EXPECT_EQ(game->file.GetSystemVariable(99), 42);
  EXPECT_TRUE(game->FrameDisabled());
  h.RunFrames(3);
  // The harness ran three frames, but the disabled game counted none.
  EXPECT_EQ(game->GetFrameCounter(), 0);
}

TEST_F(WindowTest, MouseButtonsAndMoves) {
  CMouseState& mouse = *game->GetMouseState();
  game->WindowProc(nullptr, host::WM_RBUTTONDOWN, host::MK_RBUTTON, 0);
  game->WindowProc(nullptr, host::WM_RBUTTONUP, 0, 0);
  game->PollMouse();
  EXPECT_EQ(mouse.IsTriggered(1), 1);  // pressed and let go within the frame
  EXPECT_EQ(mouse.IsDown(1), 0);
  // lParam packs y in the high word and x in the low word. Position and held buttons, the latter
  // from the wParam mask, update at once, without a poll.
  game->WindowProc(nullptr, host::WM_MOUSEMOVE, host::MK_MBUTTON, host::LPARAM((600 << 16) | 799));
  EXPECT_EQ(mouse.GetPosition().x, 799);
  EXPECT_EQ(mouse.GetPosition().y, 600);
  EXPECT_EQ(mouse.IsDown(2), 1);
  game->PollMouse();
  EXPECT_EQ(mouse.IsTriggered(2), 0);  // held without a press
  EXPECT_EQ(mouse.IsDown(5), 0);
}

}  // namespace
