/*
 * Pushes synthetic key, mouse and window events at a hidden window and checks the Windows-style
 * messages that the pump makes of them. Events are queued first and then pulled out through the
 * pump, mostly by a helper that empties the queue and keeps message, wParam and lParam for
 * comparison. Order matters, because held buttons and keys show up in the messages of later
 * events. The last test goes on to dispatch a message to a window procedure and follows the
 * closing of a window up to the quit message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/event_pump.h"
#include "host/synthetic_events.h"
#include "host/window.h"

using namespace host;

namespace {

// Leaves out the target window, which Drain checks for itself, so that expected lists can be
// written as plain values.
struct Got {
  uint32_t message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Got&) const = default;
};

// GoogleTest finds this function through the namespace of Got and uses it to show mismatches in
// hexadecimal, where the lParam bits can be read.
void PrintTo(const Got& g, std::ostream* os) {
  *os << "{0x" << std::hex << g.message << ", 0x" << g.wParam << ", 0x" << g.lParam << "}";
}

class EventPumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    WindowSettings s;
    s.title = "test";
    s.visible = false;
    window_ = Window::Create(s, nullptr, &error);
    ASSERT_NE(window_, nullptr) << error;
    // Removes whatever creating the window has queued, so that each test starts with an empty
    // queue.
    Drain();
  }

  std::vector<Got> Drain() {
    std::vector<Got> got;
    Message m;
    while (pump_.Next(&m)) {
      // The quit message belongs to no window; all others must name the fixture's window.
      EXPECT_EQ(m.window, m.message == WM_QUIT ? nullptr : window_.get());
      got.push_back({m.message, m.wParam, m.lParam});
    }
    return got;
  }

  std::unique_ptr<Window> window_;
  EventPump pump_;
};

// The low word of a key's lParam is the repeat count, here 1. Bit 30 says that the key was already
// down, bit 31 that it is being released, and bit 29 that Alt is held. A release sets both bits 30
// and 31, and the cast through int32_t extends the sign if LPARAM is wider than 32 bits.
constexpr LPARAM kDown = 1;
constexpr LPARAM kRepeat = 1 | (LPARAM(1) << 30);
constexpr LPARAM kUp = LPARAM(int32_t(0xC0000001u));
constexpr LPARAM kAltDown = 1 | (LPARAM(1) << 29);

TEST_F(EventPumpTest, KeysBecomeVirtualKeyCodes) {
  struct Case {
    const char* name;
    int vk;
    bool numLock;
  } cases[] = {
      {"A", 'A', true},          {"z", 'Z', true},           {"0", '0', true},
      {"9", '9', true},          {"F1", VK_F1, true},        {"F4", VK_F4, true},
      {"F12", VK_F12, true},     {"Escape", VK_ESCAPE, true}, {"Left Shift", VK_SHIFT, true},
      {"Right Shift", VK_SHIFT, true}, {"Left Ctrl", VK_CONTROL, true}, {"Right Ctrl", VK_CONTROL, true},
      {"Left", VK_LEFT, true},   {"Up", VK_UP, true},        {"Right", VK_RIGHT, true},
      {"Down", VK_DOWN, true},   {"PageUp", VK_PRIOR, true}, {"PageDown", VK_NEXT, true},
      {"Insert", VK_INSERT, true}, {"Delete", VK_DELETE, true}, {"Home", VK_HOME, true},
      {"End", VK_END, true},     {"Return", VK_RETURN, true}, {"Keypad Enter", VK_RETURN, true},
      {"Space", VK_SPACE, true}, {"Keypad 0", VK_NUMPAD0, true}, {"Keypad 8", VK_NUMPAD0 + 8, true},
      {"Keypad 2", VK_NUMPAD0 + 2, true}, {"Keypad *", VK_MULTIPLY, true}, {"Keypad +", VK_ADD, true},
      {"Keypad -", VK_SUBTRACT, true}, {"Keypad /", VK_DIVIDE, true}, {"Keypad .", VK_DECIMAL, true},
      // Without Num Lock the keypad is the navigation block, as on Windows.
      {"Keypad 8", VK_UP, false}, {"Keypad 2", VK_DOWN, false}, {"Keypad 0", VK_INSERT, false},
      {"Keypad .", VK_DELETE, false}, {"Keypad 9", VK_PRIOR, false}, {"Keypad 5", VK_CLEAR, false},
  };
  for (const Case& c : cases) {
    KeyModifiers mods;
    mods.numLock = c.numLock;
    // The two flags after the name are pressed and repeated. Each key is pressed and released
    // before draining, so one comparison covers both messages and no key stays down for the next
    // case.
    ASSERT_TRUE(PushKeyEvent(*window_, c.name, true, false, mods)) << c.name;
    ASSERT_TRUE(PushKeyEvent(*window_, c.name, false, false, mods)) << c.name;
    std::vector<Got> want = {{WM_KEYDOWN, WPARAM(c.vk), kDown}, {WM_KEYUP, WPARAM(c.vk), kUp}};
    EXPECT_EQ(Drain(), want) << c.name << (c.numLock ? "" : " without Num Lock");
  }
}

TEST_F(EventPumpTest, AutoRepeatSetsBit30AndAltMakesSystemKeys) {
  PushKeyEvent(*window_, "Right", true);
  PushKeyEvent(*window_, "Right", true, true);
  PushKeyEvent(*window_, "Right", true, true);
  PushKeyEvent(*window_, "Right", false);
  KeyModifiers alt;
  alt.alt = true;
  PushKeyEvent(*window_, "Left Alt", true, false, alt);
  PushKeyEvent(*window_, "Return", true, false, alt);
  // F10 arrives as a system key even without Alt, so its message is WM_SYSKEYDOWN but bit 29 stays
  // clear.
  PushKeyEvent(*window_, "F10", true);
  std::vector<Got> want = {
      {WM_KEYDOWN, VK_RIGHT, kDown},        {WM_KEYDOWN, VK_RIGHT, kRepeat},
      {WM_KEYDOWN, VK_RIGHT, kRepeat},      {WM_KEYUP, VK_RIGHT, kUp},
      {WM_SYSKEYDOWN, VK_MENU, kAltDown},   {WM_SYSKEYDOWN, VK_RETURN, kAltDown},
      {WM_SYSKEYDOWN, VK_F10, kDown},
  };
  EXPECT_EQ(Drain(), want);
}

// Buttons are numbered 0 left, 1 right, 2 middle. The mask in wParam describes the state after the
// event: a press includes its own button, and a release no longer does. So letting go of the left
// button while the right one is held reports MK_RBUTTON alone.
TEST_F(EventPumpTest, MouseCarriesTheHeldButtonMaskAndGameCoordinates) {
  // The display letterboxes: window (x, y) shows game (x - 100, y / 2).
  window_->SetCoordinateMap([](int* x, int* y) {
    *x -= 100;
    *y /= 2;
  });
  // The map turns this point into (150 - 100, 40 / 2) = (50, 20).
  PushMouseMotion(*window_, 150, 40);
  PushMouseButton(*window_, 0, true, 160, 50);
  PushMouseButton(*window_, 1, true, 160, 50);
  PushMouseButton(*window_, 0, false, 160, 50);
  PushMouseButton(*window_, 2, true, 170, 60);
  PushMouseButton(*window_, 2, false, 170, 60);
  PushMouseMotion(*window_, 300, 1000, MK_RBUTTON);
  // Shift is a key event, yet it must appear as MK_SHIFT in the next button message.
  PushKeyEvent(*window_, "Left Shift", true);
  PushMouseButton(*window_, 1, false, 300, 1000);
  // Each motion is preceded by a cursor message, with the client-area code 1 in the low word and
  // the mouse message in the high word.
  const LPARAM kSetCursor = MakeLParam(1, int(WM_MOUSEMOVE));
  std::vector<Got> want = {
      {WM_SETCURSOR, 0, kSetCursor},
      {WM_MOUSEMOVE, 0, MakeLParam(50, 20)},
      {WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(60, 25)},
      {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MakeLParam(60, 25)},
      {WM_LBUTTONUP, MK_RBUTTON, MakeLParam(60, 25)},
      {WM_MBUTTONDOWN, MK_RBUTTON | MK_MBUTTON, MakeLParam(70, 30)},
      {WM_MBUTTONUP, MK_RBUTTON, MakeLParam(70, 30)},
      {WM_SETCURSOR, 0, kSetCursor},
      {WM_MOUSEMOVE, MK_RBUTTON, MakeLParam(200, 500)},
      {WM_KEYDOWN, VK_SHIFT, kDown},
      {WM_RBUTTONUP, MK_SHIFT, MakeLParam(200, 500)},
  };
  EXPECT_EQ(Drain(), want);
  // Releases Shift again, so that no held key outlives this test.
  PushKeyEvent(*window_, "Left Shift", false);
  Drain();
}

TEST_F(EventPumpTest, WheelSends120PerNotchInTheHighWord) {
  struct Case {
    int notches;
    bool flipped;
    int delta;
  } cases[] = {{1, false, 120}, {-1, false, -120}, {3, false, 360}, {1, true, 120}, {-2, true, -240}};
  // The flipped flag must not alter the result: one notch gives 120 either way. The high word is
  // read as a signed number, since turning backwards gives negative values.
  for (const Case& c : cases) {
    PushMouseWheel(*window_, c.notches, c.flipped);
    auto got = Drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_MOUSEWHEEL);
    EXPECT_EQ(HighWord(intptr_t(got[0].wParam)), c.delta) << c.notches << (c.flipped ? " flipped" : "");
  }
}

TEST_F(EventPumpTest, WindowEventsBecomeWindowMessages) {
  PushWindowEvent(*window_, WindowEventKind::kFocusGained);
  PushWindowEvent(*window_, WindowEventKind::kExposed);
  PushWindowEvent(*window_, WindowEventKind::kMoved, 120, -8);
  PushWindowEvent(*window_, WindowEventKind::kFocusLost);
  PushWindowEvent(*window_, WindowEventKind::kClose);
  PushQuitEvent();
  // Gaining the focus activates the application before the window, and losing it deactivates the
  // window first. The two WM_CLOSE entries at the end come from the close event and from the quit
  // event, which also only asks the window to close.
  std::vector<Got> want = {
      {WM_ACTIVATEAPP, 1, 0},         {WM_ACTIVATE, WA_ACTIVE, 0},   {WM_SETFOCUS, 0, 0},
      {WM_PAINT, 0, 0},               {WM_MOVE, 0, MakeLParam(120, -8)},
      {WM_ACTIVATE, WA_INACTIVE, 0},  {WM_ACTIVATEAPP, 0, 0},        {WM_KILLFOCUS, 0, 0},
      {WM_CLOSE, 0, 0},               {WM_CLOSE, 0, 0},
  };
  EXPECT_EQ(Drain(), want);
  PushWindowEvent(*window_, WindowEventKind::kMaximized);
  auto got = Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, WM_SIZE);
  EXPECT_EQ(got[0].wParam, SIZE_MAXIMIZED);
}

TEST_F(EventPumpTest, PostedMessagesComeFirstAndCloseDestroysTheWindow) {
  std::vector<uint32_t> seen;
  WindowSettings s;
  s.visible = false;
  std::string error;
  auto window = Window::Create(
      s,
      [&seen](Window* w, uint32_t message, WPARAM wParam, LPARAM lParam) {
        // Records only what reaches the window procedure, so messages that are dropped on the way
        // leave no trace here.
        seen.push_back(message);
        if (message == WM_DESTROY) PostQuitMessage(3);
        return DefWindowProc(w, message, wParam, lParam);
      },
      &error);
  ASSERT_NE(window, nullptr) << error;
  Drain();
  // The key is pushed first, yet the posted WM_CLOSE has to come out before it.
  PushKeyEvent(*window, "A", true);
  PostMessage(window.get(), WM_CLOSE, 0, 0);
  PostMessage(window.get(), WM_APP + 1, 0, 0);
  Message m;
  ASSERT_TRUE(pump_.Next(&m));
  EXPECT_EQ(m.message, WM_CLOSE);
  DispatchMessage(m);  // destroys the window: WM_DESTROY, then the quit message
  // The Window object is still owned by the pointer here, so it can be asked after its window has
  // been destroyed.
  EXPECT_TRUE(window->IsDestroyed());
  ASSERT_TRUE(pump_.Next(&m));
  // The quit message overtakes the posted WM_APP + 1, which is older, and carries the exit code 3
  // given to PostQuitMessage.
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3u);
  // The posted WM_APP + 1 and the key are for the destroyed window and are dropped.
  EXPECT_FALSE(pump_.Next(&m));
  // WM_DESTROY went straight to the procedure while WM_CLOSE was being handled; the pump never
  // returned it.
  EXPECT_EQ(seen, (std::vector<uint32_t>{WM_CLOSE, WM_DESTROY}));
}

}  // namespace
