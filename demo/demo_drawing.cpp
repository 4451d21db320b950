/*
 * Makes 0xRRGGBB colours and row-by-row pixel buffers, where an empty mask marks a picture without
 * transparency.
 */
#include "demo/demo_drawing.h"

#include <algorithm>

namespace demo {

uint32_t Rgb(int r, int g, int b) {
  // Clamping comes before the shift, so 300 becomes 255 instead of spilling into the next channel.
  return uint32_t(std::clamp(r, 0, 255)) << 16 | uint32_t(std::clamp(g, 0, 255)) << 8 | uint32_t(std::clamp(b, 0, 255));
}

testsupport::DwqPicture Blank(int width, int height, bool masked, uint32_t colour) {
  testsupport::DwqPicture p;
  p.width = width;
  p.height = height;
  p.pixels.assign(size_t(width) * size_t(height), colour);
  if (masked) p.mask.assign(p.pixels.size(), 0);
  return p;
}

void Box(testsupport::DwqPicture& p, int x0, int y0, int x1, int y1, uint32_t colour, uint8_t alpha) {
  for (int y = std::max(y0, 0); y < std::min(y1, p.height); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, p.width); ++x) {
      const size_t i = size_t(y) * size_t(p.width) + size_t(x);
      p.pixels[i] = colour;
      // Alpha replaces the old value without blending.
      if (!p.mask.empty()) p.mask[i] = alpha;
    }
}

}  // namespace demo
