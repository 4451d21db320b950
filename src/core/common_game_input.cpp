// The input of the game's frame: the mouse, keyboard and input-holder states
// it creates and hands to every screen, the poll at the start of the frame
// (cursor position and wheel), the key tests with their aliases, and the
// system mouse the states ask.
#include "core/common_game.h"
#include "host/system_mouse.h"
#include "host/window_messages.h"
#include "ui/input_state.h"
#include "ui/keyboard_state.h"
#include "ui/mouse_state.h"

void CCommonGame::CreateInputStates() {
  // Without a window there is no system mouse to ask: the messages alone count.
  if (window_) systemMouse_ = std::make_unique<host::SystemMouse>();
  mouseQuery_ = systemMouse_.get();
  mouseState_ = std::make_unique<CMouseState>(mouseQuery_);
  keyboardState_ = std::make_unique<CKeyboardState>();
  inputState_ = std::make_unique<CInputState>(mouseState_.get(), keyboardState_.get());
  input_ = {};
  mouseState_->Reset(1);
  keyboardState_->ClearAll();
}

void CCommonGame::SetMouseSystemQuery(const host::MouseSystemQuery* query) {
  mouseQuery_ = query;
  mouseState_->SetSystemQuery(query);
}

void CCommonGame::PollMouse() {
  int x = 0, y = 0;
  if (mouseQuery_ && mouseQuery_->GetCursorPosition(&x, &y)) mouseState_->SetPosition(x, y);
  // A button-down message marked its button pressed already, and the mark
  // lasts until the frame ends; only the wheel waits here for the poll.
  mouseState_->SetWheel(frame_.wheelMoved ? (input_.wheelDelta < 0 ? -1 : 1) : 0);
}

void CCommonGame::ClearKeyboard() { keyboardState_->ClearAll(); }

int CCommonGame::CheckKey(int32_t key) {
  if (key < 0 || key > 255) return 0;
  auto pressed = [this](int k) { return keyboardState_->IsKey(k, 1) != 0; };
  if (pressed(key)) return 1;
  // Codes 26-31 stand for a named key as well as their own.
  constexpr int kAlias[6] = {host::VK_NEXT, host::VK_PRIOR, host::VK_LEFT, host::VK_RIGHT, host::VK_UP,
                             host::VK_DOWN};
  if (key >= 26 && key <= 31) return pressed(kAlias[key - 26]) ? 1 : 0;
  return 0;
}
