// Row loops of the effects that draw a picture through its mask with their
// own rounding: one screen row of n pixels from a row of picture pixels and
// their mask bytes (gathered first where the picture is zoomed or turned),
// or from two masks that weight a light.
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
  // Light through two masks a and b: the weight k is 256 where both are
  // 255, the other byte where one is 255, else (a * b) >> 8; each byte of d
  // gains that of adds[k] (held to 255), then loses that of takes[k] (held
  // to 0). The tables have 257 entries, both 0 at k = 0.
  void (*lit)(uint32_t* dst, const uint8_t* a, const uint8_t* b, int n, const uint32_t* adds, const uint32_t* takes);
  // A picture brightened: each byte of s gains that of levels[i x step]
  // (step 0 or 1), held to 255, and the result is drawn as fx::MaskOver
  // draws it.
  void (*shone)(uint32_t* dst, const uint32_t* src, const uint8_t* mask, const uint32_t* levels, int step, int n);
};

const MaskedRows& PlainMaskedRows();
// The AVX2 version, or null when the processor has none.
const MaskedRows* Avx2MaskedRows();
// The fastest version available.
const MaskedRows& FastestMaskedRows();
