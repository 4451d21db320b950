// libs: game_product game_screens game_demo
// Whole frames of the demo game in a window (SDL's dummy video driver, so
// the display's presentation is in the time) with the vertical-blank wait
// off. The story: a run of the demo from the making of the game (its start is
// the first interval), clicking on as a
// player would, with the time between each two pictures shown kept (a
// viewer's wait: the frames that show nothing, such as a movie's opening,
// and the delivery of the input are in it); the table after the run gives
// their mean, median, slowest and how many took over 4 ms, by the processor
// time of the game's thread (so that other programs on the machine do not
// count) and by the wall clock (so that work handed to other threads and
// waited for does).
// A picture load: a new background on layer 0 and the frame that shows it,
// timed from the picture before to the one that shows it; in the demo
// (800x600, its own pictures) and in a 1280x720 game whose backgrounds are
// JPEG photographs as real games ship them (0.5-1 MB, 4:4:4 and 4:2:0, with
// restart intervals and an Adobe marker), and there a load into a layer
// without storage (the first change to a new scene) and the second load of a
// change of scene, which finds the picture in the spare layer; beside the
// 16.7 ms such a frame may take at 60 Hz.
// The message screen over the morning park with 0, 4, 8 and 16 full-screen
// layer pictures in front of it, both as the game runs it (only what changed
// is drawn) and redrawn whole every frame (as while an effect or a layer
// moves), as median times and shares of the demo's frame time and of 4 ms.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/mode_table.h"
#include "core/script_codes.h"
#include "demo/demo_game.h"
#include "effects/effect_facade.h"
#include "effects/effect_layer.h"
#include "graphics/picture.h"
#include "platform/direct_draw_display.h"
#include "host/window_messages.h"
#include "ratio_reporter.h"
#include "support/fake_system_mouse.h"
#include "support/dwq_writer.h"
#include "support/game_harness.h"
#include "support/jpeg_reference.h"
#include "support/player_input.h"
#include "support/table_writer.h"

namespace {

using testsupport::GameHarness;

// The processor time of this thread: on a shared machine the wall time of a
// frame also holds the time other programs had the processor.
double ThreadMilliseconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double WallMilliseconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

constexpr int kStoryFrames = 2000;
constexpr double kBudgetMs = 4.0;
// A frame that shows a new background may take one frame at 60 Hz: a game's
// photographs are decoded as the scene changes, and no frame is dropped.
constexpr double kNewBackgroundBudgetMs = 1000.0 / 60;

// The product's game with the script's layer command at hand.
class LayerGame : public CGame {
 public:
  using CGame::CGame;
  using CCommonGame::LayerCommand;
  CPicture* LayerPicture(int layer) { return effects_ ? effects_->GetLayerPicture(layer) : nullptr; }
};

// The demo in a game folder, started in the story with the wait off.
class DemoStage {
 public:
  DemoStage() {
    const std::string root = h_.Folder().Root();
    if (!demo::WriteDemoGame(root)) return;
    // The heap that making the demo's files took goes back to the system:
    // the game's page store prepares memory only while the process holds
    // little, and what the benchmark itself held would count against it.
    malloc_trim(0);
    std::ofstream(root + "/init/game.xtx", std::ios::app | std::ios::binary) << "noWaitVSync,1\r\n";
    h_.Folder().Write("init/nothing.xtx", testsupport::XtxFromPairs({{"startupJumpScriptFlag", "1"}}));
    startedCpu_ = ThreadMilliseconds();
    startedWall_ = WallMilliseconds();
    game_ = &h_.Start<LayerGame>({.window = true});
    game_->SetMouseSystemQuery(&mouse_);
    mouse_.MoveTo(790, 10);
  }
  ~DemoStage() {
    if (game_) game_->SetMouseSystemQuery(nullptr);
  }
  LayerGame* Game() { return game_; }
  GameHarness& Harness() { return h_; }
  // When the game began to be made: the story's first interval holds its start.
  double StartedCpu() const { return startedCpu_; }
  double StartedWall() const { return startedWall_; }
  void Click(int x, int y) {
    testsupport::SendClick(game_, mouse_, x, y);
  }

 private:
  GameHarness h_;
  testsupport::FakeSystemMouse mouse_;
  LayerGame* game_ = nullptr;
  double startedCpu_ = 0, startedWall_ = 0;
};

struct StoryFigures {
  double mean = 0, median = 0, slowest = 0;
  double first = 0;  // the start: from the making of the game to its first picture
  int over = 0, overAfterFirst = 0, frames = 0, slowestFrame = 0;
  std::string overFrames;  // the frames over the budget, as runs "a-b"
};
// One repetition's figures: by the game thread's processor time, and by the
// wall clock (which also holds what the frame waited for on other threads).
// An interval over the budget by processor time: its place in the story,
// both times and the modes the game was in before and after it.
struct SlowInterval {
  int frame = 0;
  double cpu = 0, wall = 0;
  int32_t modeBefore = 0, modeAfter = 0;
};
struct StoryRun {
  StoryFigures cpu, wall;
  std::vector<SlowInterval> slow;
};
std::vector<StoryRun> g_story;  // one for each repetition

StoryFigures Figures(const std::vector<double>& times) {
  StoryFigures s;
  s.frames = int(times.size());
  if (s.frames > 0) s.first = times[0];
  for (int i = 0; i < s.frames; ++i) {
    s.mean += times[i] / s.frames;
    if (times[i] > kBudgetMs) {
      ++s.over;
      if (i > 0) ++s.overAfterFirst;
      const bool first = i == 0 || times[i - 1] <= kBudgetMs;
      const bool last = i + 1 == s.frames || times[i + 1] <= kBudgetMs;
      if (first) s.overFrames += " " + std::to_string(i + 1);
      if (last && !first) s.overFrames += "-" + std::to_string(i + 1);
    }
    if (times[i] > s.slowest) {
      s.slowest = times[i];
      s.slowestFrame = i + 1;
    }
  }
  std::vector<double> sorted = times;
  std::nth_element(sorted.begin(), sorted.begin() + s.frames / 2, sorted.end());
  s.median = sorted[size_t(s.frames / 2)];
  return s;
}

// A sleep of one millisecond.
void GiveProcessorBack() {
  const timespec t{0, 1000000};
  nanosleep(&t, nullptr);
}

void BM_DemoStory(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    DemoStage stage;
    if (!stage.Game()) {
      state.SkipWithError("no demo game");
      return;
    }
    std::vector<double> cpu, wall;
    std::vector<SlowInterval> slow;
    cpu.reserve(kStoryFrames);
    wall.reserve(kStoryFrames);
    int32_t modeBefore = stage.Game()->GetCurrentMode();
    const CDirectDrawDisplay* display = stage.Game()->GetDisplay();
    uint64_t shown = display ? display->Shown() : 0;
    state.ResumeTiming();
    // The first interval runs from the making of the game to its first picture.
    double wallStart = stage.StartedWall();
    double start = stage.StartedCpu();
    for (int f = 1; f <= kStoryFrames; ++f) {
      // In the message window every 15 frames from frame 20, as a reader
      // clicks on; at the end of the story the title's new game starts it again.
      if (f >= 20 && (f - 20) % 15 == 0) {
        if (stage.Game()->GetCurrentMode() == mode::kTitle) {
          stage.Click(140, 510);
        } else {
          stage.Click(400, 500);
        }
      }
      stage.Harness().RunFrames(1);
      stage.Harness().DispatchMessages();
      // The processor is given back once after every frame, as the main loop
      // does with the wait off, so that what the game leaves to its threads
      // of idle priority runs; the sleep counts in neither time.
      const double sleepStart = WallMilliseconds();
      GiveProcessorBack();
      wallStart += WallMilliseconds() - sleepStart;
      // A frame that showed nothing adds its time to the next one's.
      const uint64_t now = display ? display->Shown() : uint64_t(f);
      if (now == shown) continue;
      shown = now;
      const double cpuEnd = ThreadMilliseconds(), wallEnd = WallMilliseconds();
      cpu.push_back(cpuEnd - start);
      wall.push_back(wallEnd - wallStart);
      const int32_t modeAfter = stage.Game()->GetCurrentMode();
      if (cpu.back() > kBudgetMs) slow.push_back({int(cpu.size()), cpu.back(), wall.back(), modeBefore, modeAfter});
      modeBefore = modeAfter;
      start = cpuEnd;
      wallStart = wallEnd;
    }
    state.PauseTiming();
    const StoryRun run{Figures(cpu), Figures(wall), std::move(slow)};
    g_story.push_back(run);
    state.counters["mean_ms"] = run.cpu.mean;
    state.counters["median_ms"] = run.cpu.median;
    state.counters["max_ms"] = run.cpu.slowest;
    state.counters["over_4ms"] = run.cpu.over;
    state.counters["wall_over_4ms"] = run.wall.over;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DemoStory)->Name("demo/story")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 1280x720 game with two photograph backgrounds.
class LargeStage {
 public:
  static constexpr int kWidth = 1280, kHeight = 720;
  LargeStage() {
    // The wait for the vertical blank off, as in the story: the time is the frame's work.
    testsupport::WriteMinimalGameFiles(h_.Folder(), {{"noWaitVSync", "1"}});
    const std::vector<uint32_t> photo = testsupport::PhotoLikePicture(kWidth, kHeight, 7);
    struct Kind {
      const char* name;
      int luma, quality, restart;
      bool adobe;
    };
    for (const Kind& k : {Kind{"photo444", 1, 95, 80, true}, Kind{"photo420", 2, 98, 40, false}}) {
      testsupport::JpegOptions options;
      options.quality = k.quality;
      options.lumaH = options.lumaV = k.luma;
      options.restartInterval = k.restart;
      options.adobeMarker = k.adobe;
      testsupport::DwqPicture p;
      p.jpeg = testsupport::EncodeJpeg(photo, kWidth, kHeight, options);
      p.jpegWidth = kWidth;
      p.jpegHeight = kHeight;
      jpegBytes_.push_back(p.jpeg.size());
      // A picture name's first two letters name its folder.
    h_.Folder().Write(std::string("dwq/ph/") + k.name + ".dwq", testsupport::WriteDwq(p));
    }
    game_ = &h_.Start<LayerGame>({.width = kWidth, .height = kHeight, .window = true});
  }
  LayerGame* Game() { return game_; }
  GameHarness& Harness() { return h_; }
  const std::vector<size_t>& JpegBytes() const { return jpegBytes_; }

 private:
  GameHarness h_;
  LayerGame* game_ = nullptr;
  std::vector<size_t> jpegBytes_;
};
std::vector<size_t> g_largeJpegBytes;

// The time from one picture shown to the next while `pictures` take turns as
// layer 0's background, one a frame; `untimed` (if any) runs before each
// load with the clock stopped.
template <typename Stage>
void PictureLoads(benchmark::State& state, Stage& stage, const std::vector<const char*>& pictures,
                  const std::function<void(LayerGame*, const char*)>& untimed = nullptr) {
  LayerGame* game = stage.Game();
  if (!game || !game->GetDisplay()) {
    state.SkipWithError("no game");
    return;
  }
  stage.Harness().RunFrames(3);
  size_t next = 0;
  for (auto _ : state) {
    const char* picture = pictures[next++ % pictures.size()];
    if (untimed) {
      state.PauseTiming();
      untimed(game, picture);
      state.ResumeTiming();
    }
    game->LayerCommand(kCommandLayerPicture, 0, picture);
    const uint64_t shown = game->GetDisplay()->Shown();
    while (game->GetDisplay()->Shown() == shown) {
      stage.Harness().RunFrames(1);
      stage.Harness().DispatchMessages();
    }
  }
  if (!stage.Harness().BoxLines().empty()) state.SkipWithError(stage.Harness().BoxLines().front().c_str());
}

void BM_DemoPictureLoad(benchmark::State& state) {
  DemoStage stage;
  stage.Harness().RunFrames(100);
  PictureLoads(state, stage, {"bg001", "bg002", "bg003"});
}
BENCHMARK(BM_DemoPictureLoad)->Name("pictures/demo_800x600")->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_LargePictureLoad(benchmark::State& state) {
  LargeStage stage;
  g_largeJpegBytes = stage.JpegBytes();
  PictureLoads(state, stage, {"photo444", "photo420"});
}
BENCHMARK(BM_LargePictureLoad)->Name("pictures/jpeg_1280x720")->Unit(benchmark::kMicrosecond)->UseRealTime();

// A load into a layer whose picture holds no storage, as the first change
// to a new scene in a 1280x720 game meets it: the storage is taken anew.
void BM_LargeNewStorageLoad(benchmark::State& state) {
  LargeStage stage;
  PictureLoads(state, stage, {"photo444", "photo420"}, [](LayerGame* game, const char*) {
    if (CPicture* picture = game->LayerPicture(0)) picture->Release();
  });
}
BENCHMARK(BM_LargeNewStorageLoad)->Name("pictures/jpeg_1280x720_new_storage")->Unit(benchmark::kMicrosecond)->UseRealTime();

// The second load of a change of scene in the 1280x720 game: the spare layer
// 1 took the photograph for the transition (not timed), and layer 0 now takes
// it too, timed to the frame that shows it.
void BM_LargeSceneChange(benchmark::State& state) {
  LargeStage stage;
  PictureLoads(state, stage, {"photo444", "photo420"}, [](LayerGame* game, const char* picture) {
    game->LayerCommand(kCommandLayerPicture, 1, picture);
  });
}
BENCHMARK(BM_LargeSceneChange)->Name("pictures/jpeg_1280x720_scene_change")->Unit(benchmark::kMicrosecond)->UseRealTime();

// The story's first message, shown whole, with layers 16 - count .. 15
// showing the morning park in front of the scene.
void BM_MessageOverLayers(benchmark::State& state) {
  const int count = int(state.range(0));
  const bool redraw = state.range(1) != 0;
  DemoStage stage;
  LayerGame* game = stage.Game();
  if (!game) {
    state.SkipWithError("no demo game");
    return;
  }
  stage.Harness().RunFrames(100);
  stage.Click(400, 500);  // the rest of the message at once
  stage.Harness().RunFrames(5);
  if (!game->GetMessageScreen()) {
    state.SkipWithError("no message screen");
    return;
  }
  for (int layer = kEffectLayerCount - count; layer < kEffectLayerCount; ++layer)
    game->LayerCommand(kCommandLayerPicture, layer, "bg001");
  game->RequestFullScreenUpdate();
  stage.Harness().RunFrames(2);
  for (auto _ : state) {
    if (redraw) game->RequestFullScreenUpdate();
    stage.Harness().RunFrames(1);
  }
  if (!stage.Harness().BoxLines().empty()) state.SkipWithError(stage.Harness().BoxLines().front().c_str());
}
BENCHMARK(BM_MessageOverLayers)
    ->Name("message/layers")
    ->ArgNames({"n", "redraw"})
    ->ArgsProduct({{0, 4, 8, 16}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The window of SDL's dummy video driver unless another is asked for: on a
  // machine without a display SDL would otherwise fall back to a driver that
  // draws through a software OpenGL, whose threads and costs are not the game's.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (!g_story.empty()) {
    // The repetition with the median count of frames over the budget.
    std::sort(g_story.begin(), g_story.end(), [](auto& a, auto& b) { return a.cpu.over < b.cpu.over; });
    const StoryRun& run = g_story[g_story.size() / 2];
    for (const auto& [what, s] : {std::pair{"processor time", run.cpu}, std::pair{"wall clock", run.wall}}) {
      std::printf("\ndemo story, %d frames shown (%s, from one picture to the next): mean %.2f ms, median %.2f ms, slowest %.2f ms (frame %d), "
                  "%d over %.0f ms, %d of them after the first (goal 0)\n",
                  s.frames, what, s.mean, s.median, s.slowest, s.slowestFrame, s.over, kBudgetMs, s.overAfterFirst);
      std::printf("the start, from the making of the game to its first picture: %.2f ms\n", s.first);
      if (s.over > 0) std::printf("frames over %.0f ms:%s\n", kBudgetMs, s.overFrames.c_str());
    }
    if (!run.slow.empty()) {
      std::printf("\n%-8s %10s %10s %12s\n", "interval", "processor", "wall", "modes");
      for (const SlowInterval& i : run.slow)
        std::printf("%-8d %8.2fms %8.2fms %5d -> %-5d\n", i.frame, i.cpu, i.wall, i.modeBefore, i.modeAfter);
    }
  }
  // Each table under its heading once a benchmark of it ran.
  bool heading = false;
  for (const auto& [name, what] : {std::pair{"pictures/demo_800x600", "demo 800x600, its pictures"},
                                   std::pair{"pictures/jpeg_1280x720", "1280x720, JPEG photographs"},
                                   std::pair{"pictures/jpeg_1280x720_new_storage", "1280x720, into new storage"},
                                   std::pair{"pictures/jpeg_1280x720_scene_change", "1280x720, after the spare layer"}}) {
    const double t = reporter.Time(std::string(name) + "/real_time");
    if (t <= 0) continue;
    if (!std::exchange(heading, true))
      std::printf("\n%-36s %10s %11s %9s\n", "picture load (new background)", "time", "of 16.7 ms", "of 4 ms");
    std::printf("%-36s %8.2fms %10.0f%% %8.0f%%\n", what, t / 1e6, 100 * t / (kNewBackgroundBudgetMs * 1e6),
                100 * t / (kBudgetMs * 1e6));
  }
  if (g_largeJpegBytes.size() == 2)
    std::printf("(the JPEG backgrounds: 4:4:4 %zu KB, 4:2:0 %zu KB)\n", g_largeJpegBytes[0] >> 10,
                g_largeJpegBytes[1] >> 10);
  heading = false;
  for (const char* redraw : {"0", "1"})
    for (int n : {0, 4, 8, 16}) {
      const double t = reporter.Time("message/layers/n:" + std::to_string(n) + "/redraw:" + redraw + "/real_time");
      if (t <= 0) continue;
      if (!std::exchange(heading, true))
        std::printf("\n%-20s %10s %10s %9s\n", "message screen", "time", "of frame", "of 4 ms");
      std::printf("%2d layers%-11s %8.0fus %9.1f%% %8.0f%%\n", n, *redraw == '1' ? ", redrawn" : "", t / 1000.0,
                  100 * t / (demo::kFrameTime * 1e6), 100 * t / (kBudgetMs * 1e6));
    }
  benchmark::Shutdown();
  return 0;
}
