/*
 * Builds SDL event records by hand and queues them, so that they reach the program through the
 * same queue as real input. The functions that take a window id start from a zeroed event, fill in
 * the fields of their kind and finish in Push, which stamps the time. SDL's own record of held
 * keys and buttons does not change, so code that asks SDL for device state will not see this
 * input.
 */
#include "host/synthetic_events.h"

#include <SDL.h>

namespace host {
namespace {

// SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
// number on an error; the last two both become false.
bool Push(SDL_Event& e) {
  e.common.timestamp = SDL_GetTicks();
  return SDL_PushEvent(&e) == 1;
}

// SDL orders its bits left, middle, right, so the bits are translated one by one: left and right
// held together give 1 + 4 = 5.
uint32_t SdlButtonMask(uintptr_t held) {
  return ((held & MK_LBUTTON) ? SDL_BUTTON_LMASK : 0) | ((held & MK_RBUTTON) ? SDL_BUTTON_RMASK : 0) |
         ((held & MK_MBUTTON) ? SDL_BUTTON_MMASK : 0);
}

}  // namespace

bool PushKeyEvent(uint32_t windowId, const char* keyName, bool down, bool repeat, KeyModifiers modifiers) {
  SDL_Keycode sym = SDL_GetKeyFromName(keyName);
  if (sym == SDLK_UNKNOWN) return false;
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = windowId;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = sym;
  // The scancode follows from the current keyboard layout.
  e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
  // Modifiers are only flags on this event; no separate Shift, Ctrl or Alt key events are queued.
  uint16_t mod = KMOD_NONE;
  if (modifiers.shift) mod |= KMOD_LSHIFT;
  if (modifiers.ctrl) mod |= KMOD_LCTRL;
  if (modifiers.alt) mod |= KMOD_LALT;
  if (modifiers.numLock) mod |= KMOD_NUM;
  e.key.keysym.mod = mod;
  return Push(e);
}

bool PushMouseMotion(uint32_t windowId, int x, int y, uintptr_t heldButtons) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = windowId;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.state = SdlButtonMask(heldButtons);
  return Push(e);
}

bool PushMouseButton(uint32_t windowId, int button, bool down, int x, int y) {
  // Indexed by our button number, whose order differs from SDL's: 1 is the right button here,
  // while SDL counts the middle one second.
  static constexpr uint8_t kButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
  if (button < 0 || button > 2) return false;
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = windowId;
  e.button.button = kButtons[button];
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  return Push(e);
}

bool PushMouseWheel(uint32_t windowId, int notches, bool flipped) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = windowId;
  // A flipped device reports the opposite sign along with the direction flag, so 2 notches flipped
  // are sent as -2 and still mean the same turn.
  e.wheel.y = flipped ? -notches : notches;
  e.wheel.preciseY = float(e.wheel.y);
  e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  return Push(e);
}

bool PushWindowEvent(uint32_t windowId, WindowEventKind kind, int data1, int data2) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = windowId;
  e.window.data1 = data1;
  e.window.data2 = data2;
  // A new kind needs a case here; without one the event keeps the zero subtype, which is
  // SDL_WINDOWEVENT_NONE.
  switch (kind) {
    case WindowEventKind::kClose: e.window.event = SDL_WINDOWEVENT_CLOSE; break;
    case WindowEventKind::kFocusGained: e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED; break;
    case WindowEventKind::kFocusLost: e.window.event = SDL_WINDOWEVENT_FOCUS_LOST; break;
    case WindowEventKind::kExposed: e.window.event = SDL_WINDOWEVENT_EXPOSED; break;
    case WindowEventKind::kMoved: e.window.event = SDL_WINDOWEVENT_MOVED; break;
    case WindowEventKind::kResized: e.window.event = SDL_WINDOWEVENT_RESIZED; break;
    case WindowEventKind::kMaximized: e.window.event = SDL_WINDOWEVENT_MAXIMIZED; break;
    case WindowEventKind::kLeave: e.window.event = SDL_WINDOWEVENT_LEAVE; break;
  }
  return Push(e);
}

bool PushQuitEvent() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  return Push(e);
}

}  // namespace host
