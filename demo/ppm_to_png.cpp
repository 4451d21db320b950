// Turns a screen picture that a scripted run dumped (binary PPM) into a PNG
// for people to look at. Usage: ppm-to-png <in.ppm> <out.png>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/png_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ppm-to-png <in.ppm> <out.png>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  in >> magic >> width >> height >> maxValue;
  in.get();
  if (!in || magic != "P6" || maxValue != 255 || width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    std::fprintf(stderr, "ppm-to-png: %s is not a binary PPM picture\n", argv[1]);
    return 1;
  }
  std::vector<unsigned char> rgb(size_t(width) * size_t(height) * 3);
  in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size()));
  if (in.gcount() != std::streamsize(rgb.size())) {
    std::fprintf(stderr, "ppm-to-png: %s is cut short\n", argv[1]);
    return 1;
  }
  std::vector<uint32_t> pixels(size_t(width) * size_t(height));
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
  return testsupport::WritePng(argv[2], pixels.data(), width, height, width) ? 0 : 1;
}
