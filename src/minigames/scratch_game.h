// The scratch picture: a free board on which the player rubs the first
// picture (left button) or the second one (right button) into the canvas
// through a soft round brush. It never ends by itself; the player leaves by
// the screen's exit button.
#pragma once

#include <cstdint>
#include <memory>

#include "minigames/mini_game_base.h"

class CScratchGame : public CMiniGameBase {
 public:
  static constexpr int32_t kBrushSide = 64;

  // Computes the brush (it draws on the random generator).
  explicit CScratchGame(CMiniGameManager* manager);
  ~CScratchGame() override;

  void Release() override;
  int32_t Start() override;
  int32_t Calc() override;
  int32_t Print() override;

  // The brush weight (0..255) at row k and column i, each 0..63; 0 once released.
  int32_t BrushAt(int32_t k, int32_t i) const;
  int IsPainted() const { return painted_; }
  // The clipped rectangle painted in the last calc.
  void GetPaintedRect(int32_t* x, int32_t* y, int32_t* w, int32_t* h) const;

 private:
  // Blends the source picture into the canvas under the brush centred at (x, y).
  void Paint(const CPicture* source, int32_t x, int32_t y);

  std::unique_ptr<uint8_t[]> brush_;
  int32_t firstFrameDone_ = 0;
  int32_t painted_ = 0;
  int32_t paintX_ = 0, paintY_ = 0, paintW_ = 0, paintH_ = 0;
  int32_t lastX_ = -1, lastY_ = -1;
};
