/*
 * Decodes glyph cells from a font file held in memory into coverage bytes. Both constructors hand
 * the bytes to Parse, which sets the sizes and buffers only once the header has passed its checks,
 * so a rejected file leaves the font empty. GetGlyph finds the cell by its glyph number, has it
 * unpacked into the cell buffer and crops that to the glyph buffer.
 */
#include "text/bitmap_font.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "host/game_folder.h"

namespace {

constexpr size_t kHeaderSize = 64;
constexpr size_t kSizeDigits = 41;  // three decimal digits
constexpr size_t kDepthDigit = 57;  // one decimal digit

int Digit(uint8_t c) { return (c >= '0' && c <= '9') ? c - '0' : -1; }

}  // namespace

CBitmapFont::CBitmapFont(const char* name) {
  std::vector<uint8_t> data;
  if (name && host::ReadGameFile(std::string("kel\\") + name + ".mft", &data)) Parse(std::move(data));
}

CBitmapFont::CBitmapFont(std::vector<uint8_t> file) { Parse(std::move(file)); }

void CBitmapFont::Parse(std::vector<uint8_t> data) {
  if (data.size() < kHeaderSize) return;
  const int d0 = Digit(data[kSizeDigits]), d1 = Digit(data[kSizeDigits + 1]), d2 = Digit(data[kSizeDigits + 2]);
  const int bits = Digit(data[kDepthDigit]);
  if (d0 < 0 || d1 < 0 || d2 < 0 || (bits != 2 && bits != 4 && bits != 8)) return;
  const int size = d0 * 100 + d1 * 10 + d2;
  if (size == 0) return;
  size_ = size;
  bits_ = bits;
  // The cell side goes up to a multiple of 8, so 20 gives (20 + 7) & ~7 = 24; the two-row and
  // four-row bands of DecodeCell then divide it without a remainder.
  cell_ = (size + 7) & ~7;
  file_ = std::move(data);
  cellBuffer_.assign(size_t(cell_) * size_t(cell_), 0);
  glyph_.assign(size_t(size_) * size_t(size_), 0);
}

int32_t CBitmapFont::GlyphIndex(uint16_t code) {
  const int lead = code >> 8, trail = code & 0xFF;
  int32_t index = -1;
  // Each lead byte covers 192 numbers, so 0x8140 is 0 * 192 + 1 = 1. The second range counts from
  // 0xC1 so that 0xE0 gets row 31, right after row 30 of 0x9F.
  if (lead >= 0x81 && lead <= 0x9F) index = (lead - 0x81) * 192 + (trail - 0x3F);
  if (lead >= 0xC0 && lead <= 0xEF) index = (lead - 0xC1) * 192 + (trail - 0x3F);
  return index < 0 ? -1 : index;
}

const uint8_t* CBitmapFont::GetGlyph(uint16_t code) {
  if (size_ == 0) return glyph_.data();
  const size_t glyphBytes = size_t(cell_) * size_t(cell_) * size_t(bits_) / 8;
  const int32_t index = GlyphIndex(code);
  const size_t offset = kHeaderSize + size_t(index) * glyphBytes;
  // For index -1 the offset has wrapped, so the sign is tested too; the size test catches a cell
  // that a short file cuts off.
  if (index >= 0 && offset + glyphBytes <= file_.size()) {
    DecodeCell(file_.data() + offset);
  } else {
    std::fill(cellBuffer_.begin(), cellBuffer_.end(), uint8_t(0));
  }
  for (int y = 0; y < size_; ++y)
    std::memcpy(&glyph_[size_t(y) * size_t(size_)], &cellBuffer_[size_t(y) * size_t(cell_)], size_t(size_));
  return glyph_.data();
}

void CBitmapFont::DecodeCell(const uint8_t* data) {
  const size_t cell = size_t(cell_);
  uint8_t* out = cellBuffer_.data();
  switch (bits_) {
    case 8:
      std::memcpy(out, data, cell * cell);
      break;
    case 4:
      // Bands of two rows, one byte per column: low nibble upper row.
      for (size_t band = 0; band < cell / 2; ++band, data += cell) {
        uint8_t* upper = out + band * 2 * cell;
        uint8_t* lower = upper + cell;
        for (size_t x = 0; x < cell; ++x) {
          // Times 17 spreads 0..15 over 0..255: 15 * 17 = 255.
          upper[x] = uint8_t((data[x] & 0x0F) * 17);
          lower[x] = uint8_t((data[x] >> 4) * 17);
        }
      }
      break;
    case 2:
      // Bands of four rows, one byte per column: bits 0-1 the band's top row.
      for (size_t band = 0; band < cell / 4; ++band, data += cell) {
        uint8_t* rows = out + band * 4 * cell;
        for (size_t x = 0; x < cell; ++x)
          for (size_t r = 0; r < 4; ++r) rows[r * cell + x] = uint8_t(((data[x] >> (2 * r)) & 3) * 85);
      }
      break;
  }
}
