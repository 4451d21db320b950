// libs: game_platform
// The screen-to-surface conversion at 800x600: every format over the whole
// screen and over 255 scattered 8x8 rectangles, each beside a memcpy of the
// same source bytes. After the runs a table gives each path's time as a
// multiple of its memcpy.
#include <benchmark/benchmark.h>

#include "ratio_reporter.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/pixel_converter.h"

namespace {

// Every run has its own pixel buffers and builds its rectangle list before timing starts, so one
// iteration is one pass over the list. The run names made at registration are the keys by which
// the closing table finds the times again, each divided by the copy time of the same area.
constexpr int kWidth = 800, kHeight = 600;

struct Path {
  const char* name;
  int depth, bytes, rgb565, redHigh24, redHigh32;
};
// All three order switches are set for every path, but two paths of equal depth differ only in the
// switch for that depth.
const Path kPaths[] = {{"565", 16, 2, 1, 1, 1},   {"555", 16, 2, 0, 1, 1},     {"bgr24", 24, 3, 1, 1, 1},
                       {"rgb24", 24, 3, 1, 0, 1}, {"plain32", 32, 4, 1, 1, 1}, {"swapped32", 32, 4, 1, 1, 0}};

struct Rect {
  int x, y, w, h;
};

// The seed is fixed, so the conversions and the copy work on identical rectangles, which may
// overlap. The first lands at x 41, y 323; x stays below 792 and y below 592, so all 8 pixels fit
// on the screen.
std::vector<Rect> Rectangles(bool full) {
  if (full) return {{0, 0, kWidth, kHeight}};
  std::vector<Rect> list;
  uint32_t state = 1;
  for (int i = 0; i < 255; ++i) {
    state = state * 214013u + 2531011u;
    int x = int((state >> 16) % (kWidth - 8));
    state = state * 214013u + 2531011u;
    int y = int((state >> 16) % (kHeight - 8));
    list.push_back({x, y, 8, 8});
  }
  return list;
}

struct Buffers {
  std::vector<uint32_t> screen = std::vector<uint32_t>(size_t(kWidth) * (kHeight + 2));
  // Four bytes a pixel is the widest format; the 16-bit paths, with a row of 1600 bytes, fill only
  // the first half.
  std::vector<uint8_t> surface = std::vector<uint8_t>(size_t(kWidth) * kHeight * 4);
  Buffers() {
    for (size_t i = 0; i < screen.size(); ++i) screen[i] = uint32_t(i * 2654435761u);
  }
};

void Convert(benchmark::State& state, const Path& path, bool full) {
  Buffers b;
  std::vector<Rect> rects = Rectangles(full);
  CPixelConverter conv;
  conv.SetRgb565(path.rgb565);
  conv.SetRedHigh24(path.redHigh24);
  conv.SetRedHigh32(path.redHigh32);
  conv.SetSource(b.screen.data(), kWidth * 4, kWidth, kHeight);
  conv.SetDestination(b.surface.data(), kWidth * path.bytes);
  for (auto _ : state) {
    for (const Rect& r : rects) conv.Convert(path.depth, r.x, r.y, r.w, r.h);
    // Nothing reads the surface afterwards, so these two calls keep the compiler from dropping the
    // writes.
    benchmark::DoNotOptimize(b.surface.data());
    benchmark::ClobberMemory();
  }
}

// The same rectangles' source bytes copied row by row to a 32-bit surface.
void Memcpy(benchmark::State& state, bool full) {
  Buffers b;
  std::vector<Rect> rects = Rectangles(full);
  for (auto _ : state) {
    // The surface is addressed in bytes and the screen in pixels, hence the factor 4 on one side
    // only.
    for (const Rect& r : rects)
      for (int y = r.y; y < r.y + r.h; ++y)
        std::memcpy(b.surface.data() + (size_t(y) * kWidth + r.x) * 4, b.screen.data() + size_t(y) * kWidth + r.x,
                    size_t(r.w) * 4);
    benchmark::DoNotOptimize(b.surface.data());
    benchmark::ClobberMemory();
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (bool full : {true, false}) {
    std::string area = full ? "full" : "rects255";
    benchmark::RegisterBenchmark(("memcpy/" + area).c_str(), Memcpy, full);
    for (const Path& p : kPaths)
      benchmark::RegisterBenchmark((std::string(p.name) + "/" + area).c_str(), Convert, p, full);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\ntime relative to memcpy of the same source bytes\n");
  for (const char* area : {"full", "rects255"}) {
    const double base = reporter.Time(std::string("memcpy/") + area);
    // Without a copy time there is nothing to divide by, so the whole area is left out.
    if (base <= 0) continue;
    for (const Path& p : kPaths) {
      const double t = reporter.Time(std::string(p.name) + "/" + area);
      if (t > 0) std::printf("  %-10s %-9s %6.2fx\n", p.name, area, t / base);
    }
  }
  benchmark::Shutdown();
  return 0;
}
