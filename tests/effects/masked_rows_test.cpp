// The masked rows against their byte formulas, worked here one byte at a
// time: the plain loops and the vector ones, on random rows with every mask
// byte and on the extreme pixels, at every length up to a few vectors (so
// that the last pixels after the whole groups of eight are met too).

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "effects/masked_rows.h"

namespace {

// f(picture byte, screen byte) on each of the four bytes.
template <typename F>
uint32_t Bytes(uint32_t p, uint32_t d, F f) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) out |= uint32_t(f(int((p >> shift) & 0xFF), int((d >> shift) & 0xFF))) << shift;
  return out;
}

uint32_t Over(uint32_t p, uint32_t d, int m) {
  if (m == 0) return d;
  if (m == 255) return p;
  return Bytes(p, d, [m](int pb, int db) { return ((pb * m) >> 8) + ((db * (255 - m)) >> 8); });
}

uint32_t Levelled(uint32_t p, uint32_t d, int m, int u) {
  const int um = u * m, a = um >> 8;
  if (um >= 65280) return p;
  if (a == 0) return d;
  return Bytes(p, d, [a](int pb, int db) { return (pb * a + db * (256 - a)) >> 8; });
}

struct Rows {
  std::vector<uint32_t> src, dst;
  std::vector<uint8_t> mask;
};

// n pixels: every mask byte in turn from a random start, extreme and random
// pixels.
Rows MakeRows(int n, uint32_t& state) {
  const auto next = [&state] { return state = state * 1103515245u + 12345u; };
  const uint32_t extremes[] = {0u, 0xFFFFFFFFu, 0x00FF00FFu, 0xFF00FF00u, 0x80808080u, 0x01010101u};
  Rows r;
  const uint32_t first = next() >> 24;
  for (int k = 0; k < n; ++k) {
    r.mask.push_back(uint8_t(first + uint32_t(k)));
    r.src.push_back(k % 4 == 0 ? extremes[(next() >> 16) % 6] : next());
    r.dst.push_back(k % 3 == 0 ? extremes[(next() >> 16) % 6] : next());
  }
  return r;
}

std::vector<const MaskedRows*> Versions() {
  std::vector<const MaskedRows*> versions = {&PlainMaskedRows(), &FastestMaskedRows()};
  if (Avx2MaskedRows()) versions.push_back(Avx2MaskedRows());
  return versions;
}

TEST(MaskedRows, OverGivesItsByteFormula) {
  uint32_t state = 1;
  for (const MaskedRows* version : Versions())
    for (int n = 0; n <= 40; ++n)
      for (int round = 0; round < 8; ++round) {
        const Rows r = MakeRows(n, state);
        std::vector<uint32_t> out = r.dst, expected(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) expected[size_t(k)] = Over(r.src[size_t(k)], r.dst[size_t(k)], r.mask[size_t(k)]);
        version->over(out.data(), r.src.data(), r.mask.data(), n);
        ASSERT_EQ(out, expected) << n;
      }
}

TEST(MaskedRows, LevelledGivesItsByteFormulaAtEveryLevel) {
  uint32_t state = 2;
  for (const MaskedRows* version : Versions())
    for (int u = 0; u <= 256; ++u)
      for (int n : {0, 1, 7, 8, 9, 31, 256, 263}) {
        const Rows r = MakeRows(n, state);
        std::vector<uint32_t> out = r.dst, expected(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k)
          expected[size_t(k)] = Levelled(r.src[size_t(k)], r.dst[size_t(k)], r.mask[size_t(k)], u);
        version->levelled(out.data(), r.src.data(), r.mask.data(), n, u);
        ASSERT_EQ(out, expected) << "u " << u << ", n " << n;
      }
}

}  // namespace
