// The mouse of one frame: pointer position in client coordinates, the left,
// right and middle buttons (down now, down at the end of the previous frame,
// pressed during this frame) and this frame's wheel direction. The game's
// window procedure and its poll fill it; EndFrame closes the frame.
#pragma once

#include <cstdint>

#include "host/system_mouse.h"
#include "ui/point.h"

// The mouse state asks the system (host/system_mouse.h) for the physical
// button behind a logical one, which is the other one of left and right when
// the system swaps them.
using MouseSystemQuery = host::MouseSystemQuery;

class CMouseState {
 public:
  static constexpr int kLeft = 0, kRight = 1, kMiddle = 2, kButtonCount = 3;

  // Reads the swapped setting from the query. Without a query the buttons are
  // not swapped and a down button is taken as still held at the end of a frame.
  explicit CMouseState(const MouseSystemQuery* query = nullptr);
  // Asks another system from now on (and reads its swapped setting anew).
  void SetSystemQuery(const MouseSystemQuery* query);

  // Marks every button as down in the previous frame and clears the pressed
  // marks, so a button held over from the previous screen does not count as
  // pressed; the full reset also clears the position, the down flags and the wheel.
  void Reset(int full);
  // Closes the frame: the down flags become the previous ones, the pressed
  // marks clear, and a down button that is no longer physically held is let
  // go (its button-up message was lost, for example outside the window).
  void EndFrame();

  // Button numbers other than 0..2 are ignored.
  void SetButton(int button, int down);      // a set flag also marks it pressed
  void SetButtonDown(int button, int down);  // the down flag only
  void SetPosition(int32_t x, int32_t y) { position_ = {x, y}; }
  void SetWheel(int32_t direction) { wheel_ = direction; }

  Point GetPosition() const { return position_; }
  // 0 for button numbers other than 0..2.
  int IsDown(int button) const;
  int WasDown(int button) const;
  int IsTriggered(int button) const;
  // The left or the right button was pressed this frame.
  int IsClicked() const { return pressed_[kLeft] || pressed_[kRight]; }
  int32_t GetWheel() const { return wheel_; }
  int IsSwapped() const { return swapped_; }

 private:
  static bool Valid(int button) { return button >= 0 && button < kButtonCount; }

  const MouseSystemQuery* query_;
  Point position_;
  int32_t down_[kButtonCount] = {};
  int32_t wasDown_[kButtonCount] = {};
  int32_t pressed_[kButtonCount] = {};
  int32_t wheel_ = 0;
  int32_t swapped_ = 0;
};
