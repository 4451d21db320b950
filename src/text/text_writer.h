// The message printer: lays out one string of the build's multi-byte text
// with the '#' markup (names, line breaks, notes, colours, special glyphs)
// into lines of full-width cells and has a line renderer draw them into the
// screen buffer. Every text of the game reaches the screen through it.
#pragma once

#include <cstdint>

#include "text/line_renderer.h"

class CTextWriter {
 public:
  static constexpr int kMaxGlyphs = 256;
  static constexpr int kNameSize = 16;
  static constexpr int kFlowerNameSize = 20;
  static constexpr int kReplacementSize = 34;
  static constexpr int kReplacementCount = 10;
  // The range of positions, and of font sizes, spacings and line steps.
  static constexpr int kPositionLimit = 1 << 24;
  static constexpr int kStepLimit = 1 << 15;

  // The writer draws through the renderer, which it does not own. Notes
  // ("#〔" markup) are skipped: no writer of the game keeps a note list.
  explicit CTextWriter(CLineRenderer* renderer) : renderer_(renderer) {}

  // The print operations. Colours are 0..255; red -1 means 255, green -1 the
  // red value, blue -1 the green value. A cell is fontSize + spacing wide;
  // lineHeight -1 means fontSize + 4. The shadow is a pixel value (red in
  // bits 16-23) drawn one pixel right and down under the text, or -1 for none.
  void Print(int x, int y, const char* text, int fontSize, int red, int green, int blue, int spacing,
             int lineHeight, int32_t shadow);
  // Draws cells first .. first + count - 1 of each line. Returns the cells of
  // the last line minus (first + count): above 0 while characters remain.
  int PrintRange(int first, int count, int x, int y, const char* text, int fontSize, int red, int green,
                 int blue, int spacing, int lineHeight, int32_t shadow);
  // Draws every cell, but only rows bandTop .. bandTop + bandHeight - 1 of each line.
  void PrintClipped(int bandTop, int bandHeight, int x, int y, const char* text, int fontSize, int red,
                    int green, int blue, int spacing, int lineHeight, int32_t shadow);

  // The markup code of the two bytes after '#', -1 for none.
  static int ClassifyCode(uint8_t first, uint8_t second);

  // The texts that markup inserts, shared by every writer. Setters copy at
  // most the slot's size in bytes.
  static void SetFamilyName(const char* name);
  static void SetGivenName(const char* name);
  static const char* GetFamilyName();
  static const char* GetGivenName();
  // The game's "santenUseFlag" and "dashUseFlag": draw the ellipsis and the
  // long dash as special glyphs (both on at start).
  static void SetEllipsisGlyphs(bool on);
  static void SetDashGlyphs(bool on);

 private:
  struct Band {
    int first, last;       // cells first .. last - 1
    int top, height;       // rows of each line drawn
    bool wholeLine;        // every row of the rendered height instead
  };
  struct Style {
    int size, red, green, blue, spacing, lineHeight;
    int32_t shadow;
  };
  int Layout(const Band& band, int x, int y, const char* text, const Style& style);
  // Renders the line built so far and draws its cells of the band; returns
  // the line's cell count.
  int EndLine(const Band& band, int x, int y, const char* source, const Style& style, int red, int green,
              int blue, bool coloured);
  void AddGlyph(uint8_t lead, uint8_t trail, uint32_t colour);
  void Insert(const char* slot, int slotSize, uint32_t colour);

  CLineRenderer* renderer_;
  uint8_t glyphs_[kMaxGlyphs * 2 + 1] = {};
  uint32_t colours_[kMaxGlyphs] = {};
  int count_ = 0;
};
