// The Shift-JIS build: which bytes start a two-byte character, and how codes
// decode for the glyph rasterizer.
#include <gtest/gtest.h>

#include "base/encoding.h"
#include "host/text_codec.h"
#include "support/recording_line_renderer.h"
#include "text/text_writer.h"

// The cases sit on both sides of each change: 0x7F/0x80, 0x9F/0xA0 and 0xDF/0xE0. The bytes 0xA1
// to 0xDF are half-width katakana, complete in one byte, and 0x80 and 0xFF count as lead bytes
// too.
TEST(ShiftJisBuild, LeadBytesAreThoseOfShiftJis) {
  struct {
    uint8_t byte;
    bool lead;
  } cases[] = {{0x00, false}, {0x7F, false}, {0x80, true}, {0x81, true}, {0x9F, true}, {0xA0, false},
               {0xA1, false}, {0xDF, false}, {0xE0, true}, {0xFC, true}, {0xFF, true}};
  for (const auto& c : cases) EXPECT_EQ(enc::IsLeadByte(c.byte), c.lead) << int(c.byte);
  EXPECT_EQ(enc::FontCharset(), 128);
}

// One-byte codes are passed as plain values below 0x100, two-byte codes with the lead byte on top.
// 0x8540 has no character and gives the replacement character U+FFFD.
TEST(ShiftJisBuild, DecodesCodesOfTheWriter) {
  struct {
    uint16_t code;
    uint32_t cp;
  } cases[] = {{0x41, 'A'},       {0xB1, 0xFF71},    {0x82A0, 0x3042},  {0x889F, 0x4E9C},  {0x8140, 0x3000},
               {0x8260, 0xFF21},  {0x818F, 0xFFE5},  {0x8160, 0xFF5E},  {0x817C, 0xFF0D},  {0x8341, 0x30A2},
               {0x8163, 0x2026},  {0x815C, 0x2015},  {0x81A1, 0x25A0},  {0xE54B, 0x8594},  {0x8540, 0xFFFD}};
  for (const auto& c : cases) EXPECT_EQ(host::DecodeChar(c.code), c.cp) << std::hex << c.code;
}

TEST(ShiftJisBuild, OneByteCharactersBecomeFullWidthForms) {
  // Every printable ASCII byte prints as a glyph that decodes to a full-width
  // form; most are exactly U+FF01.. of the byte.
  testsupport::RecordingLineRenderer r(1 << 14);
  CTextWriter w(&r);
  std::string ascii;
  // '#' is left out because the writer reads it as the start of a markup code, which would break
  // the match of one glyph code per byte.
  for (int b = 0x21; b <= 0x7E; ++b)
    if (b != '#') ascii += char(b);
  w.Print(0, 0, ascii.c_str(), 10, -1, -1, -1, 0, -1, -1);
  ASSERT_EQ(r.lines.size(), 1u);
  ASSERT_EQ(r.lines[0].codes.size(), ascii.size());
  for (size_t i = 0; i < ascii.size(); ++i) {
    const uint8_t b = uint8_t(ascii[i]);
    const uint32_t cp = host::DecodeChar(r.lines[0].codes[i]);
    // Four bytes have typographic forms of their own; the rest follow the offset, so 'A' (0x41)
    // gives 0xFF00 + 0x41 - 0x20 = 0xFF21.
    if (b == '"') EXPECT_EQ(cp, 0x201Du);
    else if (b == '\'') EXPECT_EQ(cp, 0x2019u);
    else if (b == '`') EXPECT_EQ(cp, 0x2018u);
    else if (b == '\\') EXPECT_EQ(cp, 0xFFE5u);
    else EXPECT_EQ(cp, 0xFF00u + b - 0x20) << char(b);
  }
  // The half-width katakana 0xA1..0xDF print as distinct full-width forms.
  std::string kana;
  for (int b = 0xA1; b <= 0xDF; ++b) kana += char(b);
  // The recorder adds to its list, so without this lines[0] would still be the ASCII line.
  r.lines.clear();
  w.Print(0, 0, kana.c_str(), 10, -1, -1, -1, 0, -1, -1);
  ASSERT_EQ(r.lines[0].codes.size(), kana.size());
  for (uint16_t code : r.lines[0].codes) {
    const uint32_t cp = host::DecodeChar(code);
    EXPECT_TRUE(cp >= 0x3000 && cp <= 0x30FF) << std::hex << code;
  }
  std::vector<uint16_t> sorted = r.lines[0].codes;
  // std::unique only finds equal neighbours, so the codes are sorted first; an unchanged end means
  // that no two bytes share a glyph.
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
}
