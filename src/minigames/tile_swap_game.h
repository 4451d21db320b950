// The tile-swap puzzle: 4 x 4 tiles of the picture in a shuffled order; a
// click exchanges the clicked cell with the hand, so the first click picks a
// tile up and leaves its cell empty. Cleared when the hand is empty and
// every tile is home.
#pragma once

#include <array>
#include <cstdint>

#include "minigames/mini_game_base.h"

class CTileSwapGame : public CMiniGameBase {
 public:
  static constexpr int32_t kSide = 4;

  using CMiniGameBase::CMiniGameBase;

  int32_t Start() override;
  int32_t Calc() override;
  int32_t Print() override;

  // Home index of the tile in each cell, -1 for the empty cell.
  const std::array<int32_t, 16>& GetBoard() const { return board_; }
  void SetBoard(const std::array<int32_t, 16>& board) { board_ = board; }
  int32_t GetHeld() const { return held_; }

 private:
  std::array<int32_t, 16> board_{};
  int32_t held_ = -1;
};
