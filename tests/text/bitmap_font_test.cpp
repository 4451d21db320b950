#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_folder_fixture.h"
#include "support/mft_writer.h"
#include "text/bitmap_font.h"

using testsupport::MftFile;
using testsupport::MftGlyph;
using testsupport::TempGameFolder;

TEST(BitmapFont, GlyphIndexFollowsShiftJisOrder) {
  struct {
    uint16_t code;
    int32_t index;
  } cases[] = {{0x8140, 1},    {0x813F, 0},    {0x813E, -1},   {0x889F, 1440}, {0x9FFC, 30 * 192 + 189},
               {0xE040, 5953}, {0xC140, 1},    {0xC03F, -1},   {0xEFFC, 46 * 192 + 189},
               {0xA040, -1},   {0xF040, -1},   {0x8040, -1},   {0x0041, -1}};
  for (const auto& c : cases) EXPECT_EQ(CBitmapFont::GlyphIndex(c.code), c.index) << std::hex << c.code;
}

TEST(BitmapFont, DecodesTheBandsOfEachDepthExactly) {
  // A 10-pixel glyph (16-pixel cells) whose level at (x, y) walks every level
  // of the depth, so each band position and bit field is seen.
  for (int bits : {2, 4, 8}) {
    const int size = 10, maxLevel = (1 << bits) - 1, step = 255 / maxLevel;
    MftGlyph levels(size * size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) levels[size_t(y * size + x)] = uint8_t((x * 7 + y * 3) % (maxLevel + 1));
    TempGameFolder dir;
    dir.Write("kel/f.mft", MftFile(size, bits, {{1440, levels}}));
    CBitmapFont font("f");
    ASSERT_EQ(font.GetSize(), size);
    EXPECT_EQ(font.GetCellSize(), 16);
    EXPECT_EQ(font.GetBitsPerPixel(), bits);
    const uint8_t* g = font.GetGlyph(0x889F);
    for (int i = 0; i < size * size; ++i) ASSERT_EQ(g[i], levels[size_t(i)] * step) << bits << " bits, pixel " << i;
    // Other codes, present in the file or not, are blank.
    const uint8_t* blank = font.GetGlyph(0x8140);
    for (int i = 0; i < size * size; ++i) ASSERT_EQ(blank[i], 0);
    blank = font.GetGlyph(0xE040);
    for (int i = 0; i < size * size; ++i) ASSERT_EQ(blank[i], 0);
  }
}

TEST(BitmapFont, KnownHeaderGivesCellsOf288Bytes) {
  TempGameFolder dir;
  MftGlyph full(18 * 18, 15);
  std::vector<uint8_t> file = MftFile(18, 4, {{2, full}});
  EXPECT_EQ(file.size(), 64u + 3 * 288);
  // The glyph's last band byte is the last byte of the file: cut one byte and
  // the glyph is beyond the end, so it reads as blank.
  dir.Write("kel/a.mft", file);
  CBitmapFont a("a");
  EXPECT_EQ(a.GetCellSize(), 24);
  EXPECT_EQ(a.GetGlyph(0x8141)[18 * 18 - 1], 255);
  file.pop_back();
  dir.Write("kel/b.mft", file);
  CBitmapFont b("b");
  EXPECT_EQ(b.GetGlyph(0x8141)[0], 0);
}

TEST(BitmapFont, BadFilesGiveEmptyFonts) {
  TempGameFolder dir;
  std::vector<uint8_t> good = MftFile(24, 8, {{1, MftGlyph(24 * 24, 1)}});
  auto badDepth = good;
  badDepth[57] = '3';
  auto badDigit = good;
  badDigit[42] = 'x';
  auto zero = MftFile(0, 8, {});
  dir.Write("kel/depth.mft", badDepth);
  dir.Write("kel/digit.mft", badDigit);
  dir.Write("kel/zero.mft", zero);
  dir.Write("kel/short.mft", std::vector<uint8_t>(good.begin(), good.begin() + 50));
  for (const char* name : {"depth", "digit", "zero", "short", "missing"}) {
    CBitmapFont f(name);
    EXPECT_EQ(f.GetSize(), 0) << name;
  }
}
