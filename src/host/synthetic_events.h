// Synthetic input put on SDL's event queue as the devices would deliver it,
// for the event-translation tests and for scripted input in headless runs.
// Keys are named as SDL names them ("A", "Left", "Keypad 8", "F4", "Return").
#pragma once

#include <cstdint>

#include "host/window.h"

namespace host {

struct KeyModifiers {
  bool shift = false, ctrl = false, alt = false;
  bool numLock = true;
};

// Each event goes to the window of SDL's window id, or to a Window.
// False when the name is unknown or the queue refused the event.
bool PushKeyEvent(uint32_t windowId, const char* keyName, bool down, bool repeat = false, KeyModifiers modifiers = {});
// heldButtons uses the MK_LBUTTON / MK_RBUTTON / MK_MBUTTON bits.
bool PushMouseMotion(uint32_t windowId, int x, int y, uintptr_t heldButtons = 0);
// button: 0 left, 1 right, 2 middle.
bool PushMouseButton(uint32_t windowId, int button, bool down, int x, int y);
// Positive notches turn the wheel away from the player.
bool PushMouseWheel(uint32_t windowId, int notches, bool flipped = false);

enum class WindowEventKind { kClose, kFocusGained, kFocusLost, kExposed, kMoved, kResized, kMaximized, kLeave };
bool PushWindowEvent(uint32_t windowId, WindowEventKind kind, int data1 = 0, int data2 = 0);

inline bool PushKeyEvent(const Window& window, const char* keyName, bool down, bool repeat = false,
                         KeyModifiers modifiers = {}) {
  return PushKeyEvent(window.Id(), keyName, down, repeat, modifiers);
}
inline bool PushMouseMotion(const Window& window, int x, int y, uintptr_t heldButtons = 0) {
  return PushMouseMotion(window.Id(), x, y, heldButtons);
}
inline bool PushMouseButton(const Window& window, int button, bool down, int x, int y) {
  return PushMouseButton(window.Id(), button, down, x, y);
}
inline bool PushMouseWheel(const Window& window, int notches, bool flipped = false) {
  return PushMouseWheel(window.Id(), notches, flipped);
}
inline bool PushWindowEvent(const Window& window, WindowEventKind kind, int data1 = 0, int data2 = 0) {
  return PushWindowEvent(window.Id(), kind, data1, data2);
}
// The quit request that SDL makes on a signal.
bool PushQuitEvent();

}  // namespace host
