// The BMP parts of DWQ files: the 14-byte file header and 40-byte info header
// with their palette, plain rows in file order (top row first whatever the
// height's sign), and the run-length packed rows of 8-bit main parts and
// masks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct BmpHeaders {
  int32_t width = 0;
  int32_t height = 0;  // absolute value
  int32_t bitsPerPixel = 0;
  int32_t colours = 0;  // palette entries in the file (0 in the header means 256)
  uint32_t palette[256] = {};  // in the pixel format; unused entries 0
  size_t size = 0;  // bytes of headers and palette
};

// Reads the headers and, when withPalette, the palette at the start of part.
// False when they are not all there or the palette would pass 256 entries.
bool ReadBmpHeaders(std::span<const uint8_t> part, bool withPalette, BmpHeaders* out);

// Bytes per plain row: width x bits / 8, rounded up to a multiple of 4.
size_t BmpRowStride(int width, int bitsPerPixel);

// Converts one plain 24-bit row: the bytes c0 c1 c2 of a pixel become
// c0 << 16 | c1 << 8 | c2. A vector form runs where the processor has one;
// the plain form is its reference.
void ConvertBgrRow(const uint8_t* row, int width, uint32_t* out);
void ConvertBgrRowPlain(const uint8_t* row, int width, uint32_t* out);
void ConvertIndexRow(const uint8_t* row, int width, const uint32_t* palette, uint32_t* out);

// Unpacks rows of `width` bytes: a non-zero byte stands for itself, 0 n for n
// zero bytes; each unpacked row is then XORed with the previous one (zeros
// before the first).
class RowUnpacker {
 public:
  RowUnpacker(std::span<const uint8_t> packed, int width);
  // The next row into out (width bytes); false when the data ends first or a
  // run passes the row's end.
  bool NextRow(uint8_t* out);

 private:
  std::span<const uint8_t> packed_;
  size_t pos_ = 0;
  std::vector<uint8_t> previous_;
};
