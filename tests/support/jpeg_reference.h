// The system's JPEG library as a reference for tests and benchmarks: encodes
// pictures into JPEG streams and decodes streams with its fast integer
// transform. The game itself never links it.
#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

struct JpegOptions {
  int quality = 90;
  int lumaH = 2, lumaV = 2;  // luminance sampling relative to the chroma
  int restartInterval = 0;   // MCUs between restart markers, 0 = none
  bool adobeMarker = false;  // an Adobe APP14 marker after the JFIF one
};

// Pixels 0x00RRGGBB, top row first.
std::vector<uint8_t> EncodeJpeg(const std::vector<uint32_t>& pixels, int width, int height, const JpegOptions& options);

// Decodes with the fast integer transform and without smoothed upsampling;
// false when the library refuses the stream.
bool DecodeJpegReference(const std::vector<uint8_t>& jpeg, std::vector<uint32_t>* pixels, int* width, int* height);

// A photograph-like test picture: smooth gradients, edges, texture and noise.
std::vector<uint32_t> PhotoLikePicture(int width, int height, uint32_t seed);

}  // namespace testsupport
