// libs: game_platform
// Takes arbitrary bytes as a movie and opens it as the movie player's codec
// check does: the container is read and every stream's decoder opened.
#include "fuzz_seeds.h"
#include "platform/movie_input.h"
#include "support/movie_files.h"

std::vector<std::vector<uint8_t>> FuzzSeeds() {
  platform::MovieRecipe both;
  both.frameCount = 3;
  platform::MovieRecipe pictureOnly = both;
  pictureOnly.sound = false;
  platform::MovieRecipe other = both;
  other.container = "matroska";
  other.videoCodec = "mpeg4";
  other.audioCodec = "mp2";
  other.soundRate = 44100;
  return {testsupport::EncodeTestMovie(both), testsupport::EncodeTestMovie(pictureOnly),
          testsupport::EncodeTestMovie(other)};
}

volatile int g_sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::movie::Input input;
  g_sink = input.OpenMemory(data, size);
  return 0;
}
