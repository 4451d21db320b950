#include "shell/shell.h"

#include "core/common_game.h"
#include "core/game_factory.h"
#include "host/message_box.h"
#include "platform/movie_player.h"
#include "shell/main_control.h"

namespace {

CCommonGame* CreateGame(const CMainControl& shell) {
  int32_t width = 0, height = 0;
  shell.GetWindowSize(&width, &height);
  return CreateGameObject(shell.GetWindow(), shell.GetSystemFile(), width, height, shell.GetDesktopDepth());
}

}  // namespace

int RunGame() {
  // Beside everything else the start does, so that they are open by the
  // time the start screen's codec check opens a movie.
  CMoviePlayer::StartLoadingLibraries();
  int exitCode = 0;
  CMainControl shell(nullptr, nullptr);
  if (!shell.CheckStartup()) {
    // A refused start is the player's answer; no display is a failure.
    if (!shell.GetDisplayError().empty()) exitCode = 1;
  } else if (!shell.CreateMainWindow()) {
    host::ShowMessageBox("The game window could not be opened (" + shell.GetDisplayError() + ").", "Error",
                         host::kMbOk | host::kMbIconWarning);
    exitCode = 1;
  } else if (CCommonGame* game = CreateGame(shell)) {
    shell.MainLoop(game);
    delete game;
  } else {
    host::ShowMessageBox("The game object could not be created; the program stops.", "Error",
                         host::kMbOk | host::kMbIconWarning);
    exitCode = 1;
  }
  shell.Release();
  CMoviePlayer::FinishLoadingLibraries();
  return exitCode;
}
