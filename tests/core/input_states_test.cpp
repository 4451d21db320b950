// The game's mouse, keyboard and input-holder states fed by window messages:
// what the frame's calc sees of the messages that came before it, what the
// end of the frame clears, and the system mouse that the poll and the end of
// the frame ask.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "script_game.h"
#include "support/fake_system_mouse.h"
#include "support/game_harness.h"
#include "ui/input_state.h"
#include "ui/keyboard_state.h"
#include "ui/mouse_state.h"

using testsupport::FakeSystemMouse;
using testsupport::GameHarness;

namespace {

// What a screen's calc would read of the input in one frame.
struct Seen {
  // Every field defaults to 0, so a case below names only the fields that differ from an idle
  // mouse and keyboard.
  int x = 0, y = 0;
  int leftDown = 0, leftPressed = 0, leftWasDown = 0;
  int middleDown = 0, middlePressed = 0;
  int wheel = 0;
  int shiftDown = 0, shiftPressed = 0, kDown = 0;
  bool operator==(const Seen&) const = default;
};

// Google Test finds this function by its name and argument type and uses it to show the values
// when a comparison fails.
void PrintTo(const Seen& s, std::ostream* os) {
  *os << "{pos " << s.x << "," << s.y << " left " << s.leftDown << s.leftPressed << s.leftWasDown << " middle "
      << s.middleDown << s.middlePressed << " wheel " << s.wheel << " shift " << s.shiftDown << s.shiftPressed
      << " K " << s.kDown << "}";
}

// Records one Seen in each frame, at the hook that runs just before the screen's calc, so the
// entries line up with the frames run.
class InputGame : public coretest::ScriptGame {
 public:
  using ScriptGame::ScriptGame;
  void HookBeforeCalc() override {
    // Button 0 is the left one and 2 the middle one. For a key, the second argument chooses
    // between held now (0) and pressed in this frame (1).
    const CMouseState& m = *GetInputState()->GetMouse();
    const CKeyboardState& k = *GetInputState()->GetKeyboard();
    seen.push_back({m.GetPosition().x, m.GetPosition().y, m.IsDown(0), m.IsTriggered(0), m.WasDown(0), m.IsDown(2),
                    m.IsTriggered(2), m.GetWheel(), k.IsKey(host::VK_SHIFT, 0), k.IsKey(host::VK_SHIFT, 1),
                    k.IsKey('K', 0)});
  }
  std::vector<Seen> seen;
};

struct InputStatesTest : ::testing::Test {
  GameHarness h;
  InputGame* game = nullptr;
  void SetUp() override {
    testsupport::WriteMinimalGameFiles(h.Folder());
    game = &h.Start<InputGame>();
    game->SetExitFlags(1, 1);
    h.RunFrames(1);  // the first frame closes the start-up state
    game->seen.clear();
  }
  void Send(uint32_t message, host::WPARAM wParam = 0, host::LPARAM lParam = 0) {
    // The call goes straight to the window procedure, with no queue between, so the message has
    // been handled before the next frame runs.
    game->WindowProc(nullptr, message, wParam, lParam);
  }
};

TEST_F(InputStatesTest, TheHolderCarriesTheGamesStates) {
  CInputState* input = game->GetInputState();
  ASSERT_NE(input, nullptr);
  // The pointers themselves are compared: the holder must hand out the game's own objects, not
  // copies that would miss later messages.
  EXPECT_EQ(input->GetMouse(), game->GetMouseState());
  EXPECT_EQ(input->GetKeyboard(), game->GetKeyboardState());
}

TEST_F(InputStatesTest, EachFrameSeesTheMessagesBeforeItAndClosesThem) {
  struct Case {
    const char* name;
    std::function<void(InputStatesTest&)> messages;  // before the first frame
    Seen first, second;                               // the second frame has no messages
  };
  using T = InputStatesTest;
  const host::LPARAM at = host::MakeLParam(320, 240);
  // A wheel message carries its distance in the upper half of wParam, in units of 120 a notch. The
  // distance -240 is two notches, yet it is read as a single step back, -1.
  const Case cases[] = {
      {"click within one frame",
       [](T& t) {
         // Down and up both arrive before the frame. The button is no longer down when calc looks,
         // but the press is remembered for that frame, so a quick click is not lost.
         t.Send(host::WM_LBUTTONDOWN, host::MK_LBUTTON);
         t.Send(host::WM_LBUTTONUP);
       },
       {.leftPressed = 1},
       {}},
      {"button held over frames",
       [](T& t) { t.Send(host::WM_LBUTTONDOWN, host::MK_LBUTTON); },
       {.leftDown = 1, .leftPressed = 1},
       {.leftDown = 1, .leftWasDown = 1}},
      {"a move reports a button pressed elsewhere: down, not pressed",
       [at](T& t) { t.Send(host::WM_MOUSEMOVE, host::MK_MBUTTON, at); },
       {.x = 320, .y = 240, .middleDown = 1},
       {.x = 320, .y = 240, .middleDown = 1}},
      {"a move without the button lets it go, the press stays for the frame",
       [at](T& t) {
         t.Send(host::WM_LBUTTONDOWN, host::MK_LBUTTON);
         // The wParam of a move lists the buttons held. With 0 there, the left button is let go
         // although no button-up message came.
         t.Send(host::WM_MOUSEMOVE, 0, at);
       },
       {.x = 320, .y = 240, .leftPressed = 1},
       {.x = 320, .y = 240}},
      {"wheel back for one frame", [](T& t) { t.Send(host::WM_MOUSEWHEEL, host::WPARAM(uint16_t(-240)) << 16); },
       {.wheel = -1}, {}},
      {"wheel forward", [](T& t) { t.Send(host::WM_MOUSEWHEEL, host::WPARAM(120) << 16); }, {.wheel = 1}, {}},
      {"up key is a wheel step", [](T& t) { t.Send(host::WM_KEYDOWN, host::VK_UP); }, {.wheel = 1}, {}},
      {"shift pressed and let go", 
       [](T& t) {
         t.Send(host::WM_KEYDOWN, host::VK_SHIFT);
         t.Send(host::WM_KEYUP, host::VK_SHIFT);
       },
       {.shiftPressed = 1},
       {}},
      {"a held key counts in its frame only", [](T& t) { t.Send(host::WM_KEYDOWN, 'K'); }, {.kDown = 1}, {}},
      {"a key code beyond the keyboard reaches nothing", [](T& t) { t.Send(host::WM_KEYDOWN, 0x100 + 'K'); }, {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the reset, a position such as 320,240 or a held button would carry over into the
    // next case. The frame after it uses up what is left, and its record is dropped.
    game->GetMouseState()->Reset(1);
    h.RunFrames(1);
    game->seen.clear();
    c.messages(*this);
    // The first frame sees the messages. The second shows what the end of the first one cleared
    // and what it kept.
    h.RunFrames(2);
    ASSERT_EQ(game->seen.size(), 2u);
    EXPECT_EQ(game->seen[0], c.first);
    EXPECT_EQ(game->seen[1], c.second);
    game->SetControlSkip(0);
  }
}

TEST_F(InputStatesTest, PollTakesTheCursorFromTheSystemMouse) {
  FakeSystemMouse system;
  game->SetMouseSystemQuery(&system);
  Send(host::WM_MOUSEMOVE, 0, host::MakeLParam(10, 10));
  h.RunFrames(1);  // the system knows no position yet: the message's stands
  // No message is sent this time, so the new position can only come from the poll.
  system.MoveTo(500, 77);
  h.RunFrames(1);
  ASSERT_EQ(game->seen.size(), 2u);
  EXPECT_EQ(game->seen[0].x, 10);
  EXPECT_EQ(game->seen[1].x, 500);
  EXPECT_EQ(game->seen[1].y, 77);
  // The fake mouse is a local object and goes before the game does, so the game must drop its
  // pointer first.
  game->SetMouseSystemQuery(nullptr);
}

TEST_F(InputStatesTest, EndOfFrameLetsGoOfButtonsTheSystemNoLongerHolds) {
  struct Case {
    bool swapped;
    std::vector<int> physicallyHeld;
    int leftStaysDown;
  };
  // With swapped buttons the main button is the physical right one. The left state then survives
  // only while the right button is held, and holding the physical left button does not keep it.
  const Case cases[] = {
      {false, {}, 0},
      {false, {host::VK_LBUTTON}, 1},
      {false, {host::VK_RBUTTON}, 0},
      {true, {host::VK_RBUTTON}, 1},
      {true, {host::VK_LBUTTON}, 0},
  };
  for (const Case& c : cases) {
    FakeSystemMouse system;
    system.swapped = c.swapped;
    system.held.insert(c.physicallyHeld.begin(), c.physicallyHeld.end());
    game->SetMouseSystemQuery(&system);
    game->GetMouseState()->Reset(1);
    game->seen.clear();
    // The press has no matching release. The first frame still sees the button down, because the
    // system is asked only at the end of the frame, and the second shows the outcome.
    Send(host::WM_LBUTTONDOWN, host::MK_LBUTTON);
    h.RunFrames(2);
    ASSERT_EQ(game->seen.size(), 2u);
    EXPECT_EQ(game->seen[0].leftDown, 1);
    EXPECT_EQ(game->seen[1].leftDown, c.leftStaysDown) << "swapped " << c.swapped;
    game->SetMouseSystemQuery(nullptr);
  }
}

}  // namespace
