/*
 * Turns a text with '#' markup into lines of two-byte glyph codes, each with its colour, and has
 * the renderer render and draw them. The print methods differ only in the band of cells and rows
 * they pass to Layout, which walks the text and gathers glyphs in glyphs_, colours_ and count_. At
 * each line end EndLine renders the gathered glyphs, draws the band's part and empties the line.
 * The names and the glyph switches are shared by all writers, so setting one affects every later
 * print.
 */
#include "text/text_writer.h"

#include <algorithm>
#include <cstring>

#include "base/encoding.h"
#include "text/glyph_codes.h"

namespace {

// The shared insertion texts, each with room for its terminator.
char g_familyName[CTextWriter::kNameSize + 1] = "\x81\x73\x81\x9F\x90\xA9\x81\x74";  // "《◆姓》"
char g_givenName[CTextWriter::kNameSize + 1] = "\x81\x73\x81\x9F\x96\xBC\x81\x74";   // "《◆名》"
const char g_flowerName[CTextWriter::kFlowerNameSize + 1] = "\x89\xD4\x82\xCC\x96\xBC\x91\x4F";  // "花の名前"
// "置き換え０" .. "置き換え９"
#define REPLACEMENT(d) "\x92\x75\x82\xAB\x8A\xB7\x82\xA6\x82" d
// Indexed by the code less kCodeFirstReplacement: '#' with the full-width zero (0x824F) is code 10
// and takes entry 0.
const char g_replacements[CTextWriter::kReplacementCount][CTextWriter::kReplacementSize + 1] = {
    REPLACEMENT("\x4F"), REPLACEMENT("\x50"), REPLACEMENT("\x51"), REPLACEMENT("\x52"), REPLACEMENT("\x53"),
    REPLACEMENT("\x54"), REPLACEMENT("\x55"), REPLACEMENT("\x56"), REPLACEMENT("\x57"), REPLACEMENT("\x58"),
};
#undef REPLACEMENT
bool g_ellipsisGlyphs = true;
bool g_dashGlyphs = true;

// The end of the cell range when whole lines are wanted; EndLine cuts it to the cells a line has.
constexpr int kPrintAllCells = 1000;
constexpr size_t kDashLookAheadLimit = 256;  // the dash looks ahead only this far into the text
// Counted in steps of two bytes, so a note without an end swallows at most 200 bytes.
constexpr int kNoteScanLimit = 100;

// Red 255, green 128, blue 0 gives 0x0080FF. The masks keep a value over 255 from spilling into
// the next colour.
uint32_t WindowsColour(int red, int green, int blue) {
  return uint32_t(red & 0xFF) | uint32_t(green & 0xFF) << 8 | uint32_t(blue & 0xFF) << 16;
}

// Cuts a long name at kNameSize bytes; the slot has one byte more for the terminator. Null empties
// the name.
void CopyName(char* slot, const char* name) {
  const size_t n = name ? strnlen(name, CTextWriter::kNameSize) : 0;
  std::memcpy(slot, name ? name : "", n);
  slot[n] = 0;
}

// The second byte is read only when the first matches, so a terminator at s[0] is never passed.
bool IsDashAt(const uint8_t* s) { return s[0] == (glyphs::kLongDash >> 8) && s[1] == (glyphs::kLongDash & 0xFF); }

}  // namespace

void CTextWriter::SetFamilyName(const char* name) { CopyName(g_familyName, name); }
void CTextWriter::SetGivenName(const char* name) { CopyName(g_givenName, name); }
const char* CTextWriter::GetFamilyName() { return g_familyName; }
const char* CTextWriter::GetGivenName() { return g_givenName; }
void CTextWriter::SetEllipsisGlyphs(bool on) { g_ellipsisGlyphs = on; }
void CTextWriter::SetDashGlyphs(bool on) { g_dashGlyphs = on; }

int CTextWriter::ClassifyCode(uint8_t first, uint8_t second) {
  return glyphs::ClassifyCode(uint16_t(first << 8 | second));
}

void CTextWriter::Print(int x, int y, const char* text, int fontSize, int red, int green, int blue, int spacing,
                        int lineHeight, int32_t shadow) {
  Layout({0, kPrintAllCells, 0, 0, true}, x, y, text, {fontSize, red, green, blue, spacing, lineHeight, shadow});
}

// The range applies to every line separately. The result is the last line's cells less the range's
// end: with first 0 and count 10, a last line of 7 cells gives -3 and one of 12 gives 2.
int CTextWriter::PrintRange(int first, int count, int x, int y, const char* text, int fontSize, int red,
                            int green, int blue, int spacing, int lineHeight, int32_t shadow) {
  return Layout({first, first + count, 0, 0, true}, x, y, text,
                {fontSize, red, green, blue, spacing, lineHeight, shadow});
}

// The band's rows are counted from the top of each line, not of the whole text, so every line is
// cut alike.
void CTextWriter::PrintClipped(int bandTop, int bandHeight, int x, int y, const char* text, int fontSize,
                               int red, int green, int blue, int spacing, int lineHeight, int32_t shadow) {
  Layout({0, kPrintAllCells, bandTop, bandHeight, false}, x, y, text,
         {fontSize, red, green, blue, spacing, lineHeight, shadow});
}

// Glyphs beyond kMaxGlyphs are dropped silently until the line ends.
void CTextWriter::AddGlyph(uint8_t lead, uint8_t trail, uint32_t colour) {
  if (count_ >= kMaxGlyphs) return;
  glyphs_[2 * count_] = lead;
  glyphs_[2 * count_ + 1] = trail;
  colours_[count_] = colour;
  ++count_;
}

// Goes in whole or not at all, so a name is never cut at the end of a full line. The slot is read
// as two-byte codes: one-byte characters are not widened here, and an odd last byte is left out.
void CTextWriter::Insert(const char* slot, int slotSize, uint32_t colour) {
  const int n = int(strnlen(slot, size_t(slotSize))) / 2;
  if (count_ + n > kMaxGlyphs) return;
  for (int i = 0; i < n; ++i) AddGlyph(uint8_t(slot[2 * i]), uint8_t(slot[2 * i + 1]), colour);
}

int CTextWriter::EndLine(const Band& band, int x, int y, const char* source, const Style& style, int red,
                         int green, int blue, bool coloured) {
  // With a full line this writes at index 2 * kMaxGlyphs, so the array needs room beyond the
  // glyphs.
  glyphs_[2 * count_] = 0;
  const int32_t rendered = renderer_->RenderLine(source, glyphs_, count_, red, green, blue, style.spacing,
                                                 style.shadow, coloured ? colours_ : nullptr);
  const int width = rendered & 0xFFFF;
  // Shifted as unsigned, so that a set top bit does not make the height negative.
  const int height = int(uint32_t(rendered) >> 16);
  // The size is clamped as the renderer clamps it, so cells match the font really drawn. Size 24
  // with spacing 2 makes a cell of 26, and a width of 260 is 10 cells; cells 3 to 8 are then drawn
  // from offset 78, 130 wide.
  const int cell = std::clamp(style.size, 1, 64) + style.spacing;
  const int cells = (width > 0 && cell > 0) ? width / cell : 0;
  if (band.first < cells) {
    const int end = std::min(band.last, cells);
    renderer_->DrawLine(x, y, band.first * cell, band.top, (end - band.first) * cell,
                        band.wholeLine ? height : band.height);
  }
  count_ = 0;
  return cells;
}

int CTextWriter::Layout(const Band& band, int x, int y, const char* text, const Style& given) {
  // Callers pass positions and sizes from settings: they are held where every
  // cell and line step of a text stays inside int.
  x = std::clamp(x, -kPositionLimit, kPositionLimit);
  y = std::clamp(y, -kPositionLimit, kPositionLimit);
  Style style = given;
  style.size = std::clamp(style.size, -kStepLimit, kStepLimit);
  style.spacing = std::clamp(style.spacing, -kStepLimit, kStepLimit);
  style.lineHeight = std::clamp(style.lineHeight, -kStepLimit, kStepLimit);
  // The same result as a last line without cells.
  if (!renderer_) return -band.last;
  const auto* s = reinterpret_cast<const uint8_t*>(text ? text : "");
  // A colour of -1 follows the one before it: all three at -1 give white, and 128, -1, -1 gives a
  // grey of 128.
  int red = style.red == -1 ? 255 : style.red;
  int green = style.green == -1 ? red : style.green;
  int blue = style.blue == -1 ? green : style.blue;
  // -1 stands for the size plus 4, so size 24 steps 28 rows.
  const int lineHeight = style.lineHeight == -1 ? style.size + 4 : style.lineHeight;
  uint32_t colour = WindowsColour(red, green, blue);
  bool coloured = false;
  int cells = 0;
  count_ = 0;
  renderer_->BeginText(style.size);

  size_t lineStart = 0;
  size_t i = 0;
  auto endLine = [&](size_t next) {
    cells = EndLine(band, x, y, reinterpret_cast<const char*>(s + lineStart), style, red, green, blue, coloured);
    // Only the flag is reset. The colour carries over, and a line without a colour code of its own
    // is drawn in that one colour.
    coloured = false;
    y += lineHeight;
    lineStart = i = next;
  };
  for (;;) {
    const uint8_t b = s[i];
    if (b == 0 || b == '\n') {
      // The end of the text closes a line too, so an empty text or one ending in a line feed still
      // renders a line of no glyphs, and the result then counts that line.
      endLine(i + 1);
      if (b == 0) break;
      continue;
    }
    if (b == '#') {
      // The code is the two bytes after '#'; a terminator among them ends the
      // markup there, so the walk never passes the end of the text.
      if (s[i + 1] == 0) {
        i += 1;
        continue;
      }
      if (s[i + 2] == 0) {
        i += 2;
        continue;
      }
      const int code = ClassifyCode(s[i + 1], s[i + 2]);
      // The markup is passed before its code is looked at, so an unknown code vanishes from the
      // output with both its bytes.
      i += 3;
      if (code == glyphs::kCodeFamilyName) {
        Insert(g_familyName, kNameSize, colour);
      } else if (code == glyphs::kCodeGivenName) {
        Insert(g_givenName, kNameSize, colour);
      } else if (code == glyphs::kCodeFlowerName) {
        Insert(g_flowerName, kFlowerNameSize, colour);
      } else if (code >= glyphs::kCodeFirstReplacement && code < glyphs::kCodeFirstReplacement + kReplacementCount) {
        Insert(g_replacements[code - glyphs::kCodeFirstReplacement], kReplacementSize, colour);
      } else if (code == glyphs::kCodeLineBreak) {
        // i already stands behind the markup, so the next line's source text starts there.
        endLine(i);
      } else if (code == glyphs::kCodeNote) {
        // "#〔" and a digit １..９ open a note, which runs to "〕" (skipped),
        // a CR LF (skipped, the line goes on) or 100 characters; any other
        // digit ends it at once. Its text is never printed.
        if (s[i] == 0) continue;
        if (s[i + 1] == 0) {
          i += 1;
          continue;
        }
        const uint16_t digit = uint16_t(s[i] << 8 | s[i + 1]);
        i += 2;
        if (digit < glyphs::kFullWidthOne || digit > glyphs::kFullWidthNine) continue;
        for (int k = 0; k < kNoteScanLimit && s[i] != 0; ++k) {
          if (s[i + 1] == 0) {
            i += 1;
            break;
          }
          const bool crlf = s[i] == '\r' && s[i + 1] == '\n';
          const bool end = uint16_t(s[i] << 8 | s[i + 1]) == glyphs::kNoteEnd;
          i += 2;
          if (crlf || end) break;
        }
      } else if (code >= glyphs::kCodeFirstPicture && code < glyphs::kCodeFirstPicture + glyphs::kPictureGlyphCount) {
        AddGlyph(glyphs::kSpecialLead, uint8_t(glyphs::kFirstPictureGlyph + code - glyphs::kCodeFirstPicture),
                 colour);
      } else if (code >= glyphs::kCodeFirstColour && code < glyphs::kCodeFirstColour + glyphs::kColourCount) {
        const glyphs::Rgb& c = glyphs::kColours[code - glyphs::kCodeFirstColour];
        red = c.red;
        green = c.green;
        blue = c.blue;
        colour = WindowsColour(red, green, blue);
        // Makes EndLine pass the colour of each glyph; without it the glyphs before this code
        // would take the new colour as well.
        coloured = true;
      }
      continue;
    }
    // Must stay below the line feed test, which would otherwise never see its byte.
    if (b < 0x20) {  // control bytes, the carriage return among them
      ++i;
      continue;
    }
    if (b < 0x80 || !enc::IsLeadByte(b)) {
      const uint16_t full = enc::WidenOneByte(b, glyphs::FullWidthOf(b));
      // A byte whose code comes out as 0 takes no cell.
      if (full != 0) AddGlyph(uint8_t(full >> 8), uint8_t(full & 0xFF), colour);
      ++i;
      continue;
    }
    // A two-byte character. A lead byte just before the terminator is dropped.
    const uint8_t trail = s[i + 1];
    if (trail == 0) {
      // Steps one byte only, onto the terminator; two would carry the walk past the end of the
      // text.
      ++i;
      continue;
    }
    const uint16_t code = uint16_t(b << 8 | trail);
    if (code == glyphs::kEllipsis && g_ellipsisGlyphs) {
      AddGlyph(glyphs::kSpecialLead, glyphs::kEllipsisGlyph, colour);
    } else if (code == glyphs::kLongDash && g_dashGlyphs) {
      // A run of four dashes becomes start, middle, middle, end, and a lone dash is a start piece.
      // Each piece takes one cell like any other glyph.
      uint8_t piece = glyphs::kDashStartGlyph;
      if (i >= 2 && IsDashAt(s + i - 2))
        piece = (i + 2 < kDashLookAheadLimit && s[i + 2] != 0 && IsDashAt(s + i + 2)) ? glyphs::kDashMiddleGlyph
                                                                                      : glyphs::kDashEndGlyph;
      AddGlyph(glyphs::kSpecialLead, piece, colour);
    } else {
      AddGlyph(b, trail, colour);
    }
    i += 2;
  }
  // Every way out of the loop has to come through here: while a print call is open, BeginText does
  // nothing and the next text would keep this font size.
  renderer_->EndText();
  return cells - band.last;
}
