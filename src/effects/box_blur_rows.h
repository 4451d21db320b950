// The box blur's row: each screen pixel the average of a box of picture
// pixels, from running sums of the box's rows kept for every column (four
// byte sums a column), and the sliding of those sums from one row to the
// next. The plain loops define the result; the SSE2 forms beside them work
// the four byte sums of a pixel in one register and give the same sums and
// bytes, and the blur uses the fastest forms the processor runs.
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

// sums[4c + k] += byte k of entering[c] - byte k of leaving[c] for the
// width columns, modulo 2^32; leaving may be null (nothing leaves).
using ColumnSumsKernel = void (*)(uint32_t* sums, const uint32_t* entering, const uint32_t* leaving, int width);

ColumnSumsKernel PlainColumnSums();
ColumnSumsKernel FastestColumnSums();
