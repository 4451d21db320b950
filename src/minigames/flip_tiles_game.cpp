/*
 * Scrambles a board of two-sided tiles, turns tiles on a click and redraws only what a click may
 * have changed. Calc records the clicked tile in lastCol_ and lastRow_, and Print uses it to limit
 * a partial redraw.
 */
#include "minigames/flip_tiles_game.h"

#include <algorithm>
#include <cstdlib>

#include "base/random.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "minigames/mini_game_manager.h"

void CFlipTilesGame::Press(int32_t col, int32_t row) {
  constexpr int32_t kAround[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& d : kAround) {
    const int32_t c = col + d[0], r = row + d[1];
    // Neighbours off the board are skipped, so a press in a corner turns three tiles.
    if (c < 0 || c >= kSide || r < 0 || r >= kSide) continue;
    int32_t& cell = board_[size_t(r * kSide + c)];
    cell = cell ? 0 : 1;
  }
}

int32_t CFlipTilesGame::Start() {
  board_.fill(0);
  // Scrambling a uniform board with real presses keeps it solvable, since repeating the same
  // presses undoes them.
  for (int32_t i = 0; i < kScramble; ++i) {
    const int32_t col = base::Rand() % kSide;
    const int32_t row = base::Rand() % kSide;
    Press(col, row);
  }
  cleared_ = 0;
  RequestFullUpdate();
  lastCol_ = lastRow_ = -1;
  return -1;
}

int32_t CFlipTilesGame::Calc() {
  // With -2 no tile is within one step, so a frame without a click redraws nothing; -1 would still
  // match tile (0, 0).
  lastCol_ = lastRow_ = -2;
  if (cleared_ || over_) return -1;
  int32_t col = 0, row = 0;
  if (GridClick(kSide, kSide, &col, &row)) {
    Press(col, row);
    lastCol_ = col;
    lastRow_ = row;
    // Any tile serves as the reference, as a board showing either picture throughout counts as
    // cleared.
    const int32_t value = board_[size_t(row * kSide + col)];
    cleared_ = std::all_of(board_.begin(), board_.end(), [value](int32_t v) { return v == value; }) ? 1 : 0;
  }
  if (LeftPressed() && MouseX() >= 0 && MouseY() >= 0)
    manager_->RequestSound(cleared_ ? CMiniGameManager::kClear : CMiniGameManager::kClick);
  return -1;
}

int32_t CFlipTilesGame::Print() {
  if (cleared_) {
    DrawWholePicture(board_[0] ? 1 : 0);
    RequestFullUpdate();
    return -1;
  }
  const int32_t tw = ScreenW() / kSide, th = ScreenH() / kSide;
  const bool full = IsFullUpdate() != 0;
  for (int32_t row = 0; row < kSide; ++row)
    for (int32_t col = 0; col < kSide; ++col) {
      // The 3 x 3 block around the click covers the five turned tiles.
      if (!full && (std::abs(col - lastCol_) > 1 || std::abs(row - lastRow_) > 1)) continue;
      const int32_t x = col * tw, y = row * th;
      if (CPicture* picture = pictures_[board_[size_t(row * kSide + col)] ? 1 : 0])
        picture->BltRect(x, y, x, y, tw, th, 0);
      AddUpdateRect(x, y, tw, th);
    }
  return -1;
}
