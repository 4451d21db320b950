/*
 * Turns key messages into bits per key and answers from them; a repeated down message marks the
 * key pressed again.
 */
#include "ui/keyboard_state.h"

void CKeyboardState::SetKey(int32_t key, int down) {
  if (key < 0 || key >= kKeyCount) return;
  if (down)
    keys_[size_t(key)] = kDown | kPressed;
  else
    keys_[size_t(key)] &= ~kDown;
}

int CKeyboardState::IsKey(int32_t key, int kind) const {
  if (key < 0 || key >= kKeyCount) return 0;
  return (keys_[size_t(key)] & (kind == 0 ? kDown : kPressed)) != 0;
}
