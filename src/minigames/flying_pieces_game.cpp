/*
 * Moves the flyers, lets the player catch one with a press and put it down with the next, and
 * draws the board. Each flyer's target ties it to a cell, while held_ names the caught one, which
 * is inactive and so neither moves nor can be caught. Calc changes this state and Print only reads
 * it.
 */
#include "minigames/flying_pieces_game.h"

#include "base/random.h"
#include "graphics/picture.h"
#include "graphics/primitives.h"
#include "graphics/screen_buffer.h"
#include "minigames/mini_game_manager.h"

namespace {

int32_t PieceW() { return GetScreenWidth() / 8; }
int32_t PieceH() { return GetScreenHeight() / 8; }

}  // namespace

// The cells are one piece apart: on a screen 800 wide they start at x 150, 350 and 550.
int32_t CFlyingPiecesGame::CellX(int32_t cell) { return ScreenW() / 16 + PieceW() + (cell % 3) * 2 * PieceW(); }
int32_t CFlyingPiecesGame::CellY(int32_t cell) { return ScreenH() / 16 + PieceH() + (cell / 3) * 2 * PieceH(); }

int32_t CFlyingPiecesGame::CellAt(int32_t x, int32_t y) {
  for (int32_t cell = 0; cell < kCells; ++cell)
    if (x >= CellX(cell) && x < CellX(cell) + PieceW() && y >= CellY(cell) && y < CellY(cell) + PieceH())
      return cell;
  return -1;
}

void CFlyingPiecesGame::Launch(Flyer& f) const {
  const int32_t W = ScreenW(), H = ScreenH(), fw = PieceW(), fh = PieceH();
  const int32_t side = base::Rand() % 4;
  f.x = base::Rand() % (W + 2 * fw) + fw;
  f.y = base::Rand() % (H + 2 * fh) + fh;
  const int32_t signX = base::Rand() % 2 ? 1 : -1;
  f.vx = signX * (base::Rand() % 7 + 3);
  const int32_t signY = base::Rand() % 2 ? 1 : -1;
  f.vy = signY * (base::Rand() % 7 + 3);
  auto positive = [](int32_t v) { return v < 0 ? -v : v; };
  // The entry side replaces one coordinate and turns that speed inward, so the flyer starts just
  // outside the screen and heads into it.
  switch (side) {
    case 0: f.y = -fh, f.vy = positive(f.vy); break;
    case 1: f.y = H + fh, f.vy = -positive(f.vy); break;
    case 2: f.x = -fw, f.vx = positive(f.vx); break;
    default: f.x = W + fw, f.vx = -positive(f.vx); break;
  }
}

void CFlyingPiecesGame::NewSource(Flyer& f) const {
  // These areas lie between the board's cells (x 50, 250, 450 or 650 on a screen 800 wide), so a
  // flyer without a target does not show the picture part of any cell.
  f.sourceX = ScreenW() / 16 + (base::Rand() % 4) * 2 * PieceW();
  f.sourceY = ScreenH() / 16 + (base::Rand() % 4) * 2 * PieceH();
}

int32_t CFlyingPiecesGame::Start() {
  filled_.fill(0);
  for (int32_t i = 0; i < kFlyers; ++i) {
    Flyer& f = flyers_[size_t(i)];
    f = Flyer{};
    f.active = 1;
    if (i < kCells) {
      f.target = i;
      f.picture = 0;
      // A piece shows the part of the picture that lies at its own cell.
      f.sourceX = CellX(i);
      f.sourceY = CellY(i);
    } else {
      f.target = -1;
      f.picture = 1;
      NewSource(f);
    }
    Launch(f);
  }
  cleared_ = 0;
  RequestFullUpdate();
  held_ = -1;
  return -1;
}

int32_t CFlyingPiecesGame::Calc() {
  if (cleared_ || over_) return -1;
  const int32_t W = ScreenW(), H = ScreenH(), fw = PieceW(), fh = PieceH();
  for (Flyer& f : flyers_) {
    if (!f.active) continue;
    const int32_t x = f.x + f.vx, y = f.y + f.vy;
    // The limits lie no nearer than the entry positions, so a flyer just launched at an edge is
    // not thrown out there.
    if (x < -2 * fw || x > W + fw || y < -2 * fh || y > H + fh) {
      // A piece with a target keeps its source area, which belongs to its cell.
      if (f.target < 0) NewSource(f);
      Launch(f);
    } else {
      f.x = x, f.y = y;
    }
  }
  if (!LeftPressed()) return -1;
  const int32_t mx = MouseX(), my = MouseY();
  if (held_ < 0) {
    // Searched from the last flyer down because Print draws in rising order, so the one on top is
    // caught.
    for (int32_t i = kFlyers - 1; i >= 0; --i) {
      Flyer& f = flyers_[size_t(i)];
      if (f.active && f.x <= mx && mx < f.x + fw && f.y <= my && my < f.y + fh) {
        f.active = 0;
        held_ = i;
        manager_->RequestSound(CMiniGameManager::kClick);
        break;
      }
    }
    return -1;
  }
  Flyer& f = flyers_[size_t(held_)];
  const int32_t cell = CellAt(mx, my);
  // Released before the cell is checked: on a miss, a filled cell or a wrong one the flyer goes on
  // from where it was caught.
  held_ = -1;
  f.active = 1;
  if (cell < 0 || filled_[size_t(cell)]) return -1;
  // A flyer without a target has -1 here, so it is wrong on every open cell.
  if (cell != f.target) {
    manager_->RequestSound(CMiniGameManager::kBad);
    return -1;
  }
  filled_[size_t(cell)] = 1;
  // The placed piece flies on as a decoy, still cut from the first picture.
  f.target = -1;
  NewSource(f);
  Launch(f);
  bool all = true;
  for (int32_t v : filled_) all = all && v;
  cleared_ = all ? 1 : 0;
  manager_->RequestSound(cleared_ ? CMiniGameManager::kClear : CMiniGameManager::kGood);
  return -1;
}

int32_t CFlyingPiecesGame::Print() {
  RequestFullUpdate();
  DrawWholePicture(0);
  if (cleared_) return -1;
  const int32_t fw = PieceW(), fh = PieceH();
  for (int32_t cell = 0; cell < kCells; ++cell)
    if (!filled_[size_t(cell)]) BlendRect(CellX(cell), CellY(cell), fw, fh, 32, 64, 128, 80);
  for (const Flyer& f : flyers_)
    if (f.active && pictures_[f.picture]) pictures_[f.picture]->BltTranslucent(f.x, f.y, f.sourceX, f.sourceY, fw, fh, 50);
  if (held_ >= 0) {
    const Flyer& f = flyers_[size_t(held_)];
    // Drawn last, over everything else, and centred on the mouse: a sixteenth of the screen is
    // half a piece.
    if (CPicture* p = pictures_[f.picture])
      p->BltRect(MouseX() - ScreenW() / 16, MouseY() - ScreenH() / 16, f.sourceX, f.sourceY, fw, fh, 0);
  }
  return -1;
}
