// The box blur's row: each screen pixel the average of a box of picture
// pixels, from running sums of the box's rows kept for every column (four
// byte sums a column). The plain loop defines the result; the SSE2 form
// beside it works the four byte sums of a pixel in one register and gives
// the same bytes, and the blur uses the fastest form the processor runs.
#pragma once

#include <cstdint>

struct BoxBlurRow {
  const uint32_t* columnSums;  // four sums a column, each at most 65535
  const int32_t* lefts;        // the box's left column at each screen column, never falling
  int width;                   // screen columns
  int boxWidth;
  int reciprocal;              // fx::BoxReciprocal of the box's pixel count
};

using BoxBlurRowKernel = void (*)(const BoxBlurRow& row, uint32_t* out);

BoxBlurRowKernel PlainBoxBlurRow();
BoxBlurRowKernel FastestBoxBlurRow();
