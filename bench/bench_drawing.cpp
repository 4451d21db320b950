// libs: game_graphics PkgConfig::PIXMAN
// Full-screen drawing at 800x600: the picture blits, blends, cross-fades,
// zooms (a plain doubling, and masked copies enlarged and tiled at about a
// third), fills and every colour effect, a few of them also through the plain
// row loops, the same work through pixman's fastest form of it where it has one
// (copy, constant-alpha blend, fill, blended fill, nearest-neighbour zoom; a
// half-and-half cross-fade of two pictures is pixman's 50 % OVER of the second
// onto the first, one pass over the same bytes), and a memcpy of the screen
// as the floor. After the runs a table
// gives each median time as a multiple of the memcpy's and, where it
// applies, of pixman's.
#include <benchmark/benchmark.h>

#include "ratio_reporter.h"
#include <pixman.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/blitters_rows.h"
#include "graphics/colour_effects.h"
#include "graphics/picture.h"
#include "graphics/primitives.h"
#include "graphics/screen_buffer.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

struct Scene {
  std::unique_ptr<CScreenBuffer> screen = std::make_unique<CScreenBuffer>(kWidth, kHeight);
  std::unique_ptr<CPicture> opaque = std::make_unique<CPicture>(kWidth, kHeight, 0);
  std::unique_ptr<CPicture> masked = std::make_unique<CPicture>(kWidth, kHeight, 1);
  std::unique_ptr<CPicture> other = std::make_unique<CPicture>(kWidth, kHeight, 1);
  std::unique_ptr<CPicture> bands = std::make_unique<CPicture>(kWidth, kHeight, 1);

  Scene() {
    uint32_t state = 1;
    auto next = [&] { return state = state * 214013u + 2531011u; };
    for (auto* p : {opaque.get(), masked.get(), other.get()}) {
      uint32_t* px = p->GetPixels();
      for (int i = 0; i < kWidth * kHeight; ++i) px[i] = next() & 0x00FFFFFFu;
      // Some keyed pixels: the key is the first pixel.
      for (int i = 0; i < kWidth * kHeight; i += 7) px[i] = px[0];
    }
    // Masks as sprites have them: clear and opaque runs with soft edges.
    for (auto* p : {masked.get(), other.get()}) {
      uint8_t* m = p->GetMask();
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          const int band = (x + y) % 200;
          m[y * kWidth + x] = uint8_t(band < 60 ? 0 : band < 70 ? (band - 60) * 25 : band < 190 ? 255 : (200 - band) * 25);
        }
    }
    // An overlay that is mostly clear: faint bands 30 pixels wide, 140 apart.
    std::memcpy(bands->GetPixels(), opaque->GetPixels(), size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) bands->GetMask()[y * kWidth + x] = uint8_t(x % 140 < 30 ? 102 : 0);
    std::memcpy(GetScreenPixels(), opaque->GetPixels(), size_t(kWidth) * kHeight * 4);
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void Run(benchmark::State& state, const std::function<void()>& work) {
  TheScene();
  for (auto _ : state) {
    work();
    benchmark::DoNotOptimize(GetScreenPixels());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}

// Each screen row through one plain row loop.
void ScalarRows(const std::function<void(uint32_t* dst, size_t offset)>& row) {
  for (int y = 0; y < kHeight; ++y) row(GetScreenPixels() + size_t(y) * kWidth, size_t(y) * kWidth);
}

// The screen tiled with copies of the picture at about a third of its size
// through its mask, as the zoom tunnel draws its far copies.
void ZoomTiles(CPicture* picture, int percent) {
  constexpr int kW = kWidth * 100 / 320, kH = kHeight * 100 / 320;
  for (int y = 0; y < kHeight; y += kH)
    for (int x = 0; x < kWidth; x += kW) picture->BltZoom(x, y, kW, kH, 0, 0, kWidth, kHeight, percent, 1);
}

struct Pixman {
  pixman_image_t* screen;
  pixman_image_t* picture;
  pixman_image_t* half;       // constant 50 % mask
  pixman_image_t* greyHalf;   // white at 50 %
  pixman_image_t* small;      // a quarter-size picture for the zoom
  std::vector<uint32_t> smallPixels = std::vector<uint32_t>(size_t(kWidth / 2) * (kHeight / 2), 0x00123456u);
  Pixman() {
    Scene& s = TheScene();
    screen = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, GetScreenPixels(), kWidth * 4);
    picture = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, s.opaque->GetPixels(), kWidth * 4);
    const pixman_color_t halfAlpha = {0, 0, 0, 0x8000}, whiteHalf = {0x8000, 0x8000, 0x8000, 0x8000};
    half = pixman_image_create_solid_fill(&halfAlpha);
    greyHalf = pixman_image_create_solid_fill(&whiteHalf);
    small = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth / 2, kHeight / 2, smallPixels.data(), kWidth * 2);
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
    pixman_image_set_transform(small, &t);
    pixman_image_set_filter(small, PIXMAN_FILTER_NEAREST, nullptr, 0);
  }
};

Pixman& ThePixman() {
  static Pixman p;
  return p;
}

struct Entry {
  std::string name;
  std::function<void()> work;
  std::string pixmanName;  // the same work through pixman, or empty
};

std::vector<Entry> Entries() {
  Scene& s = TheScene();
  CPicture* opaque = s.opaque.get();
  CPicture* masked = s.masked.get();
  CPicture* other = s.other.get();
  CPicture* bands = s.bands.get();
  return {
      {"memcpy", [opaque] { std::memcpy(GetScreenPixels(), opaque->GetPixels(), size_t(kWidth) * kHeight * 4); }, ""},
      {"blit/opaque", [opaque] { opaque->BltRect(0, 0, 0, 0, kWidth, kHeight, 0); }, "pixman/copy"},
      {"blit/keyed", [opaque] { opaque->BltRect(0, 0, 0, 0, kWidth, kHeight, 1); }, ""},
      {"blit/masked", [masked] { masked->BltRect(0, 0, 0, 0, kWidth, kHeight, 1); }, ""},
      {"blit/masked-bands", [bands] { bands->BltRect(0, 0, 0, 0, kWidth, kHeight, 1); }, ""},
      {"blit/masked/scalar",
       [masked] {
         ScalarRows([masked](uint32_t* d, size_t o) {
           ScalarBlitRows().maskAlpha(d, masked->GetPixels() + o, masked->GetMask() + o, kWidth);
         });
       },
       ""},
      {"blit/translucent50", [opaque] { opaque->BltTranslucent(0, 0, 0, 0, kWidth, kHeight, 50); }, "pixman/over50"},
      {"blit/translucent50/scalar",
       [opaque] {
         ScalarRows([opaque](uint32_t* d, size_t o) { ScalarBlitRows().translucent(d, opaque->GetPixels() + o, kWidth, 128); });
       },
       ""},
      {"blit/add", [opaque] { opaque->BltAdd(0, 0, 0, 0, kWidth, kHeight); }, ""},
      {"crossfade/screen", [opaque, other] { opaque->CrossFadeToScreen(other, 50); }, "pixman/over50"},
      {"crossfade/screen/scalar",
       [opaque, other] {
         ScalarRows([opaque, other](uint32_t* d, size_t o) {
           ScalarBlitRows().blendTwo(d, opaque->GetPixels() + o, other->GetPixels() + o, kWidth, 128, 128);
         });
       },
       ""},
      {"crossfade/masked", [masked, other] { masked->BltCrossFade(0, 0, 0, 0, kWidth, kHeight, 50, 50, other, 0, 0); },
       ""},
      {"crossfade/masked/scalar",
       [masked, other] {
         ScalarRows([masked, other](uint32_t* d, size_t o) {
           ScalarBlitRows().crossFadeMasked(d, masked->GetPixels() + o, masked->GetMask() + o, other->GetPixels() + o,
                                            other->GetMask() + o, kWidth, 128, 128);
         });
       },
       ""},
      {"blend/onto-screen50", [opaque] { opaque->BlendOntoScreen(50); }, ""},
      {"zoom/x2", [opaque] { opaque->BltZoom(0, 0, kWidth, kHeight, 0, 0, kWidth / 2, kHeight / 2, 100, 0); },
       "pixman/zoom-x2"},
      {"zoom/masked-x1.25", [masked] { masked->BltZoom(-100, -75, 1000, 750, 0, 0, kWidth, kHeight, 100, 1); }, ""},
      {"zoom/masked-third-tiles", [masked] { ZoomTiles(masked, 100); }, ""},
      {"zoom/masked-third-tiles/60", [masked] { ZoomTiles(masked, 60); }, ""},
      {"fill/rect", [] { FillRect(0, 0, kWidth, kHeight, 10, 20, 30); }, "pixman/fill"},
      {"fill/blended50", [] { BlendRect(0, 0, kWidth, kHeight, 255, 255, 255, 50); }, "pixman/over-solid50"},
      {"fill/add", [] { AddRectColor(0, 0, kWidth, kHeight, 20, -20, 5); }, ""},
      {"effect/blend-colour", [] { BlendScreenWithColor(50, 255); }, ""},
      {"effect/fill", [] { FillScreen(10, 20, 30); }, "pixman/fill"},
      {"effect/scale", [] { ScaleScreenColor(90, 80, 70); }, ""},
      {"effect/add", [] { AddScreenColor(20, -20, 5); }, ""},
      {"effect/grey", [] { GrayScreen(); }, ""},
      {"effect/negate", [] { NegateScreen(); }, ""},
      {"pixman/copy",
       [] {
         Pixman& p = ThePixman();
         pixman_image_composite32(PIXMAN_OP_SRC, p.picture, nullptr, p.screen, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
       },
       ""},
      {"pixman/over50",
       [] {
         Pixman& p = ThePixman();
         pixman_image_composite32(PIXMAN_OP_OVER, p.picture, p.half, p.screen, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
       },
       ""},
      {"pixman/zoom-x2",
       [] {
         Pixman& p = ThePixman();
         pixman_image_composite32(PIXMAN_OP_SRC, p.small, nullptr, p.screen, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
       },
       ""},
      {"pixman/fill",
       [] {
         pixman_fill(GetScreenPixels(), kWidth, 32, 0, 0, kWidth, kHeight, 0x000A141Eu);
       },
       ""},
      {"pixman/over-solid50",
       [] {
         Pixman& p = ThePixman();
         pixman_image_composite32(PIXMAN_OP_OVER, p.greyHalf, nullptr, p.screen, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
       },
       ""},
  };
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Entry> entries = Entries();
  for (const Entry& e : entries) benchmark::RegisterBenchmark(e.name.c_str(), Run, e.work);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto time = [&](const std::string& name) { return reporter.Time(name); };
  const double floor = time("memcpy");
  std::printf("\n%-28s %12s %10s %10s\n", "operation", "time", "x memcpy", "x pixman");
  for (const Entry& e : entries) {
    const double t = time(e.name);
    if (t <= 0 || floor <= 0) continue;
    std::printf("%-28s %10.1fus %9.2fx", e.name.c_str(), t / 1000.0, t / floor);
    if (!e.pixmanName.empty() && time(e.pixmanName) > 0) std::printf(" %9.2fx", t / time(e.pixmanName));
    std::printf("\n");
  }
  TheScene().screen.reset();
  benchmark::Shutdown();
  return 0;
}
