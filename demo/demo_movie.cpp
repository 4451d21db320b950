/*
 * Builds a short film clip in memory by computing its pictures from formulas. WalkMovie fills a
 * recipe and hands DrawWalk to the platform's encoder as the callback for picture n. Each picture
 * depends on n alone and sets all its pixels, so nothing carries over between frames.
 */
#include "demo/demo_movie.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/encoder/movie_encoder.h"

namespace demo {

namespace {

constexpr int kWidth = 400, kHeight = 300, kRate = 15;

// Blends channel by channel: t 0 gives a, 1 gives b. The clamp stops a channel spilling into its
// neighbour.
uint32_t Mix(uint32_t a, uint32_t b, double t) {
  auto channel = [&](int shift) {
    const double v = double((a >> shift) & 0xFF) * (1 - t) + double((b >> shift) & 0xFF) * t;
    return uint32_t(std::clamp(v, 0.0, 255.0)) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

// Picture n: the sky turns from afternoon blue to sunset orange while the
// sun goes down, and two rows of hills pass by at their own speeds.
void DrawWalk(int n, uint32_t* pixels) {
  // Runs from 0 to exactly 1: 3 seconds at 15 make 45 pictures, so n = 44 gives 44/44.
  const double t = double(n) / (kMovieSeconds * kRate - 1);
  const uint32_t skyTop = Mix(0x3070C0, 0x402060, t), skyLow = Mix(0x90C0F0, 0xF09040, t);
  const double sunX = 300 - 40 * t, sunY = 60 + 150 * t;
  for (int y = 0; y < kHeight; ++y) {
    const uint32_t sky = Mix(skyTop, skyLow, double(y) / kHeight);
    for (int x = 0; x < kWidth; ++x) {
      uint32_t c = sky;
      const double d = std::hypot(x - sunX, y - sunY);
      if (d < 22) c = Mix(0xFFF0B0, 0xFF8030, t);
      const double far = 190 + 18 * std::sin((x + n * 2) * 0.025);
      const double near = 235 + 14 * std::sin((x + n * 6) * 0.04 + 1.3);
      // Later layers overwrite earlier ones, so the hills hide the sinking sun.
      if (y > far) c = Mix(0x508050, 0x403848, t);
      if (y > near) c = Mix(0x306030, 0x282030, t);
      if (y > 270) c = Mix(0x5080B0, 0x804858, t * 0.8);  // the river
      pixels[size_t(y) * kWidth + size_t(x)] = c;
    }
  }
}

}  // namespace

std::vector<uint8_t> WalkMovie() {
  platform::MovieRecipe r;
  r.width = kWidth;
  r.height = kHeight;
  r.framesPerSecond = kRate;
  r.frameCount = kMovieSeconds * kRate;
  r.toneHz = 262;
  r.toneLevel = 0.12;
  r.videoBitRate = 600000;
  r.draw = DrawWalk;
  std::vector<uint8_t> bytes;
  std::string error;
  if (!platform::EncodeMovie(r, &bytes, &error)) std::fprintf(stderr, "demo movie: %s\n", error.c_str());
  return bytes;
}

}  // namespace demo
