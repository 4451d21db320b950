// The paged grid of the gallery, save and load screens: bx x by cells a page,
// cell n at (printX + (n mod bx) x nextX, printY + (n div bx) x nextY) or at
// numbered position keys of its own, and the decoding of the page control's
// decided value (0 back, d > 0 page d - 1).
#pragma once

#include <cstdint>
#include <vector>

#include "ui/point.h"

class CConfigFile;

class CPagedGrid {
 public:
  struct Keys {
    const char* columns = "blockNumberX";
    const char* rows = "blockNumberY";
    const char* printX = "printX";
    const char* printY = "printY";
    const char* nextX = "nextX";
    const char* nextY = "nextY";
    // Null: no custom positions. Else the flag key and the two key formats
    // with the cell number from 1 in place of %d.
    const char* customFlag = nullptr;
    const char* customX = nullptr;
    const char* customY = nullptr;
  };
  struct Defaults {
    int32_t columns = 1, rows = 1, printX = 0, printY = 0, nextX = 0, nextY = 0;
  };
  // A grid cannot hold more cells than this a page.
  static constexpr int32_t kMaxCells = 1024;
  // How far the first cell's place and the step between cells may go either
  // way, and so where any cell may stand.
  static constexpr int32_t kPlaceHold = 1 << 14;
  static constexpr int32_t kCellPlaceHold = kPlaceHold * kMaxCells;

  // Reads the keys; columns and rows are held to 1.., their product to kMaxCells.
  CPagedGrid(const CConfigFile& config, const Keys& keys, const Defaults& defaults);

  int32_t GetColumns() const { return columns_; }
  int32_t GetRows() const { return rows_; }
  int32_t GetCellsPerPage() const { return columns_ * rows_; }
  // Cell n of a page, n in 0..cells-1 (others give the grid formula's point).
  Point GetCellPosition(int32_t n) const;
  // The pages that hold count items: (count - 1) div cells + 1, at least 1.
  int32_t PageCount(int32_t count) const;
  // The item number of cell n on a page.
  int32_t ItemOf(int32_t page, int32_t n) const { return page * GetCellsPerPage() + n; }
  // The first cell whose w x h rectangle holds the point, or -1.
  int32_t HitTest(Point p, int32_t width, int32_t height) const;

 private:
  int32_t columns_, rows_;
  int32_t printX_, printY_, nextX_, nextY_;
  std::vector<Point> custom_;
};

// The page control's decided value: back (0), a page (d > 0: page d - 1), or
// nothing (-1).
constexpr bool IsPageControlBack(int32_t decided) { return decided == 0; }
constexpr int32_t PageOfPageControl(int32_t decided) { return decided > 0 ? decided - 1 : -1; }
