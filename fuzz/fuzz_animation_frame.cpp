// libs: game_effects game_graphics
// Reads arbitrary bytes as a frame file of the animation-file effect, for a
// small screen and for one whose size the input's first byte chooses.
#include <vector>

#include "effects/animation_file.h"
#include "fuzz_seeds.h"
#include "support/dwq_writer.h"

std::vector<std::vector<uint8_t>> FuzzSeeds() {
  testsupport::DwqPicture frame;
  frame.width = 16;
  frame.height = 8;
  frame.bitsPerPixel = 8;
  frame.palette = {0x00FF0000, 0x0000FF00, 0x000000FF};
  for (int i = 0; i < 128; ++i) frame.indices.push_back(uint8_t(i % 3));
  std::vector<std::vector<uint8_t>> seeds = {testsupport::WriteDwq(frame)};
  frame.zeroColourCount = true;
  seeds.push_back(testsupport::WriteDwq(frame));
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  std::vector<uint32_t> screen(16 * 8);
  ReadAnimationFrame(file, 16, 8, screen.data(), 16, nullptr);
  const int side = size ? data[0] % 32 + 1 : 1;
  screen.assign(size_t(side) * size_t(side), 0);
  ReadAnimationFrame(file, side, side, screen.data(), side, nullptr);
  return 0;
}
