// The plain blitter row loops: one pixel at a time, byte by byte, exactly as
// the formulas read. The vector versions are tested against these.
#include <algorithm>

#include "graphics/blitters_rows.h"

namespace {

// The weights m and 256 - m add up to 256 and each product is truncated on its own, so the sum
// never passes 255. With s = 200, d = 100 and m = 128 the result is 100 + 50 = 150.
void MaskAlphaRow(uint32_t* dst, const uint32_t* src, const uint8_t* mask, int n) {
  for (int i = 0; i < n; ++i) {
    const uint32_t m = mask[i];
    if (m == 0) continue;
    // The formula alone would fall short at a full mask: s = 255 over d = 0 gives 255 * 255 >> 8 =
    // 254.
    if (m == 255) {
      dst[i] = src[i];
      continue;
    }
    dst[i] = PerByte(src[i], dst[i], [m](uint32_t s, uint32_t d) {
      return ((s * m) >> 8) + ((d * (256 - m)) >> 8);
    });
  }
}

// Truncates once, after the sum, so equal bytes stay as they are at every k: s = d = 1 with k =
// 128 gives 256 >> 8 = 1, where two separate truncations would give 0.
uint32_t Translucent(uint32_t s, uint32_t d, uint32_t k) {
  return PerByte(s, d, [k](uint32_t sb, uint32_t db) { return (sb * k + db * (256 - k)) >> 8; });
}

void TranslucentRow(uint32_t* dst, const uint32_t* src, int n, int k) {
  for (int i = 0; i < n; ++i) dst[i] = Translucent(src[i], dst[i], uint32_t(k));
}

void TranslucentKeyedRow(uint32_t* dst, const uint32_t* src, int n, int k, uint32_t key) {
  for (int i = 0; i < n; ++i)
    if (src[i] != key) dst[i] = Translucent(src[i], dst[i], uint32_t(k));
}

void TranslucentMaskedRow(uint32_t* dst, const uint32_t* src, const uint8_t* mask, int n, int k) {
  for (int i = 0; i < n; ++i) {
    const uint32_t m = mask[i];
    if (m == 0) continue;
    if (m == 255) {
      dst[i] = Translucent(src[i], dst[i], uint32_t(k));
      continue;
    }
    // At most 254. The weights a and 255 - a fall one short of 256, so results can come out
    // slightly darker: m = 128 and k = 128 give a = 64, and s = 200 over d = 100 becomes 31900 >>
    // 8 = 124.
    const uint32_t a = (m * uint32_t(k)) >> 8;
    dst[i] = PerByte(src[i], dst[i], [a](uint32_t s, uint32_t d) { return (s * a + d * (255 - a)) >> 8; });
  }
}

void CopyKeyedRow(uint32_t* dst, const uint32_t* src, int n, uint32_t key) {
  for (int i = 0; i < n; ++i)
    if (src[i] != key) dst[i] = src[i];
}

void AddRow(uint32_t* dst, const uint32_t* src, int n) {
  for (int i = 0; i < n; ++i)
    dst[i] = PerByte(src[i], dst[i], [](uint32_t s, uint32_t d) { return std::min(s + d, 255u); });
}

// The weight of one picture at one pixel, in units of 1/16384.
int CrossFadeWeight(int w, int m) {
  // 64 * 256 = 16384 is the whole weight; the formula for partial masks would stop at 16320.
  if (m == 255) return 64 * w;
  if (m > 0) return (w * m) >> 2;
  return 0;
}

void CrossFadeMaskedRow(uint32_t* dst, const uint32_t* src1, const uint8_t* mask1,
                        const uint32_t* src2, const uint8_t* mask2, int n, int w1, int w2) {
  for (int i = 0; i < n; ++i) {
    const int m1 = mask1[i], m2 = mask2[i];
    if (m1 == 0 && m2 == 0) continue;
    const int a1 = CrossFadeWeight(w1, m1), a2 = CrossFadeWeight(w2, m2);
    // Negative when the two pictures together weigh more than the whole: w1 = w2 = 256 under two
    // full masks gives -16384.
    const int ad = 16384 - a1 - a2;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const int s1 = int(src1[i] >> shift) & 0xFF, s2 = int(src2[i] >> shift) & 0xFF;
      const int d = int(dst[i] >> shift) & 0xFF;
      // Arithmetic right shifts: a negative screen weight subtracts, rounded down.
      int sum = ((4 * s1 * a1) >> 16) + ((4 * s2 * a2) >> 16);
      if (ad != 0) sum += (4 * d * ad) >> 16;
      // The sum can lie between -255 and 510, so it is clamped before it is shifted into place, or
      // it would spill into the neighbouring bytes.
      out |= uint32_t(std::clamp(sum, 0, 255)) << shift;
    }
    dst[i] = out;
  }
}

void BlendTwoRow(uint32_t* dst, const uint32_t* a, const uint32_t* b, int n, int k1, int k2) {
  const uint32_t u1 = uint32_t(k1), u2 = uint32_t(k2);
  for (int i = 0; i < n; ++i)
    dst[i] = PerByte(a[i], b[i], [u1, u2](uint32_t x, uint32_t y) { return std::min(x * u1 + y * u2, 65535u) >> 8; });
}

void ColourShiftRow(uint32_t* dst, const uint32_t* src, const uint8_t* mask, int n, uint32_t add, uint32_t sub,
                    int useKey, uint32_t key) {
  for (int i = 0; i < n; ++i) {
    // The addition saturates before the subtraction, so the order shows when a byte has both: 250
    // + 10 - 20 ends at 235, not 240.
    const uint32_t up = PerByte(src[i], add, [](uint32_t c, uint32_t a) { return std::min(c + a, 255u); });
    const uint32_t t = PerByte(up, sub, [](uint32_t c, uint32_t b) { return c > b ? c - b : 0; });
    if (mask) {
      const uint32_t m = mask[i];
      if (m == 0) continue;
      dst[i] = m == 255 ? t : PerByte(t, dst[i], [m](uint32_t s, uint32_t d) { return (s * m + d * (255 - m)) >> 8; });
    } else if (!useKey || src[i] != key) {
      dst[i] = t;
    }
  }
}

void ZoomMaskedRow(uint32_t* dst, const uint32_t* src, const uint8_t* mask, const uint32_t* columns, int n, int k) {
  for (int i = 0; i < n; ++i) {
    const uint32_t m = mask[columns[i]];
    if (m == 0) continue;
    const uint32_t s = src[columns[i]];
    // Below k = 256 a full mask is blended too: k = 128 gives a = 127, and s = 200 over d = 100
    // becomes 99 + 50 = 149.
    dst[i] = m == 255 && k == 256 ? s : Blend255Split(s, dst[i], (m * uint32_t(k)) >> 8);
  }
}

void MultiplyRow(uint32_t* dst, const uint32_t* a, const uint32_t* b, int n) {
  for (int i = 0; i < n; ++i) dst[i] = PerByte(a[i], b[i], [](uint32_t x, uint32_t y) { return (x * y) >> 8; });
}

// Filled by position, so the order must follow the members of BlitRows.
constexpr BlitRows kScalar = {MaskAlphaRow, TranslucentRow,     TranslucentKeyedRow, TranslucentMaskedRow,
                              CopyKeyedRow, AddRow,             CrossFadeMaskedRow,  BlendTwoRow,
                              ColourShiftRow, ZoomMaskedRow,    MultiplyRow};

}  // namespace

const BlitRows& ScalarBlitRows() { return kScalar; }

namespace {

const BlitRows* Fastest() {
  // Chosen on the first call and kept; a version that is absent returns null and the next one is
  // tried.
  static const BlitRows* const fastest = [] {
    if (const BlitRows* r = Avx2BlitRows()) return r;
    if (const BlitRows* r = Sse2BlitRows()) return r;
    return &kScalar;
  }();
  return fastest;
}

const BlitRows* g_chosen = nullptr;

}  // namespace

const BlitRows& ActiveBlitRows() { return g_chosen ? *g_chosen : *Fastest(); }
// Keeps the pointer, not a copy, so the table must outlive its use. The pointer has no lock: do
// not switch while another thread draws.
void UseBlitRows(const BlitRows* rows) { g_chosen = rows; }
