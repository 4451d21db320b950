// The input of one frame as every screen, part and button receives it: the
// mouse and keyboard states, both owned by the game object. A null holder in
// place of this one means there is no input in the frame.
#pragma once

class CMouseState;
class CKeyboardState;

class CInputState {
 public:
  CInputState(CMouseState* mouse, CKeyboardState* keyboard) : mouse_(mouse), keyboard_(keyboard) {}
  virtual ~CInputState() = default;

  CMouseState* GetMouse() const { return mouse_; }
  // Null when the game gave no keyboard state.
  CKeyboardState* GetKeyboard() const { return keyboard_; }

 private:
  CMouseState* mouse_;
  CKeyboardState* keyboard_;
};
