// Writes pictures as PNG files for people to look at (rendered samples):
// 24-bit colour, uncompressed deflate blocks, no dependencies.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// Pixels in the screen's format (red in bits 16-23), rows of `stride` pixels.
bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height, int stride);

}  // namespace testsupport
