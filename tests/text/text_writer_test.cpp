/*
 * Checks how CTextWriter turns Shift-JIS text with '#' markup into lines of glyph codes, and where
 * those glyphs end up on the screen. The writer passes its output to a RecordingLineRenderer,
 * which keeps the composed lines in lines, the copies to the screen in draws and the resulting
 * glyphs in drawn. The hero's name and the switches for special glyphs belong to the class, not to
 * one writer, so a test that changes them puts them back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/recording_line_renderer.h"
#include "text/text_writer.h"

using testsupport::CodeText;
using testsupport::DrawnGlyph;
using testsupport::RecordingLineRenderer;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0x0000FF;   // Windows colour values: red in the low byte
constexpr uint32_t kBlue = 0xFF0000;
// With -1 as the line height, lines stand size + 4 apart: 24 + 4 = 28 here.
constexpr int kX = 10, kY = 20, kSize = 24, kLine = kSize + 4;

// Glyph `col` of line `line` of a print at (kX, kY) in size 24, no spacing.
DrawnGlyph G(int col, int line, uint16_t code, uint32_t colour = kWhite) {
  return {kX + col * kSize, kY + line * kLine, code, colour, kSize};
}

// The text in a heap block of exactly its size, so that any read past the
// terminator is caught by the address sanitizer.
std::unique_ptr<char[]> Exact(const std::string& s) {
  auto p = std::make_unique<char[]>(s.size() + 1);
  std::memcpy(p.get(), s.c_str(), s.size() + 1);
  return p;
}

// The counts make each case also check that a print begins and ends once, even over two lines. The
// -1 colour parts leave the default, white.
std::vector<DrawnGlyph> PrintAll(const std::string& text) {
  RecordingLineRenderer r;
  CTextWriter w(&r);
  auto bytes = Exact(text);
  w.Print(kX, kY, bytes.get(), kSize, -1, -1, -1, 0, -1, -1);
  EXPECT_EQ(r.beginCount, 1);
  EXPECT_EQ(r.endCount, 1);
  return r.drawn;
}

// Character codes of the cases (Shift-JIS).
constexpr int A = 0x82A0, I = 0x82A2, U = 0x82A4;  // あ い う
constexpr int kKai = 0x89FC, kAka = 0x90D4, kAo = 0x90C2, kKokoro = 0x9053;  // 改 赤 青 心
constexpr int kNoteOpen = 0x816B, kNoteClose = 0x816C, kOne = 0x8250, kZero = 0x824F;  // 〔 〕 １ ０
constexpr int kSei = 0x90A9, kHana = 0x89D4, kThree = 0x8252;  // 姓 花 ３
constexpr int kDash = 0x815C, kDots = 0x8163;  // ― …

struct Case {
  const char* name;
  std::string text;
  std::vector<DrawnGlyph> drawn;
};

}  // namespace

TEST(TextWriter, LaysOutMarkupIntoDrawnGlyphs) {
  // A run of dashes becomes a start, middles and an end: three give 0x8002, 0x8003, 0x8004, two
  // leave out the middle, and one is the start alone.
  const Case cases[] = {
      {"ascii to full width", "ABC", {G(0, 0, 0x8260), G(1, 0, 0x8261), G(2, 0, 0x8262)}},
      {"space and quotes", " \"'`\\-~", {G(0, 0, 0x8140), G(1, 0, 0x8168), G(2, 0, 0x8166), G(3, 0, 0x8165),
                                          G(4, 0, 0x818F), G(5, 0, 0x817C), G(6, 0, 0x8160)}},
      {"line break code", CodeText({A, '#', kKai, I}), {G(0, 0, A), G(0, 1, I)}},
      {"line feed and carriage return", CodeText({A, '\r', '\n', I}), {G(0, 0, A), G(0, 1, I)}},
      {"colour code mid-line", CodeText({A, '#', kAka, I, U}), {G(0, 0, A), G(1, 0, I, kRed), G(2, 0, U, kRed)}},
      {"colour code first", CodeText({'#', kAo, A}), {G(0, 0, A, kBlue)}},
      {"note with a digit", CodeText({'#', kNoteOpen, kOne, 0x928D, 0x9F8E, kNoteClose, A}), {G(0, 0, A)}},
      {"note ended by CR LF", CodeText({'#', kNoteOpen, kOne, 0x928D, '\r', '\n', A}), {G(0, 0, A)}},
      {"note with digit zero ends at once", CodeText({'#', kNoteOpen, kZero, A, I}), {G(0, 0, A), G(1, 0, I)}},
      {"family name", CodeText({'#', kSei}), {G(0, 0, 0x8173), G(1, 0, 0x819F), G(2, 0, 0x90A9), G(3, 0, 0x8174)}},
      {"flower name", CodeText({'#', kHana}), {G(0, 0, 0x89D4), G(1, 0, 0x82CC), G(2, 0, 0x96BC), G(3, 0, 0x914F)}},
      {"replacement three", CodeText({'#', kThree}),
       {G(0, 0, 0x9275), G(1, 0, 0x82AB), G(2, 0, 0x8AB7), G(3, 0, 0x82A6), G(4, 0, 0x8252)}},
      {"unknown code skips three bytes", CodeText({'#', A, I}), {G(0, 0, I)}},
      {"picture glyph", CodeText({'#', kKokoro}), {G(0, 0, 0x8005)}},
      {"three dashes", CodeText({kDash, kDash, kDash}), {G(0, 0, 0x8002), G(1, 0, 0x8003), G(2, 0, 0x8004)}},
      {"two dashes", CodeText({kDash, kDash}), {G(0, 0, 0x8002), G(1, 0, 0x8004)}},
      {"one dash", CodeText({A, kDash}), {G(0, 0, A), G(1, 0, 0x8002)}},
      {"ellipsis", CodeText({kDots}), {G(0, 0, 0x8001)}},
      {"half-width katakana", "\xB1\xA0\xDF", {G(0, 0, 0x8341), G(1, 0, 0x8341), G(2, 0, 0x814B)}},
      // Markup and characters cut short by the terminator end there.
      {"'#' as the last byte", CodeText({A, '#'}), {G(0, 0, A)}},
      {"'#' and one byte", CodeText({A, '#', 0x88}), {G(0, 0, A)}},
      {"lead byte before the terminator", CodeText({A, 0x82}), {G(0, 0, A)}},
      {"unclosed note", CodeText({A, '#', kNoteOpen, kOne, I, U}), {G(0, 0, A)}},
      {"note cut in a character", CodeText({A, '#', kNoteOpen, kOne, I, 0x82}), {G(0, 0, A)}},
      {"note digit cut", CodeText({A, '#', kNoteOpen, 0x82}), {G(0, 0, A)}},
      {"dash before the terminator", CodeText({kDash, kDash}), {G(0, 0, 0x8002), G(1, 0, 0x8004)}},
  };
  for (const Case& c : cases) EXPECT_EQ(PrintAll(c.text), c.drawn) << c.name;
}

TEST(TextWriter, SwitchedOffSpecialGlyphsPrintTheCharacters) {
  CTextWriter::SetEllipsisGlyphs(false);
  CTextWriter::SetDashGlyphs(false);
  auto drawn = PrintAll(CodeText({kDots, kDash}));
  // The switches are static, so they go back on before the check; other tests expect the special
  // glyphs.
  CTextWriter::SetEllipsisGlyphs(true);
  CTextWriter::SetDashGlyphs(true);
  EXPECT_EQ(drawn, (std::vector<DrawnGlyph>{G(0, 0, kDots), G(1, 0, kDash)}));
}

TEST(TextWriter, HeroNamesAreInsertedAndBoundedBySlot) {
  // Kept as a copy to put back at the end, as other tests print the default name and count on its
  // four glyphs.
  const std::string old = CTextWriter::GetFamilyName();
  CTextWriter::SetFamilyName(CodeText({0x8E52, 0x9363}).c_str());  // "山田"
  EXPECT_EQ(PrintAll(CodeText({'#', kSei, A})), (std::vector<DrawnGlyph>{G(0, 0, 0x8E52), G(1, 0, 0x9363), G(2, 0, A)}));
  // A 16-byte name without terminator is kept whole and read no further.
  const char sixteen[16] = {'\x82', '\xA0', '\x82', '\xA0', '\x82', '\xA0', '\x82', '\xA0',
                            '\x82', '\xA0', '\x82', '\xA0', '\x82', '\xA0', '\x82', '\xA0'};
  CTextWriter::SetFamilyName(sixteen);
  EXPECT_EQ(std::strlen(CTextWriter::GetFamilyName()), 16u);
  EXPECT_EQ(PrintAll(CodeText({'#', kSei})).size(), 8u);
  CTextWriter::SetFamilyName(old.c_str());
}

TEST(TextWriter, LongLinesKeepTheirFirst256Glyphs) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += CodeText({A});
  RecordingLineRenderer r(1 << 15);
  CTextWriter w(&r);
  // The 44 glyphs past 256 are dropped, not moved to a second line.
  w.Print(0, 0, text.c_str(), 10, -1, -1, -1, 0, -1, -1);
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(r.lines[0].codes.size(), 256u);
  EXPECT_EQ(r.drawn.size(), 256u);
  // An insertion that would pass 256 glyphs is dropped whole.
  std::string full;
  // The default name has four glyphs, and 253 + 4 = 257 is one too many, so it is left out. The
  // single glyph after it still fits, which makes 254.
  for (int i = 0; i < 253; ++i) full += CodeText({A});
  full += CodeText({'#', kSei, I});
  r.lines.clear();
  w.Print(0, 0, full.c_str(), 10, -1, -1, -1, 0, -1, -1);
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(r.lines[0].codes.size(), 254u);
  EXPECT_EQ(r.lines[0].codes.back(), I);
}

TEST(TextWriter, PrintRangeDrawsCellsOfTheRangeAndCountsTheRest) {
  std::string twelve;
  for (int i = 0; i < 12; ++i) twelve += CodeText({A});
  // The result is the number of glyphs less the end of the range: 12 - (0 + 5) = 7 are left over,
  // while 12 - (0 + 20) = -8 means eight cells past the end. A cell is 20 + 2 = 22 pixels wide.
  struct {
    int first, count, result, drawnCells, offset;
  } cases[] = {{0, 5, 7, 5, 0}, {0, 20, -8, 12, 0}, {3, 4, 5, 4, 3}, {12, 4, -4, 0, 0}};
  for (const auto& c : cases) {
    RecordingLineRenderer r;
    CTextWriter w(&r);
    EXPECT_EQ(w.PrintRange(c.first, c.count, 100, 50, twelve.c_str(), 20, 255, 255, 255, 2, -1, -1), c.result);
    EXPECT_EQ(int(r.drawn.size()), c.drawnCells) << c.first << "," << c.count;
    if (c.drawnCells > 0) {
      ASSERT_EQ(r.draws.size(), 1u);
      // The range keeps its place in the whole line: from cell 3 on it is taken at 66 and shown at
      // 100 + 66 = 166.
      EXPECT_EQ(r.draws[0].ox, c.offset * 22);
      EXPECT_EQ(r.draws[0].w, c.drawnCells * 22);
      EXPECT_EQ(r.drawn[0].x, 100 + c.offset * 22);
    }
  }
}

TEST(TextWriter, PrintClippedDrawsOnlyTheBandOfEachLine) {
  RecordingLineRenderer r;
  CTextWriter w(&r);
  // Rows 5 to 14 of each line are drawn, across 2 x 24 = 48 pixels for the first. The second
  // stands at 30, the line height passed in, and not at 24 + 4 = 28.
  w.PrintClipped(5, 10, 0, 0, CodeText({A, I, '\n', U}).c_str(), 24, 0, 0, 0, 0, 30, -1);
  ASSERT_EQ(r.draws.size(), 2u);
  EXPECT_EQ(r.draws[0].oy, 5);
  EXPECT_EQ(r.draws[0].h, 10);
  EXPECT_EQ(r.draws[0].w, 48);
  EXPECT_EQ(r.draws[1].y, 30);
}

TEST(TextWriter, ColourDefaultsShadowAndLineKeys) {
  RecordingLineRenderer r;
  CTextWriter w(&r);
  const std::string text = CodeText({A, '#', kKai, I});
  // 100 is 0x64, and with green and blue at -1 it serves for all three parts, giving 0x646464.
  w.Print(0, 0, text.c_str(), 16, 100, -1, -1, 0, -1, 0x123456);
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[0].colours[0], 0x646464u);
  EXPECT_FALSE(r.lines[0].perGlyphColours);
  EXPECT_EQ(r.lines[0].shadow, 0x123456);
  // Each line is keyed by the text from its start to the end of the string.
  EXPECT_EQ(r.lines[0].source, text);
  EXPECT_EQ(r.lines[1].source, CodeText({I}));
  EXPECT_EQ(r.draws[1].y, 20);
}

// The full-width digits run from 10 for 0x824F to 19 for 0x8258; the next code, 0x8259, already
// gives -1, as does an ordinary character such as 0x82A0.
TEST(TextWriter, ClassifiesEveryCodeOfTheTables) {
  struct {
    int code, expected;
  } cases[] = {{0x90A9, 0},   {0x96BC, 1},   {0x89FC, 2},   {0x89D4, 3},  {0x816B, 4},  {0x816C, 5},
               {0x824F, 10},  {0x8258, 19},  {0x9053, 50},  {0xE54B, 56}, {0x8D95, 100}, {0x90D4, 102},
               {0x9EF2, 108}, {0xE9F2, 115}, {0x94A7, 135}, {0x8F49, -1}, {0x82A0, -1}, {0x8259, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(CTextWriter::ClassifyCode(uint8_t(c.code >> 8), uint8_t(c.code)), c.expected) << std::hex << c.code;
}
