// The JPEG decoder's kernels: every vector version against the plain one, on
// random blocks whose dequantisation wraps at 16 bits and on sample rows over
// the whole range the transform produces, of every length and both chroma
// widths.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "graphics/jpeg_rows.h"

namespace {

struct Version {
  std::string name;
  const JpegRows* rows;
};

std::vector<Version> VectorVersions() {
  std::vector<Version> v;
  if (Sse2JpegRows()) v.push_back({"sse2", Sse2JpegRows()});
  if (Avx2JpegRows()) v.push_back({"avx2", Avx2JpegRows()});
  return v;
}

TEST(JpegRowsTest, TransformsGiveThePlainSamples) {
  std::mt19937 rng(5);
  // Coefficient magnitudes from the typical to the ones that wrap when
  // multiplied by 16 and by 16-bit quantisers.
  const int magnitudes[] = {4, 64, 2048, 32768};
  const int quantisers[] = {1, 16, 255, 65535};
  for (const Version& v : VectorVersions()) {
    for (int magnitude : magnitudes) {
      for (int quantiser : quantisers) {
        for (int round = 0; round < 20; ++round) {
          int16_t coefficients[64] = {}, quant[64];
          for (int n = 0; n < 64; ++n) {
            quant[n] = int16_t(1 + int(rng() % uint32_t(quantiser)));
            if (rng() % 3 == 0) coefficients[n] = int16_t(int(rng() % uint32_t(2 * magnitude)) - magnitude);
          }
          int16_t copy[64];
          std::copy(std::begin(coefficients), std::end(coefficients), copy);
          // Rows wider than the block, so that writes outside it show.
          std::vector<int16_t> plain(8 * 11, -1), vector(8 * 11, -1);
          ScalarJpegRows().transform(copy, quant, plain.data() + 1, 11);
          v.rows->transform(coefficients, quant, vector.data() + 1, 11);
          ASSERT_EQ(vector, plain) << v.name << " magnitude " << magnitude << " quantiser " << quantiser;
          for (int n = 0; n < 64; ++n) ASSERT_EQ(coefficients[n], 0) << v.name << " leaves coefficient " << n;
        }
      }
    }
  }
}

TEST(JpegRowsTest, ConversionsGiveThePlainPixels) {
  std::mt19937 rng(9);
  // Samples over the transform's whole range, and values around the clamps.
  auto sample = [&rng]() -> int16_t {
    switch (rng() % 3) {
      case 0: return int16_t(-896 + int(rng() % 2048));
      case 1: return int16_t(int(rng() % 40) - 20 + (rng() % 2 ? 0 : 255));
      default: return int16_t(rng() % 256);
    }
  };
  for (const Version& v : VectorVersions()) {
    for (int half = 0; half < 2; ++half) {
      for (int n = 0; n <= 70; ++n) {
        std::vector<int16_t> luma(size_t(n) + 1), cb(size_t(n) + 1), cr(size_t(n) + 1);
        for (int16_t& s : luma) s = sample();
        for (int16_t& s : cb) s = sample();
        for (int16_t& s : cr) s = sample();
        // One pixel more than converted, which must stay untouched.
        std::vector<uint32_t> plain(size_t(n) + 1, 0xDEADBEEF), vector(size_t(n) + 1, 0xDEADBEEF);
        ScalarJpegRows().convert(plain.data(), luma.data(), cb.data(), cr.data(), n, half);
        v.rows->convert(vector.data(), luma.data(), cb.data(), cr.data(), n, half);
        ASSERT_EQ(vector, plain) << v.name << " n " << n << " half chroma " << half;
      }
    }
  }
}

TEST(JpegRowsTest, PlainConversionClampsEachChannel) {
  // Y 100 with Cb 128, Cr 128 is grey; Cr 255 adds 22970 x 508 >> 16 = 178 to
  // red and -11699 x 508 >> 16 = -91 to green; Cb 0 adds 29032 x -512 >> 16 =
  // -227 to blue and -5637 x -512 >> 16 = 44 to green; sums clamp to 0..255.
  struct Case {
    int16_t y, cb, cr;
    uint32_t expect;
  };
  const Case cases[] = {{100, 128, 128, 0x646464},  {100, 128, 255, 0xFF0964},
                        {-50, 128, 128, 0x000000},  {300, 128, 128, 0xFFFFFF},
                        {100, 0, 128, 0x649000}};
  for (const Case& c : cases) {
    uint32_t pixel = 0;
    ScalarJpegRows().convert(&pixel, &c.y, &c.cb, &c.cr, 1, 0);
    EXPECT_EQ(pixel, c.expect) << c.y << " " << c.cb << " " << c.cr;
  }
}

}  // namespace
