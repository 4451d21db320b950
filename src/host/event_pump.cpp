/*
 * Turns SDL events into window messages and hands them out in order from one mutex-guarded queue
 * that posted messages share. EventPump::Next takes from the queue first; when that yields nothing
 * it translates the pending SDL events, adds a requested WM_CLOSE and tries again. The Translate
 * functions keep g_input current, since wheel messages and LastMouseReport take position and
 * buttons from it. g_input has no lock, so pumping and LastMouseReport belong on one thread. The
 * queue holds plain Window pointers, so DropMessagesFor has to run before a window's memory goes
 * away.
 */
#include "host/event_pump.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>

namespace host {
namespace {

// Posted messages may come from any thread; SDL's own queue is thread-safe too.
std::mutex g_queueLock;
std::deque<Message> g_queue;

// Input state the translation needs and SDL events do not all carry.
struct InputTracking {
  uintptr_t heldButtons = 0;  // MK_LBUTTON | MK_RBUTTON | MK_MBUTTON
  bool shift = false, ctrl = false;
  int lastX = 0, lastY = 0;  // game coordinates of the last mouse event
  bool mouseKnown = false;   // a mouse event has come
};
InputTracking g_input;

// A close asked for from outside the window, waiting for a main window.
std::atomic<bool> g_closeRequested{false};

// Takes the queue lock itself, so a caller must not hold it already. A null window is accepted
// here; PopQueued later discards such a message unless it is WM_QUIT.
void Enqueue(Window* window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  std::lock_guard<std::mutex> lock(g_queueLock);
  g_queue.push_back({window, message, wParam, lParam});
}

// The keypad as Windows reports it: digits with Num Lock on, navigation keys without.
int KeypadKey(SDL_Keycode sym, bool numLock) {
  static constexpr struct {
    SDL_Keycode sym;
    int digit, nav;
  } kKeypad[] = {
      {SDLK_KP_0, VK_NUMPAD0 + 0, VK_INSERT}, {SDLK_KP_1, VK_NUMPAD0 + 1, VK_END},
      {SDLK_KP_2, VK_NUMPAD0 + 2, VK_DOWN},   {SDLK_KP_3, VK_NUMPAD0 + 3, VK_NEXT},
      {SDLK_KP_4, VK_NUMPAD0 + 4, VK_LEFT},   {SDLK_KP_5, VK_NUMPAD0 + 5, VK_CLEAR},
      {SDLK_KP_6, VK_NUMPAD0 + 6, VK_RIGHT},  {SDLK_KP_7, VK_NUMPAD0 + 7, VK_HOME},
      {SDLK_KP_8, VK_NUMPAD0 + 8, VK_UP},     {SDLK_KP_9, VK_NUMPAD0 + 9, VK_PRIOR},
      {SDLK_KP_PERIOD, VK_DECIMAL, VK_DELETE},
  };
  for (const auto& k : kKeypad) {
    if (k.sym == sym) return numLock ? k.digit : k.nav;
  }
  return 0;
}

// The virtual-key code of a key; 0 for keys the game has no code for.
int VirtualKey(const SDL_Keysym& key) {
  SDL_Keycode sym = key.sym;
  // SDL numbers letters by their lower-case character, the virtual-key codes by the upper-case
  // one: SDLK_c is 2 past SDLK_a and gives 'C'.
  if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return VK_F1 + (sym - SDLK_F1);
  // Returns 0 for keys outside its table, which then go on to the switch. Keypad Enter and the
  // four operators are listed there because Num Lock does not change them.
  if (int k = KeypadKey(sym, (key.mod & KMOD_NUM) != 0)) return k;
  switch (sym) {
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_TAB: return VK_TAB;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    default: return 0;
  }
}

// SDL's mouse events carry no modifier keys, so the state comes from the Shift and Ctrl keys
// TranslateKey has seen.
uintptr_t ModifierMask() { return (g_input.shift ? MK_SHIFT : 0) | (g_input.ctrl ? MK_CONTROL : 0); }

uintptr_t ButtonBit(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return MK_LBUTTON;
    case SDL_BUTTON_RIGHT: return MK_RBUTTON;
    case SDL_BUTTON_MIDDLE: return MK_MBUTTON;
    default: return 0;
  }
}

// Falls back to the main window when the id matches none, and gives null when there is no main
// window either. The mouse functions stop on null; a key message is queued and dropped by
// PopQueued.
Window* Target(uint32_t windowId) {
  Window* w = Window::FromId(windowId);
  return w ? w : Window::Main();
}

// A key message's lParam: repeat count 1, bit 29 with Alt held, bit 30 when
// the key was already down, bit 31 on release (a 32-bit value, as Windows has it).
LPARAM KeyLParam(bool down, bool repeat, bool alt) {
  uint32_t v = 1;
  if (alt) v |= 1u << 29;
  if (repeat || !down) v |= 1u << 30;
  if (!down) v |= 1u << 31;
  // The cast through int32_t carries bit 31 into the upper half where LPARAM is wider than 32
  // bits: a plain release, 0xC0000001, becomes a negative value.
  return LPARAM(int32_t(v));
}

void TranslateKey(const SDL_KeyboardEvent& e) {
  int vk = VirtualKey(e.keysym);
  if (vk == 0) return;
  bool down = e.type == SDL_KEYDOWN;
  if (vk == VK_SHIFT) g_input.shift = down;
  if (vk == VK_CONTROL) g_input.ctrl = down;
  // When Alt itself is released the modifier state may no longer show it, so the key counts as Alt
  // by its code too.
  bool alt = (e.keysym.mod & KMOD_ALT) != 0 || vk == VK_MENU;
  // Alt combinations and F10 are system keys, unless Ctrl is held too.
  bool system = (alt && (e.keysym.mod & KMOD_CTRL) == 0) || vk == VK_F10;
  uint32_t message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  bool repeat = down && e.repeat != 0;
  // Bit 29 needs both Alt and a system message: Ctrl+Alt+A arrives as WM_KEYDOWN without it, and
  // F10 alone as WM_SYSKEYDOWN without it.
  Enqueue(Target(e.windowID), message, WPARAM(vk), KeyLParam(down, repeat, alt && system));
}

void TranslateMotion(const SDL_MouseMotionEvent& e) {
  Window* w = Target(e.windowID);
  if (!w) return;
  int x = e.x, y = e.y;
  w->MapToGame(&x, &y);
  g_input.lastX = x;
  g_input.lastY = y;
  g_input.mouseKnown = true;
  // Rebuilt from the event's own state rather than adjusted, so a button change that brought no
  // event is put right by the next move.
  g_input.heldButtons = ((e.state & SDL_BUTTON_LMASK) ? MK_LBUTTON : 0) |
                        ((e.state & SDL_BUTTON_RMASK) ? MK_RBUTTON : 0) |
                        ((e.state & SDL_BUTTON_MMASK) ? MK_MBUTTON : 0);
  // HTCLIENT in the low word, the mouse message in the high word.
  Enqueue(w, WM_SETCURSOR, 0, MakeLParam(1, int(WM_MOUSEMOVE)));
  Enqueue(w, WM_MOUSEMOVE, g_input.heldButtons | ModifierMask(), MakeLParam(x, y));
}

void TranslateButton(const SDL_MouseButtonEvent& e) {
  uintptr_t bit = ButtonBit(e.button);
  Window* w = Target(e.windowID);
  if (bit == 0 || !w) return;
  bool down = e.type == SDL_MOUSEBUTTONDOWN;
  int x = e.x, y = e.y;
  w->MapToGame(&x, &y);
  g_input.lastX = x;
  g_input.lastY = y;
  g_input.mouseKnown = true;
  // The mask changes before the message is queued, so a press includes its own button and a
  // release does not. With the right button held, pressing the left one sends both bits and
  // releasing it sends MK_RBUTTON alone.
  if (down) {
    g_input.heldButtons |= bit;
  } else {
    g_input.heldButtons &= ~bit;
  }
  uint32_t message = 0;
  if (bit == MK_LBUTTON) message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
  if (bit == MK_RBUTTON) message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
  if (bit == MK_MBUTTON) message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
  Enqueue(w, message, g_input.heldButtons | ModifierMask(), MakeLParam(x, y));
}

void TranslateWheel(const SDL_MouseWheelEvent& e) {
  Window* w = Target(e.windowID);
  // A flipped wheel reports its direction reversed; negating it gives the usual sign. Purely
  // horizontal scrolling has y = 0 and sends nothing.
  int notches = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y;
  if (!w || notches == 0) return;
  // The delta has to fit a signed 16-bit high word: 300 notches would be 36000 and become 32767.
  // One notch down is -120, stored as 0xFF88.
  int delta = std::clamp(notches * WHEEL_DELTA, -32768, 32767);
  WPARAM wParam = (WPARAM(uint16_t(delta)) << 16) | g_input.heldButtons | ModifierMask();
  // Uses the last tracked position, which is -1, -1 after the pointer has left with no button
  // held.
  Enqueue(w, WM_MOUSEWHEEL, wParam, MakeLParam(g_input.lastX, g_input.lastY));
}

void TranslateWindowEvent(const SDL_WindowEvent& e) {
  // Looks up the exact window instead of using Target: a close or focus event for an unknown
  // window must not reach the main one.
  Window* w = Window::FromId(e.windowID);
  if (!w) return;
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
      Enqueue(w, WM_CLOSE, 0, 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Enqueue(w, WM_ACTIVATEAPP, 1, 0);
      Enqueue(w, WM_ACTIVATE, WA_ACTIVE, 0);
      Enqueue(w, WM_SETFOCUS, 0, 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Enqueue(w, WM_ACTIVATE, WA_INACTIVE, 0);
      Enqueue(w, WM_ACTIVATEAPP, 0, 0);
      Enqueue(w, WM_KILLFOCUS, 0, 0);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      Enqueue(w, WM_PAINT, 0, 0);
      break;
    case SDL_WINDOWEVENT_LEAVE:
      // The cursor is off the client area (the game draws no pointer then);
      // while a button is held the capture goes on reporting moves.
      if (g_input.heldButtons == 0) g_input.lastX = g_input.lastY = -1;
      break;
    case SDL_WINDOWEVENT_MOVED:
      Enqueue(w, WM_MOVE, 0, MakeLParam(e.data1, e.data2));
      break;
    case SDL_WINDOWEVENT_RESIZED:
      Enqueue(w, WM_SIZE, SIZE_RESTORED, MakeLParam(e.data1, e.data2));
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED: {
      // These three events carry no size of their own, so the client size is asked from the
      // window.
      int cw = 0, ch = 0;
      w->GetClientSize(&cw, &ch);
      WPARAM kind = e.event == SDL_WINDOWEVENT_MAXIMIZED   ? SIZE_MAXIMIZED
                    : e.event == SDL_WINDOWEVENT_MINIMIZED ? SIZE_MINIMIZED
                                                           : SIZE_RESTORED;
      Enqueue(w, WM_SIZE, kind, MakeLParam(cw, ch));
      break;
    }
    default:
      break;
  }
}

void Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      TranslateKey(e.key);
      break;
    case SDL_MOUSEMOTION:
      TranslateMotion(e.motion);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      TranslateButton(e.button);
      break;
    case SDL_MOUSEWHEEL:
      TranslateWheel(e.wheel);
      break;
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(e.window);
      break;
    case SDL_QUIT:  // a signal or the session ending: ask the window to close
      RequestClose();
      break;
    default:
      break;
  }
}

// Skips messages without a window or for a destroyed one until it finds one to deliver. The check
// is made on taking, so messages queued before the window was destroyed are dropped as well.
bool PopQueued(Message* out) {
  std::lock_guard<std::mutex> lock(g_queueLock);
  while (!g_queue.empty()) {
    Message m = g_queue.front();
    g_queue.pop_front();
    if (m.message == WM_QUIT || (m.window && !m.window->IsDestroyed())) {
      *out = m;
      return true;
    }
  }
  return false;
}

}  // namespace

bool EventPump::Next(Message* out) {
  if (PopQueued(out)) return true;
  // Posted messages still work when SDL's event system is not running.
  if (SDL_WasInit(SDL_INIT_EVENTS) != 0) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e);
  }
  // Tested after the SDL events, so an SDL_QUIT among them takes effect in this same call. Without
  // a main window the flag stays set for a later call, and several requests before it is served
  // give one WM_CLOSE.
  if (g_closeRequested.load()) {
    if (Window* w = Window::Main()) {
      g_closeRequested = false;
      Enqueue(w, WM_CLOSE, 0, 0);
    }
  }
  return PopQueued(out);
}

void RequestClose() { g_closeRequested = true; }

// With no main window to fall back on the message is dropped, unlike a RequestClose, which waits
// for one.
void PostMessage(Window* window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (!window) window = Window::Main();
  if (window) Enqueue(window, message, wParam, lParam);
}

// Joins the end of the queue, so messages posted earlier are delivered first. DispatchMessage
// answers it with 0, so the loop that takes messages has to recognise WM_QUIT itself.
void PostQuitMessage(int exitCode) { Enqueue(nullptr, WM_QUIT, WPARAM(exitCode), 0); }

LRESULT DispatchMessage(const Message& message) {
  if (!message.window) return 0;
  return message.window->Send(message.message, message.wParam, message.lParam);
}

LRESULT DefWindowProc(Window* window, uint32_t message, WPARAM, LPARAM) {
  if (message == WM_CLOSE && window) window->Destroy();
  return 0;
}

// Reflects the events translated so far, not the message being handled: Next translates all
// pending events at once, so the report may be ahead of messages still queued.
MouseReport LastMouseReport() {
  MouseReport report;
  report.known = g_input.mouseKnown;
  report.x = g_input.lastX;
  report.y = g_input.lastY;
  report.heldButtons = g_input.heldButtons;
  return report;
}

// Compares addresses without touching the window, and keeps the remaining messages in order.
void DropMessagesFor(const Window* window) {
  std::lock_guard<std::mutex> lock(g_queueLock);
  g_queue.erase(std::remove_if(g_queue.begin(), g_queue.end(), [window](const Message& m) { return m.window == window; }),
                g_queue.end());
}

}  // namespace host
