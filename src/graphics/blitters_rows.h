// Row loops of the picture blitters: one destination row of n pixels from one
// source row (and mask row). The same table exists as plain C++, as SSE2 and,
// where the processor has it, as AVX2; every version gives the same bytes, and
// the fastest one the processor runs is chosen once.
//
// Byte notation: s source, d screen, m mask; all four bytes of a pixel are
// treated alike (the spare byte too). n may be anything >= 0.
#pragma once

#include <cstdint>

// f(source byte, screen byte) on each of the four bytes of two pixels.
template <typename F>
inline uint32_t PerByte(uint32_t s, uint32_t d, F f) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) out |= (f((s >> shift) & 0xFF, (d >> shift) & 0xFF) & 0xFF) << shift;
  return out;
}

// (b * w) >> 8 on each of the four bytes, w in 0..256, two bytes to a
// multiply: no product of a byte reaches the next byte's bits.
inline uint32_t ScaleBytes(uint32_t p, uint32_t w) {
  return ((((p & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu) | ((((p >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u);
}

// Each byte (s * a >> 8) + (d * (255 - a) >> 8), two truncations, a in
// 0..255: each byte's sum is at most 254, so the scaled pixels add without
// carries.
inline uint32_t Blend255Split(uint32_t s, uint32_t d, uint32_t a) { return ScaleBytes(s, a) + ScaleBytes(d, 255 - a); }

struct BlitRows {
  // m = 0 keeps d, m = 255 stores the source pixel, else
  // (s * m >> 8) + (d * (256 - m) >> 8).
  void (*maskAlpha)(uint32_t* dst, const uint32_t* src, const uint8_t* mask, int n);
  // (s * k + d * (256 - k)) >> 8 with k in 0..256.
  void (*translucent)(uint32_t* dst, const uint32_t* src, int n, int k);
  // As translucent; source pixels equal to key are skipped.
  void (*translucentKeyed)(uint32_t* dst, const uint32_t* src, int n, int k, uint32_t key);
  // m = 0 skip; m = 255 as translucent; else a = (m * k) >> 8 and
  // (s * a + d * (255 - a)) >> 8.
  void (*translucentMasked)(uint32_t* dst, const uint32_t* src, const uint8_t* mask, int n, int k);
  // Source pixels equal to key are skipped, the others stored.
  void (*copyKeyed)(uint32_t* dst, const uint32_t* src, int n, uint32_t key);
  // min(s + d, 255).
  void (*add)(uint32_t* dst, const uint32_t* src, int n);
  // Two masked pictures over the screen with the rounded weights w1, w2
  // (0..256); see BlitCrossFadeMasked.
  void (*crossFadeMasked)(uint32_t* dst, const uint32_t* src1, const uint8_t* mask1,
                          const uint32_t* src2, const uint8_t* mask2, int n, int w1, int w2);
  // dst = min(a * k1 + b * k2, 65535) >> 8 with k1, k2 in 0..256; dst may be a or b.
  void (*blendTwo)(uint32_t* dst, const uint32_t* a, const uint32_t* b, int n, int k1, int k2);
  // t: each byte of s gains the byte of add (saturating at 255), then loses
  // the byte of sub (saturating at 0). With a mask: m = 0 keeps d, m = 255
  // stores t, else (t * m + d * (255 - m)) >> 8. Without one: t is stored,
  // except where useKey is set and s equals key.
  void (*colourShift)(uint32_t* dst, const uint32_t* src, const uint8_t* mask, int n, uint32_t add, uint32_t sub,
                      int useKey, uint32_t key);
  // The scaled draw's blend of the source pixel and mask byte at
  // columns[i] of a source row, k in 0..256: m = 0 keeps d; m = 255 with
  // k = 256 stores s; else a = (m * k) >> 8 and
  // (s * a >> 8) + (d * (255 - a) >> 8).
  void (*zoomMasked)(uint32_t* dst, const uint32_t* src, const uint8_t* mask, const uint32_t* columns, int n, int k);
  // dst = (a * b) >> 8; dst may be a or b.
  void (*multiply)(uint32_t* dst, const uint32_t* a, const uint32_t* b, int n);
};

// The plain version, the reference of the others.
const BlitRows& ScalarBlitRows();
// The vector versions, or null when this build or processor has none.
const BlitRows* Sse2BlitRows();
const BlitRows* Avx2BlitRows();
// The fastest version available; the blitters use it.
const BlitRows& ActiveBlitRows();
// Makes the drawing code use this version (null: the fastest again), so that
// tests can compare whole operations drawn by each version.
void UseBlitRows(const BlitRows* rows);
