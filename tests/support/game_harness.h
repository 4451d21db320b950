// A headless game for tests: a temporary game folder, recorded message boxes
// and the product's game (or a test's subclass of it) constructed there,
// driven frame by frame with a chosen elapsed time. The screen buffer is the
// one the game draws into, so only one harness may run a game at a time.
//
//   GameHarness h;
//   h.Folder().Write("init/game.xtx", XtxFromPairs({{"frameTime", "40"}}));
//   WriteMinimalGameFiles(h.Folder());
//   CGame& game = h.Start();
//   h.RunFrames(3);
//   EXPECT_EQ(h.Pixel(10, 10), 0u);
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/common_game.h"
#include "host/window.h"
#include "product/game.h"
#include "support/game_folder_fixture.h"

namespace testsupport {

struct GameStart {
  int32_t width = 800, height = 600, colorDepth = 32;
  // A window (SDL's dummy video driver) for the display to present into;
  // without one the display has no surface and presents nothing.
  bool window = false;
  CSystemFile* systemFile = nullptr;  // not owned; none by default
};

class GameHarness {
 public:
  GameHarness() = default;
  ~GameHarness() { Stop(); }
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  // The game folder: write the files the test needs before Start.
  TempGameFolder& Folder() { return folder_; }
  RecordedBoxes& Boxes() { return boxes_; }

  // Constructs the game (CGame, or a subclass whose constructor takes the
  // same arguments as CGame's) in the folder; ends a running one first.
  template <class Game = CGame>
  Game& Start(GameStart start = {}) {
    Stop();
    if (start.window) window_ = OpenWindow(start.width, start.height);
    auto game = std::make_unique<Game>(window_.get(), start.systemFile, start.width, start.height, start.colorDepth);
    Game& ref = *game;
    game_ = std::move(game);
    return ref;
  }
  // Tears the game down (its destructor runs), then closes its window.
  void Stop();
  CCommonGame& Game() { return *game_; }

  // Runs frames as the main loop would; elapsed -1 takes the game's frame time.
  void RunFrames(int count, int32_t elapsed = -1);
  // Hands the waiting window messages (the posted ones, the movie player's
  // among them, and SDL's) to the game's window procedure, as the main loop
  // does between frames.
  void DispatchMessages();

  // The screen buffer.
  const uint32_t* ScreenPixels() const;
  int ScreenWidth() const;
  int ScreenHeight() const;
  uint32_t Pixel(int x, int y) const;
  // What the display shows (its texture at game size); empty without a window.
  std::vector<uint32_t> ShownPixels() const;
  // What the window was shown by the last frame's present, read back from
  // the window; empty without a window or where it is not the game's size.
  std::vector<uint32_t> PresentedPixels() const;

  // The captions and texts of the boxes shown so far, "caption: text".
  std::vector<std::string> BoxLines() const;

 private:
  static std::unique_ptr<host::Window> OpenWindow(int width, int height);

  TempGameFolder folder_;
  RecordedBoxes boxes_;
  std::unique_ptr<host::Window> window_;
  std::unique_ptr<CCommonGame> game_;
};

// Writes init\game.xtx (with the given keys), init\dataFile.xtx, empty
// script and engine tables but for the variable names of the special
// variables (support/variable_names.h), the start and message screens'
// sections, the name-colour table and the flow-chart map's section with
// nine empty charts, so that a game starts without a message box.
void WriteMinimalGameFiles(const TempGameFolder& folder,
                           const std::vector<std::pair<std::string, std::string>>& gameKeys = {});

// The game keys with "%sClassDisable" added for each of the modes, so that the
// game makes none of those engine screens and a test can stand its own in
// their place (SetModeClass) or run the frame with no screen at all.
std::vector<std::pair<std::string, std::string>> WithScreensLeftOut(
    std::vector<std::pair<std::string, std::string>> gameKeys, std::initializer_list<int32_t> modes);

}  // namespace testsupport
