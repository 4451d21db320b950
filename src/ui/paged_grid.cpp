/*
 * Lays out equal pages of cells and converts between cell numbers, places and page counts. The
 * constructor fixes the grid size and, if configured, a table of custom places; GetCellPosition
 * prefers that table and otherwise computes the place, and HitTest goes through it, so hits follow
 * either layout.
 */
#include "ui/paged_grid.h"

#include <algorithm>
#include <cstdio>

#include "text/config_file.h"

CPagedGrid::CPagedGrid(const CConfigFile& config, const Keys& keys, const Defaults& defaults)
    : columns_(defaults.columns),
      rows_(defaults.rows),
      printX_(defaults.printX),
      printY_(defaults.printY),
      nextX_(defaults.nextX),
      nextY_(defaults.nextY) {
  config.GetInt(&columns_, keys.columns);
  config.GetInt(&rows_, keys.rows);
  columns_ = std::clamp(columns_, 1, kMaxCells);
  // Limits rows by the columns already chosen, so columns times rows stays within kMaxCells. The
  // clamp above rules out a zero divisor.
  rows_ = std::clamp(rows_, 1, kMaxCells / columns_);
  // Places and steps are held as the screens hold their layout numbers, so
  // that a cell's place and what a screen adds to it stay defined.
  const auto place = [&config](int32_t* value, const char* key) {
    config.GetInt(value, key);
    *value = std::clamp(*value, -kPlaceHold, kPlaceHold);
  };
  place(&printX_, keys.printX);
  place(&printY_, keys.printY);
  place(&nextX_, keys.nextX);
  place(&nextY_, keys.nextY);
  int32_t customFlag = 0;
  if (keys.customFlag) config.GetInt(&customFlag, keys.customFlag);
  if (!customFlag || !keys.customX || !keys.customY) return;
  custom_.resize(size_t(GetCellsPerPage()));
  for (int32_t n = 0; n < GetCellsPerPage(); ++n) {
    // Starts from the regular place, so a cell with only one custom key keeps the other
    // coordinate. With three columns, cell 4 is column 1, row 1.
    Point p = {int32_t(int64_t(printX_) + int64_t(n % columns_) * nextX_),
               int32_t(int64_t(printY_) + int64_t(n / columns_) * nextY_)};
    char key[128];
    // The key name is itself the format, so it needs exactly one int conversion; cells count from
    // 1 in the keys.
    std::snprintf(key, sizeof key, keys.customX, n + 1);
    config.GetInt(&p.x, key);
    std::snprintf(key, sizeof key, keys.customY, n + 1);
    config.GetInt(&p.y, key);
    custom_[size_t(n)] = {std::clamp(p.x, -kCellPlaceHold, kCellPlaceHold),
                          std::clamp(p.y, -kCellPlaceHold, kCellPlaceHold)};
  }
}

Point CPagedGrid::GetCellPosition(int32_t n) const {
  if (n >= 0 && size_t(n) < custom_.size()) return custom_[size_t(n)];
  const int64_t col = n % columns_, row = n / columns_;
  return {int32_t(printX_ + col * nextX_), int32_t(printY_ + row * nextY_)};
}

int32_t CPagedGrid::PageCount(int32_t count) const {
  // An empty list still has one page. Otherwise this rounds up: with four cells per page, 8 items
  // give 2 pages and 9 give 3.
  if (count <= 0) return 1;
  return (count - 1) / GetCellsPerPage() + 1;
}

int32_t CPagedGrid::HitTest(Point p, int32_t width, int32_t height) const {
  for (int32_t n = 0; n < GetCellsPerPage(); ++n) {
    const Point c = GetCellPosition(n);
    // The right and bottom edges are outside, so touching cells never share a point; where cells
    // overlap, the lowest number wins.
    if (p.x >= c.x && int64_t(p.x) < int64_t(c.x) + width && p.y >= c.y && int64_t(p.y) < int64_t(c.y) + height)
      return n;
  }
  return -1;
}
