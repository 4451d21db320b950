// What the game asks of the system mouse beside its messages: the cursor
// position in game coordinates, whether a physical button is still held and
// whether the system swaps left and right. SystemMouse answers from the event
// stream the pump translated, so its answers agree with the messages the
// window procedure saw; tests give the game a fake in its place.
#pragma once

namespace host {

class MouseSystemQuery {
 public:
  virtual ~MouseSystemQuery() = default;
  // Buttons are asked by virtual-key code (VK_LBUTTON, VK_RBUTTON,
  // VK_MBUTTON) for the physical button.
  virtual bool IsPhysicalButtonHeld(int virtualKey) const = 0;
  virtual bool AreButtonsSwapped() const = 0;
  // The cursor in the window's client area, in game coordinates (outside the
  // screen when the pointer left the window); false while nothing is known.
  virtual bool GetCursorPosition(int* x, int* y) const = 0;
};

class SystemMouse final : public MouseSystemQuery {
 public:
  // Until the first mouse event a button counts as held, so a button-down
  // message is never undone by a device that has not reported yet.
  bool IsPhysicalButtonHeld(int virtualKey) const override;
  // The devices report buttons after the system's own swap.
  bool AreButtonsSwapped() const override { return false; }
  bool GetCursorPosition(int* x, int* y) const override;
};

}  // namespace host
