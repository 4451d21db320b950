// CNumberDisplay: draws a non-negative integer with digit cells cut from a
// picture that holds the digits 0-9 side by side (digit d at x = d x width);
// further rows of digits (row r at y = r x height) give variants such as
// colours. Right-aligned in its cells, or left-aligned.
#pragma once

#include <cstdint>

class CPicture;

class CNumberDisplay {
 public:
  static constexpr int32_t kDefaultStep = -9999;  // step x: the digit width
  // Cells beyond any int32 value's ten digits only ever show zero fill; more
  // than this many are not drawn.
  static constexpr int32_t kMaxCells = 32;

  CNumberDisplay(CPicture* digits, int32_t digitWidth, int32_t digitHeight, int32_t digitCount, int32_t stepX,
                 int zeroFill, int useMask, int leftAligned);

  // Draws value in the given number of cells (-1: the digit count) from
  // (x, y); nothing without a picture or for a negative value. A value with
  // more digits than cells shows its lowest digits.
  void Print(int32_t x, int32_t y, int32_t value, int32_t digits, int32_t row);
  // The cell of one digit drawn at (x, y).
  void PrintDigit(int32_t x, int32_t y, int32_t digit, int32_t row);

  void SetPicture(CPicture* digits) { picture_ = digits; }
  void SetStep(int32_t stepX, int32_t stepY) { stepX_ = stepX, stepY_ = stepY; }

 private:
  CPicture* picture_;
  int32_t digitWidth_, digitHeight_;
  int32_t stepX_, stepY_ = 0;
  int32_t digitCount_;
  int32_t useMask_, leftAligned_, zeroFill_;
};
