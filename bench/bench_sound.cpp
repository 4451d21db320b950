// libs: game_sound game_platform
// The sound paths that cost time while the game runs: decoding an Ogg voice
// when it starts (paid by the main thread, shown against one 33 ms frame and
// against the 4 ms a frame's work may take),
// one period of the mix callback with 8 sound effects and 4 voices playing
// (and the two music streams), the music decoder's throughput in seconds of
// music per CPU second (ten seconds of chords with overtones, so that the
// decoder sees a spectrum as full as a piece's), a half refill, and the round trip of a playing query
// while the music thread refills.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "host/clock.h"
#include "platform/sound_mixer.h"
#include "sound/music_channel.h"
#include "sound/music_channel_core.h"
#include "sound/music_file.h"
#include "sound/ogg_decoder.h"
#include "sound/play_list.h"
#include "sound/wave_buffer.h"
#include "support/game_folder_fixture.h"
#include "support/memory_music_file.h"
#include "support/sound_writer.h"

namespace {

using namespace testsupport;

constexpr double kFrameMs = 33.0;
// What one frame may spend on all its work.
constexpr double kBudgetMs = 4.0;

const std::vector<uint8_t>& Voice(int channels, int rate) {
  static std::vector<uint8_t> mono = OggToneVaw(10000, 330, 1, 22050);
  static std::vector<uint8_t> stereo = OggToneVaw(10000, 330, 2, 44100);
  return channels == 1 && rate == 22050 ? mono : stereo;
}

void BM_VoiceDecode(benchmark::State& state) {
  const int channels = int(state.range(0)), rate = int(state.range(1));
  const std::vector<uint8_t>& vaw = Voice(channels, rate);
  CWaveBuffer wave(0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(wave.LoadEntry(vaw.data(), vaw.size()));
  }
  state.counters["frames"] = benchmark::Counter(double(state.iterations()) * kFrameMs / 1000.0,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["budgets"] = benchmark::Counter(double(state.iterations()) * kBudgetMs / 1000.0,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel("10 s voice; 'frames' = frames of 33 ms one decode costs, 'budgets' = frame budgets of 4 ms");
}
BENCHMARK(BM_VoiceDecode)->Args({1, 22050})->Args({2, 44100})->Unit(benchmark::kMillisecond);

void BM_MixPeriod(benchmark::State& state) {
  auto mixer = std::make_shared<platform::SoundMixer>();
  std::vector<std::unique_ptr<platform::SoundVoice>> voices;
  const auto effect = PcmBytes(ToneSamples(2, 44100, 2000, 440));
  const auto voice = PcmBytes(ToneSamples(1, 22050, 2000, 300));
  for (int i = 0; i < 12; ++i) {
    auto v = std::make_unique<platform::SoundVoice>(mixer);
    if (i < 8)
      v->SetData(effect, 2, 44100, 16);
    else
      v->SetData(voice, 1, 22050, 16);
    v->SetGains(0.5f, 0.4f);
    v->Play(true);
    voices.push_back(std::move(v));
  }
  for (int i = 0; i < int(state.range(0)); ++i) {
    auto v = std::make_unique<platform::SoundVoice>(mixer);
    v->SetData(std::vector<uint8_t>(352800, 3), 2, 44100, 16);
    v->SetNotices({0, 176400}, [](int) {});
    v->Play(true);
    voices.push_back(std::move(v));
  }
  std::vector<int16_t> out(2 * 1024);
  for (auto _ : state) {
    mixer->Mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel("one 1024-frame period (23 ms of sound)");
}
BENCHMARK(BM_MixPeriod)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

struct MemoryFiles : IMusicFiles {
  const std::vector<uint8_t>* music;
  std::unique_ptr<IMusicFile> Open(const char*) override {
    return std::make_unique<testsupport::MemoryMusicFile>(music);
  }
};
struct NullBuffer : IMusicBuffer {
  void Write(size_t, const uint8_t* b, size_t) override { benchmark::DoNotOptimize(b); }
  void SetPosition(size_t) override {}
  void Play() override {}
  void Stop() override {}
  void SetVolume(int32_t) override {}
};

const std::vector<uint8_t>& Piece() {
  static const std::vector<uint8_t> ogg = EncodeOggVorbis(MusicSamples(2, 44100, 10000), 2, 44100);
  return ogg;
}

void BM_MusicDecodeThroughput(benchmark::State& state) {
  const std::vector<uint8_t>& ogg = Piece();
  int64_t bytes = 0;
  for (auto _ : state) {
    testsupport::MemoryMusicFile file(&ogg);
    COggDecoder decoder;
    decoder.Open(&file);
    while (const int32_t n = decoder.Decode()) bytes += n;
  }
  // Seconds of music decoded per second of time.
  state.counters["music_s_per_s"] = benchmark::Counter(double(bytes) / 176400.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MusicDecodeThroughput)->Unit(benchmark::kMillisecond);

void BM_HalfRefill(benchmark::State& state) {
  MemoryFiles files;
  files.music = &Piece();
  NullBuffer buffer;
  CPlayList list;
  list.SetText("piece");
  CMusicChannelCore core(&buffer, &host::SystemClock(), &files, &list);
  core.Start();
  core.Play(0, 0, 0);
  int event = 0;
  for (auto _ : state) {
    core.OnNotification(event);
    event ^= 1;
  }
  state.SetLabel("one second of music decoded and written");
}
BENCHMARK(BM_HalfRefill)->Unit(benchmark::kMillisecond);

void BM_IsPlayingRoundTrip(benchmark::State& state) {
  TempGameFolder folder;
  std::vector<uint8_t> file(64, 0);
  file.insert(file.end(), Piece().begin(), Piece().end());
  folder.Write("wgq/piece.wgq", file);
  NullBuffer buffer;
  CGameMusicFiles files;
  CMusicChannel channel(&buffer, &host::SystemClock(), &files, CMusicChannel::Timing{});
  channel.Play("piece", 0, 0, 0);
  int i = 0;
  for (auto _ : state) {
    // With range 1 the thread has a refill to do before it can answer.
    if (state.range(0) && (i++ & 1) == 0) channel.Notify(i & 2 ? 1 : 0);
    benchmark::DoNotOptimize(channel.IsPlaying());
  }
}
BENCHMARK(BM_IsPlayingRoundTrip)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
