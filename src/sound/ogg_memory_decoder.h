// Decodes a whole Ogg Vorbis stream held in memory into interleaved 16-bit
// PCM, feeding the stream in pieces of 4096 bytes and converting at most
// 4096 samples at a time, so that only small fixed areas are needed besides
// the output. The decoder built from a stream's codebooks is kept for the
// next stream: a game's voices come from one encoder with one setup, and
// building it again (unpacking every codebook) costs more than decoding a
// short line. A stream whose headers differ gets a decoder of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class COggMemoryDecoder {
 public:
  COggMemoryDecoder();
  ~COggMemoryDecoder();
  COggMemoryDecoder(const COggMemoryDecoder&) = delete;
  COggMemoryDecoder& operator=(const COggMemoryDecoder&) = delete;

  // Bytes written to output, never more than capacity (a stream that decodes
  // to more is cut there); 0 when the stream does not start as Vorbis.
  // Problems are reported on the debug output only.
  int32_t DecodeAll(const uint8_t* source, size_t bytes, uint8_t* output, size_t capacity);

 private:
  struct Setup;
  // The decoder of the last stream, with the headers it was built from.
  std::unique_ptr<Setup> setup_;
  // The conversion area: 4096 16-bit samples.
  uint8_t conversion_[8192];
};
