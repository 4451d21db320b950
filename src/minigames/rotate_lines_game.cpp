/*
 * Keeps a board of tile numbers, where a tile is home when its number equals its cell, and turns
 * one line of four per click. Start scrambles with the same Rotate the player uses. Calc leaves
 * the turned line in lastLine_ for Print, which then redraws those four cells only, unless a full
 * update is due.
 */
#include "minigames/rotate_lines_game.h"

#include "base/random.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "minigames/mini_game_manager.h"

namespace {

struct Line {
  int32_t col, row, dx, dy;
};
// Edge cell and direction of movement of each line.
constexpr Line kLineTable[CRotateLinesGame::kLines] = {
    {1, 0, 0, 1}, {2, 0, 0, 1}, {1, 3, 0, -1}, {2, 3, 0, -1},
    {0, 1, 1, 0}, {0, 2, 1, 0}, {3, 1, -1, 0}, {3, 2, -1, 0},
};

int32_t CellOf(const Line& l, int32_t k) { return (l.row + k * l.dy) * CRotateLinesGame::kSide + l.col + k * l.dx; }

}  // namespace

void CRotateLinesGame::Rotate(int32_t line) {
  if (line < 0 || line >= kLines) return;
  const Line& l = kLineTable[line];
  // The far tile is saved, then the others are moved starting from the far end, so each is read
  // before it is overwritten. Tiles a, b, c, d become d, a, b, c.
  const int32_t far = board_[size_t(CellOf(l, 3))];
  for (int32_t k = 3; k > 0; --k) board_[size_t(CellOf(l, k))] = board_[size_t(CellOf(l, k - 1))];
  board_[size_t(CellOf(l, 0))] = far;
}

int32_t CRotateLinesGame::LineAt(int32_t col, int32_t row) {
  for (int32_t i = 0; i < kLines; ++i)
    if (kLineTable[i].col == col && kLineTable[i].row == row) return i;
  return -1;
}

bool CRotateLinesGame::IsSolved() const {
  for (int32_t i = 0; i < kSide * kSide; ++i)
    if (board_[size_t(i)] != i) return false;
  return true;
}

int32_t CRotateLinesGame::Start() {
  for (int32_t i = 0; i < kSide * kSide; ++i) board_[size_t(i)] = i;
  // Real turns keep the puzzle solvable, as each line has a partner running the other way. One
  // turn is an odd permutation, so an odd number of them never ends on the solved board; an even
  // kScramble could.
  for (int32_t i = 0; i < kScramble; ++i) Rotate(base::Rand() % kLines);
  cleared_ = 0;
  RequestFullUpdate();
  lastLine_ = -1;
  return -1;
}

int32_t CRotateLinesGame::Calc() {
  // Cleared on every call, so a turn is redrawn once and not again on later frames.
  lastLine_ = -1;
  if (cleared_ || over_) return -1;
  int32_t col = 0, row = 0;
  if (GridClick(kSide, kSide, &col, &row)) {
    const int32_t line = LineAt(col, row);
    if (line >= 0) {
      Rotate(line);
      lastLine_ = line;
      cleared_ = IsSolved() ? 1 : 0;
    }
  }
  // The sound also answers clicks that turn nothing.
  if (LeftPressed() && MouseX() >= 0 && MouseY() >= 0)
    manager_->RequestSound(cleared_ ? CMiniGameManager::kClear : CMiniGameManager::kClick);
  return -1;
}

int32_t CRotateLinesGame::Print() {
  const int32_t tw = ScreenW() / kSide, th = ScreenH() / kSide;
  if (cleared_) {
    DrawWholePicture(0);
    RequestFullUpdate();
    return -1;
  }
  CPicture* picture = pictures_[0];
  auto drawCell = [&](int32_t cell) {
    const int32_t t = board_[size_t(cell)];
    const int32_t x = (cell % kSide) * tw, y = (cell / kSide) * th;
    // The tile number gives its place in the picture: tile 14 is cut from column 2, row 3,
    // whatever cell it is in.
    if (picture) picture->BltRect(x, y, (t % kSide) * tw, (t / kSide) * th, tw, th, 0);
    AddUpdateRect(x, y, tw, th);
  };
  if (IsFullUpdate()) {
    for (int32_t cell = 0; cell < kSide * kSide; ++cell) drawCell(cell);
  } else if (lastLine_ >= 0) {
    for (int32_t k = 0; k < kSide; ++k) drawCell(CellOf(kLineTable[lastLine_], k));
  }
  return -1;
}
