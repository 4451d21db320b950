// The keyboard and mouse states of one frame: pressed marks that last for the
// frame only, held state across frames, the swapped buttons asked at the end
// of a frame, and the wheel.
#include <gtest/gtest.h>

#include <vector>

#include "host/window_messages.h"
#include "ui/keyboard_state.h"
#include "ui/mouse_state.h"

namespace {

TEST(KeyboardState, PressedMarkOutlivesTheKeyUpUntilTheFrameClears) {
  CKeyboardState keys;
  keys.SetKey(65, 1);
  EXPECT_EQ(keys.IsKey(65, 0), 1);
  EXPECT_EQ(keys.IsKey(65, 1), 1);
  keys.SetKey(65, 0);
  EXPECT_EQ(keys.IsKey(65, 0), 0);
  EXPECT_EQ(keys.IsKey(65, 1), 1);
  EXPECT_EQ(keys.IsKey(66, 1), 0);
  keys.ClearAll();
  EXPECT_EQ(keys.IsKey(65, 1), 0);
}

TEST(KeyboardState, CodesOutsideTheTableAreIgnoredAndReadAsUp) {
  CKeyboardState keys;
  for (int code : {-1, 256, 1 << 20}) {
    keys.SetKey(code, 1);
    EXPECT_EQ(keys.IsKey(code, 0), 0) << code;
    EXPECT_EQ(keys.IsKey(code, 1), 0) << code;
  }
  keys.SetKey(255, 1);
  EXPECT_EQ(keys.IsKey(255, 0), 1);
  EXPECT_EQ(keys.IsKey(0, 0), 0);
}

TEST(MouseState, PressedForOneFrameAndDownUntilReleased) {
  CMouseState mouse;
  mouse.Reset(1);
  mouse.SetButton(CMouseState::kLeft, 1);
  EXPECT_EQ(mouse.IsClicked(), 1);
  EXPECT_EQ(mouse.IsTriggered(CMouseState::kLeft), 1);
  EXPECT_EQ(mouse.WasDown(CMouseState::kLeft), 1);  // the full reset marks every button as down before
  mouse.EndFrame();
  EXPECT_EQ(mouse.IsClicked(), 0);
  EXPECT_EQ(mouse.IsDown(CMouseState::kLeft), 1);
  EXPECT_EQ(mouse.WasDown(CMouseState::kLeft), 1);
  mouse.SetButton(CMouseState::kLeft, 0);
  mouse.EndFrame();
  EXPECT_EQ(mouse.IsDown(CMouseState::kLeft), 0);
  EXPECT_EQ(mouse.WasDown(CMouseState::kLeft), 0);

  // A move that reports a held button brings it down without a press.
  mouse.SetButtonDown(CMouseState::kRight, 1);
  EXPECT_EQ(mouse.IsDown(CMouseState::kRight), 1);
  EXPECT_EQ(mouse.IsTriggered(CMouseState::kRight), 0);
  // The middle button counts as pressed but not as a click.
  mouse.SetButton(CMouseState::kMiddle, 1);
  EXPECT_EQ(mouse.IsTriggered(CMouseState::kMiddle), 1);
  EXPECT_EQ(mouse.IsClicked(), 0);
}

TEST(MouseState, ResetKeepsAHeldButtonFromCountingAsPressed) {
  CMouseState mouse;
  mouse.Reset(1);
  mouse.SetPosition(30, 40);
  mouse.SetWheel(1);
  mouse.SetButton(CMouseState::kRight, 1);
  mouse.EndFrame();
  mouse.SetButton(CMouseState::kLeft, 1);
  mouse.Reset(0);
  EXPECT_EQ(mouse.IsTriggered(CMouseState::kLeft), 0);
  EXPECT_EQ(mouse.IsDown(CMouseState::kLeft), 1);
  EXPECT_EQ(mouse.WasDown(CMouseState::kMiddle), 1);
  EXPECT_EQ(mouse.GetPosition().x, 30);
  EXPECT_EQ(mouse.GetWheel(), 1);
  mouse.Reset(1);
  EXPECT_EQ(mouse.IsDown(CMouseState::kLeft), 0);
  EXPECT_EQ(mouse.IsDown(CMouseState::kRight), 0);
  EXPECT_EQ(mouse.GetPosition().y, 0);
  EXPECT_EQ(mouse.GetWheel(), 0);
}

TEST(MouseState, OtherButtonNumbersAreIgnored) {
  CMouseState mouse;
  mouse.Reset(1);
  for (int button : {-1, 3, 100}) {
    mouse.SetButton(button, 1);
    mouse.SetButtonDown(button, 1);
    EXPECT_EQ(mouse.IsDown(button), 0);
    EXPECT_EQ(mouse.WasDown(button), 0);
    EXPECT_EQ(mouse.IsTriggered(button), 0);
  }
  EXPECT_EQ(mouse.IsClicked(), 0);
}

TEST(MouseState, WheelDirectionIsKeptAsGiven) {
  CMouseState mouse;
  for (int direction : {-1, 0, 1}) {
    mouse.SetWheel(direction);
    EXPECT_EQ(mouse.GetWheel(), direction);
  }
}

// The system's answers: which physical buttons are held and whether left and
// right are swapped; records what it was asked.
class FakeSystem : public MouseSystemQuery {
 public:
  bool IsPhysicalButtonHeld(int key) const override {
    asked.push_back(key);
    return key == held;
  }
  bool AreButtonsSwapped() const override { return swapped; }
  bool GetCursorPosition(int*, int*) const override { return false; }
  int held = 0;
  bool swapped = false;
  mutable std::vector<int> asked;
};

TEST(MouseState, EndOfFrameLetsGoOfButtonsNoLongerPhysicallyHeld) {
  struct Case {
    bool swapped;
    int physicallyHeld;
    int keptDown;  // the logical button that stays down, -1 none
  };
  const Case cases[] = {
      {false, host::VK_LBUTTON, CMouseState::kLeft},
      {false, host::VK_RBUTTON, CMouseState::kRight},
      {true, host::VK_RBUTTON, CMouseState::kLeft},
      {true, host::VK_LBUTTON, CMouseState::kRight},
      {false, host::VK_MBUTTON, CMouseState::kMiddle},
      {true, 0, -1},
  };
  for (const Case& c : cases) {
    FakeSystem system;
    system.swapped = c.swapped;
    system.held = c.physicallyHeld;
    CMouseState mouse(&system);
    EXPECT_EQ(mouse.IsSwapped(), c.swapped ? 1 : 0);
    mouse.Reset(1);
    for (int b = 0; b < CMouseState::kButtonCount; ++b) mouse.SetButton(b, 1);
    mouse.EndFrame();
    for (int b = 0; b < CMouseState::kButtonCount; ++b) {
      EXPECT_EQ(mouse.IsDown(b), b == c.keptDown ? 1 : 0) << "swapped " << c.swapped << " button " << b;
      EXPECT_EQ(mouse.WasDown(b), 1);  // the flags as they stood during the frame
    }
    // Buttons that are up are not asked about.
    system.asked.clear();
    mouse.EndFrame();
    EXPECT_EQ(system.asked.size(), c.keptDown == -1 ? 0u : 1u);
  }
}

}  // namespace
