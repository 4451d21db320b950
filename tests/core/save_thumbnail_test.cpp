// The save thumbnail: block averages of the screen worked out by hand, the
// columns left out, the sizes it refuses, and the game's capture and copy
// into a save record for each thumbnail size the settings can give.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/bytes.h"
#include "core/save_thumbnail.h"
#include "graphics/screen_buffer.h"
#include "product/game.h"
#include "support/game_harness.h"

using testsupport::GameHarness;
using testsupport::WriteMinimalGameFiles;

namespace {

constexpr int kW = 800, kH = 600;

std::vector<uint32_t> Thumbnail(const std::vector<uint32_t>& screen, int width = kW, int height = kH) {
  std::vector<uint32_t> out(kThumbnailPixels, 0xDEADBEEF);
  EXPECT_EQ(MakeSaveThumbnail(screen.data(), width, height, out.data(), out.size()), 1);
  return out;
}

}  // namespace

TEST(SaveThumbnailTest, EachPixelIsItsBlockAverageByteByByte) {
  // All 128: (36 x 128 x 1820) >> 16 = 127 in every byte.
  EXPECT_EQ(Thumbnail(std::vector<uint32_t>(kW * kH, 0x80808080u)),
            std::vector<uint32_t>(kThumbnailPixels, 0x7F7F7F7Fu));

  // Blue = x mod 256, green = y mod 256, red 255 in the left half of each
  // block only, the top byte 255 in the four dropped columns at each side.
  std::vector<uint32_t> screen(kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool dropped = x < 4 || x >= 796;
      const bool leftHalf = x >= 4 && (x - 4) % 6 < 3;
      screen[size_t(y) * kW + size_t(x)] =
          (dropped ? 0xFF000000u : 0u) | (leftHalf ? 0xFF0000u : 0u) | uint32_t(y % 256) << 8 | uint32_t(x % 256);
    }
  const std::vector<uint32_t> t = Thumbnail(screen);
  // Block (0, 0): x 4..9 sum 39 x 6 rows = 234 -> 6; y 0..5 sum 15 x 6 = 90
  // -> 2; red 18 x 255 = 4590 -> 127.
  EXPECT_EQ(t[0], 0x007F0206u);
  // Block (131, 99): x 790..795 are 22..27 (sum 147 x 6 = 882 -> 24), y
  // 594..599 are 82..87 (sum 507 x 6 = 3042 -> 84).
  EXPECT_EQ(t[99 * kThumbnailWidth + 131], 0x007F5418u);
  // Block (42, 0): x 256..261 wrap to 0..5, sum 15 x 6 = 90 -> 2.
  EXPECT_EQ(t[42], 0x007F0202u);
}

TEST(SaveThumbnailTest, RefusesWhatItCannotReadOrWriteAndReadsWiderScreensByTheirRows) {
  const std::vector<uint32_t> screen(kW * kH, 0x80808080u);
  std::vector<uint32_t> out(kThumbnailPixels, 1);
  const struct {
    const uint32_t* screen;
    int width, height;
    uint32_t* out;
    size_t outPixels;
  } refused[] = {
      {nullptr, kW, kH, out.data(), out.size()},
      {screen.data(), kW, kH, nullptr, out.size()},
      {screen.data(), 799, kH, out.data(), out.size()},
      {screen.data(), kW, 599, out.data(), out.size()},
      {screen.data(), 640, 480, out.data(), out.size()},
      {screen.data(), kW, kH, out.data(), out.size() - 1},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(MakeSaveThumbnail(c.screen, c.width, c.height, c.out, c.outPixels), 0) << c.width << "x" << c.height;
    EXPECT_EQ(out, std::vector<uint32_t>(kThumbnailPixels, 1u));
  }

  // 1024 x 768: the top-left 800 x 600 is what counts.
  std::vector<uint32_t> wide(1024 * 768, 0xFFFFFFFFu);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) wide[size_t(y) * 1024 + size_t(x)] = 0x80808080u;
  EXPECT_EQ(Thumbnail(wide, 1024, 768), std::vector<uint32_t>(kThumbnailPixels, 0x7F7F7F7Fu));
}

TEST(SaveThumbnailTest, TheGameCapturesAndCopiesTheThumbnailForEveryReduction) {
  const struct {
    const char* reduce;
    int width, height;
  } cases[] = {{"6", 132, 100}, {"7", 112, 85}, {"0", 132, 100}, {"-3", 132, 100}, {"1", 800, 600},
               {"1000", 0, 0}};
  for (const auto& c : cases) {
    GameHarness h;
    WriteMinimalGameFiles(h.Folder(), {{"miniCGReduce", c.reduce}});
    CGame& game = h.Start();
    int32_t w = -1, hgt = -1;
    game.GetMiniCGSize(&w, &hgt);
    ASSERT_EQ(w, c.width);
    ASSERT_EQ(hgt, c.height);
    std::fill(GetScreenPixels(), GetScreenPixels() + kW * kH, 0x80808080u);
    game.CaptureMiniCG();
    for (size_t i = 0; i < kThumbnailPixels; ++i) ASSERT_EQ(game.GetMiniCGBuffer()[i], 0x7F7F7F7Fu) << c.reduce;

    // The record the save code makes has the slot's thumbnail size, written
    // at offsets 32 and 36: it gets the maker's 132-pixel rows, unsheared,
    // and zero where the thumbnail ends; a record too short for its size
    // gets nothing.
    for (size_t i = 0; i < kThumbnailPixels; ++i) game.GetMiniCGBuffer()[i] = uint32_t(i);
    const struct {
      int32_t w, h;
    } sizes[] = {{132, 100}, {100, 80}, {140, 104}};
    for (const auto& size : sizes) {
      std::vector<uint8_t> record(48 + 4 * size_t(size.w * size.h), 0xAB);
      base::StoreI32(&record[32], size.w);
      base::StoreI32(&record[36], size.h);
      EXPECT_EQ(game.FillMiniCG(record.data(), record.size(), -2, 132, 100), 1);
      for (int32_t y = 0; y < size.h; ++y)
        for (int32_t x = 0; x < size.w; ++x) {
          const uint32_t want = x < 132 && y < 100 ? uint32_t(y * 132 + x) : 0u;
          ASSERT_EQ(base::LoadU32(&record[48 + 4 * size_t(y * size.w + x)]), want) << c.reduce << " " << x << "," << y;
        }
      std::vector<uint8_t> shorter(record.begin(), record.end() - 5);
      std::fill(shorter.begin() + 48, shorter.end(), 0xAB);
      EXPECT_EQ(game.FillMiniCG(shorter.data(), shorter.size(), -2, 132, 100), 0);
      for (size_t i = 48; i < shorter.size(); ++i) ASSERT_EQ(shorter[i], 0xAB);
    }
  }
}

TEST(SaveThumbnailTest, RecordKindsCopyTheirPixelCountsAndASmallScreenGivesBlack) {
  GameHarness h;
  WriteMinimalGameFiles(h.Folder());
  CGame& game = h.Start({.width = 640, .height = 480});
  std::fill(game.GetMiniCGBuffer(), game.GetMiniCGBuffer() + game.GetMiniCGBufferPixels(), 0x11111111u);
  std::fill(GetScreenPixels(), GetScreenPixels() + 640 * 480, 0x80808080u);
  game.CaptureMiniCG();  // nothing of the screen is read
  for (size_t i = 0; i < game.GetMiniCGBufferPixels(); ++i) ASSERT_EQ(game.GetMiniCGBuffer()[i], 0u);

  std::fill(game.GetMiniCGBuffer(), game.GetMiniCGBuffer() + game.GetMiniCGBufferPixels(), 0x22222222u);
  const struct {
    int32_t kind, width, height;
    size_t pixels;
  } kinds[] = {{-1, 10, 3, 30}, {0, 0, 0, 4800}, {5, 0, 0, 13200}, {-1, -4, 5, 0}, {-1, 1 << 20, 1 << 20, 13200}};
  for (const auto& k : kinds) {
    std::vector<uint8_t> record(48 + 4 * 13200 + 8, 0);
    EXPECT_EQ(game.FillMiniCG(record.data(), record.size(), k.kind, k.width, k.height), 1);
    size_t n = 0;
    while (n < 13202 && base::LoadU32(&record[48 + 4 * n]) == 0x22222222u) ++n;
    EXPECT_EQ(n, k.pixels) << k.kind << " " << k.width;
  }
  std::vector<uint8_t> small(40, 0);
  EXPECT_EQ(game.FillMiniCG(small.data(), small.size(), 0, 0, 0), 1);  // no room for pixels
  EXPECT_EQ(small, std::vector<uint8_t>(40, 0));
  EXPECT_EQ(game.FillMiniCG(nullptr, 100, 0, 0, 0), 0);
}
