/*
 * Runs a golf solitaire: cards go from the columns to the waste when their rank is next to the
 * waste card's, and the stock supplies new waste cards. Calc either advances the running step or,
 * when idle, reads the mouse and starts one; the waste changes only when the step ends, and
 * CheckEnd then decides whether the game goes on. Print draws each state from the same piles and
 * counter_.
 */
#include "minigames/golf_game.h"

#include <algorithm>

#include "graphics/screen_buffer.h"
#include "minigames/mini_game_manager.h"

CGolfGame::Place CGolfGame::TableauPlace(int32_t column, int32_t row) const {
  return {TableMargin(CardW()) + column * TablePitch(CardW()), 8 + row * TableRowStep(CardH())};
}
CGolfGame::Place CGolfGame::WastePlace() const {
  // Starts 8 pixels below the bottom edge of a card in tableau row 4.
  return {TableMargin(CardW()) + 3 * TablePitch(CardW()), CardH() + 4 * TableRowStep(CardH()) + 16};
}
CGolfGame::Place CGolfGame::StockPlace() const {
  return {TableMargin(CardW()) + 4 * TablePitch(CardW()), CardH() + 4 * TableRowStep(CardH()) + 16};
}

bool CGolfGame::IsPlayable(int32_t card, int32_t waste) {
  if (card < 0 || waste < 0) return false;
  if (IsJoker(card) || IsJoker(waste)) return true;
  // Ranks wrap round, and adding 26 keeps the sum positive: an ace on a king gives 14 % 13 = 1, a
  // king on an ace 38 % 13 = 12.
  const int32_t d = (Rank(card) - Rank(waste) + 26) % 13;
  return d == 1 || d == 12;
}

bool CGolfGame::IsColumnPlayable(int32_t column) const {
  const auto& c = columns_[size_t(column)];
  // The empty test has to come first, since back() needs a card.
  return !c.empty() && IsPlayable(c.back(), waste_);
}

int32_t CGolfGame::Start() {
  const std::vector<int32_t> deck = Shuffle(kCards);
  waste_ = deck[kCards - 1];
  stock_.assign(deck.begin(), deck.end() - 1);
  for (int32_t c = 0; c < kColumns; ++c) {
    columns_[size_t(c)].clear();
    // The cards are in their columns from the start; the deal step only animates them.
    for (int32_t r = 0; r < kRows; ++r) columns_[size_t(c)].push_back(TakeTop(stock_));
  }
  hover_ = lastHover_ = -1;
  moving_ = drawn_ = -1;
  BeginStep(kDeal, kDealFrames);
  return -1;
}

void CGolfGame::CheckEnd(bool afterMove) {
  // Only a move can empty a column, so a draw skips this test. It comes before the test for moves
  // left, so clearing the table wins even with an empty stock.
  if (afterMove && std::all_of(columns_.begin(), columns_.end(), [](const auto& c) { return c.empty(); })) {
    FinishCleared();
    return;
  }
  bool playable = false;
  for (int32_t c = 0; c < kColumns; ++c) playable = playable || IsColumnPlayable(c);
  FinishStep(stock_.empty() && !playable);
}

int32_t CGolfGame::Calc() {
  if (cleared_ || over_) return -1;
  if (state_ != kIdle) {
    if (!AdvanceStep()) return -1;
    if (state_ == kDeal) {
      state_ = kIdle;
    } else if (state_ == kMove) {
      // The moving card stays in its column until it arrives, which lets DrawTableau draw it on
      // its way.
      waste_ = columns_[size_t(moving_)].back();
      columns_[size_t(moving_)].pop_back();
      moving_ = -1;
      CheckEnd(true);
    } else {
      // The drawn card left the stock when the step began and is held in drawn_ alone until now.
      waste_ = drawn_;
      drawn_ = -1;
      CheckEnd(false);
    }
    RequestFullUpdate();
    return -1;
  }
  int32_t hover = -1;
  const Place stock = StockPlace();
  if (!stock_.empty() && MouseIn(stock.x, stock.y)) {
    hover = kStockPlace;
  } else {
    for (int32_t c = 0; c < kColumns && hover < 0; ++c) {
      const auto& column = columns_[size_t(c)];
      if (column.empty()) continue;
      const Place top = TableauPlace(c, int32_t(column.size()) - 1);
      // Only playable columns count as hovered, so a press below needs no further check of the
      // rules.
      if (MouseIn(top.x, top.y) && IsColumnPlayable(c)) hover = c;
    }
  }
  SetHover(hover, true);
  // The stock's place number must therefore not be negative, nor equal a column's.
  if (!LeftPressed() || hover < 0) return -1;
  if (hover == kStockPlace) {
    manager_->RequestSound(CMiniGameManager::kClick);
    drawn_ = TakeTop(stock_);
    BeginStep(kDraw, kDrawFrames);
  } else {
    moving_ = hover;
    BeginStep(kMove, kMoveFrames);
  }
  // Clears the highlight for the length of the step.
  hover_ = -1;
  return -1;
}

void CGolfGame::DrawStock(int32_t percent) const {
  const Place stock = StockPlace(), waste = WastePlace();
  DrawCard(stock_.empty() ? kEmpty : kBack, stock.x, stock.y, percent, hover_ == kStockPlace);
  DrawCard(waste_ >= 0 ? waste_ : kEmpty, waste.x, waste.y, percent);
}

void CGolfGame::DrawTableau(int32_t percent, int32_t movingColumn) const {
  for (int32_t c = 0; c < kColumns; ++c) {
    const auto& column = columns_[size_t(c)];
    const int32_t n = int32_t(column.size());
    for (int32_t r = 0; r < n; ++r) {
      const Place p = TableauPlace(c, r);
      const bool top = r == n - 1;
      if (top && c == movingColumn) {
        // Fades from 99 percent at frame 0 through 75 at frame 10 to 50 at frame 20.
        const int32_t fade = std::clamp((20 - counter_) * 50 / 20 + 50, 1, 99);
        DrawCardBetween(column[size_t(r)], p, WastePlace(), counter_, kMoveFrames, fade);
      } else {
        DrawCard(column[size_t(r)], p.x, p.y, percent, top && hover_ == c);
      }
    }
  }
}

void CGolfGame::DrawEndedTable() const {
  DrawStock(60);
  DrawTableau(60, -1);
}

int32_t CGolfGame::Print() {
  // Comes before the full-update test because the ended picture is drawn on every frame.
  if (PrintEnded()) return -1;
  if (!IsFullUpdate()) return -1;
  DrawWholePicture(0);
  switch (state_) {
    case kDeal: {
      DrawStock(100);
      const Place stock = StockPlace();
      // Card i leaves at frame i, so the last one arrives at frame kDealFrames - 1. The deal must
      // have more frames than cards, as travel is a divisor.
      const int32_t travel = kDealFrames - kColumns * kRows;
      for (int32_t i = 0; i < kColumns * kRows; ++i) {
        if (counter_ < i) break;
        const int32_t c = i / kRows, r = i % kRows;
        // The minimum keeps a card that has arrived at its place while later ones still fly.
        DrawCardBetween(columns_[size_t(c)][size_t(r)], stock, TableauPlace(c, r), std::min(counter_ - i, travel),
                        travel, 100);
      }
      break;
    }
    case kMove:
      DrawStock(100);
      DrawTableau(100, moving_);
      break;
    case kDraw: {
      DrawStock(100);
      // The old waste card stays visible below while the new one fades in from 30 percent.
      DrawCardBetween(drawn_, StockPlace(), WastePlace(), counter_, kDrawFrames,
                      std::min(counter_ * 70 / kDrawFrames + 30, 100));
      DrawTableau(100, -1);
      break;
    }
    default:
      DrawStock(100);
      DrawTableau(100, -1);
      break;
  }
  return -1;
}
