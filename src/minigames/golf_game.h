// Golf: seven columns of five cards and a waste card; the top card of a
// column goes onto the waste when it is one rank above or below it (king and
// ace are neighbours, jokers go with anything). The stock gives a new waste
// card. Cleared when the columns are empty, lost when the stock is empty and
// no top card can be played.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "minigames/card_game.h"

class CGolfGame : public CCardGame {
 public:
  static constexpr int32_t kColumns = 7, kRows = 5, kCards = 54;
  enum State : int32_t { kDeal = 1, kMove = 2, kDraw = 3 };
  static constexpr int32_t kDealFrames = 50, kMoveFrames = 20, kDrawFrames = 10;
  // The hover place of the stock; columns are 0..6.
  static constexpr int32_t kStockPlace = 7;

  using CCardGame::CCardGame;

  int32_t Start() override;
  int32_t Calc() override;
  int32_t Print() override;

  // Whether a card may go onto that waste card.
  static bool IsPlayable(int32_t card, int32_t waste);
  bool IsColumnPlayable(int32_t column) const;

  // The table, for tests and positions built by hand (the last card of a
  // column and of the stock is the top one).
  std::array<std::vector<int32_t>, kColumns>& Columns() { return columns_; }
  std::vector<int32_t>& Stock() { return stock_; }
  int32_t GetWaste() const { return waste_; }
  void SetWaste(int32_t card) { waste_ = card; }

 private:
  Place TableauPlace(int32_t column, int32_t row) const;
  Place WastePlace() const;
  Place StockPlace() const;
  void CheckEnd(bool afterMove);
  void DrawStock(int32_t percent) const;
  void DrawTableau(int32_t percent, int32_t movingColumn) const;
  void DrawEndedTable() const override;

  std::array<std::vector<int32_t>, kColumns> columns_;
  std::vector<int32_t> stock_;
  int32_t waste_ = -1;
  int32_t moving_ = -1;  // the column whose top card moves
  int32_t drawn_ = -1;   // the card taken from the stock
};
