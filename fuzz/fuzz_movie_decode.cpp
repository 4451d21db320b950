// libs: game_platform
// Takes arbitrary bytes as a movie, tells its container as the player does
// and hands it to the player's decoder, which opens it and decodes it:
// pictures brought to the display's layout, sound converted to the mixer's
// rate. A case reads a bounded number of packets, so that it stays quick.
#include <memory>

#include "fuzz_seeds.h"
#include "platform/movie_decoder.h"
#include "platform/movie_input.h"
#include "platform/sound_mixer.h"
#include "support/movie_files.h"

std::vector<std::vector<uint8_t>> FuzzSeeds() {
  platform::MovieRecipe both;
  both.frameCount = 3;
  platform::MovieRecipe other = both;
  other.container = "matroska";
  other.videoCodec = "mpeg4";
  other.audioCodec = "mp2";
  other.soundRate = 44100;
  platform::MovieRecipe fullRange = both;
  fullRange.sound = false;
  fullRange.container = "avi";
  fullRange.videoCodec = "mjpeg";
  fullRange.fullRange = true;
  fullRange.spoil = [](int n) { return n == 1; };
  // Sound that changes its channels and rate on the way.
  platform::MovieRecipe stereo = both;
  stereo.picture = false;
  stereo.container = "mp2";
  stereo.audioCodec = "mp2";
  stereo.soundRate = 44100;
  platform::MovieRecipe mono = stereo;
  mono.soundRate = 22050;
  mono.soundChannels = 1;
  std::vector<uint8_t> changing = testsupport::EncodeTestMovie(stereo);
  const std::vector<uint8_t> tail = testsupport::EncodeTestMovie(mono);
  changing.insert(changing.end(), tail.begin(), tail.end());
  return {testsupport::EncodeTestMovie(both), testsupport::EncodeTestMovie(other),
          testsupport::EncodeTestMovie(fullRange), changing};
}

volatile int g_sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr int64_t kMaxPackets = 48;
  auto input = std::make_unique<platform::movie::Input>();
  if (!input->IdentifyMemory(data, size)) return 0;
  platform::movie::Decoder::Output out;
  out.mixer = std::make_shared<platform::SoundMixer>();
  out.notice = [] {};
  platform::movie::Decoder decoder(std::move(input), 0, std::move(out));
  int sum = 0;
  const int pictures = decoder.DecodeAll(
      [&sum](const VideoPlanes& p) {
        // The last sample of each row of each plane: the end of what the
        // display reads.
        for (int i = 0; i < 3; ++i) {
          const int rows = i == 0 ? p.height : (p.height + 1) / 2;
          const int columns = i == 0 ? p.width : (p.width + 1) / 2;
          for (int y = 0; y < rows; ++y) sum += p.planes[i][size_t(y) * size_t(p.pitches[i]) + size_t(columns - 1)];
        }
      },
      [&sum](const int16_t* samples, size_t frames) {
        if (frames) sum += samples[0] + samples[frames * 2 - 1];
      },
      kMaxPackets);
  g_sink = pictures + sum;
  return 0;
}
