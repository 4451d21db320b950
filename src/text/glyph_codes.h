// The character codes that text layout shares with both text-encoding builds,
// all as Shift-JIS codes: the full-width forms of one-byte characters, the
// markup codes that follow '#', the colour names and the special glyphs.
#pragma once

#include <cstdint>

namespace glyphs {

// The full-width Shift-JIS code of a one-byte character (0 for bytes that are
// not one-byte characters).
uint16_t FullWidthOf(uint8_t b);

// A special glyph stands in a glyph line as the pair (kSpecialLead, n).
constexpr uint8_t kSpecialLead = 0x80;
constexpr uint8_t kEllipsisGlyph = 1;
constexpr uint8_t kDashStartGlyph = 2;
constexpr uint8_t kDashMiddleGlyph = 3;
constexpr uint8_t kDashEndGlyph = 4;
constexpr uint8_t kFirstPictureGlyph = 5;  // markup codes 50.. draw glyphs 5..11
constexpr uint8_t kLastSpecialGlyph = 20;  // the special-glyph picture holds 1..20

constexpr uint16_t kEllipsis = 0x8163;     // "…"
constexpr uint16_t kLongDash = 0x815C;     // "―"
constexpr uint16_t kNoteEnd = 0x816C;      // "〕"
constexpr uint16_t kFullWidthOne = 0x8250;   // "１"
constexpr uint16_t kFullWidthNine = 0x8258;  // "９"

// Markup code numbers.
constexpr int kCodeFamilyName = 0;
constexpr int kCodeGivenName = 1;
constexpr int kCodeLineBreak = 2;
constexpr int kCodeFlowerName = 3;
constexpr int kCodeNote = 4;
constexpr int kCodeFirstReplacement = 10;  // 10..19
constexpr int kCodeFirstPicture = 50;      // 50..56
constexpr int kCodeFirstColour = 100;      // 100..135

struct Rgb {
  uint8_t red, green, blue;
};
constexpr int kColourCount = 36;
constexpr int kPictureGlyphCount = 7;
// The colour of markup code kCodeFirstColour + i.
extern const Rgb kColours[kColourCount];

// The markup code of the character after '#' (first byte high), -1 for none.
int ClassifyCode(uint16_t code);

}  // namespace glyphs
