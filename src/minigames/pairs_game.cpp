/*
 * Deals cards onto a grid and lets the player remove matching neighbours, one timed step at a
 * time. An idle Calc turns a click into a selection or a new step; while a step runs, input is
 * ignored, and EndStep applies the result once AdvanceStep reports the end. Print draws from the
 * same state_, counter_ and cells_. Cards being removed or moved therefore keep their old cells
 * until the step is over, while dealt and refilled cards are in their new cells from its start. A
 * negative cell is empty.
 */
#include "minigames/pairs_game.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "minigames/mini_game_manager.h"

namespace {

// Frames one card is in flight. Cards start one frame apart, so dealing 24 of them takes 24 + 15 =
// 39 frames, the value of kDealFrames; change the two together.
constexpr int32_t kCardTravel = 15;

}  // namespace

bool CPairsGame::HasGap() const {
  bool empty = false;
  // Empty cells behind the last card do not count, because closing up would move nothing.
  for (int32_t c : cells_) {
    if (c < 0) empty = true;
    else if (empty) return true;
  }
  return false;
}

bool CPairsGame::AreNeighbours(int32_t a, int32_t b) {
  // Columns and rows are compared separately because consecutive indexes may lie on different
  // rows: cells 5 and 6 are in columns 5 and 0, so they are not neighbours, while 5 and 10 touch
  // diagonally.
  return a != b && std::abs(a % kCols - b % kCols) <= 1 && std::abs(a / kCols - b / kCols) <= 1;
}

bool CPairsGame::IsStuck() const {
  // A table with no cards left is a win, not a dead end, so it is ruled out first.
  if (stock_.empty() && std::all_of(cells_.begin(), cells_.end(), [](int32_t c) { return c < 0; })) return false;
  // Closing gaps or refilling can bring equal ranks side by side, so the pairs only matter when
  // neither is possible.
  if (HasGap() || CanRefill()) return false;
  for (int32_t a = 0; a < kCells; ++a)
    for (int32_t b = a + 1; b < kCells; ++b)
      if (cells_[size_t(a)] >= 0 && cells_[size_t(b)] >= 0 && AreNeighbours(a, b) &&
          Rank(cells_[size_t(a)]) == Rank(cells_[size_t(b)]))
        return false;
  return true;
}

int32_t CPairsGame::HitTest() const {
  const Place stock = StockPlace();
  if (MouseIn(stock.x, stock.y)) return kStockPlace;
  // Cells repeat every 100 by 150 pixels from (4, 2), as in CellPlace; a remainder beyond the card
  // size is the space between cards. Mouse x 254 gives 250, so column 2 at offset 50. Negative
  // values must be refused before the division, which rounds towards zero and would put them in
  // column or row 0.
  const int32_t x = MouseX() - 4, y = MouseY() - 2;
  if (x < 0 || y < 0 || x % 100 >= CardW() || y % 150 >= CardH()) return -1;
  const int32_t col = x / 100, row = y / 150;
  return col < kCols && row < kRowsOfGrid ? row * kCols + col : -1;
}

int32_t CPairsGame::Start() {
  stock_ = Shuffle(kCards);
  flying_.clear();
  for (int32_t cell = 0; cell < kCells; ++cell) {
    // The cell owns its card from here on; flying_ only tells Print which cards are still on their
    // way. The deal leaves 28 cards in the stock.
    cells_[size_t(cell)] = TakeTop(stock_);
    flying_.push_back(cell);
  }
  selected_ = -1;
  removing_[0] = removing_[1] = -1;
  hover_ = lastHover_ = -1;
  BeginStep(kDeal, kDealFrames);
  return -1;
}

void CPairsGame::BeginRefill() {
  flying_.clear();
  // Fills empty cells in reading order and stops early when the stock runs out, leaving the rest
  // empty.
  for (int32_t cell = 0; cell < kCells && !stock_.empty(); ++cell) {
    if (cells_[size_t(cell)] >= 0) continue;
    cells_[size_t(cell)] = TakeTop(stock_);
    flying_.push_back(cell);
  }
  // The same sum as for the deal: one frame per card for the staggered starts, plus the flight of
  // the last one.
  BeginStep(kRefill, int32_t(flying_.size()) + kCardTravel);
}

void CPairsGame::EndStep() {
  switch (state_) {
    case kRemove:
      // The cells are emptied only now, since Print needs the cards while they fade. Resetting
      // removing_ keeps a later step from touching these cells again.
      for (int32_t& cell : removing_) {
        if (cell >= 0) cells_[size_t(cell)] = -1;
        cell = -1;
      }
      if (stock_.empty() && std::all_of(cells_.begin(), cells_.end(), [](int32_t c) { return c < 0; }))
        FinishCleared();
      else
        FinishStep(IsStuck());
      return;
    case kCloseGaps: {
      // Built in a second array so that no card is overwritten before it has moved; cells that
      // receive nothing stay at -1.
      std::array<int32_t, kCells> packed;
      packed.fill(-1);
      for (int32_t cell = 0; cell < kCells; ++cell)
        if (cells_[size_t(cell)] >= 0) packed[size_t(targets_[size_t(cell)])] = cells_[size_t(cell)];
      cells_ = packed;
      // One click on the stock does both jobs: once the gaps are closed, the empty cells at the
      // end are refilled without a further click.
      if (CanRefill())
        BeginRefill();
      else
        FinishStep(IsStuck());
      return;
    }
    case kRefill:
      flying_.clear();
      FinishStep(IsStuck());
      return;
    default:
      flying_.clear();
      state_ = kIdle;
      return;
  }
}

int32_t CPairsGame::Calc() {
  if (cleared_ || over_) return -1;
  if (state_ != kIdle) {
    if (AdvanceStep()) {
      EndStep();
      RequestFullUpdate();
    }
    return -1;
  }
  const int32_t hit = HitTest();
  int32_t hover = -1;
  // The stock lights up only when a click on it would start a step.
  if (hit == kStockPlace && (HasGap() || CanRefill())) hover = hit;
  if (hit >= 0 && hit < kCells && cells_[size_t(hit)] >= 0) hover = hit;
  SetHover(hover, false);
  if (RightPressed() && selected_ >= 0) {
    selected_ = -1;
    RequestFullUpdate();
  }
  if (!LeftPressed() || hit < 0) return -1;
  if (hit == kStockPlace) {
    manager_->RequestSound(CMiniGameManager::kClick);
    // selected_ is a cell index, and closing the gaps may put another card in that cell.
    selected_ = -1;
    RequestFullUpdate();
    if (HasGap()) {
      // Cards are numbered in reading order, so their order is kept. With cards in cells 0, 2 and
      // 3 and cell 1 empty, the targets are 0, -1, 1 and 2.
      int32_t next = 0;
      for (int32_t cell = 0; cell < kCells; ++cell)
        targets_[size_t(cell)] = cells_[size_t(cell)] >= 0 ? next++ : -1;
      BeginStep(kCloseGaps, kCloseFrames);
    } else if (CanRefill()) {
      BeginRefill();
    }
    return -1;
  }
  if (cells_[size_t(hit)] < 0) return -1;
  RequestFullUpdate();
  if (hit == selected_) {
    manager_->RequestSound(CMiniGameManager::kClick);
    selected_ = -1;
  } else if (selected_ < 0) {
    manager_->RequestSound(CMiniGameManager::kClick);
    selected_ = hit;
  } else if (Rank(cells_[size_t(hit)]) == Rank(cells_[size_t(selected_)]) && AreNeighbours(hit, selected_)) {
    manager_->RequestSound(CMiniGameManager::kGood);
    removing_[0] = selected_;
    removing_[1] = hit;
    // Dropped before the step starts, as the selected cell is about to become empty.
    selected_ = -1;
    BeginStep(kRemove, kRemoveFrames);
  } else {
    // The first card stays selected after a wrong choice, so the player can try another partner at
    // once.
    manager_->RequestSound(CMiniGameManager::kBad);
  }
  return -1;
}

void CPairsGame::DrawStockSpot(int32_t percent) const {
  const Place p = StockPlace();
  DrawCard(stock_.empty() ? kEmpty : kBack, p.x, p.y, percent, hover_ == kStockPlace);
}

void CPairsGame::DrawCell(int32_t cell, int32_t percent) const {
  const Place p = CellPlace(cell);
  DrawCard(cells_[size_t(cell)], p.x, p.y, percent, hover_ == cell, selected_ == cell ? kSelected : -1);
}

void CPairsGame::DrawIdle() {
  if (IsFullUpdate()) {
    DrawStockSpot(100);
    for (int32_t cell = 0; cell < kCells; ++cell) DrawCell(cell, 100);
    return;
  }
  // Away from full updates only what may have changed is drawn again, each
  // over its own piece of the background.
  auto restore = [this](Place p) {
    if (pictures_[0]) pictures_[0]->BltRect(p.x, p.y, p.x, p.y, CardW(), CardH(), 0);
    AddUpdateRect(p.x, p.y, CardW(), CardH());
  };
  restore(StockPlace());
  DrawStockSpot(100);
  // Both the cell that gained the highlight and the one that lost it need drawing. The values may
  // also be -1 or the stock's 100, which are not cells.
  for (int32_t cell : {hover_, lastHover_}) {
    if (cell < 0 || cell >= kCells) continue;
    restore(CellPlace(cell));
    DrawCell(cell, 100);
  }
}

void CPairsGame::DrawEndedTable() const {
  DrawStockSpot(100);
  for (int32_t cell = 0; cell < kCells; ++cell) DrawCell(cell, 60);
}

int32_t CPairsGame::Print() {
  if (PrintEnded()) return -1;
  if (IsFullUpdate()) DrawWholePicture(0);
  const Place stock = StockPlace();
  switch (state_) {
    case kDeal:
    case kRefill: {
      DrawStockSpot(100);
      const bool deal = state_ == kDeal;
      for (int32_t cell = 0; cell < kCells; ++cell) {
        // A flying card is already stored in its target cell, so drawing that cell here would show
        // it twice.
        if (std::find(flying_.begin(), flying_.end(), cell) == flying_.end()) DrawCell(cell, 100);
      }
      for (size_t k = 0; k < flying_.size(); ++k) {
        const int32_t cell = flying_[k];
        // The position in flying_ is the delay in frames: at counter 12 the card at index 5 has
        // made 7 of its 15 steps.
        const int32_t t = std::clamp(counter_ - int32_t(k), 0, kCardTravel);
        // On the deal, cards not yet started wait on the stock; refilled ones appear as they leave it.
        if (!deal && counter_ < int32_t(k)) continue;
        DrawCardBetween(cells_[size_t(cell)], stock, CellPlace(cell), t, kCardTravel, 100);
      }
      break;
    }
    case kRemove:
      DrawStockSpot(100);
      for (int32_t cell = 0; cell < kCells; ++cell) {
        const bool fading = cell == removing_[0] || cell == removing_[1];
        DrawCell(cell, fading ? FadeOutPercent() : 100);
      }
      break;
    case kCloseGaps:
      DrawStockSpot(100);
      for (int32_t cell = 0; cell < kCells; ++cell) {
        // Empty cells have the target -1 and must be skipped before CellPlace is asked for it.
        if (cells_[size_t(cell)] < 0) continue;
        DrawCardBetween(cells_[size_t(cell)], CellPlace(cell), CellPlace(targets_[size_t(cell)]), counter_,
                        kCloseFrames, 100);
      }
      break;
    default: DrawIdle(); break;
  }
  return -1;
}
