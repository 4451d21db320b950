// The rotate-lines puzzle: the screen's picture cut into 4 x 4 tiles whose
// two middle columns and two middle rows turn like belts; a click on a
// line's edge cell moves its four tiles one cell on, the far one wrapping
// round. Cleared when every tile is home again.
#pragma once

#include <array>
#include <cstdint>

#include "minigames/mini_game_base.h"

class CRotateLinesGame : public CMiniGameBase {
 public:
  static constexpr int32_t kSide = 4, kLines = 8, kScramble = 13;

  using CMiniGameBase::CMiniGameBase;

  int32_t Start() override;
  int32_t Calc() override;
  int32_t Print() override;

  // Moves the tiles of line 0..7 one cell in its direction.
  void Rotate(int32_t line);
  // The line whose edge cell this is, or -1.
  static int32_t LineAt(int32_t col, int32_t row);
  bool IsSolved() const;
  const std::array<int32_t, 16>& GetBoard() const { return board_; }
  void SetBoard(const std::array<int32_t, 16>& board) { board_ = board; }
  int32_t GetLastLine() const { return lastLine_; }

 private:
  std::array<int32_t, 16> board_{};
  int32_t lastLine_ = -1;
};
