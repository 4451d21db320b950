// The decoders' one rule for turning a float sample into 16 bits: the
// product with 32767 in double precision, truncated toward zero and held to
// -32768..32767.
#pragma once

#include <cstdint>

namespace sound {

inline int16_t FloatToPcm16(float sample) {
  const double v = double(sample) * 32767.0;
  if (v >= 32767.0) return 32767;
  if (v <= -32768.0) return -32768;
  if (v != v) return 0;  // NaN from a damaged stream
  return int16_t(v);
}

// Interleaves frames samples of each channel (planar, as the Vorbis
// synthesis hands them out) into out, little-endian 16-bit.
void InterleavePcm16(float* const* planes, int channels, int frames, uint8_t* out);

}  // namespace sound
