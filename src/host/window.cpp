/*
 * Wraps SDL windows in objects that pass messages to a window procedure, and counts the users of
 * SDL's video so that it runs while at least one needs it. Each Window holds one such use from
 * Create to its destructor. A list of live windows leads from SDL's window ids back to the
 * objects. Destroy and the destructor are separate steps: the first tells the procedure and hides
 * the window, the second releases the SDL window.
 */
#include "host/window.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "host/event_pump.h"
#include "host/sdl_allocator.h"
#include "host/text_codec.h"

namespace host {
namespace {

// Successful StartVideo calls not yet matched by StopVideo; SDL's video is shut down when this
// returns to 0.
int g_videoUsers = 0;

// The pointers do not own their windows; Create adds each one and the destructor takes it out. The
// order is that of creation, which Main relies on.
std::vector<Window*>& LiveWindows() {
  static std::vector<Window*> windows;
  return windows;
}

// Video drivers that show nothing to anyone: used only when asked for by
// name (SDL_VIDEODRIVER), never as the fallback of a display that is missing.
bool ShowsNothing(const char* driver) {
  for (const char* invisible : {"offscreen", "dummy", "evdev"})
    if (SDL_strcasecmp(driver, invisible) == 0) return true;
  return false;
}

// Starts SDL's video on the first driver that reaches a display, with the
// reasons of those that did not.
bool InitVideo(std::string* error) {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // A driver asked for by name is the only one tried; its failure is final.
  if (asked && *asked) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
    if (error) *error = SDL_GetError();
    return false;
  }
  // The driver that reached a display stays the one of every later start.
  static std::string chosen;
  // If the remembered driver no longer starts, the full search below runs again.
  if (!chosen.empty()) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, chosen.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
  }
  std::string reasons;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string driver = SDL_GetVideoDriver(i) ? SDL_GetVideoDriver(i) : "";
    if (driver.empty() || ShowsNothing(driver.c_str())) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
      chosen = driver;
      return true;
    }
    // SDL's error text is read before the next attempt can replace it; the reasons are joined as
    // "driver: reason; driver: reason".
    reasons += (reasons.empty() ? "" : "; ") + driver + ": " + SDL_GetError();
  }
  // Otherwise the name of the last driver that failed would stay set as the hint.
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (error) *error = reasons.empty() ? "no video driver reaches a display" : reasons;
  return false;
}

}  // namespace

// Only the first user starts SDL. A failure leaves the count at 0, so a caller that got false must
// not call StopVideo.
bool StartVideo(std::string* error) {
  if (g_videoUsers == 0) {
    // Has to come before SDL starts, so that the blocks it then allocates come from these
    // functions.
    UseSdlAllocator();
    // The program decides itself when to end; SDL_QUIT only asks the window to close.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (!InitVideo(error)) return false;
    // Keys arrive as key messages only; no input method is opened.
    SDL_StopTextInput();
  }
  ++g_videoUsers;
  return true;
}

void StopVideo() {
  if (g_videoUsers == 0) return;
  if (--g_videoUsers == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, WindowProcedure procedure,
                                       std::string* error) {
  // The new window keeps this use of video; if SDL cannot make the window, it is given back below.
  if (!StartVideo(error)) return nullptr;
  uint32_t flags = settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  if (!settings.bordered) flags |= SDL_WINDOW_BORDERLESS;
  std::string title = ToUtf8(settings.title);
  SDL_Window* native = SDL_CreateWindow(title.c_str(), settings.x, settings.y, settings.clientWidth,
                                        settings.clientHeight, flags);
  if (!native) {
    if (error) *error = SDL_GetError();
    StopVideo();
    return nullptr;
  }
  std::unique_ptr<Window> window(new Window);
  window->native_ = native;
  window->id_ = SDL_GetWindowID(native);
  window->procedure_ = std::move(procedure);
  // Listed only when its id and procedure are set, so a lookup does not find a half-made window.
  LiveWindows().push_back(window.get());
  return window;
}

Window::~Window() {
  // The order matters: pending messages and the list entry go while the object is still whole, and
  // video is released last because SDL_DestroyWindow needs it running.
  DropMessagesFor(this);
  auto& live = LiveWindows();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  SDL_DestroyWindow(native_);
  StopVideo();
}

// Also finds a window after Destroy, until its object is deleted; Main skips such windows.
Window* Window::FromId(uint32_t id) {
  for (Window* w : LiveWindows()) {
    if (w->id_ == id) return w;
  }
  return nullptr;
}

Window* Window::Main() {
  for (Window* w : LiveWindows()) {
    if (!w->destroyed_) return w;
  }
  return nullptr;
}

// Calls the procedure directly and returns its answer, without going through a queue.
LRESULT Window::Send(uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (!procedure_) return DefWindowProc(this, message, wParam, lParam);
  return procedure_(this, message, wParam, lParam);
}

void Window::Destroy() {
  if (destroyed_) return;
  // Sent before the flag is set, so while the procedure handles this message Main can still return
  // this window.
  Send(WM_DESTROY, 0, 0);
  destroyed_ = true;
  // Only hidden here: the SDL window lasts until the destructor, so the other methods still have a
  // valid handle. A later Destroy does nothing.
  SDL_HideWindow(native_);
}

void Window::SetTitle(std::string_view title) {
  std::string utf8 = ToUtf8(title);
  SDL_SetWindowTitle(native_, utf8.c_str());
}

// The result is UTF-8, while SetTitle takes the build's encoding, so a title beyond ASCII cannot
// simply be passed back.
std::string Window::GetTitle() const { return SDL_GetWindowTitle(native_); }

void Window::SetClientSize(int width, int height) { SDL_SetWindowSize(native_, width, height); }
void Window::GetClientSize(int* width, int* height) const { SDL_GetWindowSize(native_, width, height); }
void Window::SetBordered(bool bordered) { SDL_SetWindowBordered(native_, bordered ? SDL_TRUE : SDL_FALSE); }
void Window::SetPosition(int x, int y) { SDL_SetWindowPosition(native_, x, y); }
void Window::GetPosition(int* x, int* y) const { SDL_GetWindowPosition(native_, x, y); }
bool Window::IsMaximized() const { return (SDL_GetWindowFlags(native_) & SDL_WINDOW_MAXIMIZED) != 0; }
void Window::Show() { SDL_ShowWindow(native_); }
void Window::Hide() { SDL_HideWindow(native_); }
void Window::Focus() { SDL_RaiseWindow(native_); }
// SDL keeps one cursor state for the whole program, so this affects every window.
void Window::SetCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

// Without a mapping the coordinates stay as they are.
void Window::MapToGame(int* x, int* y) const {
  if (map_) map_(x, y);
}

}  // namespace host
