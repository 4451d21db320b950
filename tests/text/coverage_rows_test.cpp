// The reduction of the double-size text surface: the vector row loop gives
// the block-by-block bytes, and a block gives the mean of its ink.
#include "text/coverage_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr uint32_t kKey = 0x505050;

// Surface rows in runs of one value, so that whole groups of blocks come out
// blank or solid and others mix key, inks, inks that differ only in their top
// byte and the key's channels under another top byte (ink).
std::vector<uint32_t> SurfaceRow(int pixels, uint32_t seed) {
  const uint32_t values[] = {kKey, kKey, 0x00FFFFFF, 0xFF20C040, 0x0020C040, 0x00010203, 0xFF505050};
  std::vector<uint32_t> row(static_cast<size_t>(pixels));
  uint32_t state = seed;
  auto next = [&state] {
    state = state * 214013u + 2531011u;
    return (state >> 16) & 0x7FFF;
  };
  for (size_t i = 0; i < row.size();) {
    const uint32_t v = values[next() % 7];
    for (uint32_t run = 1 + next() % 12; run > 0 && i < row.size(); --run) row[i++] = v;
  }
  return row;
}

TEST(CoverageRows, FourBlocksAtATimeGiveTheBlockByBlockBytes) {
  for (int w : {1, 3, 4, 7, 8, 33, 360}) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      for (bool inkOnly : {false, true}) {
        const std::vector<uint32_t> top = SurfaceRow(2 * w, seed), bottom = SurfaceRow(2 * w, seed * 7 + 3);
        std::vector<uint32_t> plainOut(size_t(w), 0xC0E080), out = plainOut;
        std::vector<uint8_t> plainAlpha(size_t(w), 0x33), alpha = plainAlpha;
        text_rows::ReduceRowPlain(top.data(), bottom.data(), w, kKey, inkOnly, plainOut.data(), plainAlpha.data());
        text_rows::ReduceRow(top.data(), bottom.data(), w, kKey, inkOnly, out.data(), alpha.data());
        ASSERT_EQ(out, plainOut) << "width " << w << ", seed " << seed << ", ink only " << inkOnly;
        ASSERT_EQ(alpha, plainAlpha) << "width " << w << ", seed " << seed << ", ink only " << inkOnly;
      }
    }
  }
}

// What the blocks give: the mean of the ink pixels and their count's coverage;
// a blank block leaves the pixel, and the alpha too in a pass of ink only.
TEST(CoverageRows, ABlockGivesTheMeanOfItsInk) {
  struct Case {
    uint32_t block[4];
    bool inkOnly;
    uint32_t pixel;
    uint8_t alpha;
  };
  const Case cases[] = {
      {{kKey, kKey, kKey, kKey}, false, 0x111111, 0x00},
      {{kKey, kKey, kKey, kKey}, true, 0x111111, 0x99},
      {{0xFF102030, 0xFF102030, 0xFF102030, 0xFF102030}, false, 0x102030, 0xFF},
      {{0x00000010, kKey, kKey, kKey}, true, 0x000010, 0x40},
      {{0x00FF0000, 0x00000000, kKey, kKey}, false, 0x7F0000, 0x80},
      {{0x00000003, 0x00000003, 0x00000002, kKey}, false, 0x000002, 0xC0},
      {{0xFF000009, 0x00000009, 0x00000009, 0x00000009}, false, 0x000009, 0xFF},
  };
  for (const Case& c : cases) {
    for (auto reduce : {&text_rows::ReduceRowPlain, &text_rows::ReduceRow}) {
      // Four copies of the block, so that the loop of four blocks meets it too.
      std::vector<uint32_t> top, bottom;
      for (int i = 0; i < 4; ++i) {
        top.insert(top.end(), {c.block[0], c.block[1]});
        bottom.insert(bottom.end(), {c.block[2], c.block[3]});
      }
      std::vector<uint32_t> out(4, 0x111111);
      std::vector<uint8_t> alpha(4, 0x99);
      reduce(top.data(), bottom.data(), 4, kKey, c.inkOnly, out.data(), alpha.data());
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(out[size_t(i)], c.pixel) << std::hex << c.block[0] << " " << c.block[1];
        EXPECT_EQ(alpha[size_t(i)], c.alpha) << std::hex << c.block[0] << " " << c.block[1];
      }
    }
  }
}

}  // namespace
