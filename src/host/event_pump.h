// The program's message queue: messages the program posts itself, then every
// pending SDL event translated into the window-message vocabulary of
// host/window_messages.h (virtual-key codes with Windows' auto-repeat bit,
// mouse messages with the held-button mask in game coordinates, the wheel at
// 120 per notch, close, focus, paint, move and size). The main loop reads it
// through MessageSource, which tests replace with a scripted source.
#pragma once

#include <cstdint>

#include "host/window.h"
#include "host/window_messages.h"

namespace host {

struct Message {
  Window* window = nullptr;
  uint32_t message = WM_NULL;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

class MessageSource {
 public:
  virtual ~MessageSource() = default;
  // Takes the next waiting message; false when none is waiting.
  virtual bool Next(Message* out) = 0;
};

// The real source: posted messages first, then SDL's events, drained whole
// each time the posted queue runs dry. Messages for a destroyed window are
// dropped. WM_QUIT has no window.
class EventPump final : public MessageSource {
 public:
  bool Next(Message* out) override;
};

// Queues a message for a window (null: the main window).
void PostMessage(Window* window, uint32_t message, WPARAM wParam, LPARAM lParam);
// Asks the main window to close as its close box does (SDL_QUIT, that is a
// SIGINT or SIGTERM or the session ending, comes here): WM_CLOSE reaches the
// main window at the next EventPump::Next, or once a main window exists.
void RequestClose();
// Queues WM_QUIT with the exit code in wParam.
void PostQuitMessage(int exitCode);
// Hands a taken message to its window's procedure.
LRESULT DispatchMessage(const Message& message);
// What a window does with a message its procedure passes on: WM_CLOSE
// destroys the window, everything else is answered with 0.
LRESULT DefWindowProc(Window* window, uint32_t message, WPARAM wParam, LPARAM lParam);
// Forgets queued messages of a window that is going away.
void DropMessagesFor(const Window* window);

// The mouse as the last translated event reported it: position in game
// coordinates (-1, -1 once the pointer has left the window) and the held
// MK_ buttons; known is false until the first mouse event.
struct MouseReport {
  bool known = false;
  int x = 0, y = 0;
  uintptr_t heldButtons = 0;
};
MouseReport LastMouseReport();

}  // namespace host
