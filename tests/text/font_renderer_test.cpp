/*
 * Renders short Shift-JIS lines with CFontRenderer and checks the resulting strip, its line cache
 * and the text that the writer puts on the screen. Strip tests call the fixture's Render, then
 * read colour and alpha from the renderer, stepping rows by the stride; screen tests clear the 800
 * x 600 buffer and print through the writer. The strip holds the latest render, so it must be read
 * before the next one. The face settings are static and shared by all renderers, so the test that
 * changes them sets them before making its fixture and resets them at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "base/encoding.h"
#include "support/mft_writer.h"
#include "support/recording_line_renderer.h"
#include "support/text_render_fixture.h"
#include "text/bitmap_font.h"

using testsupport::CodeText;
using testsupport::TextRenderFixture;

namespace {

// "あいうえお亜" and "テスト文章" in Shift-JIS.
const std::string kSample = CodeText({0x82A0, 0x82A2, 0x82A4, 0x82A6, 0x82A8, 0x889F});

// Collects the distinct alpha values in the top left w x h pixels of the strip. Rows lie a stride
// apart, which need not equal w.
std::set<int> AlphaLevels(const TextRenderFixture& f, int w, int h) {
  std::set<int> levels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) levels.insert(f.renderer->GetStripAlpha()[size_t(y * f.renderer->GetStripStride() + x)]);
  return levels;
}

// Any alpha above zero counts, so faintly covered edge pixels and shadow pixels are included.
int InkPixels(const TextRenderFixture& f, int w, int h) {
  int n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) n += f.renderer->GetStripAlpha()[size_t(y * f.renderer->GetStripStride() + x)] != 0;
  return n;
}

}  // namespace

TEST(FontRenderer, ReducesSystemFontInkToTheFourCoverageLevels) {
  TextRenderFixture f;
  EXPECT_STREQ(f.renderer->GetFontFamily(24), "IPAGothic");
  const int32_t r = f.Render(kSample, 24, 10, 200, 30);
  // The result packs the width into the low 16 bits and the height above them: six cells of 24
  // pixels give 144 | 24 << 16.
  ASSERT_EQ(r, (6 * 24) | 24 << 16);
  // A strip pixel comes from a 2 x 2 block of the double-size surface, so 0 to 4 ink pixels give
  // five values; full coverage is 0xFF because 0x100 does not fit a byte.
  EXPECT_EQ(AlphaLevels(f, 144, 24), (std::set<int>{0, 0x40, 0x80, 0xC0, 0xFF}));
  // One colour throughout: every covered pixel holds it.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 144; ++x) {
      const size_t i = size_t(y * f.renderer->GetStripStride() + x);
      // The colour 10, 200, 30 is 0x0AC81E. It is stored at full strength even where coverage is
      // partial, since the alpha alone carries the soft edge.
      const uint32_t expected = f.renderer->GetStripAlpha()[i] ? 0x0AC81Eu : CFontRenderer::kStripFill;
      ASSERT_EQ(f.renderer->GetStripPixels()[i], expected);
    }
}

TEST(FontRenderer, RenderedLineIsStable) {
  // Pinned to the installed fonts-ipafont-gothic (00303) and FreeType 2.12.
  TextRenderFixture f;
  // Spacing widens each cell, the last one included: 6 * (20 + 2) = 132 pixels.
  ASSERT_EQ(f.Render(kSample, 20, 255, 255, 255, 2, 0x000000), (6 * 22) | 20 << 16);
  const uint64_t sum = f.StripChecksum(6 * 22, 20);
  EXPECT_EQ(sum, 0x3bbc32553e205d05ull) << std::hex << sum;
}

TEST(FontRenderer, ShadowLiesUnderTheTextOneStepRightAndDownInItsOwnColour) {
  // The shadow is a pixel value for the system font's ink as for the special
  // glyphs: a custom colour comes out as given under both.
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {{"system font", CodeText({0x8145})},  // "・", a small square dot
               {"special glyph", CodeText({0x8163})}};  // "…"
  for (const Case& c : cases) {
    TextRenderFixture f;
    // Spacing 4 leaves room for the shadow right of the wide special glyph.
    f.Render(c.text, 24, 255, 255, 255, 4, -1);
    // The count without a shadow (-1) is the baseline. The shadow lies partly under the text, so
    // only its uncovered part can raise the count. A cell is 24 + 4 = 28 pixels wide.
    const int plain = InkPixels(f, 28, 24);
    f.Render(c.text, 24, 255, 255, 255, 4, 0x2040C0);
    EXPECT_GT(InkPixels(f, 28, 24), plain) << c.what;
    int shadow = 0, swapped = 0, white = 0;
    for (int i = 0; i < 28 * 24; ++i) {
      const size_t at = size_t(i / 28 * f.renderer->GetStripStride() + i % 28);
      if (!f.renderer->GetStripAlpha()[at]) continue;
      const uint32_t pixel = f.renderer->GetStripPixels()[at] & 0xFFFFFF;
      shadow += pixel == 0x2040C0;
      // 0xC04020 is the shadow colour with red and blue exchanged, so a single such pixel would
      // reveal a mix-up of channel order on one of the two glyph paths.
      swapped += pixel == 0xC04020;
      white += pixel == 0xFFFFFF;
    }
    EXPECT_GT(shadow, 0) << c.what;
    EXPECT_EQ(swapped, 0) << c.what;
    EXPECT_GT(white, 0) << c.what;
  }
}

// The colour 80, 80, 80 is 0x505050, the key that marks blank surface pixels, so ink in this
// colour cannot be told from background and gets no alpha.
TEST(FontRenderer, KeyColouredTextIsBackground) {
  TextRenderFixture f;
  f.Render(kSample, 24, 80, 80, 80);
  EXPECT_EQ(InkPixels(f, 144, 24), 0);
}

// Sizes are held to 1..64, and the returned width follows the clamped size: 0 gives 6 x 1 pixels,
// 100 gives 384 x 64.
TEST(FontRenderer, SizesAreClamped) {
  TextRenderFixture f;
  EXPECT_EQ(f.Render(kSample, 0), (6 * 1) | 1 << 16);
  EXPECT_EQ(f.Render(kSample, 100), (6 * 64) | 64 << 16);
}

TEST(FontRenderer, SameLineRendersOnceAndChangesRenderAgain) {
  TextRenderFixture f;
  f.Render(kSample, 24);
  EXPECT_EQ(f.renderer->GetLineCache().GetCount(), 1);
  f.Render(kSample, 24);
  EXPECT_EQ(f.renderer->GetLineCache().GetCount(), 1);
  // Each of these three calls changes one more part of the key: colour, spacing, then shadow.
  // Shadow 0 is black and differs from -1, which is none, so the count ends at 1 + 3 = 4.
  f.Render(kSample, 24, 255, 0, 0);
  f.Render(kSample, 24, 255, 255, 255, 3);
  f.Render(kSample, 24, 255, 255, 255, 0, 0);
  EXPECT_EQ(f.renderer->GetLineCache().GetCount(), 4);
}

// The line cache refuses texts over 126 bytes, and the writer draws from the cache, so a 127-byte
// line leaves the screen untouched.
TEST(FontRenderer, LinesOver126BytesAreRenderedButNotDrawn) {
  for (size_t length : {126, 127}) {
    TextRenderFixture f;
    std::fill_n(GetScreenPixels(), 800 * 600, 0u);
    std::string text;
    while (text.size() < length) text += CodeText({0x82A0});
    // The loop adds two bytes at a time: 63 characters make exactly 126, while for 127 it
    // overshoots to 128 and is cut here.
    text.resize(length);  // 127 ends in a lone lead byte, which is dropped
    f.writer->Print(0, 0, text.c_str(), 10, 255, 255, 255, 0, -1, -1);
    const bool drawn = std::any_of(GetScreenPixels(), GetScreenPixels() + 800 * 20, [](uint32_t p) { return p != 0; });
    EXPECT_EQ(drawn, length == 126) << length;
  }
}

TEST(FontRenderer, BitmapFontServesItsOwnSizeOnly) {
  TextRenderFixture f;
  std::vector<uint8_t> level(24 * 24);
  for (size_t i = 0; i < level.size(); ++i) level[i] = uint8_t(i % 16);
  // The file has to be written before LoadBitmapFont reads it. Its levels run 0 to 15 over and
  // over, so the whole range of the 4-bit depth is seen.
  f.dir.Write("kel/user.mft", testsupport::MftFile(24, 4, {{CBitmapFont::GlyphIndex(0x82A0), level}}));
  EXPECT_EQ(f.renderer->LoadBitmapFont("user"), 1);
  const std::string a = CodeText({0x82A0});
  f.Render(a, 24, 0, 0, 255);
  for (size_t i = 0; i < level.size(); ++i) {
    const size_t at = (i / 24) * size_t(f.renderer->GetStripStride()) + i % 24;
    // A 4-bit level is scaled by 255 / 15 = 17, so level 1 gives 17 and level 15 gives 255. Values
    // such as 17 cannot come from the system font, which proves that the bitmap font was used.
    ASSERT_EQ(f.renderer->GetStripAlpha()[at], level[i] * 17) << i;
    if (level[i]) {
      ASSERT_EQ(f.renderer->GetStripPixels()[at], 0x0000FFu);
    }
  }
  // Size 20 does not match the loaded 24-pixel font, so the system font draws it and only its
  // coverage levels may appear.
  f.Render(a, 20, 0, 0, 255);
  for (int v : AlphaLevels(f, 20, 20)) {
    EXPECT_TRUE(v == 0 || v == 0x40 || v == 0x80 || v == 0xC0 || v == 0xFF) << v;
  }
}

TEST(FontRenderer, SpecialGlyphsScaleFromThePicture) {
  TextRenderFixture f;
  // Glyph 1 is ink in picture rows 1..46 and columns 2..47 of its 50 x 48 cell.
  const std::string dots = CodeText({0x8163});
  ASSERT_EQ(f.Render(dots, 24), 24 | 24 << 16);
  // At size 24 the cell is copied: strip rows 0 and 23 are half covered
  // (one surface row of two), row 1 fully; columns 0 and 23..24 are clear.
  auto alpha = [&](int x, int y) { return f.renderer->GetStripAlpha()[size_t(y * f.renderer->GetStripStride() + x)]; };
  // Strip column x covers surface columns 2x and 2x + 1. Column 0 takes the clear columns 0 and 1,
  // column 1 takes 2 and 3, and column 23 takes 46 and 47, the last ones with ink.
  EXPECT_EQ(alpha(0, 5), 0);
  EXPECT_EQ(alpha(1, 5), 0xFF);
  EXPECT_EQ(alpha(23, 5), 0xFF);
  EXPECT_EQ(alpha(1, 0), 0x80);
  EXPECT_EQ(alpha(5, 23), 0x80);
  EXPECT_EQ(alpha(5, 12), 0xFF);
}

TEST(FontRenderer, LargestSizesAndLongLinesStayInsideTheirSurfaces) {
  TextRenderFixture f;
  // Special glyphs with shadows at size 64 reach past the double-size
  // surface's rows; 256 cells of 64 pixels reach far past the strip.
  std::string text;
  for (int i = 0; i < 100; ++i) text += CodeText({0x8163, 0x815C, '#', 0x9053, 0x82A0});
  for (int spacing : {0, 40, -30, -64, -100}) {
    const int32_t r = f.Render(text, 64, 255, 255, 255, spacing, 0x00FFFFFF);
    // The width is cut to the strip's 800 pixels. At spacing -30 a cell still advances 34 pixels
    // and the line overruns the strip; at -64 and -100 the advance is zero or negative and the
    // width is 0.
    EXPECT_EQ(r & 0xFFFF, 64 + spacing > 0 ? 800 : 0) << spacing;
  }
  std::fill_n(GetScreenPixels(), 800 * 600, 0u);
  // These calls carry no expectations: they must simply complete while the text crosses the right,
  // bottom and left edges of the screen.
  f.writer->Print(700, 560, text.c_str(), 64, 255, 255, 255, 0, -1, 0);
  f.writer->PrintClipped(-20, 200, -50, -30, text.c_str(), 64, 255, 255, 255, 0, -1, 0);
  f.writer->PrintRange(-5, 300, 0, 0, text.c_str(), 64, 255, 255, 255, 0, -1, 0);
}

TEST(FontRenderer, PrintsMarkedUpTextIntoTheScreen) {
  TextRenderFixture f;
  std::fill_n(GetScreenPixels(), 800 * 600, 0u);
  // "あいう#赤えお#改―――……#心" at (100, 200)
  const std::string text = CodeText({0x82A0, 0x82A2, 0x82A4, '#', 0x90D4, 0x82A6, 0x82A8, '#', 0x89FC, 0x815C,
                                     0x815C, 0x815C, 0x8163, 0x8163, '#', 0x9053});
  // A cell is 24 + 1 = 25 pixels wide, so three characters fill columns 100 to 174 and red starts
  // at 175: the '#' and the code after it take no cell.
  f.writer->Print(100, 200, text.c_str(), 24, 255, 255, 255, 1, -1, 0x000000);
  auto any = [](int x0, int y0, int x1, int y1, auto pred) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (pred(GetScreenPixels()[y * 800 + x])) return true;
    return false;
  };
  // The comparison is exact, so only pixels at full strength count as white or red, not blended
  // edges.
  auto isWhite = [](uint32_t p) { return p == 0xFFFFFF; };
  auto isRed = [](uint32_t p) { return p == 0xFF0000; };
  EXPECT_TRUE(any(100, 200, 175, 224, isWhite));
  EXPECT_FALSE(any(100, 200, 175, 224, isRed));
  EXPECT_TRUE(any(175, 200, 226, 224, isRed));
  EXPECT_TRUE(any(100, 228, 300, 252, isRed)) << "the second line, 28 rows lower, goes on in red";
  // The shadow is black, like the cleared screen, so any nonzero pixel outside the two lines would
  // be stray text.
  EXPECT_FALSE(any(0, 0, 800, 199, [](uint32_t p) { return p != 0; }));
  EXPECT_FALSE(any(0, 253, 800, 600, [](uint32_t p) { return p != 0; }));
}

TEST(FontRenderer, RendersASampleOfShiftJisTextAtEverySize) {
  TextRenderFixture f;
  std::fill_n(GetScreenPixels(), 800 * 600, 0x203060u);
  // "吾輩は猫である。名前はまだ無い。", "Hello, World 0123 (ASCII)",
  // "メッセージウィンドウの文字、#赤「こんにちは」！", "ｶﾀｶﾅ…―――"
  const char* lines[] = {
      "\x8c\xe1\x94\x79\x82\xcd\x94\x4c\x82\xc5\x82\xa0\x82\xe9\x81\x42\x96\xbc\x91\x4f\x82\xcd\x82\xdc"
      "\x82\xbe\x96\xb3\x82\xa2\x81\x42",
      "Hello, World 0123 (ASCII)",
      "\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45\x82\xcc\x95\xb6"
      "\x8e\x9a\x81\x41#\x90\xd4\x81\x75\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd\x81\x76\x81\x49",
      "\xb6\xc0\xb6\xc5\x81\x63\x81\x5c\x81\x5c\x81\x5c",
  };
  const int sizes[] = {32, 24, 20, 16, 10};
  int y = 10;
  for (int size : sizes) {
    for (const char* line : lines) {
      f.writer->Print(10, y, line, size, 255, 255, 255, 1, -1, 0x000000);
      // Only pure white is counted, so the shadow, the background and the red part of the third
      // line do not help reach the minimum, which is 128 pixels at size 32.
      int ink = 0;
      for (int row = y; row < y + size; ++row)
        for (int x = 10; x < 790; ++x) ink += GetScreenPixels()[row * 800 + x] == 0xFFFFFF;
      EXPECT_GT(ink, size * 4) << size << ": " << line;
      // The rows add up to 4 * (32 + 24 + 20 + 16 + 10 + 5 * 4) = 488, so from row 10 the sample
      // ends at 498, inside the 600 rows.
      y += size + 4;
    }
  }
  f.WriteSampleIfAsked("GAME_TEXT_SAMPLE_DIR", "text_sample_sjis.png", 800, 600);
}

TEST(FontRenderer, ChoosesTheFacesAsTheGameConfiguredThem) {
  const std::string gothic = enc::GothicFaceName(), mincho = enc::MinchoFaceName();
  {
    TextRenderFixture f;
    EXPECT_EQ(f.renderer->GetPrimaryFace(), gothic);
    EXPECT_EQ(f.renderer->GetFallbackFace(), gothic);
  }
  // The mincho choice makes mincho the fall-back; a configured face that is
  // not installed falls back to it.
  CFontRenderer::SetMinchoChoice(true);
  CFontRenderer::SetConfiguredFace("Not Installed Anywhere");
  CFontRenderer::UseConfiguredFace(true);
  {
    TextRenderFixture f;
    EXPECT_STREQ(f.renderer->GetPrimaryFace(), "Not Installed Anywhere");
    // GetPrimaryFace still gives the requested name, while GetFontFamily names the face really in
    // use, here the fall-back.
    EXPECT_EQ(f.renderer->GetFallbackFace(), mincho);
    EXPECT_STREQ(f.renderer->GetFontFamily(16), "IPAMincho");
    EXPECT_STREQ(f.renderer->GetFontFamily(33), "") << "made on first use only";
    f.renderer->BeginText(33);
    f.renderer->EndText();
    EXPECT_STREQ(f.renderer->GetFontFamily(33), "IPAMincho");
  }
  // A face given to the renderer itself comes first.
  {
    // The configured face and the mincho choice are still on here, so getting IPAGothic shows that
    // the constructor's face outranks both.
    TextRenderFixture f("IPAGothic");
    EXPECT_STREQ(f.renderer->GetFontFamily(20), "IPAGothic");
  }
  // The checks above are EXPECTs, which do not leave the test on failure, so this reset is reached
  // and later tests start with the gothic defaults.
  CFontRenderer::UseConfiguredFace(false);
  CFontRenderer::SetMinchoChoice(false);
  CFontRenderer::SetConfiguredFace(gothic.c_str());
}
