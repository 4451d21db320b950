// Row loops of the effects that draw a picture through its mask with their
// own rounding: one screen row of n pixels from a row of picture pixels and
// their mask bytes (gathered first where the picture is zoomed or turned).
// The plain loops define the result; the AVX2 forms beside them give the
// same bytes, and the fastest form the processor runs is chosen once.
#pragma once

#include <cstdint>

struct MaskedRows {
  // m = 0 keeps d, m = 255 stores s, else ((s * m) >> 8) + ((d * (255 - m)) >> 8)
  // on each byte.
  void (*over)(uint32_t* dst, const uint32_t* src, const uint8_t* mask, int n);
  // With u in 0..256: u * m from 65280 stores s, else a = (u * m) >> 8 keeps
  // d when 0 and gives (s * a + d * (256 - a)) >> 8 on each byte otherwise.
  void (*levelled)(uint32_t* dst, const uint32_t* src, const uint8_t* mask, int n, int u);
};

const MaskedRows& PlainMaskedRows();
// The AVX2 version, or null when the processor has none.
const MaskedRows* Avx2MaskedRows();
// The fastest version available.
const MaskedRows& FastestMaskedRows();
