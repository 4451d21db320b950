/*
 * Runs a pyramid of overlapping cards beside a stock and a waste pile. Calc finds the place under
 * the mouse, then selects a card or starts a timed step to remove, draw or redeal; input waits
 * until that step ends and its result is applied. Places share one number range, with cells at 0
 * to 27 and the stock and waste above them, so selected_ and removing_ can name a cell or the
 * waste alike. Print paints only on full updates, so a change made in Calc has to request one.
 */
#include "minigames/pyramid_game.h"

#include <algorithm>

#include "graphics/screen_buffer.h"
#include "minigames/mini_game_manager.h"

namespace {

// Row of cell n, and its first cell.
int32_t RowOf(int32_t cell) {
  // Row r starts at cell r * (r + 1) / 2, so the loop goes on while the next row's first cell is
  // not past this one. For cell 7 the starts 1, 3 and 6 are passed and 10 is not, which gives row
  // 3.
  int32_t r = 0;
  while ((r + 1) * (r + 2) / 2 <= cell) ++r;
  return r;
}

}  // namespace

CPyramidGame::Place CPyramidGame::CellPlace(int32_t cell) const {
  // k is the position within the row. Each row starts half a pitch further left than the one
  // above: the top card sits at 3 pitches and row 6 begins at the margin, so its seven cards span
  // the full width.
  const int32_t r = RowOf(cell), k = cell - r * (r + 1) / 2, pitch = TablePitch(CardW());
  return {TableMargin(CardW()) + 3 * pitch + k * pitch - (r * pitch) / 2, 8 + r * TableRowStep(CardH())};
}
CPyramidGame::Place CPyramidGame::StockPlace() const { return {TableMargin(CardW()), 8}; }
CPyramidGame::Place CPyramidGame::WastePlace() const { return {TableMargin(CardW()) + TablePitch(CardW()), 8}; }

bool CPyramidGame::IsFree(int32_t cell) const {
  // The bottom row has nothing below it, and the sums further down would run past the array: 21 +
  // 6 + 1 is 28.
  if (cell >= 21) return true;
  const int32_t r = RowOf(cell);
  // The two cards lying on a cell are in the next row at the same position and one further: cell 7
  // in row 3 is covered by cells 11 and 12.
  return cells_[size_t(cell + r + 1)] < 0 && cells_[size_t(cell + r + 2)] < 0;
}

int32_t CPyramidGame::CardAt(int32_t place) const {
  if (place == kWastePlace) return waste_.empty() ? -1 : waste_.back();
  return place >= 0 && place < kCells ? cells_[size_t(place)] : -1;
}

int32_t CPyramidGame::HitTest() const {
  const Place stock = StockPlace(), waste = WastePlace();
  // The stock counts as hit only if a click can do something: draw a card, or turn the waste over
  // while a redeal is left.
  if (MouseIn(stock.x, stock.y) && (!stock_.empty() || (!waste_.empty() && redeals_ > 0))) return kStockPlace;
  if (MouseIn(waste.x, waste.y) && !waste_.empty()) return kWastePlace;
  // Goes backwards because DrawPyramid paints in ascending order, so a later cell lies on top
  // where two overlap.
  for (int32_t cell = kCells - 1; cell >= 0; --cell) {
    const Place p = CellPlace(cell);
    if (cells_[size_t(cell)] >= 0 && IsFree(cell) && MouseIn(p.x, p.y)) return cell;
  }
  return -1;
}

int32_t CPyramidGame::Start() {
  stock_ = Shuffle(kCards);
  // Takes 28 cards and leaves 24 in the stock. As in the pairs game, the cards are in place at
  // once and only their flight is still to be shown.
  for (int32_t cell = 0; cell < kCells; ++cell) cells_[size_t(cell)] = TakeTop(stock_);
  waste_.clear();
  redeals_ = 1;
  selected_ = -1;
  removing_[0] = removing_[1] = -1;
  drawn_ = -1;
  hover_ = lastHover_ = -1;
  BeginStep(kDeal, kDealFrames);
  return -1;
}

bool CPyramidGame::IsStuck() const {
  // While a card can still be drawn or the waste redealt, the game goes on even if nothing on the
  // table matches.
  if (!stock_.empty() || (redeals_ > 0 && !waste_.empty())) return false;
  std::vector<int32_t> values;
  // Only the top of the waste can be played, so it joins the free cards as one more candidate.
  if (!waste_.empty()) values.push_back(Value(waste_.back()));
  for (int32_t cell = 0; cell < kCells; ++cell)
    if (cells_[size_t(cell)] >= 0 && IsFree(cell)) values.push_back(Value(cells_[size_t(cell)]));
  for (size_t i = 0; i < values.size(); ++i) {
    // A king needs no partner, so one of them is enough for a move.
    if (values[i] == 13) return false;
    for (size_t j = i + 1; j < values.size(); ++j)
      if (values[i] + values[j] == 13) return false;
  }
  return true;
}

void CPyramidGame::EndRemove() {
  for (int32_t& place : removing_) {
    // Unused entries are -1 and match neither test, which is how a king goes away alone.
    if (place == kWastePlace && !waste_.empty()) waste_.pop_back();
    if (place >= 0 && place < kCells) cells_[size_t(place)] = -1;
    place = -1;
  }
  // Only the pyramid decides the win; cards left in the stock or waste do not matter.
  if (std::all_of(cells_.begin(), cells_.end(), [](int32_t c) { return c < 0; }))
    FinishCleared();
  else
    FinishStep(IsStuck());
}

int32_t CPyramidGame::Calc() {
  if (cleared_ || over_) return -1;
  if (state_ != kIdle) {
    if (!AdvanceStep()) return -1;
    switch (state_) {
      case kRemove: EndRemove(); break;
      case kDraw:
        // During its flight the drawn card belongs to neither pile; it joins the waste here,
        // before IsStuck looks at the new top.
        waste_.push_back(drawn_);
        drawn_ = -1;
        FinishStep(IsStuck());
        break;
      case kRedeal:
        // The copy is reversed, so the waste's top card comes first: a waste of 5, 9, 2 becomes a
        // stock of 2, 9, 5. It must be made before the waste is cleared. IsStuck is not needed,
        // since the stock now has cards.
        stock_.assign(waste_.rbegin(), waste_.rend());
        waste_.clear();
        --redeals_;
        state_ = kIdle;
        break;
      default: state_ = kIdle; break;
    }
    RequestFullUpdate();
    return -1;
  }
  const int32_t hit = HitTest();
  // With a card selected the stock is not highlighted, though a click on it still works.
  const bool stockHover = hit == kStockPlace && (!stock_.empty() || redeals_ > 0) && selected_ < 0;
  SetHover(hit == kStockPlace ? (stockHover ? hit : -1) : hit, true);
  if (RightPressed() && selected_ >= 0) {
    selected_ = -1;
    RequestFullUpdate();
  }
  if (!LeftPressed() || hit < 0) return -1;
  RequestFullUpdate();
  if (hit == kStockPlace) {
    manager_->RequestSound(CMiniGameManager::kClick);
    // A selected waste top is covered by the drawn card (or turned back into
    // the stock); a selected pyramid card stays selected.
    if (selected_ == kWastePlace) selected_ = -1;
    // HitTest reports the stock only if it has cards or a redeal is left, so the second branch
    // needs no check of redeals_.
    if (!stock_.empty()) {
      drawn_ = TakeTop(stock_);
      BeginStep(kDraw, kDrawFrames);
    } else if (!waste_.empty()) {
      BeginStep(kRedeal, int32_t(waste_.size()) + 10);
    }
    return -1;
  }
  if (hit == selected_) {
    manager_->RequestSound(CMiniGameManager::kClick);
    selected_ = -1;
    return -1;
  }
  const int32_t card = CardAt(hit);
  if (selected_ < 0) {
    // Kings are taken alone only while nothing is selected; removing_[1] stays at -1 then.
    if (Value(card) == 13) {
      manager_->RequestSound(CMiniGameManager::kGood);
      removing_[0] = hit;
      BeginStep(kRemove, kRemoveFrames);
    } else {
      manager_->RequestSound(CMiniGameManager::kClick);
      selected_ = hit;
    }
    return -1;
  }
  // The selected card can still be played here: drawing covers no pyramid cell, and a selected
  // waste top is dropped when the stock is clicked.
  if (Value(card) + Value(CardAt(selected_)) == 13) {
    manager_->RequestSound(CMiniGameManager::kGood);
    removing_[0] = selected_;
    removing_[1] = hit;
    selected_ = -1;
    BeginStep(kRemove, kRemoveFrames);
  } else {
    manager_->RequestSound(CMiniGameManager::kBad);
  }
  return -1;
}

void CPyramidGame::DrawStockSpot(int32_t percent, bool arrived) const {
  const Place p = StockPlace();
  // During a redeal stock_ stays empty until the end, so arrived makes the back appear once a card
  // has landed.
  if (!stock_.empty() || arrived)
    DrawCard(kBack, p.x, p.y, percent, hover_ == kStockPlace);
  else
    DrawCard(kEmpty, p.x, p.y, percent, hover_ == kStockPlace, redeals_ > 0 ? -1 : kNoRedeal);
}

void CPyramidGame::DrawWasteSpot(int32_t percent, bool fadingTop) const {
  const Place p = WastePlace();
  // The card below the fading one is shown at normal strength, to be uncovered as the top fades.
  // fadingTop requires a waste with cards, otherwise the size would wrap below zero. EndRemove
  // keeps this true by resetting removing_ in the same pass as it pops the card.
  const size_t shown = waste_.size() - (fadingTop ? 1 : 0);
  if (shown == 0)
    DrawCard(kEmpty, p.x, p.y, percent);
  else
    DrawCard(waste_[shown - 1], p.x, p.y, percent, !fadingTop && hover_ == kWastePlace,
             !fadingTop && selected_ == kWastePlace ? kSelected : -1);
  if (fadingTop) DrawCard(waste_.back(), p.x, p.y, FadeOutPercent());
}

void CPyramidGame::DrawPyramid(int32_t percent, bool fading) const {
  for (int32_t cell = 0; cell < kCells; ++cell) {
    const int32_t card = cells_[size_t(cell)];
    if (card < 0) continue;
    const Place p = CellPlace(cell);
    if (fading && IsRemoving(cell))
      DrawCard(card, p.x, p.y, FadeOutPercent());
    else
      DrawCard(card, p.x, p.y, percent, hover_ == cell, selected_ == cell ? kSelected : -1);
  }
}

void CPyramidGame::DrawEndedTable() const {
  DrawStockSpot(60, false);
  DrawWasteSpot(60, false);
  DrawPyramid(60, false);
}

int32_t CPyramidGame::Print() {
  if (PrintEnded()) return -1;
  if (!IsFullUpdate()) return -1;
  DrawWholePicture(0);
  switch (state_) {
    case kDeal: {
      DrawStockSpot(100, false);
      DrawWasteSpot(100, false);
      const Place stock = StockPlace();
      for (int32_t i = 0; i < kCells; ++i) {
        // Card i starts at frame i, so once one has not started, none of the later ones has. The
        // last starts at 27 and lands at 42, within the 43 frames of the deal.
        if (counter_ < i) break;
        DrawCardBetween(cells_[size_t(i)], stock, CellPlace(i), std::min(counter_ - i, 15), 15, 100);
      }
      break;
    }
    case kRemove:
      DrawStockSpot(100, false);
      DrawWasteSpot(100, IsRemoving(kWastePlace));
      DrawPyramid(100, true);
      break;
    case kDraw: {
      DrawStockSpot(100, false);
      DrawWasteSpot(100, false);
      // The card gains strength on its way, from 30 percent at the start to 65 at frame 5 and 100
      // at frame 10.
      DrawCardBetween(drawn_, StockPlace(), WastePlace(), counter_, kDrawFrames,
                      std::min(counter_ * 70 / kDrawFrames + 30, 100));
      DrawPyramid(100, false);
      break;
    }
    case kRedeal: {
      const int32_t n = int32_t(waste_.size());
      bool arrived = false;
      for (int32_t i = 0; i < n; ++i) arrived = arrived || counter_ + i - 10 > 10;
      DrawStockSpot(100, arrived);
      const Place stock = StockPlace(), waste = WastePlace();
      // The waste spot is drawn empty because its cards are still in waste_ and are drawn one by
      // one below.
      DrawCard(kEmpty, waste.x, waste.y, 100);
      DrawPyramid(100, false);
      for (int32_t i = 0; i < n; ++i) {
        // Each card is one frame ahead of the one beneath it, so the top leads. Card 3 leaves at
        // counter 7 and arrives at 17, growing from 30 to 100 percent.
        const int32_t c = counter_ + i - 10;
        if (c < 0 || c > 10) continue;
        DrawCardBetween(waste_[size_t(i)], waste, stock, c, 10, 7 * c + 30);
      }
      break;
    }
    default:
      DrawStockSpot(100, false);
      DrawWasteSpot(100, false);
      DrawPyramid(100, false);
      break;
  }
  return -1;
}
