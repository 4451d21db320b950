// The switch between the program's window and full screen. Desktop full
// screen is asked of the window manager; an X server without one never
// carries the request out (the window keeps its size while SDL takes it for
// the desktop's), so there the window is sized to its screen directly.
#include <SDL.h>
#include <SDL_syswm.h>

#include "host/debug_log.h"
#include "host/window.h"
#include "platform/direct_draw_display.h"

// Last: Xlib's macros (None, Success, ...) stay out of the headers above.
#ifdef GAME_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace {

// False on an X server where no window manager announces itself.
bool HasWindowManager(SDL_Window* window) {
#ifdef GAME_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int result = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &data);
  if (data) XFree(data);
  return result == Success && type == XA_WINDOW && count == 1;
#else
  (void)window;
  return true;
#endif
}

}  // namespace

int ChangeScreenMode(host::Window* window, int fullScreen) {
  if (!window || !window->Native()) return -1;
  SDL_Window* native = window->Native();
  if (fullScreen && !HasWindowManager(native)) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(native), &bounds) != 0) return -1;
    SDL_SetWindowBordered(native, SDL_FALSE);
    SDL_SetWindowPosition(native, bounds.x, bounds.y);
    SDL_SetWindowSize(native, bounds.w, bounds.h);
    SDL_RaiseWindow(native);
    return 0;
  }
  if (SDL_SetWindowFullscreen(native, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    host::DebugLog("display: screen mode not changed: %s\n", SDL_GetError());
    return -1;
  }
  return 0;
}
