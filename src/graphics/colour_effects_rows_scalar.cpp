// The plain colour-effect span loops, one pixel at a time; the reference of
// the vector versions.
#include <algorithm>

#include "graphics/blitters_rows.h"
#include "graphics/colour_effects_rows.h"

namespace {

// The product is at most 2 * 255 * 32767, well within 32 bits. The limit of 255 matters when the
// two weights together pass 100 percent.
void BlendColourRow(uint32_t* dst, int n, int w1, uint32_t tBytes) {
  const uint32_t w = uint32_t(w1);
  for (int i = 0; i < n; ++i)
    dst[i] = PerByte(dst[i], tBytes, [w](uint32_t d, uint32_t t) { return std::min(((2 * d * w) >> 16) + t, 255u); });
}

void FillRow(uint32_t* dst, int n, uint32_t colour) { std::fill(dst, dst + n, colour); }

// With factors up to 256 a product shifted by 8 stays within 255, so the channels can be joined
// without masking. 200 at 128 gives 100.
void ScaleRow(uint32_t* dst, int n, int kR, int kG, int kB) {
  for (int i = 0; i < n; ++i) {
    const uint32_t p = dst[i];
    const uint32_t r = (((p >> 16) & 0xFF) * uint32_t(kR)) >> 8;
    const uint32_t g = (((p >> 8) & 0xFF) * uint32_t(kG)) >> 8;
    const uint32_t b = ((p & 0xFF) * uint32_t(kB)) >> 8;
    dst[i] = (r << 16) | (g << 8) | b;
  }
}

// The order shows when both operands are set: 250 plus 10 saturates at 255, and minus 10 leaves
// 245.
void AddSubRow(uint32_t* dst, int n, uint32_t addend, uint32_t subtrahend) {
  for (int i = 0; i < n; ++i) {
    const uint32_t raised = PerByte(dst[i], addend, [](uint32_t d, uint32_t a) { return std::min(d + a, 255u); });
    dst[i] = PerByte(raised, subtrahend, [](uint32_t d, uint32_t s) { return d > s ? d - s : 0; });
  }
}

void GrayRow(uint32_t* dst, int n) {
  for (int i = 0; i < n; ++i) {
    const uint32_t p = dst[i];
    // The two shifts round down separately, and the vector versions must match that: white gives
    // 178 + 75 = 253, where one shift of the whole sum would give 254.
    const uint32_t g = ((29 * (p & 0xFF) + 150 * ((p >> 8) & 0xFF)) >> 8) + ((76 * ((p >> 16) & 0xFF)) >> 8);
    dst[i] = g * 0x010101u;
  }
}

void NegateRow(uint32_t* dst, int n) {
  for (int i = 0; i < n; ++i) dst[i] ^= 0x00FFFFFFu;
}

// k = 256 gives the colour exactly and k = 0 keeps the pixel; a larger k would wrap 256 - u.
void BlendRectRow(uint32_t* dst, int n, uint32_t colour, int k) {
  const uint32_t u = uint32_t(k);
  for (int i = 0; i < n; ++i)
    dst[i] = PerByte(colour, dst[i], [u](uint32_t c, uint32_t d) { return (c * u + d * (256 - u)) >> 8; });
}

// The order must follow the fields of ColourRows. GrayRow and NegateRow have the same signature,
// so swapping them would still compile.
constexpr ColourRows kScalar = {BlendColourRow, FillRow, ScaleRow, AddSubRow, GrayRow, NegateRow, BlendRectRow};

}  // namespace

const ColourRows& ScalarColourRows() { return kScalar; }

namespace {

// Takes the widest version that is not null; the static makes this choice once.
const ColourRows* Fastest() {
  static const ColourRows* const fastest = [] {
    if (const ColourRows* r = Avx2ColourRows()) return r;
    if (const ColourRows* r = Sse2ColourRows()) return r;
    return &kScalar;
  }();
  return fastest;
}

const ColourRows* g_chosen = nullptr;

}  // namespace

// Reads g_chosen on each call, so a change by UseColourRows takes effect from the next call on.
const ColourRows& ActiveColourRows() { return g_chosen ? *g_chosen : *Fastest(); }
void UseColourRows(const ColourRows* rows) { g_chosen = rows; }
