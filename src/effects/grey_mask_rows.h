// The row of the transition through a grey mask: each byte of the old and
// the new picture weighted by the same byte of the mask picture. The plain
// loop defines the result; the AVX2 form beside it gives the same bytes, and
// the fastest form the processor runs is chosen once.
#pragma once

#include <cstdint>

// Byte b of a pixel is (old x (256 - k) + new x k) >> 8 with
// k = clamp(m x softness + offset, 0, 255), m the mask pixel's byte b. The
// softness is 0..127 and the offset -256 x softness..256, so that the
// weight's sum stays in a signed 16-bit lane.
struct GreyMaskRow {
  const uint32_t* old;
  const uint32_t* fresh;
  const uint32_t* mask;
  int count;
  int softness, offset;
};

using GreyMaskRowKernel = void (*)(const GreyMaskRow& row, uint32_t* out);

GreyMaskRowKernel PlainGreyMaskRow();
// The AVX2 version, or null when the processor has none.
GreyMaskRowKernel Avx2GreyMaskRow();
// The fastest version available.
GreyMaskRowKernel FastestGreyMaskRow();
