// The host's system mouse answers from the events the pump translated: the
// cursor in game coordinates, the held buttons, and a cursor outside the
// screen once the pointer has left the window with no button held.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/event_pump.h"
#include "host/synthetic_events.h"
#include "host/system_mouse.h"
#include "host/window.h"

using namespace host;

namespace {

struct SystemMouseTest : ::testing::Test {
  void SetUp() override {
    std::string error;
    WindowSettings s;
    s.title = "mouse";
    s.visible = false;
    window = Window::Create(s, nullptr, &error);
    ASSERT_NE(window, nullptr) << error;
    Drain();
  }
  void Drain() {
    Message m;
    while (pump.Next(&m)) {
    }
  }
  struct Seen {
    int x, y;
    bool left, right, middle;
    bool operator==(const Seen&) const = default;
  };
  Seen Ask() const {
    Seen seen{};
    EXPECT_TRUE(mouse.GetCursorPosition(&seen.x, &seen.y));
    seen.left = mouse.IsPhysicalButtonHeld(VK_LBUTTON);
    seen.right = mouse.IsPhysicalButtonHeld(VK_RBUTTON);
    seen.middle = mouse.IsPhysicalButtonHeld(VK_MBUTTON);
    return seen;
  }

  std::unique_ptr<Window> window;
  EventPump pump;
  SystemMouse mouse;
};

TEST_F(SystemMouseTest, AnswersWhatTheLastMouseEventsSaid) {
  window->SetCoordinateMap([](int* x, int* y) { *x /= 2; });
  PushMouseMotion(*window, 300, 40);
  Drain();
  EXPECT_EQ(Ask(), (Seen{150, 40, false, false, false}));
  PushMouseButton(*window, 0, true, 310, 50);
  PushMouseButton(*window, 2, true, 310, 50);
  Drain();
  EXPECT_EQ(Ask(), (Seen{155, 50, true, false, true}));
  // A move reports the whole held set.
  PushMouseMotion(*window, 100, 60, MK_RBUTTON);
  Drain();
  EXPECT_EQ(Ask(), (Seen{50, 60, false, true, false}));
  // Leaving with a button held keeps the position (the capture goes on).
  PushWindowEvent(*window, WindowEventKind::kLeave);
  Drain();
  EXPECT_EQ(Ask(), (Seen{50, 60, false, true, false}));
  PushMouseButton(*window, 1, false, 100, 60);
  PushWindowEvent(*window, WindowEventKind::kLeave);
  Drain();
  EXPECT_EQ(Ask(), (Seen{-1, -1, false, false, false}));
  EXPECT_FALSE(mouse.AreButtonsSwapped());
  EXPECT_FALSE(mouse.IsPhysicalButtonHeld(VK_SHIFT));
}

}  // namespace
