#include "shell/shell.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "base/encoding.h"
#include "core/common_game.h"
#include "core/game_factory.h"
#include "graphics/picture_pack.h"
#include "host/debug_log.h"
#include "host/game_folder.h"
#include "host/message_box.h"
#include "platform/movie_player.h"
#include "shell/main_control.h"

namespace {

CCommonGame* CreateGame(const CMainControl& shell) {
  int32_t width = 0, height = 0;
  shell.GetWindowSize(&width, &height);
  return CreateGameObject(shell.GetWindow(), shell.GetSystemFile(), width, height, shell.GetDesktopDepth());
}

// Every picture is read from the dwq folder or the packs in it, the screens'
// own from dwq\sys or the sys packs. A game folder without them would play
// without a picture and without a word; it is said before the game starts.
void SayMissingPictureFolders() {
  const auto isFolder = [](const char* path) {
    std::string disk;
    std::error_code error;
    return host::ResolveGamePath(path, &disk) && std::filesystem::is_directory(disk, error);
  };
  const char* missing = nullptr;
  if (!isFolder("dwq"))
    missing = "dwq";
  else if (!isFolder("dwq\\sys") && !PicturePacksHold("sys\\"))
    missing = "dwq\\sys";
  if (!missing) return;
  host::DebugLog("[start] the folder %s is missing\n", missing);
  host::ShowMessageBox(std::string(missing) + enc::GetBuiltInTexts().folderNotFound, "ERROR", host::kMbOk);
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
    host::ShowMessageBox(enc::GetBuiltInTexts().windowNotOpened + ("\n(" + shell.GetDisplayError() + ")"), "Error",
                         host::kMbOk | host::kMbIconWarning);
    exitCode = 1;
  } else if (CCommonGame* game = CreateGame(shell)) {
    SayMissingPictureFolders();
    shell.MainLoop(game);
    delete game;
  } else {
    host::ShowMessageBox(enc::GetBuiltInTexts().gameNotCreated, "Error", host::kMbOk | host::kMbIconWarning);
    exitCode = 1;
  }
  shell.Release();
  CMoviePlayer::FinishLoadingLibraries();
  return exitCode;
}
