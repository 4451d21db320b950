// How the game makes its display and changes the screen mode: the game asks
// for a new display at start and after every switch between window and full
// screen. The platform's is the default; tests give their own to watch the
// switch and make the mode change fail.
#pragma once

#include <cstdint>
#include <memory>

class CDirectDrawDisplay;
namespace host {
class Window;
}

class DisplayFactory {
 public:
  virtual ~DisplayFactory() = default;
  // The display of the window at the game's screen size (never null; a
  // display that could not be made presents nothing).
  virtual std::unique_ptr<CDirectDrawDisplay> CreateDisplay(host::Window* window, int32_t width, int32_t height);
  // Puts the window into full screen or back: 0 when done, else the failure
  // as a display-change result (-1 failed, -2 bad mode, ...).
  virtual int ChangeScreenMode(host::Window* window, int fullScreen);
};
