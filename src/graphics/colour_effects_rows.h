// Span loops of the whole-screen colour effects and the rectangle primitives:
// n pixels worked in place. Plain C++, SSE2 and (when the processor has it)
// AVX2 versions give the same bytes; the fastest available is chosen once.
#pragma once

#include <cstdint>

struct ColourRows {
  // Each byte: min(((2 * d * w1) >> 16) + t, 255), t the same byte of tBytes.
  void (*blendColour)(uint32_t* dst, int n, int w1, uint32_t tBytes);
  // Every pixel becomes colour.
  void (*fill)(uint32_t* dst, int n, uint32_t colour);
  // Red (red * kR) >> 8, green and blue alike, spare byte 0; k in 0..256.
  void (*scale)(uint32_t* dst, int n, int kR, int kG, int kB);
  // Each byte gains the byte of addend (saturating at 255), then loses the
  // byte of subtrahend (saturating at 0).
  void (*addSub)(uint32_t* dst, int n, uint32_t addend, uint32_t subtrahend);
  // g = ((29 * blue + 150 * green) >> 8) + ((76 * red) >> 8) in blue, green
  // and red, spare byte 0.
  void (*gray)(uint32_t* dst, int n);
  // XOR with 0x00FFFFFF.
  void (*negate)(uint32_t* dst, int n);
  // Each byte (c * k + d * (256 - k)) >> 8, c the byte of colour, k 0..256.
  void (*blendRect)(uint32_t* dst, int n, uint32_t colour, int k);
};

const ColourRows& ScalarColourRows();
const ColourRows* Sse2ColourRows();
const ColourRows* Avx2ColourRows();
const ColourRows& ActiveColourRows();
// Makes the drawing code use this version (null: the fastest again), so that
// tests can compare whole operations drawn by each version.
void UseColourRows(const ColourRows* rows);
