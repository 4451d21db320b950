/*
 * Lays out a bitmap font file in memory: a 64-byte text header, then cells of equal size placed by
 * glyph index. Indices missing from the map keep zero-filled cells.
 */
#include "support/mft_writer.h"

#include <string>

namespace testsupport {

std::vector<uint8_t> MftFile(int size, int bits, const std::map<int32_t, MftGlyph>& glyphs) {
  // Rounds up to a multiple of 8, so size 20 gives a cell of 24; the extra pixels are written as
  // 0.
  const size_t cell = size_t((size + 7) & ~7);
  const size_t depth = size_t(bits > 0 ? bits : 8);
  const size_t glyphBytes = cell * cell * depth / 8;
  const size_t count = glyphs.empty() ? 0 : size_t(glyphs.rbegin()->first) + 1;
  std::string header(64, ' ');
  header.replace(0, 15, "MFT bitmap font");
  header[41] = char('0' + size / 100 % 10);
  header[42] = char('0' + size / 10 % 10);
  header[43] = char('0' + size % 10);
  header[57] = char('0' + bits % 10);
  std::vector<uint8_t> out(64 + count * glyphBytes, 0);
  for (size_t i = 0; i < header.size(); ++i) out[i] = uint8_t(header[i]);
  for (const auto& [index, glyphLevels] : glyphs) {
    uint8_t* g = out.data() + 64 + size_t(index) * glyphBytes;
    const auto& levels = glyphLevels;  // lambdas may not capture structured bindings before C++20 in every compiler
    auto level = [&](size_t x, size_t y) -> uint8_t {
      return (x < size_t(size) && y < size_t(size)) ? levels.at(y * size_t(size) + x) : 0;
    };
    for (size_t y = 0; y < cell; ++y) {
      for (size_t x = 0; x < cell; ++x) {
        const uint8_t v = level(x, y);
        if (depth == 8) g[y * cell + x] = v;
        // Pixels are packed down the column, not along the row: at 4 bits, row 5 goes into byte
        // row 2, in the upper half.
        if (depth == 4) g[(y / 2) * cell + x] |= uint8_t((v & 0xF) << (4 * (y % 2)));
        if (depth == 2) g[(y / 4) * cell + x] |= uint8_t((v & 3) << (2 * (y % 4)));
      }
    }
  }
  return out;
}

}  // namespace testsupport
