// libs: game_platform game_host
// The movie's cost per second of playing: one second of 800x600 video at 30
// pictures a second decoded and shown stretched over the game's picture
// (the upload into the movie texture and the drawing of the window through
// the renderer of SDL's dummy driver), and the decoding alone. The
// movie_s_per_s counter is seconds of movie per second of work (above 1 the
// movie keeps up); budget_share is its inverse, the share of each picture's
// 33 ms that the work takes, and share_of_4ms the same work per picture as a
// share of the 4 ms a frame's work may take.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "host/window.h"
#include "platform/direct_draw_display.h"
#include "platform/movie_decoder.h"
#include "platform/movie_input.h"
#include "support/game_folder_fixture.h"
#include "support/movie_files.h"

namespace {

constexpr int kWidth = 800, kHeight = 600, kRate = 30;

// A second of moving colour bands, hard for the encoder as real pictures are.
const std::vector<uint8_t>& OneSecond() {
  static const std::vector<uint8_t> movie = [] {
    platform::MovieRecipe r;
    r.width = kWidth;
    r.height = kHeight;
    r.framesPerSecond = kRate;
    r.frameCount = kRate;
    r.videoBitRate = 2000000;
    r.draw = [](int n, uint32_t* pixels) {
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          const uint32_t v = uint32_t(128 + 127 * std::sin((x + 7 * n) * 0.02) * std::cos((y - 5 * n) * 0.03));
          pixels[size_t(y) * kWidth + size_t(x)] = v << 16 | ((x + n * 4) & 0xFF) << 8 | (255 - v);
        }
    };
    return testsupport::EncodeTestMovie(r);
  }();
  return movie;
}

void Run(benchmark::State& state, CDirectDrawDisplay* display) {
  const std::vector<uint8_t>& movie = OneSecond();
  int64_t pictures = 0;
  for (auto _ : state) {
    auto input = std::make_unique<platform::movie::Input>();
    if (input->OpenMemory(movie.data(), movie.size()) == 0) {
      state.SkipWithError("the movie does not open");
      return;
    }
    platform::movie::Decoder decoder(std::move(input), 0, {});
    const int n = decoder.DecodeAll([display](const VideoPlanes& planes) {
      if (display) display->ShowVideoFrame(planes);
    });
    if (n != kRate) {
      state.SkipWithError("pictures went missing");
      return;
    }
    pictures += n;
  }
  state.counters["movie_s_per_s"] =
      benchmark::Counter(double(pictures) / kRate, benchmark::Counter::kIsRate);
  state.counters["budget_share"] =
      benchmark::Counter(double(pictures) / kRate, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["share_of_4ms"] =
      benchmark::Counter(double(pictures) * 4e-3, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MovieDecode(benchmark::State& state) { Run(state, nullptr); }

void BM_MovieDecodeAndShow(benchmark::State& state) {
  host::WindowSettings settings;
  settings.title = "bench";
  std::string error;
  auto window = host::Window::Create(settings, nullptr, &error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  CDirectDrawDisplay display(window.get(), kWidth, kHeight);
  Run(state, &display);
}

// The opening of a movie file in a game folder: telling the container by its
// first bytes, as the frame that starts a movie does, and with the header and
// streams read and the decoders opened, as the decoding thread then does.
void BM_MovieOpen(benchmark::State& state) {
  const testsupport::TempGameFolder folder;
  folder.Write("mov/opening.mpg", OneSecond());
  const std::string path = folder.Root() + "/mov/opening.mpg";
  const bool streams = state.range(0) != 0;
  for (auto _ : state) {
    platform::movie::Input input;
    if (!input.Identify(path) || (streams && input.OpenStreams() == 0)) {
      state.SkipWithError("the movie does not open");
      return;
    }
  }
}

BENCHMARK(BM_MovieOpen)->ArgName("streams")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_MovieDecode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MovieDecodeAndShow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
