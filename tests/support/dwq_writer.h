// Writer of DWQ picture files for tests: the 64-byte header, a BMP main part
// (24-bit rows, 8-bit rows, or 8-bit run-length packed rows) or a JPEG main
// part, and an optional packed mask part.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace testsupport {

struct DwqPicture {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 24;          // 24 or 8 for BMP main parts
  bool packedRows = false;        // 8-bit rows packed (type '3', which has a mask part)
  bool negativeHeight = false;    // the info header's height written negative
  std::vector<uint32_t> pixels;   // 24-bit: 0x00RRGGBB, top row first
  std::vector<uint8_t> indices;   // 8-bit: one palette index per pixel
  std::vector<uint32_t> palette;  // 8-bit: 0x00RRGGBB entries (the colours used)
  bool zeroColourCount = false;   // colours used written as 0 (256 entries follow)
  std::vector<uint8_t> jpeg;      // when set, a JPEG main part (types '5'/'7')
  int jpegWidth = 0, jpegHeight = 0;  // header size for JPEG main parts
  std::vector<uint8_t> mask;      // when set, a mask part with these alpha values
  bool trimFromHeader = false;    // 'A': the trim margins below are used
  int trimTop = 0, trimLeft = 0, trimRightMargin = 0, trimBottomMargin = 0;
};

std::vector<uint8_t> WriteDwq(const DwqPicture& picture);

// Packs rows of `width` bytes as the loader unpacks them: each row XORed with
// the previous one, then every run of zeros written as 0 and its length.
std::vector<uint8_t> PackRows(std::span<const uint8_t> rows, int width);

// Byte offsets of the parts of a file written by WriteDwq, for cutting and
// corrupting them.
struct DwqLayout {
  size_t mainPart = 64;
  size_t palette = 0;   // 0 when the main part has none
  size_t rows = 0;      // rows or JPEG data
  size_t maskPart = 0;  // 0 when there is none
  size_t maskRows = 0;
  size_t end = 0;
};
DwqLayout LayoutOf(const DwqPicture& picture);

}  // namespace testsupport
