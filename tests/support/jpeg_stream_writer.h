// A small baseline JPEG writer for tests that need streams with exactly known
// coefficients: each block is given as its non-zero coefficients, coded with
// fixed Huffman tables (4-bit DC codes, 8-bit AC codes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace testsupport {

struct JpegStream {
  int width = 8, height = 8;
  int lumaH = 1, lumaV = 1;
  // Quantisation tables 0..1 in natural order (1 everywhere by default);
  // wide writes 16-bit values.
  std::vector<uint16_t> quant[2] = {std::vector<uint16_t>(64, 1), std::vector<uint16_t>(64, 1)};
  bool wideQuant = false;
  int restartInterval = 0;
  // Blocks in stream order (per MCU: the luminance blocks, then Cb, then Cr);
  // each lists (zig-zag position, value) pairs, position 0 the DC value. A
  // last position past 63 writes a run that passes the block's end (at most
  // 15 past the last coefficient), without value bits and without EOB.
  std::vector<std::vector<std::pair<int, int>>> blocks;
  // Stray bytes written before each restart marker after the byte's padding.
  bool extraBytesBeforeRestart = false;
};

std::vector<uint8_t> WriteJpegStream(const JpegStream& stream);

// Offset of the first marker with this code (0xFF code) in a stream, or -1.
long FindJpegMarker(const std::vector<uint8_t>& jpeg, uint8_t code);

}  // namespace testsupport
