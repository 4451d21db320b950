// Planar float to interleaved little-endian 16-bit PCM.
#include "sound/pcm_conversion.h"

namespace sound {

void InterleavePcm16(float* const* planes, int channels, int frames, uint8_t* out) {
  for (int c = 0; c < channels; ++c) {
    const float* in = planes[c];
    // Channel c's sample of frame i lands at byte 2 * (i * channels + c): in stereo, frame 1 of
    // channel 1 goes to bytes 6 and 7.
    uint8_t* o = out + 2 * c;
    const int stride = 2 * channels;
    for (int i = 0; i < frames; ++i, o += stride) {
      const uint16_t s = uint16_t(FloatToPcm16(in[i]));
      o[0] = uint8_t(s);
      o[1] = uint8_t(s >> 8);
    }
  }
}

}  // namespace sound
