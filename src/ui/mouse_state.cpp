/*
 * Gathers the button, pointer and wheel input of one frame and rolls the button flags over when
 * the frame ends. The setters write the current state, the getters read it, and EndFrame must run
 * after the screens have read the pressed marks, because it clears them.
 */
#include "ui/mouse_state.h"

#include "host/window_messages.h"

CMouseState::CMouseState(const MouseSystemQuery* query)
    : query_(query), swapped_(query && query->AreButtonsSwapped() ? 1 : 0) {}

void CMouseState::SetSystemQuery(const MouseSystemQuery* query) {
  query_ = query;
  swapped_ = query && query->AreButtonsSwapped() ? 1 : 0;
}

void CMouseState::Reset(int full) {
  for (int b = 0; b < kButtonCount; ++b) {
    wasDown_[b] = 1;
    pressed_[b] = 0;
    if (full) down_[b] = 0;
  }
  if (full) {
    position_ = {};
    wheel_ = 0;
  }
}

void CMouseState::EndFrame() {
  // The physical button behind each logical one.
  const int keys[kButtonCount] = {swapped_ ? host::VK_RBUTTON : host::VK_LBUTTON,
                                  swapped_ ? host::VK_LBUTTON : host::VK_RBUTTON, host::VK_MBUTTON};
  for (int b = 0; b < kButtonCount; ++b) {
    // Copied before the held check below, so a button let go there reads as up now but down
    // before, just like an ordinary release.
    wasDown_[b] = down_[b];
    pressed_[b] = 0;
    if (down_[b] && query_ && !query_->IsPhysicalButtonHeld(keys[b])) down_[b] = 0;
  }
}

// Releasing leaves the pressed mark, so a press and release within one frame still triggers.
void CMouseState::SetButton(int button, int down) {
  if (!Valid(button)) return;
  down_[button] = down;
  if (down) pressed_[button] = 1;
}

void CMouseState::SetButtonDown(int button, int down) {
  if (Valid(button)) down_[button] = down;
}

int CMouseState::IsDown(int button) const { return Valid(button) ? down_[button] : 0; }
int CMouseState::WasDown(int button) const { return Valid(button) ? wasDown_[button] : 0; }
int CMouseState::IsTriggered(int button) const { return Valid(button) ? pressed_[button] : 0; }
