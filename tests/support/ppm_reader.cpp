/*
 * Parses the text header, reads all pixel bytes in one piece and packs each triple into one word.
 * The caller's picture is touched only after the read has succeeded, so a failure leaves it as it
 * was.
 */
#include "support/ppm_reader.h"

#include <cstdio>
#include <fstream>

namespace testsupport {

bool ReadPpm(const std::string& path, RgbPicture* picture) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  in >> magic >> width >> height >> maxValue;
  // Exactly one byte parts the header from the pixels. Skipping all white space would swallow
  // first pixels that happen to have such values.
  in.get();
  // The size limit bounds the buffer to about 201 MB before it is allocated. A header with comment
  // lines fails here too, as its numbers do not parse.
  if (!in || magic != "P6" || maxValue != 255 || width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    std::fprintf(stderr, "%s is not a binary PPM picture\n", path.c_str());
    return false;
  }
  std::vector<unsigned char> rgb(size_t(width) * size_t(height) * 3);
  in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size()));
  // Bytes beyond the last pixel are ignored.
  if (in.gcount() != std::streamsize(rgb.size())) {
    std::fprintf(stderr, "%s is cut short\n", path.c_str());
    return false;
  }
  picture->width = width;
  picture->height = height;
  picture->pixels.resize(size_t(width) * size_t(height));
  for (size_t i = 0; i < picture->pixels.size(); ++i)
    picture->pixels[i] = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
  return true;
}

}  // namespace testsupport
