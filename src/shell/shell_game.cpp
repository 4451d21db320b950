/*
 * Adapts a game object to the interface that the main loop and the window procedure call, passing
 * arguments and results through unchanged.
 */
#include "shell/shell_game.h"

#include "core/common_game.h"

namespace {

class CCommonGameDriver final : public CShellGame {
 public:
  explicit CCommonGameDriver(CCommonGame* game) : game_(game) {}
  host::LRESULT WindowProc(host::Window* window, uint32_t message, host::WPARAM wParam,
                           host::LPARAM lParam) override {
    return game_->WindowProc(window, message, wParam, lParam);
  }
  int OnGameStart() override { return game_->OnGameStart(); }
  void SetDesktopSize(int32_t width, int32_t height) override { game_->SetDesktopSize(width, height); }
  int32_t GetFrameTime() override { return game_->GetFrameTime(); }
  int RunFrame(int32_t elapsed) override { return game_->RunFrame(elapsed); }
  int RunCustomFrame(int32_t elapsed) override { return game_->RunCustomFrame(elapsed); }

 private:
  // Borrowed, not deleted here: the game must outlive the driver. RunGame deletes it only after
  // MainLoop has returned and its driver is gone.
  CCommonGame* game_;
};

}  // namespace

std::unique_ptr<CShellGame> DriveCommonGame(CCommonGame* game) { return std::make_unique<CCommonGameDriver>(game); }
