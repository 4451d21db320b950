// What the text writer draws its lines with: the font renderer, or a recorder
// in tests. One print call opens with BeginText, renders each laid-out line
// once and draws the wanted part of it, and closes with EndText.
#pragma once

#include <cstdint>

class CLineRenderer {
 public:
  virtual ~CLineRenderer() = default;

  // Selects the font of that size for the print call (sizes are clamped to
  // 1..64); nothing when a print call is already open.
  virtual void BeginText(int fontSize) = 0;
  virtual void EndText() = 0;
  // Renders one line of `count` two-byte glyph codes (each stored lead byte
  // first; (0x80, n) is special glyph n). `source` is the text from the line's
  // start to the end of the string: with the colour, spacing and shadow it is
  // the key of the rendered line. Colours are Windows colour values (red in
  // the low byte); `colours` holds one per glyph, or is null when the line
  // has one colour. Returns the width in the low 16 bits and the height in
  // the high 16 bits; 0 when nothing was rendered.
  virtual int32_t RenderLine(const char* source, const uint8_t* glyphs, int count, int red, int green,
                             int blue, int spacing, int32_t shadow, const uint32_t* colours) = 0;
  // Copies the part (ox, oy, w, h) of the last rendered line to the screen at
  // (x + ox, y + oy).
  virtual void DrawLine(int x, int y, int ox, int oy, int w, int h) = 0;
};
