// libs: game_graphics JPEG::JPEG
// Decoding 800x600 DWQ pictures: JPEG main parts (4:2:0, 4:2:2 and 4:4:4 at
// quality 75 and 90) through the game's decoder and the same streams through
// the system's JPEG library (fast integer transform, plain upsampling), and a
// 24-bit BMP main part. Prints the game's time over the library's for each
// layout and quality.
#include <benchmark/benchmark.h>

#include "ratio_reporter.h"

#include <csetjmp>
#include <cstdio>
#include <map>
#include <string>

#include <jpeglib.h>

#include "graphics/jpeg_decoder.h"
#include "graphics/picture.h"
#include "support/dwq_writer.h"
#include "support/jpeg_reference.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

// Made on the first call and kept, so the JPEG streams and the BMP file all hold the same picture.
const std::vector<uint32_t>& Photo() {
  static const std::vector<uint32_t> photo = testsupport::PhotoLikePicture(kWidth, kHeight, 11);
  return photo;
}

// Encodes each layout and quality once; an empty entry means it isn't encoded yet. The returned
// reference stays good as more streams are added, because a std::map doesn't move its elements.
const std::vector<uint8_t>& Jpeg(int lumaH, int lumaV, int quality) {
  static std::map<int, std::vector<uint8_t>> cache;
  // The key is unique while both factors are single digits: 4:2:0 at quality 75 gives 7500 + 20 +
  // 2 = 7522.
  auto& jpeg = cache[quality * 100 + lumaH * 10 + lumaV];
  if (jpeg.empty()) {
    testsupport::JpegOptions options;
    options.quality = quality;
    options.lumaH = lumaH;
    options.lumaV = lumaV;
    jpeg = testsupport::EncodeJpeg(Photo(), kWidth, kHeight, options);
  }
  return jpeg;
}

std::vector<uint8_t> JpegDwq(int lumaH, int lumaV, int quality) {
  testsupport::DwqPicture p;
  p.jpeg = Jpeg(lumaH, lumaV, quality);
  p.jpegWidth = kWidth;
  p.jpegHeight = kHeight;
  return testsupport::WriteDwq(p);
}

void GameDecoder(benchmark::State& state) {
  // The work area is set up before the timed loop and freed after it, so neither counts towards
  // the decoding time.
  AllocateJpegWorkArea();
  std::vector<uint8_t> file = JpegDwq(int(state.range(0)), int(state.range(1)), int(state.range(2)));
  CPicture picture;
  for (auto _ : state) {
    if (!picture.LoadDWQData(file, 0)) state.SkipWithError("decoding failed");
    benchmark::DoNotOptimize(picture.GetPixels());
  }
  FreeJpegWorkArea();
  // An item is one pixel, 480000 per iteration, so the reported rate is pixels per second.
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

// The library hands back only a pointer to base; the cast in OnError needs base to stay the first
// member.
struct ErrorExit {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};
// The library requires error_exit not to return, and its default handler ends the process; the
// jump goes back to the setjmp of the current iteration.
void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorExit*>(info->err)->jump, 1); }

void SystemLibrary(benchmark::State& state) {
  const std::vector<uint8_t>& jpeg = Jpeg(int(state.range(0)), int(state.range(1)), int(state.range(2)));
  std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
  for (auto _ : state) {
    jpeg_decompress_struct d{};
    ErrorExit err{};
    d.err = jpeg_std_error(&err.base);
    // Must follow jpeg_std_error, which fills in the default handler.
    err.base.error_exit = OnError;
    // Set before the first library call that can fail. The zeroed d lets jpeg_destroy_decompress
    // run even if creation stopped early.
    if (setjmp(err.jump)) {
      jpeg_destroy_decompress(&d);
      state.SkipWithError("decoding failed");
      break;
    }
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&d, TRUE);
    // These choices go between jpeg_read_header, which resets them to defaults, and
    // jpeg_start_decompress, which puts them to use.
    d.dct_method = JDCT_IFAST;
    d.do_fancy_upsampling = FALSE;
    d.out_color_space = JCS_EXT_BGRX;  // the game's pixel layout
    jpeg_start_decompress(&d);
    while (d.output_scanline < d.output_height) {
      // jpeg_read_scanlines advances output_scanline, so the target is worked out anew for each
      // row: row 2 starts at pixel 1600.
      JSAMPROW row = reinterpret_cast<JSAMPROW>(&pixels[size_t(d.output_scanline) * kWidth]);
      jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BmpDwq(benchmark::State& state) {
  testsupport::DwqPicture p;
  p.width = kWidth;
  p.height = kHeight;
  p.pixels = Photo();
  std::vector<uint8_t> file = testsupport::WriteDwq(p);
  CPicture picture;
  for (auto _ : state) {
    if (!picture.LoadDWQData(file, 0)) state.SkipWithError("loading failed");
    benchmark::DoNotOptimize(picture.GetPixels());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

struct Layout {
  // Luma sampling factors; chroma stays at 1, so 2, 2 halves it both ways.
  int h, v;
  const char* name;
};
constexpr Layout kLayouts[] = {{2, 2, "4:2:0"}, {2, 1, "4:2:2"}, {1, 1, "4:4:4"}};
constexpr int kQualities[] = {75, 90};

void JpegArgs(benchmark::internal::Benchmark* b) {
  // These names become part of the benchmark names that main looks up, and their order is that of
  // state.range(0) to range(2).
  b->ArgNames({"h", "v", "q"});
  for (const Layout& l : kLayouts)
    for (int q : kQualities) b->Args({l.h, l.v, q});
}

BENCHMARK(GameDecoder)->Apply(JpegArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(SystemLibrary)->Apply(JpegArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BmpDwq)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const Layout& l : kLayouts) {
    for (int q : kQualities) {
      // Must match the library's naming, as in "GameDecoder/h:2/v:2/q:75".
      const std::string args = "h:" + std::to_string(l.h) + "/v:" + std::to_string(l.v) + "/q:" + std::to_string(q);
      auto ours = reporter.times.find("GameDecoder/" + args);
      auto theirs = reporter.times.find("SystemLibrary/" + args);
      // A command-line filter can leave out either side; no ratio is printed then.
      if (ours != reporter.times.end() && theirs != reporter.times.end()) {
        // Above 1 the game's decoder is the slower: 12 ms against 10 ms prints 1.20.
        std::printf("JPEG %s q%d: game decoder / system library = %.2f\n", l.name, q, ours->second / theirs->second);
      }
    }
  }
  benchmark::Shutdown();
  return 0;
}
