// The sound device and static buffers over the mixer, with the audio device
// replaced by a test that pulls periods: sizes, play before load, pan
// rounding, volume and pan heard in the output, loops and ends, the 3D level
// falling with distance, and the empty device of the dummy driver.
#include "platform/direct_sound_device.h"
#include "platform/static_sound_buffer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "support/disk_audio.h"
#include "support/game_folder_fixture.h"

namespace {

struct ManualOutput {
  ManualOutput() { CDirectSoundDevice::SetManualOutputForTesting(true); }
  ~ManualOutput() { CDirectSoundDevice::SetManualOutputForTesting(false); }
};

// A constant 16-bit mono sound at 44100 Hz.
std::vector<uint8_t> Constant(int16_t value, int frames) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < frames; ++i) {
    bytes.push_back(uint8_t(uint16_t(value)));
    bytes.push_back(uint8_t(uint16_t(value) >> 8));
  }
  return bytes;
}

struct Period {
  std::vector<int16_t> samples;
  int Left(int frame) const { return samples[size_t(2 * frame)]; }
  int Right(int frame) const { return samples[size_t(2 * frame + 1)]; }
};

Period Pull(CDirectSoundDevice& device, int frames) {
  Period p;
  p.samples.resize(size_t(frames) * 2);
  device.GetDirectSound()->Mix(p.samples.data(), frames);
  return p;
}

TEST(SoundDevice, WithoutAnOutputEveryBufferStaysEmpty) {
  // The tests run with SDL's dummy driver: no output, as without a sound card.
  CDirectSoundDevice device(nullptr);
  device.SetMasterVolume(50);
  device.Create(0);
  EXPECT_EQ(device.GetDirectSound(), nullptr);
  EXPECT_EQ(device.GetMasterAttenuation(), 0);
  CStaticSoundBuffer buffer(device.GetDirectSound(), 0);
  const auto bytes = Constant(1000, 100);
  EXPECT_EQ(buffer.Create(bytes.data(), int32_t(bytes.size()), 1, 44100, 16), 0);
  EXPECT_EQ(buffer.Play(0), 0);
  buffer.Stop(1);
  buffer.SetVolume(50);
}

TEST(SoundDevice, BuffersCutSizesAndRefuseToPlayEmpty) {
  ManualOutput manual;
  CDirectSoundDevice device(nullptr);
  device.Create(0);
  ASSERT_NE(device.GetDirectSound(), nullptr);
  device.SetMasterVolume(40);
  EXPECT_EQ(device.GetMasterAttenuation(), -6000);
  CStaticSoundBuffer buffer(device.GetDirectSound(), 0);
  EXPECT_EQ(buffer.Play(0), 0);
  buffer.Stop(1);
  const auto bytes = Constant(1000, 8);
  ASSERT_EQ(buffer.Create(bytes.data(), 10, 1, 44100, 16), 1);
  EXPECT_EQ(buffer.GetSize(), 8);
  ASSERT_EQ(buffer.Create(bytes.data(), 4, 1, 44100, 16), 1);
  EXPECT_EQ(buffer.GetSize(), 4);
  EXPECT_EQ(buffer.Create(bytes.data(), 16, 3, 44100, 16), 0);
  EXPECT_EQ(buffer.Create(bytes.data(), 16, 1, 44100, 12), 0);
  EXPECT_EQ(buffer.Create(bytes.data(), -4, 1, 44100, 16), 0);
  EXPECT_EQ(buffer.Play(0), 0);
}

TEST(SoundDevice, PanIsRoundedFromTheStoredPosition) {
  ManualOutput manual;
  CDirectSoundDevice device(nullptr);
  device.Create(0);
  const auto bytes = Constant(1000, 64);
  struct Case {
    float x;
    int32_t pan;
  } cases[] = {{-0.004f, 0}, {0.5f, 50}, {-0.5f, -49}, {12.7f, 1270}, {-12.8f, -1279}};
  for (const Case& c : cases) {
    CStaticSoundBuffer buffer(device.GetDirectSound(), 0);
    ASSERT_EQ(buffer.Create(bytes.data(), int32_t(bytes.size()), 1, 44100, 16), 1);
    buffer.StorePosition(c.x, 0, 0);
    ASSERT_EQ(buffer.Play(0), 1);
    EXPECT_EQ(buffer.GetPan(), c.pan) << c.x;
  }
}

TEST(SoundDevice, VolumeAndPanAreHeardInTheMix) {
  ManualOutput manual;
  CDirectSoundDevice device(nullptr);
  device.Create(0);
  const auto bytes = Constant(10000, 4410);
  CStaticSoundBuffer buffer(device.GetDirectSound(), 0);
  ASSERT_EQ(buffer.Create(bytes.data(), int32_t(bytes.size()), 1, 44100, 16), 1);
  struct Case {
    int volume;
    float x;
    int left, right;
  } cases[] = {
      {100, 0, 10000, 10000},
      {80, 0, 1000, 1000},       // -20 dB
      {0, 0, 0, 0},
      {100, 20.0f, 1000, 10000},  // pan 2000: the left side 20 dB down
      {100, -60.0f, 10000, 10},   // pan -6000: the right side 60 dB down
  };
  for (const Case& c : cases) {
    buffer.Stop(0);
    buffer.SetVolume(c.volume);
    buffer.StorePosition(c.x, 0, 0);
    ASSERT_EQ(buffer.Play(1), 1);
    const Period p = Pull(device, 64);
    EXPECT_NEAR(p.Left(10), c.left, 2) << c.volume << " " << c.x;
    EXPECT_NEAR(p.Right(10), c.right, 2) << c.volume << " " << c.x;
  }
}

TEST(SoundDevice, LoopsWrapAndSingleShotsEndAndRestartFromTheStart) {
  ManualOutput manual;
  CDirectSoundDevice device(nullptr);
  device.Create(0);
  const auto bytes = Constant(5000, 100);
  CStaticSoundBuffer once(device.GetDirectSound(), 0), looped(device.GetDirectSound(), 0);
  ASSERT_EQ(once.Create(bytes.data(), int32_t(bytes.size()), 1, 44100, 16), 1);
  ASSERT_EQ(looped.Create(bytes.data(), int32_t(bytes.size()), 1, 44100, 16), 1);
  once.Play(0);
  Period p = Pull(device, 150);
  EXPECT_EQ(p.Left(50), 5000);
  EXPECT_EQ(p.Left(120), 0);
  EXPECT_EQ(once.IsPlaying(), 0);
  once.Play(0);
  EXPECT_EQ(Pull(device, 10).Left(5), 5000);
  once.Stop(1);
  looped.Play(1);
  p = Pull(device, 350);
  EXPECT_EQ(p.Left(340), 5000);
  EXPECT_EQ(looped.IsPlaying(), 1);
  // Two sounds add up and the sum is clamped.
  const auto loud = Constant(30000, 100);
  ASSERT_EQ(once.Create(loud.data(), int32_t(loud.size()), 1, 44100, 16), 1);
  once.Play(1);
  EXPECT_EQ(Pull(device, 10).Left(5), 32767);
}

TEST(SoundDevice, ThreeDLevelFallsWithDistanceAndFollowsTheSide) {
  ManualOutput manual;
  CDirectSoundDevice device(nullptr);
  device.Create(0);
  const auto bytes = Constant(10000, 4410);
  CStaticSoundBuffer buffer(device.GetDirectSound(), 1);
  ASSERT_EQ(buffer.Create(bytes.data(), int32_t(bytes.size()), 1, 44100, 16), 1);
  auto level = [&](float x, float z) {
    buffer.Stop(0);
    buffer.StorePosition(x, 0, z);
    buffer.Play(1);
    const Period p = Pull(device, 16);
    return std::pair{p.Left(8), p.Right(8)};
  };
  const auto near = level(0, 0.5f), mid = level(0, 2), far = level(0, 8);
  EXPECT_EQ(near.first, 10000);
  EXPECT_GT(mid.first, far.first);
  EXPECT_NEAR(mid.first, 5000, 5);
  const auto right = level(5, 0);
  EXPECT_GT(right.second, 10 * std::max(right.first, 1));
}

TEST(SoundDevice, EightBitAndOtherRatesPlay) {
  ManualOutput manual;
  CDirectSoundDevice device(nullptr);
  device.Create(0);
  std::vector<uint8_t> bytes(220, 128 + 64);  // 8-bit stereo at 22050 Hz
  CStaticSoundBuffer buffer(device.GetDirectSound(), 0);
  ASSERT_EQ(buffer.Create(bytes.data(), int32_t(bytes.size()), 2, 22050, 8), 1);
  buffer.Play(0);
  const Period p = Pull(device, 300);
  EXPECT_EQ(p.Left(100), 64 * 256);
  EXPECT_EQ(p.Right(200), 64 * 256);
  EXPECT_EQ(p.Left(230), 0);  // 110 frames at half the rate last 220 output frames
}

// The game closes the output at its quit while it waits: what was playing
// up to then has been written, nothing is written after, and the buffers
// still made on the mixer play into it without a sound.
TEST(SoundDevice, ClosingTheOutputKeepsTheMixerAndWritesNothingMore) {
  testsupport::TempGameFolder folder;
  const std::string file = folder.Root() + "/out.raw";
  testsupport::DiskAudioCapture capture(file);
  CDirectSoundDevice device(nullptr);
  device.Create(0);
  ASSERT_NE(device.GetDirectSound(), nullptr);
  const auto bytes = Constant(8000, 4410);
  CStaticSoundBuffer buffer(device.GetDirectSound(), 0);
  ASSERT_EQ(buffer.Create(bytes.data(), int32_t(bytes.size()), 1, 44100, 16), 1);
  ASSERT_EQ(buffer.Play(1), 1);
  const auto heard = [&] {
    for (int16_t s : testsupport::ReadDiskAudio(file))
      if (s == 8000) return true;
    return false;
  };
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!heard() && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(heard());

  device.CloseOutput();
  const std::vector<int16_t> written = testsupport::ReadDiskAudio(file);
  ASSERT_GE(written.size(), 2u);
  EXPECT_EQ(written.back(), 8000) << "the output went silent before it closed";
  ASSERT_NE(device.GetDirectSound(), nullptr);
  EXPECT_EQ(Pull(device, 16).Left(8), 8000);
  EXPECT_EQ(buffer.IsPlaying(), 1);
  // Several periods of the output later nothing more has been written.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(std::filesystem::file_size(file), written.size() * sizeof(int16_t));
  buffer.Stop(0);
  device.Release();
  EXPECT_EQ(device.GetDirectSound(), nullptr);
}

}  // namespace
