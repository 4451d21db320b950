// The CG viewer (mode 23, section "PrintCG"): the current CG of the current
// list full screen, put together from up to 16 tiles held in the effect
// layers' buffer pictures, scrolled once across when it is larger than the
// screen. A left click, the wheel or the held middle button pages through
// the seen CGs of the list (around from the last to the first); a right
// click goes back to the grid.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/common_general.h"

class CPrintCG : public CCommonGeneral {
 public:
  static constexpr int32_t kMaxTiles = 16;

  explicit CPrintCG(CCommonGame* game);

  void Init() override;
  int32_t Calc() override;
  int32_t Print() override;
  void CaptureEnterScreen() override;
  virtual void Release() {}

  // The current CG's tiles into the buffer pictures, its size and its scroll.
  void LoadCG();
  int32_t GetColumns() const { return columns_; }
  int32_t GetRows() const { return rows_; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  int IsScrolling() const { return scroll_[0].on || scroll_[1].on; }
  // The view's offset into the CG on axis 0 (x) or 1 (y).
  int32_t GetOffset(int axis) const;
  int IsTileMasked(int32_t tile) const { return tile >= 0 && tile < kMaxTiles && masked_[size_t(tile)]; }
  // The path of tile i of a CG ("ev\ev001", "ev\ev001_2" ...); empty when
  // the name is too short to name its folder.
  static std::string TilePath(const char* name, int32_t tile);

 private:
  void PrintView();

  struct Axis {
    int32_t direction = 0, time = 30, wait = 10;
    int32_t override = -1;
    int32_t on = 0, counter = 0;
  };
  std::array<Axis, 2> scroll_;
  int32_t columns_ = 1, rows_ = 1;
  int32_t width_ = 0, height_ = 0;
  std::array<uint8_t, kMaxTiles> masked_{};
  int32_t anyMasked_ = 0;
  int32_t taBGFlag_ = 0, taBGColor_[3] = {0, 0, 0};
  std::string taBGFileName_ = "bg_cgcharaback";
  std::vector<std::string> charaBackNames_;
  int32_t nextSound_ = 3, prevSound_ = 3, backSound_ = 2;
};
