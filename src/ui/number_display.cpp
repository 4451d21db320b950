/*
 * Splits a number into decimal digits and copies one picture cell for each. Print picks the cell
 * places and the order: right-aligned numbers are taken apart from the lowest digit leftwards,
 * left-aligned ones from the highest digit on. Both paths draw through PrintDigit and do their
 * place arithmetic in 64 bits.
 */
#include "ui/number_display.h"

#include <algorithm>
#include <climits>

#include "graphics/picture.h"

namespace {
// Holds a 64-bit result at the nearest int32 limit, where a plain cast would wrap to an unrelated
// place.
int32_t Clamp32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
}  // namespace

CNumberDisplay::CNumberDisplay(CPicture* digits, int32_t digitWidth, int32_t digitHeight, int32_t digitCount,
                               int32_t stepX, int zeroFill, int useMask, int leftAligned)
    : picture_(digits),
      digitWidth_(digitWidth),
      digitHeight_(digitHeight),
      stepX_(stepX == kDefaultStep ? digitWidth : stepX),
      digitCount_(digitCount),
      useMask_(useMask),
      leftAligned_(leftAligned),
      zeroFill_(zeroFill) {}

void CNumberDisplay::PrintDigit(int32_t x, int32_t y, int32_t digit, int32_t row) {
  if (!picture_) return;
  picture_->BltRect(x, y, Clamp32(int64_t(digit) * digitWidth_), Clamp32(int64_t(row) * digitHeight_), digitWidth_,
                    digitHeight_, useMask_);
}

void CNumberDisplay::Print(int32_t x, int32_t y, int32_t value, int32_t digits, int32_t row) {
  if (!picture_ || value < 0) return;
  const int32_t cells = std::min(digits == -1 ? digitCount_ : digits, kMaxCells);
  if (cells <= 0) return;
  int64_t px = x, py = y;
  if (!leftAligned_) {
    px += int64_t(cells - 1) * stepX_;
    py += int64_t(cells - 1) * stepY_;
    // With 42 in four cells at x 0 and step 10, the 2 goes to x 30 and the 4 to x 20, then the
    // loop stops unless zeros fill the rest. The test for i == 0 makes a value of 0 show one
    // digit.
    for (int32_t i = 0; i < cells; ++i) {
      if (i == 0 || value > 0 || zeroFill_) PrintDigit(Clamp32(px), Clamp32(py), value % 10, row);
      value /= 10;
      if (value == 0 && !zeroFill_) break;
      px -= stepX_;
      py -= stepY_;
    }
    return;
  }
  // Left-aligned: leading zeros take no cell unless zero fill is on.
  constexpr int kDigitsOfInt32 = 10;
  int64_t divisor = 1;
  for (int32_t i = 1; i < std::min(cells, kDigitsOfInt32); ++i) divisor *= 10;
  // Drops the digits that do not fit: 12345 in four cells leaves 2345. With ten or more cells
  // nothing is cut.
  int64_t rest = cells < kDigitsOfInt32 ? value % (divisor * 10) : value;
  bool drawn = false;
  for (int32_t i = 0; i < cells; ++i) {
    const bool beyondValue = cells - i > kDigitsOfInt32;
    const int32_t d = beyondValue ? 0 : int32_t(rest / divisor);
    // A skipped leading zero does not move px, so 42 in four cells starts at x itself. The last
    // cell is drawn even for 0.
    if (d != 0 || i == cells - 1 || drawn || zeroFill_) {
      PrintDigit(Clamp32(px), Clamp32(py), d, row);
      drawn = true;
      px += stepX_;
      py += stepY_;
    }
    if (!beyondValue) {
      rest %= divisor;
      divisor /= 10;
    }
  }
}
