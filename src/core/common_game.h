// The game object: owns every subsystem object but the system file and is
// driven by the shell. Its virtual operations are what the screens, the script
// machine and the product layer call; the product's CGame derives from it.
#pragma once

#include <cstdint>

#include "host/window_messages.h"

class CCommonGame {
 public:
  virtual ~CCommonGame() = default;

  // What the shell asks of the game.
  virtual host::LRESULT WindowProc(host::Window* window, uint32_t message, host::WPARAM wParam,
                                   host::LPARAM lParam) = 0;
  virtual int OnGameStart() { return 1; }
  virtual void SetDesktopSize(int32_t width, int32_t height) = 0;
  virtual int32_t GetFrameTime() = 0;
  virtual int RunCustomFrame(int32_t elapsed) { return 0; }
  virtual int RunFrame(int32_t elapsed) = 0;
};
