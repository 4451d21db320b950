// The game object as the shell drives it: the six operations the main loop
// and the window procedure use. The real game object reaches the shell
// through DriveCommonGame; the shell's tests drive the loop with their own.
#pragma once

#include <cstdint>
#include <memory>

#include "host/window_messages.h"

class CCommonGame;

class CShellGame {
 public:
  virtual ~CShellGame() = default;
  virtual host::LRESULT WindowProc(host::Window* window, uint32_t message, host::WPARAM wParam,
                                   host::LPARAM lParam) = 0;
  // Non-zero to run.
  virtual int OnGameStart() = 0;
  virtual void SetDesktopSize(int32_t width, int32_t height) = 0;
  // Milliseconds from one frame to the next.
  virtual int32_t GetFrameTime() = 0;
  virtual int RunFrame(int32_t elapsed) = 0;
  virtual int RunCustomFrame(int32_t elapsed) = 0;
};

// Forwards to the game object's own operations; the game stays the caller's.
std::unique_ptr<CShellGame> DriveCommonGame(CCommonGame* game);
