// Pyramid: twenty-eight cards in seven rows; a free card (nothing lying on
// it) goes away alone when it is a king or together with another free card
// or the waste top when their values sum to thirteen. The stock turns cards
// onto the waste and may be redealt once. Cleared when the pyramid is empty.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "minigames/card_game.h"

class CPyramidGame : public CCardGame {
 public:
  static constexpr int32_t kCells = 28, kRows = 7, kCards = 52;
  enum State : int32_t { kDeal = 1, kRemove = 2, kDraw = 3, kRedeal = 4 };
  static constexpr int32_t kDealFrames = 43, kRemoveFrames = 20, kDrawFrames = 10;
  // Places other than the cells 0..27.
  static constexpr int32_t kStockPlace = 100, kWastePlace = 101;

  using CCardGame::CCardGame;

  int32_t Start() override;
  int32_t Calc() override;
  int32_t Print() override;

  // Whether nothing lies on the cell (it may be empty).
  bool IsFree(int32_t cell) const;
  // The place under the mouse, or -1.
  int32_t HitTest() const;
  // Whether no move is left.
  bool IsStuck() const;

  std::array<int32_t, kCells>& Cells() { return cells_; }
  std::vector<int32_t>& Stock() { return stock_; }
  std::vector<int32_t>& Waste() { return waste_; }
  int32_t GetRedeals() const { return redeals_; }
  void SetRedeals(int32_t n) { redeals_ = n; }
  int32_t GetSelected() const { return selected_; }

 private:
  Place CellPlace(int32_t cell) const;
  Place StockPlace() const;
  Place WastePlace() const;
  int32_t CardAt(int32_t place) const;
  void EndRemove();
  void DrawStockSpot(int32_t percent, bool arrived) const;
  void DrawWasteSpot(int32_t percent, bool fadingTop) const;
  void DrawPyramid(int32_t percent, bool fading) const;
  void DrawEndedTable() const override;
  bool IsRemoving(int32_t place) const { return removing_[0] == place || removing_[1] == place; }

  std::array<int32_t, kCells> cells_{};
  std::vector<int32_t> stock_, waste_;
  int32_t redeals_ = 1;
  int32_t selected_ = -1;
  int32_t removing_[2] = {-1, -1};
  int32_t drawn_ = -1;
};
