// Music that is not 44100 Hz stereo, through a real channel and its decoder
// thread: mono heard on both sides, other rates brought to the buffer's
// 44100 Hz with every seam of a repeated piece exact; 44100 Hz stereo sample
// for sample as the stream holds it; and a piece that cannot be played said
// once in the debug log, opened once, and passed over for the next.
#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "host/clock.h"
#include "host/debug_log.h"
#include "sound/music_channel.h"
#include "sound/music_channel_core.h"
#include "sound/play_list.h"
#include "support/game_folder_fixture.h"
#include "support/memory_music_file.h"
#include "support/sound_writer.h"

using namespace testsupport;

namespace {

// Records every half the channel writes and lets the test wait for them.
struct HalfRecorder : IMusicBuffer {
  std::mutex mutex;
  std::condition_variable wrote;
  std::vector<uint8_t> stream;
  size_t halves = 0;
  void Write(size_t, const uint8_t* data, size_t count) override {
    {
      std::lock_guard lock(mutex);
      stream.insert(stream.end(), data, data + count);
      ++halves;
    }
    wrote.notify_all();
  }
  void SetPosition(size_t) override {}
  void Play() override {}
  void Stop() override {}
  void SetVolume(int32_t) override {}
  bool WaitFor(size_t n) {
    std::unique_lock lock(mutex);
    return wrote.wait_for(lock, std::chrono::seconds(20), [&] { return halves >= n; });
  }
};

int16_t SampleAt(const std::vector<uint8_t>& pcm, size_t index) {
  return int16_t(uint16_t(pcm[2 * index] | pcm[2 * index + 1] << 8));
}

// The piece as the buffer must hear it, worked out over the whole piece at
// once: output frame k stands k * rate / 44100 frames in, between the two
// frames around it (the last one held), up to the end of the last frame; a
// mono frame goes to both sides.
std::vector<uint8_t> Resampled(const std::vector<uint8_t>& pcm, int channels, int64_t rate) {
  const int64_t frames = int64_t(pcm.size()) / (2 * channels);
  std::vector<uint8_t> out;
  for (int64_t k = 0;; ++k) {
    const int64_t i = k * rate / 44100, f = k * rate % 44100;
    if (i >= frames) break;
    for (int side = 0; side < 2; ++side) {
      const int c = channels == 2 ? side : 0;
      const int32_t a = SampleAt(pcm, size_t(i * channels + c));
      const int32_t b = i + 1 < frames ? SampleAt(pcm, size_t((i + 1) * channels + c)) : a;
      const int32_t v = a + int32_t(int64_t(b - a) * f / 44100);
      out.push_back(uint8_t(v));
      out.push_back(uint8_t(uint32_t(v) >> 8));
    }
  }
  return out;
}

TEST(MusicRates, EveryRateAndLayoutPlaysResampledWithExactSeams) {
  struct Case {
    int channels, rate;
  } cases[] = {{1, 8000}, {2, 8000}, {1, 22050}, {2, 22050}, {1, 44100}, {2, 44100},
               {1, 48000}, {2, 48000}, {1, 96000}, {2, 96000}};
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.channels) + " channels at " + std::to_string(c.rate) + " Hz";
    TempGameFolder folder;
    const auto ogg = EncodeOggVorbis(ToneSamples(c.channels, c.rate, 700, 523.25), c.channels, c.rate);
    std::vector<uint8_t> file(64, 0);
    file.insert(file.end(), ogg.begin(), ogg.end());
    folder.Write("wgq/piece.wgq", file);
    const std::vector<uint8_t> source = ReferenceOggDecode(ogg);
    const std::vector<uint8_t> once = Resampled(source, c.channels, c.rate);
    // The piece keeps its length at 44100 Hz within one frame.
    const double frames = double(source.size()) / (2 * c.channels) * 44100.0 / c.rate;
    EXPECT_LE(std::abs(double(once.size() / 4) - frames), 1.0) << what;
    if (c.channels == 2 && c.rate == 44100) {
      EXPECT_EQ(once, source) << what;
    }

    HalfRecorder buffer;
    CGameMusicFiles files;
    {
      CMusicChannel channel(&buffer, &host::SystemClock(), &files, CMusicChannel::Timing{5000, 20});
      ASSERT_EQ(channel.Play("piece", 3, 0, 0), 1) << what;
      // Three passes of 0.7 s fill two halves of a second; the third is silence.
      for (size_t n = 1; n < 4; ++n) {
        channel.Notify(int(n - 1) & 1);
        ASSERT_TRUE(buffer.WaitFor(n + 1)) << what;
      }
    }
    std::vector<uint8_t> expected;
    for (int pass = 0; pass < 3; ++pass) expected.insert(expected.end(), once.begin(), once.end());
    std::lock_guard lock(buffer.mutex);
    ASSERT_GE(buffer.stream.size(), expected.size()) << what;
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.stream.begin())) << what;
    EXPECT_TRUE(std::all_of(buffer.stream.begin() + std::ptrdiff_t(expected.size()), buffer.stream.end(),
                            [](uint8_t b) { return b == 0; }))
        << what;
  }
}

// Files from memory, counting how often each is opened.
struct CountingFiles : IMusicFiles {
  std::map<std::string, std::vector<uint8_t>> files;
  std::map<std::string, int> opens;
  std::unique_ptr<IMusicFile> Open(const char* name) override {
    ++opens[name];
    auto it = files.find(name);
    return it == files.end() ? nullptr : std::make_unique<MemoryMusicFile>(&it->second);
  }
};

struct RecordingBuffer : IMusicBuffer {
  std::vector<uint8_t> stream;
  void Write(size_t, const uint8_t* data, size_t count) override { stream.insert(stream.end(), data, data + count); }
  void SetPosition(size_t) override {}
  void Play() override {}
  void Stop() override {}
  void SetVolume(int32_t) override {}
};

struct StillClock : host::Clock {
  uint32_t NowMs() override { return 0; }
  void SleepMs(uint32_t) override {}
};

size_t LinesNaming(const std::string& log, const std::string& name) {
  size_t lines = 0, start = 0;
  while (start < log.size()) {
    size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    if (log.substr(start, end - start).find(name) != std::string::npos) ++lines;
    start = end + 1;
  }
  return lines;
}

TEST(MusicRates, APieceThatCannotBePlayedIsSaidOnceAndPassedOver) {
  const auto tone = EncodeOggVorbis(ToneSamples(2, 44100, 300, 440), 2, 44100);
  const auto tonePcm = ReferenceOggDecode(tone);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"three channels", EncodeOggVorbis(ToneSamples(3, 44100, 300, 440), 3, 44100)},
      {"a broken stream", std::vector<uint8_t>(6000, 0x4F)},
  };
  for (const Case& c : cases) {
    RecordingBuffer buffer;
    StillClock clock;
    CountingFiles files;
    files.files["strange"] = c.bytes;
    files.files["tone"] = tone;
    CPlayList list;
    list.SetText("strange,tone,strange,tone");
    CMusicChannelCore core(&buffer, &clock, &files, &list);
    core.Start();
    host::EnableDebugLog(true);
    ::testing::internal::CaptureStderr();
    core.Play(1, 0, 0);
    for (int i = 0; i < 3; ++i) core.OnNotification(i & 1);
    const std::string log = ::testing::internal::GetCapturedStderr();
    host::EnableDebugLog(false);
    EXPECT_EQ(LinesNaming(log, "strange"), 1u) << c.what << ": " << log;
    EXPECT_EQ(files.opens["strange"], 1) << c.what;
    std::vector<uint8_t> expected = tonePcm;
    expected.insert(expected.end(), tonePcm.begin(), tonePcm.end());
    ASSERT_GE(buffer.stream.size(), expected.size()) << c.what;
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.stream.begin())) << c.what;
  }
}

}  // namespace
