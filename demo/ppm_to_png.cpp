// Turns screen pictures that a scripted run dumped (binary PPM) into a PNG
// for people to look at: one picture as it is, or several as a contact sheet
// (each at half size, in rows of the given number of columns). Usage:
//   ppm-to-png <in.ppm> <out.png>
//   ppm-to-png --sheet <columns> <out.png> <in.ppm>...
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/png_writer.h"
#include "support/ppm_reader.h"

namespace {

using testsupport::ReadPpm;
using Picture = testsupport::RgbPicture;

// The average of a 2 x 2 block of pixels, channel by channel.
uint32_t Average(const Picture& p, int x, int y) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    uint32_t sum = 0;
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) sum += p.pixels[size_t(y + dy) * size_t(p.width) + size_t(x + dx)] >> shift & 0xFF;
    out |= (sum / 4) << shift;
  }
  return out;
}

int Sheet(int columns, const char* outPath, const std::vector<Picture>& pictures) {
  constexpr int kGap = 8;
  constexpr uint32_t kBackground = 0x303030;
  int cellWidth = 0, cellHeight = 0;
  for (const Picture& p : pictures) {
    cellWidth = std::max(cellWidth, p.width / 2);
    cellHeight = std::max(cellHeight, p.height / 2);
  }
  const int rows = (int(pictures.size()) + columns - 1) / columns;
  const int width = kGap + columns * (cellWidth + kGap), height = kGap + rows * (cellHeight + kGap);
  std::vector<uint32_t> sheet(size_t(width) * size_t(height), kBackground);
  for (size_t i = 0; i < pictures.size(); ++i) {
    const Picture& p = pictures[i];
    const int left = kGap + int(i % size_t(columns)) * (cellWidth + kGap);
    const int top = kGap + int(i / size_t(columns)) * (cellHeight + kGap);
    for (int y = 0; y < p.height / 2; ++y)
      for (int x = 0; x < p.width / 2; ++x)
        sheet[size_t(top + y) * size_t(width) + size_t(left + x)] = Average(p, 2 * x, 2 * y);
  }
  return testsupport::WritePng(outPath, sheet.data(), width, height, width) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3) {
    Picture picture;
    if (!ReadPpm(argv[1], &picture)) return 1;
    return testsupport::WritePng(argv[2], picture.pixels.data(), picture.width, picture.height, picture.width) ? 0 : 1;
  }
  const int columns = argc >= 5 && std::string(argv[1]) == "--sheet" ? std::atoi(argv[2]) : 0;
  if (columns < 1 || columns > 64) {
    std::fprintf(stderr, "usage: ppm-to-png <in.ppm> <out.png>\n"
                         "       ppm-to-png --sheet <columns> <out.png> <in.ppm>...\n");
    return 2;
  }
  std::vector<Picture> pictures(size_t(argc - 4));
  for (int i = 4; i < argc; ++i)
    if (!ReadPpm(argv[i], &pictures[size_t(i - 4)])) return 1;
  return Sheet(columns, argv[3], pictures);
}
