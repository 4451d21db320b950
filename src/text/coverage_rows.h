// The text surface, drawn at twice the strip's size, reduced to the strip a
// row at a time: each 2x2 block of surface pixels gives one strip pixel, the
// mean of its ink pixels (those not of the surface's key colour), with the
// coverage of their count. A block of key pixels only gives coverage 0 and
// keeps the strip pixel, or is left alone by a pass that adds ink only.
#pragma once

#include <cstdint>

namespace text_rows {

// top and bottom are a block row's two surface rows of 2 * w pixels; out and
// alpha the strip row's w pixels and coverages. Block by block:
void ReduceRowPlain(const uint32_t* top, const uint32_t* bottom, int w, uint32_t key, bool inkOnly, uint32_t* out,
                    uint8_t* alpha);
// The same bytes, four blocks a step where the processor has vectors.
void ReduceRow(const uint32_t* top, const uint32_t* bottom, int w, uint32_t key, bool inkOnly, uint32_t* out,
               uint8_t* alpha);

}  // namespace text_rows
