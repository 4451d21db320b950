/*
 * Shuffles the tiles and lets each click swap a cell with the hand. Board and hand together always
 * hold the sixteen tiles and a single -1, as long as both change only through swaps. Print redraws
 * everything each time because the held tile follows the mouse.
 */
#include "minigames/tile_swap_game.h"

#include <utility>

#include "base/random.h"
#include "graphics/picture.h"
#include "graphics/primitives.h"
#include "graphics/screen_buffer.h"
#include "minigames/mini_game_manager.h"

int32_t CTileSwapGame::Start() {
  for (int32_t i = 0; i < kSide * kSide; ++i) board_[size_t(i)] = i;
  for (int32_t i = 0; i < kSide * kSide; ++i) {
    // Column and row are drawn separately and joined to a cell, so column 3 and row 2 give 11. Any
    // order can be solved, since the player may swap freely.
    const int32_t col = base::Rand() % kSide;
    const int32_t other = col + (base::Rand() % kSide) * kSide;
    std::swap(board_[size_t(i)], board_[size_t(other)]);
  }
  cleared_ = 0;
  RequestFullUpdate();
  held_ = -1;
  return -1;
}

int32_t CTileSwapGame::Calc() {
  if (cleared_ || over_) return -1;
  int32_t col = 0, row = 0;
  if (GridClick(kSide, kSide, &col, &row)) {
    const int32_t cell = row * kSide + col;
    // With tile 9 in cell 5 and an empty hand, the first click leaves -1 in the cell and 9 in the
    // hand. Clicking cell 9 then puts it home and picks up the tile that was there.
    std::swap(board_[size_t(cell)], held_);
    // While a tile is held some cell contains -1, so the board cannot be complete and the check is
    // skipped.
    if (held_ == -1) {
      bool home = true;
      for (int32_t i = 0; i < kSide * kSide; ++i) home = home && board_[size_t(i)] == i;
      cleared_ = home ? 1 : 0;
    }
    manager_->RequestSound(cleared_                       ? CMiniGameManager::kClear
                           : board_[size_t(cell)] == cell ? CMiniGameManager::kGood
                                                          : CMiniGameManager::kClick);
  } else if (LeftPressed()) {
    manager_->RequestSound(CMiniGameManager::kClick);
  }
  return -1;
}

int32_t CTileSwapGame::Print() {
  RequestFullUpdate();
  if (cleared_) {
    DrawWholePicture(0);
    return -1;
  }
  const int32_t tw = ScreenW() / kSide, th = ScreenH() / kSide;
  CPicture* picture = pictures_[0];
  for (int32_t cell = 0; cell < kSide * kSide; ++cell) {
    const int32_t x = (cell % kSide) * tw, y = (cell / kSide) * th;
    const int32_t t = board_[size_t(cell)];
    if (t < 0)
      FillRect(x, y, tw, th, 0, 64, 128);
    else if (picture)
      picture->BltRect(x, y, (t % kSide) * tw, (t / kSide) * th, tw, th, 0);
  }
  // Drawn last to lie above the board; an eighth of the screen is half a tile, which centres it on
  // the mouse.
  if (held_ >= 0 && picture)
    picture->BltTranslucent(MouseX() - ScreenW() / 8, MouseY() - ScreenH() / 8, (held_ % kSide) * tw,
                            (held_ / kSide) * th, tw, th, 50);
  return -1;
}
