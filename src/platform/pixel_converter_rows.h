// The row kernels of the pixel converter: count screen pixels (blue in bits
// 0-7, green 8-15, red 16-23) to one surface format. The plain loops define
// the result; the vector forms beside them must give the same bytes, and the
// converter uses the fastest form the processor runs.
#pragma once

#include <cstdint>

namespace pixel_rows {

using RowFunction = void (*)(const uint32_t* source, uint8_t* destination, int32_t count);

struct RowSet {
  RowFunction to565;
  RowFunction to555;
  RowFunction toBgr24;      // bytes B, G, R
  RowFunction toRgb24;      // bytes R, G, B
  RowFunction toSwapped32;  // red and blue exchanged, bits 24-31 zero
};

// The per-pixel loops.
const RowSet& PlainRows();
// What the converter runs: vector forms where this processor has them.
const RowSet& FastRows();

}  // namespace pixel_rows
