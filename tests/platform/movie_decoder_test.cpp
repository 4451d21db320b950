// The movie decoder run over whole movies encoded in the test: sound whose
// layout and rate change on the way, full-range pictures reaching the
// display in their colours, packets that do not decode, and a stop that
// reaches the reader.
#include "platform/movie_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/window.h"
#include "platform/direct_draw_display.h"
#include "platform/movie_input.h"
#include "platform/sound_mixer.h"
#include "support/movie_files.h"

namespace {

using platform::movie::Decoder;
using platform::movie::Input;
using testsupport::EncodeTestMovie;

// What decoding a whole movie gave: the pictures, the colour at the centre
// of the last one as the display shows it, and the sound as the ring takes it.
struct Decoded {
  int pictures = -1;
  uint32_t lastCentre = 0;
  std::vector<int16_t> sound;
};

class MovieDecoding : public ::testing::Test {
 protected:
  void SetUp() override {
    host::WindowSettings settings;
    settings.title = "decoder";
    std::string error;
    window_ = host::Window::Create(settings, nullptr, &error);
    ASSERT_NE(window_, nullptr) << error;
    display_ = std::make_unique<CDirectDrawDisplay>(window_.get(), 800, 600);
  }

  std::unique_ptr<Decoder> MakeDecoder(const std::vector<uint8_t>& bytes, bool sound) {
    auto input = std::make_unique<Input>();
    if (input->OpenMemory(bytes.data(), bytes.size()) == 0) return nullptr;
    Decoder::Output out;
    if (sound) out.mixer = std::make_shared<platform::SoundMixer>();
    out.notice = [] {};
    return std::make_unique<Decoder>(std::move(input), 0, std::move(out));
  }

  Decoded DecodeAll(Decoder* decoder) {
    Decoded d;
    d.pictures = decoder->DecodeAll(
        [this](const VideoPlanes& planes) { display_->ShowVideoFrame(planes); },
        [&d](const int16_t* samples, size_t frames) { d.sound.insert(d.sound.end(), samples, samples + frames * 2); });
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (display_->ReadVideo(&pixels, &w, &h)) d.lastCentre = pixels[size_t(h / 2) * size_t(w) + size_t(w / 2)] & 0xFFFFFF;
    return d;
  }

  Decoded DecodeMovie(const std::vector<uint8_t>& bytes, bool sound) {
    std::unique_ptr<Decoder> decoder = MakeDecoder(bytes, sound);
    if (!decoder) {
      ADD_FAILURE() << "the movie does not open";
      return {};
    }
    return DecodeAll(decoder.get());
  }

  std::unique_ptr<host::Window> window_;
  std::unique_ptr<CDirectDrawDisplay> display_;
};

int Peak(const int16_t* from, const int16_t* to) {
  int peak = 0;
  for (; from < to; ++from) peak = std::max(peak, std::abs(int(*from)));
  return peak;
}

// Each channel of every stretch of 0x00RRGGBB within tolerance of another.
bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

TEST_F(MovieDecoding, SoundThatChangesItsLayoutAndRateOnTheWayIsConvertedAsItComes) {
  // Two stretches of sound in one stream, the second with fewer channels at
  // another rate: the converter set up for the first must not read the
  // second's planes as if it had as many.
  platform::MovieRecipe first;
  first.picture = false;
  first.container = "mp2";
  first.audioCodec = "mp2";
  first.framesPerSecond = 2;
  first.frameCount = 2;  // a second
  first.soundRate = 44100;
  first.soundChannels = 2;
  platform::MovieRecipe second = first;
  second.soundRate = 22050;
  second.soundChannels = 1;
  second.toneHz = 660;
  std::vector<uint8_t> bytes = EncodeTestMovie(first);
  const std::vector<uint8_t> tail = EncodeTestMovie(second);
  ASSERT_FALSE(bytes.empty());
  ASSERT_FALSE(tail.empty());
  bytes.insert(bytes.end(), tail.begin(), tail.end());

  const Decoded d = DecodeMovie(bytes, true);
  EXPECT_EQ(d.pictures, 0);
  // Both seconds at the mixer's rate, less what a frame of the codec may
  // hold back at the ends.
  const size_t frames = d.sound.size() / 2;
  EXPECT_GT(frames, size_t(2 * platform::kMixRate - 4096));
  EXPECT_LT(frames, size_t(2 * platform::kMixRate + 4096));
  // The tone goes on in the second second, on both channels.
  ASSERT_GT(frames, size_t(platform::kMixRate));
  const int16_t* secondHalf = d.sound.data() + d.sound.size() * 3 / 4;
  EXPECT_GT(Peak(d.sound.data(), d.sound.data() + d.sound.size() / 4), 5000);
  EXPECT_GT(Peak(secondHalf, d.sound.data() + d.sound.size()), 5000);
}

TEST_F(MovieDecoding, FullRangePicturesAreShownInTheirColours) {
  const struct {
    std::string container, codec;
    bool fullRange;
    uint32_t colour;
  } cases[] = {
      {"asf", "wmv2", false, 0x202020},   {"asf", "wmv2", false, 0xE0E0E0},  {"avi", "mjpeg", true, 0x202020},
      {"avi", "mjpeg", true, 0xE0E0E0},   {"avi", "mjpeg", true, 0x3080C0},
  };
  for (const auto& c : cases) {
    platform::MovieRecipe r;
    r.sound = false;
    r.frameCount = 3;
    r.container = c.container;
    r.videoCodec = c.codec;
    r.fullRange = c.fullRange;
    const uint32_t colour = c.colour;
    r.draw = [colour, size = r.width * r.height](int, uint32_t* pixels) { std::fill(pixels, pixels + size, colour); };
    const Decoded d = DecodeMovie(EncodeTestMovie(r), false);
    EXPECT_EQ(d.pictures, r.frameCount) << c.codec;
    EXPECT_TRUE(Near(d.lastCentre, colour, 6)) << c.codec << std::hex << " drawn " << colour << " shown "
                                               << d.lastCentre;
  }
}

// Motion-JPEG keeps every picture on its own, so a spoilt packet costs only
// its own picture.
platform::MovieRecipe SpoiltRecipe(int frames, std::function<bool(int)> spoil) {
  platform::MovieRecipe r = testsupport::ColourStepRecipe(frames, 10);
  r.sound = false;
  r.container = "avi";
  r.videoCodec = "mjpeg";
  r.fullRange = true;
  r.spoil = std::move(spoil);
  return r;
}

TEST_F(MovieDecoding, PacketsThatDoNotDecodeArePassedOver) {
  const int frames = 30;
  const platform::MovieRecipe whole = SpoiltRecipe(frames, nullptr);
  const Decoded good = DecodeMovie(EncodeTestMovie(whole), false);
  ASSERT_EQ(good.pictures, frames);

  const struct {
    const char* what;
    std::function<bool(int)> spoil;
    int pictures;
  } cases[] = {
      {"one in the middle", [](int n) { return n == 12; }, frames - 1},
      {"a short run", [](int n) { return n >= 5 && n < 15; }, frames - 10},
      {"the last", [frames](int n) { return n == frames - 1; }, frames - 1},
  };
  for (const auto& c : cases) {
    const Decoded d = DecodeMovie(EncodeTestMovie(SpoiltRecipe(frames, c.spoil)), false);
    EXPECT_EQ(d.pictures, c.pictures) << c.what;
    // The movie went on to its last good picture.
    if (!c.spoil(frames - 1)) {
      EXPECT_EQ(d.lastCentre, good.lastCentre) << c.what << std::hex << " " << d.lastCentre;
    }
  }
}

TEST_F(MovieDecoding, ALongRunOfBadPacketsEndsTheMovieAsItsEndDoes) {
  const int frames = 150;
  const Decoded d = DecodeMovie(EncodeTestMovie(SpoiltRecipe(frames, [](int n) { return n >= 10 && n < 140; })), false);
  // The pictures before the run are kept; those after it are never reached.
  EXPECT_EQ(d.pictures, 10);
}

TEST_F(MovieDecoding, AStoppedDecoderReadsNoFurther) {
  // More than the reader holds at once, so that most of it is still to read.
  platform::MovieRecipe r = testsupport::ColourStepRecipe(300, 10);
  r.sound = false;
  r.width = 160;
  r.height = 120;
  r.videoBitRate = 4000000;
  r.draw = [w = r.width, h = r.height](int n, uint32_t* pixels) {
    for (int i = 0; i < w * h; ++i) pixels[i] = uint32_t(i * 2654435761u + uint32_t(n) * 40503u) & 0xFFFFFF;
  };
  const std::vector<uint8_t> bytes = EncodeTestMovie(r);
  ASSERT_GT(bytes.size(), size_t(1) << 20);

  std::unique_ptr<Decoder> running = MakeDecoder(bytes, false);
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(DecodeAll(running.get()).pictures, r.frameCount);

  std::unique_ptr<Decoder> stopped = MakeDecoder(bytes, false);
  ASSERT_NE(stopped, nullptr);
  stopped->Stop();
  EXPECT_LT(DecodeAll(stopped.get()).pictures, r.frameCount / 2);
}

}  // namespace
