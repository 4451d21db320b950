// The masked rows against their byte formulas, worked here one byte at a
// time: the plain loops and the vector ones, on random rows with every mask
// byte and on the extreme pixels, at every length up to a few vectors (so
// that the last pixels after the whole groups of eight are met too).

#include <gtest/gtest.h>

#include <algorithm>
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

uint32_t Shone(uint32_t p, uint32_t d, int m, uint32_t level) {
  if (m == 0) return d;
  const uint32_t bright = Bytes(p, level, [](int pb, int lb) { return std::min(255, pb + lb); });
  if (m == 255) return bright;
  return Bytes(bright, d, [m](int pb, int db) { return ((pb * m) >> 8) + ((db * (256 - m)) >> 8); });
}

// Levels along the row and one level for the whole row.
TEST(MaskedRows, ShoneGivesItsByteFormula) {
  uint32_t state = 4;
  for (const MaskedRows* version : Versions())
    for (const int step : {0, 1})
      for (int n = 0; n <= 40; ++n)
        for (int round = 0; round < 8; ++round) {
          const Rows r = MakeRows(n, state);
          const std::vector<uint32_t> levels = MakeRows(std::max(n, 1), state).src, &picture = r.src;
          std::vector<uint32_t> out = r.dst, expected(static_cast<size_t>(n));
          for (int k = 0; k < n; ++k)
            expected[size_t(k)] =
                Shone(picture[size_t(k)], r.dst[size_t(k)], r.mask[size_t(k)], levels[size_t(k) * size_t(step)]);
          version->shone(out.data(), picture.data(), r.mask.data(), levels.data(), step, n);
          ASSERT_EQ(out, expected) << n << " step " << step;
        }
}

// Every pair of mask bytes, over random screen pixels, with random gains and
// losses (of both signs in one byte too) at every weight.
TEST(MaskedRows, LitGivesItsByteFormulaForEveryPairOfMasks) {
  uint32_t state = 3;
  const auto next = [&state] { return state = state * 1103515245u + 12345u; };
  std::vector<uint32_t> adds(257), takes(257);
  for (size_t k = 1; k < adds.size(); ++k) {
    adds[k] = k % 5 == 0 ? 0xFFFFFFFFu : next();
    takes[k] = k % 7 == 0 ? 0 : next();
  }
  std::vector<uint8_t> a, b;
  std::vector<uint32_t> screen, expected;
  for (int mA = 0; mA < 256; ++mA)
    for (int mB = 0; mB < 256; ++mB) {
      a.push_back(uint8_t(mA));
      b.push_back(uint8_t(mB));
      screen.push_back(mA % 9 == 0 ? 0xFF00FF00u : next());
      const int k = mA == 255 && mB == 255 ? 256 : mA == 255 ? mB : mB == 255 ? mA : (mA * mB) >> 8;
      const uint32_t gained = Bytes(screen.back(), adds[size_t(k)], [](int d, int g) { return std::min(255, d + g); });
      expected.push_back(Bytes(gained, takes[size_t(k)], [](int d, int t) { return std::max(0, d - t); }));
    }
  for (const MaskedRows* version : Versions())
    for (const size_t n : {a.size(), size_t(13)}) {
      std::vector<uint32_t> out = screen;
      version->lit(out.data(), a.data(), b.data(), int(n), adds.data(), takes.data());
      for (size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(out[i], i < n ? expected[i] : screen[i]) << int(a[i]) << ", " << int(b[i]) << " of " << n;
    }
}

}  // namespace
