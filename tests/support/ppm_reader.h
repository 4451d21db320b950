// Reads the screen pictures that a scripted run dumps (binary PPM, 8 bits a
// channel) back into pixels in the screen's format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct RgbPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // red in bits 16-23
};

// False, with a message on stderr, when the file is missing, not a binary
// PPM picture or cut short.
bool ReadPpm(const std::string& path, RgbPicture* picture);

}  // namespace testsupport
