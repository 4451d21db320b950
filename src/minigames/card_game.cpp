/*
 * Maps card numbers to sheet cells, shuffles and draws cards, and times the animated steps of a
 * card game. A step starts with BeginStep and takes one AdvanceStep per frame; when that returns
 * true, the caller applies the result and must leave the state itself, for instance through
 * FinishStep or FinishCleared. Once cleared_ or over_ is set, PrintEnded takes over the drawing.
 */
#include "minigames/card_game.h"

#include <algorithm>
#include <utility>

#include "base/random.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "minigames/mini_game_manager.h"

void CCardGame::SheetCell(int32_t n, int narrow, int32_t* col, int32_t* row) {
  if (!narrow) {
    *col = n % 13;
    *row = n / 13;
    return;
  }
  // The last suit's ranks 10 to 12, the jokers and the special cells run on from row 5, ten to a
  // row: 54 lands at column 5.
  if (n >= 49) {
    *col = (n - 49) % 10;
    *row = (n - 49) / 10 + 5;
    return;
  }
  const int32_t suit = n / 13, rank = n % 13;
  // Ranks 10 to 12 of the first three suits share row 4: card 24 (suit 1, rank 11) lands at column
  // 4.
  if (rank <= 9) {
    *col = rank;
    *row = suit;
  } else {
    *col = rank + 3 * suit - 10;
    *row = 4;
  }
}

std::vector<int32_t> CCardGame::Shuffle(int32_t n) {
  std::vector<int32_t> deck(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) deck[size_t(i)] = i;
  // The offset is 0 to n - 2, so a card may stay in place; n must not be 1, since the remainder is
  // taken by n - 1.
  for (int32_t i = 0; i < n; ++i) std::swap(deck[size_t(i)], deck[size_t((i + base::Rand() % (n - 1)) % n)]);
  return deck;
}

// The pile must not be empty.
int32_t CCardGame::TakeTop(std::vector<int32_t>& pile) {
  const int32_t card = pile.back();
  pile.pop_back();
  return card;
}

int32_t CCardGame::CardW() const { return manager_->GetKindCellSize(CMiniGameManager::kTrump).width; }
int32_t CCardGame::CardH() const { return manager_->GetKindCellSize(CMiniGameManager::kTrump).height; }

void CCardGame::DrawCard(int32_t card, int32_t x, int32_t y, int32_t percent, bool highlight, int32_t mark) const {
  CPicture* sheet = manager_->GetKindPicture(CMiniGameManager::kTrump);
  if (!sheet || card < 0) return;
  const int32_t w = CardW(), h = CardH();
  const int narrow = manager_->IsNarrowCardSheet();
  auto cell = [&](int32_t n, int32_t p) {
    int32_t col = 0, row = 0;
    SheetCell(n, narrow, &col, &row);
    if (p >= 100)
      sheet->BltRect(x, y, col * w, row * h, w, h, 1);
    else
      sheet->BltTranslucentKeyed(x, y, col * w, row * h, w, h, p);
  };
  cell(card, percent);
  if (highlight) cell(kHighlight, 100);
  if (mark >= 0) cell(mark, 100);
}

// Gives 99 at frame 0, 50 at frame 10 and 1 from frame 20 on.
int32_t CCardGame::FadeOutPercent() const { return std::clamp((20 - counter_) * 100 / 20, 1, 99); }

// The margin is half a gap: with a screen 800 wide and cards of 70, the margin is 22 and the pitch
// 114.
int32_t CCardGame::TableMargin(int32_t w) { return (GetScreenWidth() - 7 * w) / 14; }
int32_t CCardGame::TablePitch(int32_t w) { return w + (GetScreenWidth() - 7 * w) / 7; }
int32_t CCardGame::TableRowStep(int32_t h) { return (GetScreenHeight() - h - 16) / 6; }

bool CCardGame::MouseIn(int32_t x, int32_t y) const {
  const int32_t mx = MouseX(), my = MouseY();
  return mx >= x && mx < x + CardW() && my >= y && my < y + CardH();
}

void CCardGame::BeginStep(int32_t state, int32_t frames) {
  state_ = state;
  counter_ = 0;
  frames_ = frames;
  RequestFullUpdate();
}

bool CCardGame::AdvanceStep() {
  // A click jumps to the last count, so the caller finishes the step through the same path as when
  // it runs out.
  counter_ = Clicked() ? frames_ : counter_ + 1;
  RequestFullUpdate();
  return counter_ >= frames_;
}

void CCardGame::SetHover(int32_t place, bool fullUpdateOnChange) {
  lastHover_ = hover_;
  if (place != hover_ && fullUpdateOnChange) RequestFullUpdate();
  hover_ = place;
}

void CCardGame::FinishCleared() {
  state_ = kIdle;
  cleared_ = 1;
  manager_->RequestSound(CMiniGameManager::kClear);
}

void CCardGame::FinishStep(bool noMoveLeft) {
  state_ = kIdle;
  if (noMoveLeft) {
    over_ = 1;
    manager_->RequestSound(CMiniGameManager::kGameOver);
  }
}

bool CCardGame::PrintEnded() {
  if (!cleared_ && !over_) return false;
  RequestFullUpdate();
  DrawWholePicture(0);
  if (!cleared_) DrawEndedTable();
  return true;
}
