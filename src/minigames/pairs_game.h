// Pairs: twenty-four cards in a grid of six by four; two neighbouring cards
// (in any of eight directions) of the same rank go away together. The stock
// spot first closes the gaps in reading order, then refills the empty cells
// at the end. Cleared when all fifty-two cards are gone.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "minigames/card_game.h"

class CPairsGame : public CCardGame {
 public:
  static constexpr int32_t kCols = 6, kRowsOfGrid = 4, kCells = 24, kCards = 52;
  enum State : int32_t { kDeal = 1, kRemove = 2, kCloseGaps = 3, kRefill = 4 };
  static constexpr int32_t kDealFrames = 39, kRemoveFrames = 20, kCloseFrames = 15;
  static constexpr int32_t kStockPlace = 100;

  using CCardGame::CCardGame;

  int32_t Start() override;
  int32_t Calc() override;
  int32_t Print() override;

  // An empty cell before a card in reading order.
  bool HasGap() const;
  bool CanRefill() const { return cells_[kCells - 1] < 0 && !stock_.empty(); }
  static bool AreNeighbours(int32_t a, int32_t b);
  bool IsStuck() const;
  // The place under the mouse, or -1.
  int32_t HitTest() const;

  std::array<int32_t, kCells>& Cells() { return cells_; }
  std::vector<int32_t>& Stock() { return stock_; }
  int32_t GetSelected() const { return selected_; }

 private:
  static Place CellPlace(int32_t cell) { return {4 + 100 * (cell % kCols), 2 + 150 * (cell / kCols)}; }
  static Place StockPlace() { return {704, 2}; }
  void BeginRefill();
  void EndStep();
  void DrawIdle();
  void DrawStockSpot(int32_t percent) const;
  void DrawCell(int32_t cell, int32_t percent) const;
  void DrawEndedTable() const override;

  std::array<int32_t, kCells> cells_{};
  std::vector<int32_t> stock_;
  int32_t selected_ = -1;
  int32_t removing_[2] = {-1, -1};
  // Close gaps: the cell each card moves to. Deal and refill: the cells that
  // take a card, in the order the cards fly.
  std::array<int32_t, kCells> targets_{};
  std::vector<int32_t> flying_;
};
