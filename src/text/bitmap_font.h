// A bitmap font file kel\<name>.mft: square glyphs of 2, 4 or 8 bits of
// coverage per pixel, laid out in Shift-JIS order in both builds.
#pragma once

#include <cstdint>
#include <vector>

class CBitmapFont {
 public:
  // Reads kel\<name>.mft; a file that is missing or whose header does not
  // hold a glyph size and a depth of 2, 4 or 8 gives an empty font (size 0).
  explicit CBitmapFont(const char* name);
  // The same from the bytes of a file already read.
  explicit CBitmapFont(std::vector<uint8_t> file);

  // Glyph size in pixels (0 for an empty font), bits per pixel, cell size
  // (the glyph size rounded up to a multiple of 8).
  int GetSize() const { return size_; }
  int GetBitsPerPixel() const { return bits_; }
  int GetCellSize() const { return cell_; }

  // The size x size coverage bytes (0 transparent .. 255 full) of a two-byte
  // code; all zero for a code without a glyph. Valid until the next call.
  const uint8_t* GetGlyph(uint16_t code);

  // The glyph number of a two-byte code, -1 for codes outside the font's two
  // ranges of lead bytes.
  static int32_t GlyphIndex(uint16_t code);

 private:
  void Parse(std::vector<uint8_t> file);
  void DecodeCell(const uint8_t* data);

  std::vector<uint8_t> file_;
  std::vector<uint8_t> cellBuffer_;  // cell x cell coverage
  std::vector<uint8_t> glyph_;       // size x size coverage
  int size_ = 0;
  int bits_ = 0;
  int cell_ = 0;
};
