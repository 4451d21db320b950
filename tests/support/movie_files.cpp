/*
 * Turns recipes into encoded movie bytes in memory and alters such bytes in place. A test makes a
 * recipe, encodes it and may then patch the result. Both patches keep the length, so sizes and
 * offsets stored in the file still hold.
 */
#include "support/movie_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace testsupport {

std::vector<uint8_t> EncodeTestMovie(const platform::MovieRecipe& recipe) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(platform::EncodeMovie(recipe, &bytes, &error)) << error;
  return bytes;
}

platform::MovieRecipe ColourStepRecipe(int frames, int framesPerSecond) {
  platform::MovieRecipe r;
  r.frameCount = frames;
  r.framesPerSecond = framesPerSecond;
  const int w = r.width, h = r.height;
  // Size and frame count are captured by value because the recipe carries the function out of this
  // call. Changing the recipe's width or height later does not reach the fill.
  r.draw = [w, h, frames](int n, uint32_t* pixels) {
    // Red climbs from 40 to 240: five frames give 40, 90, 140, 190 and 240. A single frame divides
    // by 1 instead of 0, and above 201 frames some neighbours share a colour.
    const uint32_t red = uint32_t(40 + n * 200 / std::max(frames - 1, 1));
    const uint32_t blue = 255 - red;
    std::fill(pixels, pixels + size_t(w) * size_t(h), red << 16 | 0x40u << 8 | blue);
  };
  return r;
}

int ReplaceBytes(std::vector<uint8_t>* bytes, std::string_view from, std::string_view to) {
  int count = 0;
  if (from.empty() || from.size() != to.size()) return 0;
  auto it = bytes->begin();
  while ((it = std::search(it, bytes->end(), from.begin(), from.end())) != bytes->end()) {
    std::copy(to.begin(), to.end(), it);
    // Going on behind the replacement keeps a new text from being matched again.
    it += ptrdiff_t(to.size());
    ++count;
  }
  return count;
}

bool SpoilAsfSoundTag(std::vector<uint8_t>* bytes, int channels, int rate) {
  // The wave format of the stream: the tag of the second sound codec, the
  // channel count and the rate, all little-endian.
  const uint8_t header[] = {0x61, 0x01, uint8_t(channels), 0, uint8_t(rate), uint8_t(rate >> 8),
                            uint8_t(rate >> 16), uint8_t(rate >> 24)};
  // Only the first match is altered; channels and rate must equal the encoded stream's.
  auto it = std::search(bytes->begin(), bytes->end(), std::begin(header), std::end(header));
  if (it == bytes->end()) return false;
  it[0] = 0x77;
  it[1] = 0x77;
  return true;
}

}  // namespace testsupport
