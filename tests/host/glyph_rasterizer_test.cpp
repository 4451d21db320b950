#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/encoding.h"
#include "host/glyph_rasterizer.h"
#include "host/text_codec.h"

namespace {

constexpr uint32_t kBack = 0x505050, kInk = 0x00FF00FF;

struct Surface {
  int width, height, margin;
  std::vector<uint32_t> pixels;  // the surface inside a margin of guard pixels
  Surface(int w, int h, int m = 8)
      : width(w), height(h), margin(m), pixels(size_t(w + 2 * m) * size_t(h + 2 * m), 0xDEADBEEF) {
    for (int y = 0; y < h; ++y) std::fill_n(At(0, y), w, kBack);
  }
  uint32_t* At(int x, int y) { return &pixels[size_t(y + margin) * size_t(width + 2 * margin) + size_t(x + margin)]; }
  // Each row of the surface is drawn with the stride of the surface itself,
  // so draw into a separate buffer and copy back.
  void Draw(host::GlyphFont& f, const char* text, int x, int y) {
    std::vector<uint32_t> tight = Tight();
    f.DrawText(reinterpret_cast<const uint8_t*>(text), std::strlen(text), kInk, tight.data(), width, height, x, y);
    Untight(tight);
  }
  void DrawUtf8(host::GlyphFont& f, std::string_view text, int x, int y) {
    std::vector<uint32_t> tight = Tight();
    f.DrawUtf8(text, kInk, tight.data(), width, height, x, y);
    Untight(tight);
  }
  std::vector<uint32_t> Tight() {
    std::vector<uint32_t> tight(size_t(width) * size_t(height));
    for (int r = 0; r < height; ++r) std::copy_n(At(0, r), width, &tight[size_t(r) * size_t(width)]);
    return tight;
  }
  void Untight(const std::vector<uint32_t>& tight) {
    for (int r = 0; r < height; ++r) std::copy_n(&tight[size_t(r) * size_t(width)], width, At(0, r));
  }
  int Ink(int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
    if (x1 < 0) x1 = width;
    if (y1 < 0) y1 = height;
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += *At(x, y) == kInk;
    return n;
  }
  bool OnlyInkAndBack() {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (*At(x, y) != kInk && *At(x, y) != kBack) return false;
    return true;
  }
  bool GuardsIntact() {
    for (int y = -margin; y < height + margin; ++y)
      for (int x = -margin; x < width + margin; ++x)
        if ((x < 0 || y < 0 || x >= width || y >= height) && *At(x, y) != 0xDEADBEEF) return false;
    return true;
  }
};

const char* kA = "\x82\xA0";  // "あ"

}  // namespace

TEST(GlyphRasterizer, TheBuildFacesStandForTheInstalledFamilies) {
  auto gothic = host::GlyphFont::Open(enc::GothicFaceName(), 48, 24, 700);
  auto mincho = host::GlyphFont::Open(enc::MinchoFaceName(), 48, 24, 700);
  ASSERT_TRUE(gothic);
  ASSERT_TRUE(mincho);
  EXPECT_EQ(gothic->Family(), enc::FallbackGothicFamily());
  EXPECT_EQ(mincho->Family(), enc::FallbackMinchoFamily());
  auto byName = host::GlyphFont::Open("IPAMincho", 20, 10, 400);
  ASSERT_TRUE(byName);
  EXPECT_EQ(byName->Family(), "IPAMincho");
  EXPECT_FALSE(host::GlyphFont::Open("No Such Face Installed", 48, 24, 700));
  EXPECT_FALSE(host::GlyphFont::Open(enc::GothicFaceName(), 0, 24, 700));
  EXPECT_FALSE(host::GlyphFont::Open(nullptr, 48, 24, 700));
}

TEST(GlyphRasterizer, DrawsOnOffInkInsideTheCell) {
  auto font = host::GlyphFont::Open(enc::GothicFaceName(), 48, 24, 700);
  ASSERT_TRUE(font);
  Surface s(200, 64);
  s.Draw(*font, kA, 0, 0);
  EXPECT_TRUE(s.OnlyInkAndBack());
  const int ink = s.Ink();
  EXPECT_GT(ink, 200);
  EXPECT_EQ(s.Ink(0, 0, 48, 48), ink) << "a full-width glyph stays in its 48 x 48 cell";
  // Two one-byte characters advance one cell width each.
  Surface two(200, 64);
  two.Draw(*font, "AB", 0, 0);
  EXPECT_GT(two.Ink(0, 0, 24, 48), 20);
  EXPECT_GT(two.Ink(24, 0, 48, 48), 20);
  EXPECT_EQ(two.Ink(48, 0), 0);
}

TEST(GlyphRasterizer, AFaceOpenedAgainAtOtherSizesIsTheSameFamilyDrawnInItsOwnCell) {
  // The first opening finds the family; the later ones of other sizes reuse
  // that answer and must still draw at their own size.
  for (int size : {24, 10, 14, 32, 24}) {
    auto font = host::GlyphFont::Open(enc::GothicFaceName(), 2 * size, size, 700);
    ASSERT_TRUE(font) << size;
    EXPECT_EQ(font->Family(), enc::FallbackGothicFamily()) << size;
    Surface s(4 * size + 16, 2 * size + 16);
    s.Draw(*font, kA, 0, 0);
    const int ink = s.Ink();
    EXPECT_GT(ink, size * size / 8) << size;
    EXPECT_EQ(s.Ink(0, 0, 2 * size, 2 * size), ink) << size;
  }
  // A face that is not installed stays so however often it is asked for.
  for (int size : {24, 10}) EXPECT_FALSE(host::GlyphFont::Open("No Such Face Installed", 2 * size, size, 700));
}

TEST(GlyphRasterizer, BoldWeightDrawsMoreInk) {
  auto regular = host::GlyphFont::Open(enc::GothicFaceName(), 48, 24, 400);
  auto bold = host::GlyphFont::Open(enc::GothicFaceName(), 48, 24, 700);
  ASSERT_TRUE(regular && bold);
  Surface a(64, 64), b(64, 64);
  a.Draw(*regular, kA, 0, 0);
  b.Draw(*bold, kA, 0, 0);
  EXPECT_GT(b.Ink(), a.Ink() * 11 / 10);
}

TEST(GlyphRasterizer, NeverDrawsOutsideTheSurface) {
  auto font = host::GlyphFont::Open(enc::GothicFaceName(), 128, 64, 700);
  ASSERT_TRUE(font);
  const int places[][2] = {{-60, -60}, {20, 10}, {50, -100}, {-10, 30}, {1000, 0}, {0, 1000}};
  for (const auto& p : places) {
    Surface s(40, 30);
    s.Draw(*font, "\x88\x9F\x82\xA0W", p[0], p[1]);  // "亜あW"
    EXPECT_TRUE(s.GuardsIntact()) << p[0] << "," << p[1];
    Surface u(40, 30);
    u.DrawUtf8(*font, "\xE4\xBA\x9C\xE3\x81\x82W", p[0], p[1]);  // "亜あW" in UTF-8
    EXPECT_TRUE(u.GuardsIntact()) << p[0] << "," << p[1];
  }
}

TEST(GlyphRasterizer, UndecodableBytesDrawNothing) {
  auto font = host::GlyphFont::Open(enc::GothicFaceName(), 48, 24, 700);
  ASSERT_TRUE(font);
  Surface s(100, 48);
  s.Draw(*font, "\x85\x40\x1F", 0, 0);  // an unassigned Shift-JIS code and a control byte
  EXPECT_EQ(s.Ink(), 0);
}

TEST(GlyphRasterizer, Utf8TextDrawsAsTheSameCharactersInTheBuildEncoding) {
  auto font = host::GlyphFont::Open(enc::GothicFaceName(), 48, 24, 700);
  ASSERT_TRUE(font);
  Surface encoded(240, 64), utf8(240, 64);
  encoded.Draw(*font, "A\x82\xA0\x88\x9F", 3, 5);                   // "Aあ亜"
  utf8.DrawUtf8(*font, "A\xE3\x81\x82\xE4\xBA\x9C", 3, 5);          // the same in UTF-8
  EXPECT_GT(utf8.Ink(), 400);
  EXPECT_EQ(utf8.pixels, encoded.pixels);
  EXPECT_EQ(font->Utf8Width("A\xE3\x81\x82\xE4\xBA\x9C"), 24 + 48 + 48);
  EXPECT_EQ(font->Utf8Width(""), 0);
}

TEST(GlyphRasterizer, Utf8TextReachesCharactersOutsideTheBuildEncoding) {
  // A simplified Chinese character the Shift-JIS build cannot encode, drawn
  // in a face that has it; a malformed byte before it draws nothing and
  // takes a full-width place.
  auto font = host::GlyphFont::Open("WenQuanYi Zen Hei", 48, 24, 400);
  ASSERT_TRUE(font);
  Surface s(200, 64);
  s.DrawUtf8(*font, "\xFF\xE8\xBF\x99", 0, 0);  // a stray byte, then "这"
  EXPECT_EQ(s.Ink(0, 0, 48, 64), 0);
  EXPECT_GT(s.Ink(48, 0, 96, 64), 100);
  EXPECT_EQ(font->Utf8Width("\xFF\xE8\xBF\x99"), 96);
}

TEST(TextCodec, NextCodePointReadsWellFormedUtf8AndRefusesTheRest) {
  struct Case {
    std::string_view text;
    uint32_t cp;
    size_t next;
  };
  const Case cases[] = {
      {"A", 'A', 1},
      {"\xC3\xA9", 0xE9, 2},
      {"\xE3\x81\x82", 0x3042, 3},
      {"\xF0\x9F\x8C\xB8", 0x1F338, 4},
      {"\xE3\x81", 0xFFFD, 1},              // cut off
      {"\xE3\x41\x82", 0xFFFD, 1},          // not a continuation byte
      {"\x81", 0xFFFD, 1},                   // a stray continuation byte
      {"\xC0\x80", 0xFFFD, 1},               // an overlong form
      {"\xE0\x80\xAF", 0xFFFD, 1},           // an overlong form
      {"\xED\xA0\x80", 0xFFFD, 1},           // a surrogate
      {"\xF4\x90\x80\x80", 0xFFFD, 1},       // above U+10FFFF
      {"\xF8\x88\x80\x80\x80", 0xFFFD, 1},   // five bytes
  };
  for (const Case& c : cases) {
    size_t pos = 0;
    EXPECT_EQ(host::NextCodePoint(c.text, &pos), c.cp) << testing::PrintToString(c.text);
    EXPECT_EQ(pos, c.next) << testing::PrintToString(c.text);
  }
  size_t end = 1;
  EXPECT_EQ(host::NextCodePoint("A", &end), 0xFFFDu);
  EXPECT_EQ(end, 1u);
}
