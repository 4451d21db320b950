/*
 * Each output pixel is the mean of its own 6 x 6 source block, taken separately for the four bytes
 * of the pixel so that no channel carries into another.
 */
#include "core/save_thumbnail.h"

namespace {

constexpr int32_t kBlock = 6;
constexpr int32_t kLeftMargin = 4;
constexpr int32_t kSourceWidth = 800, kSourceHeight = 600;
// (sum of 36 values x 1820) >> 16 is the block's average, a shade low.
constexpr uint32_t kAverageWeight = 1820;

}  // namespace

int MakeSaveThumbnail(const uint32_t* screen, int32_t width, int32_t height, uint32_t* out, size_t outPixels) {
  if (!screen || !out || width < kSourceWidth || height < kSourceHeight || outPixels < kThumbnailPixels) return 0;
  const size_t stride = size_t(width);
  for (int32_t oy = 0; oy < kThumbnailHeight; ++oy) {
    for (int32_t ox = 0; ox < kThumbnailWidth; ++ox) {
      uint32_t sums[4] = {};
      // Blocks cover columns 4 to 795: the last one starts at 4 + 131 * 6 = 790.
      const uint32_t* block = screen + size_t(oy * kBlock) * stride + size_t(kLeftMargin + ox * kBlock);
      for (int32_t y = 0; y < kBlock; ++y)
        for (int32_t x = 0; x < kBlock; ++x) {
          const uint32_t p = block[size_t(y) * stride + size_t(x)];
          for (int b = 0; b < 4; ++b) sums[b] += (p >> (8 * b)) & 0xFF;
        }
      uint32_t pixel = 0;
      for (int b = 0; b < 4; ++b) {
        // A block of all 255 sums to 9180, and 9180 * 1820 >> 16 gives 254; the product fits in 32
        // bits.
        uint32_t v = (sums[b] * kAverageWeight) >> 16;
        if (v > 255) v = 255;
        pixel |= v << (8 * b);
      }
      out[size_t(oy) * kThumbnailWidth + size_t(ox)] = pixel;
    }
  }
  return 1;
}
