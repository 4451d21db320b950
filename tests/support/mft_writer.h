// Writer of bitmap font files (.mft): a 64-byte header with the glyph size and
// depth as digits, then each glyph's cell packed in the bands of its depth.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace testsupport {

// A glyph as size x size levels, 0 .. 2^bits - 1, row by row.
using MftGlyph = std::vector<uint8_t>;

// A font of `size` pixels at `bits` per pixel holding glyphs 0 .. the largest
// index given (the others blank). The header's digits are written as given,
// so sizes above 999 or depths other than 2, 4 and 8 make bad headers.
std::vector<uint8_t> MftFile(int size, int bits, const std::map<int32_t, MftGlyph>& glyphs);

}  // namespace testsupport
