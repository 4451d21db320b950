// The flying pieces: nine pieces of the first picture fly across the screen
// among nine decoys cut from the second one; the player catches a piece and
// drops it on its own cell of the board. Cleared when all nine cells are filled.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "minigames/mini_game_base.h"

class CFlyingPiecesGame : public CMiniGameBase {
 public:
  static constexpr int32_t kFlyers = 18, kCells = 9;

  struct Flyer {
    int32_t active = 0;
    int32_t target = -1;  // cell 0..8, -1 for none
    int32_t picture = 0;
    int32_t sourceX = 0, sourceY = 0;
    int32_t x = 0, y = 0, vx = 0, vy = 0;
  };

  using CMiniGameBase::CMiniGameBase;

  int32_t Start() override;
  int32_t Calc() override;
  int32_t Print() override;

  // Sends the flyer in from a random side with a random speed.
  void Launch(Flyer& flyer) const;
  // A random source area of the picture for a flyer without a target.
  void NewSource(Flyer& flyer) const;
  // Top left of target cell 0..8.
  static int32_t CellX(int32_t cell);
  static int32_t CellY(int32_t cell);
  // The unfilled-or-filled cell under (x, y), or -1.
  static int32_t CellAt(int32_t x, int32_t y);

  const std::array<Flyer, kFlyers>& GetFlyers() const { return flyers_; }
  std::array<Flyer, kFlyers>& Flyers() { return flyers_; }
  int IsFilled(int32_t cell) const { return filled_[size_t(cell)]; }
  int32_t GetHeld() const { return held_; }

 private:
  std::array<Flyer, kFlyers> flyers_{};
  std::array<int32_t, kCells> filled_{};
  int32_t held_ = -1;
};
