// The per-byte pixel arithmetic of the effects. A pixel is four bytes (blue,
// green, red and the spare byte); each blend treats the four alike, widened
// to 16 bits, and packs back with unsigned saturation. Effects build their
// pixel loops from these so that every effect rounds the same way.
#pragma once

#include <algorithm>
#include <cstdint>

#include "graphics/blitters_rows.h"

namespace fx {

// f(picture byte, screen byte) -> 0..255 on each byte.
template <typename F>
inline uint32_t EachByte(uint32_t p, uint32_t s, F f) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int v = f(int((p >> shift) & 0xFF), int((s >> shift) & 0xFF));
    out |= uint32_t(std::clamp(v, 0, 255)) << shift;
  }
  return out;
}

// (R << 16) | (G << 8) | B of three colour words without masking them: a
// value above 255 spills into the next channel, as the 32-bit program's sum
// did.
inline uint32_t SpilledColour(int32_t r, int32_t g, int32_t b) {
  return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

// ((P * a) >> 8) + ((S * (256 - a)) >> 8), a in 0..256. Each byte's sum is
// at most 255, so the two scaled pixels add without carries.
inline uint32_t SplitBlend(uint32_t p, uint32_t s, int a) {
  return ScaleBytes(p, uint32_t(a)) + ScaleBytes(s, uint32_t(256 - a));
}

// ((P * m) >> 8) + ((S * (255 - m)) >> 8), m in 0..255: each byte's sum is
// below 255, so the two scaled pixels add without carries.
inline uint32_t ShortSplitBlend(uint32_t p, uint32_t s, int m) {
  return ScaleBytes(p, uint32_t(m)) + ScaleBytes(s, uint32_t(255 - m));
}

// (P * a + S * (256 - a)) >> 8, a in 0..256.
inline uint32_t SumBlend(uint32_t p, uint32_t s, int a) {
  return EachByte(p, s, [a](int pb, int sb) { return (pb * a + sb * (256 - a)) >> 8; });
}

// (P * wp + S * ws) >> 8 on each byte, two bytes at a time: with wp + ws at
// most 256 no byte's sum reaches the next one.
inline uint32_t WeightedSum(uint32_t p, uint32_t s, uint32_t wp, uint32_t ws) {
  const uint32_t low = (((p & 0x00FF00FFu) * wp + (s & 0x00FF00FFu) * ws) >> 8) & 0x00FF00FFu;
  const uint32_t high = (((p >> 8) & 0x00FF00FFu) * wp + ((s >> 8) & 0x00FF00FFu) * ws) & 0xFF00FF00u;
  return low | high;
}

// min(255, P + A) on each byte: the low seven bits of the bytes add without
// reaching the next byte, the top bits are added alone, and a byte that
// carries out of its top bit becomes 255.
inline uint32_t SatAdd(uint32_t p, uint32_t a) {
  const uint32_t sum = ((p & 0x7F7F7F7Fu) + (a & 0x7F7F7F7Fu)) ^ ((p ^ a) & 0x80808080u);
  const uint32_t carry = ((p & a) | ((p | a) & ~sum)) & 0x80808080u;
  return sum | (carry >> 7) * 0xFFu;
}

// max(0, P - A) on each byte.
inline uint32_t SatSub(uint32_t p, uint32_t a) {
  return EachByte(p, a, [](int pb, int ab) { return pb - ab; });
}

// The masked level of an effect level u (0..256) and a mask byte m: the
// picture pixel when u * m is 65280, the screen pixel when the weight
// (u * m) >> 8 is 0, else the split blend with that weight.
inline uint32_t MaskedLevel(uint32_t p, uint32_t s, int u, int m) {
  const int um = u * m;
  if (um == 65280) return p;
  const int a = (um >> 8) & 0xFFFF;
  return a == 0 ? s : SplitBlend(p, s, a);
}

// Screen pixel under a picture pixel through its mask byte: 0 keeps the
// screen, 255 takes the picture, else the split blend with weight m.
inline uint32_t MaskOver(uint32_t p, uint32_t s, int m) {
  if (m == 0) return s;
  if (m == 255) return p;
  return SplitBlend(p, s, m);
}

// The high half of the signed product of two 16-bit lanes.
inline int MulHi16(int16_t a, int16_t b) { return (int32_t(a) * int32_t(b)) >> 16; }

// The reciprocal used by the box averages of t pixels: min(65536 / t, 32767).
inline int BoxReciprocal(int t) { return std::min(65536 / std::max(t, 1), 32767); }

// The box average of a byte sum s (at most 65535) with the reciprocal q:
// ((s >> 1) * q) >> 16, shifted back up by one and held to 255.
inline int BoxAverage(int s, int q) { return std::min(MulHi16(int16_t(s >> 1), int16_t(q)) << 1, 255); }

}  // namespace fx
