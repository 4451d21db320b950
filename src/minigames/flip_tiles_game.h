// The flip-tiles puzzle: 8 x 8 tiles, each showing its part of one of the two
// pictures; a press turns the tile and its four neighbours over. Cleared when
// every tile shows the same picture.
#pragma once

#include <array>
#include <cstdint>

#include "minigames/mini_game_base.h"

class CFlipTilesGame : public CMiniGameBase {
 public:
  static constexpr int32_t kSide = 8, kScramble = 12;

  using CMiniGameBase::CMiniGameBase;

  int32_t Start() override;
  int32_t Calc() override;
  int32_t Print() override;

  // Turns the cell and its orthogonal neighbours inside the board.
  void Press(int32_t col, int32_t row);
  const std::array<int32_t, 64>& GetBoard() const { return board_; }
  void SetBoard(const std::array<int32_t, 64>& board) { board_ = board; }
  int32_t GetLastCol() const { return lastCol_; }
  int32_t GetLastRow() const { return lastRow_; }

 private:
  std::array<int32_t, 64> board_{};
  int32_t lastCol_ = -1, lastRow_ = -1;
};
