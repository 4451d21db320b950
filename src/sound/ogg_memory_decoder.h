// Decodes a whole Ogg Vorbis stream held in memory into interleaved 16-bit
// PCM, feeding the stream in pieces of 4096 bytes and converting at most
// 4096 samples at a time, so that only small fixed areas are needed besides
// the output.
#pragma once

#include <cstddef>
#include <cstdint>

class COggMemoryDecoder {
 public:
  // Bytes written to output, never more than capacity (a stream that decodes
  // to more is cut there); 0 when the stream does not start as Vorbis.
  // Problems are reported on the debug output only.
  int32_t DecodeAll(const uint8_t* source, size_t bytes, uint8_t* output, size_t capacity);

 private:
  // The conversion area: 4096 16-bit samples.
  uint8_t conversion_[8192];
};
