// libs: game_sound
// Reads arbitrary bytes as a streamed music file "wgq\<name>.wgq" of the game
// folder, as the music channels open it (past its 64-byte header), and
// decodes it through the Ogg decoder to its end.
#include <cstdlib>
#include <memory>

#include "fuzz_seeds.h"
#include "sound/music_file.h"
#include "sound/ogg_decoder.h"
#include "support/game_folder_fixture.h"
#include "support/sound_writer.h"

std::vector<std::vector<uint8_t>> FuzzSeeds() {
  std::vector<std::vector<uint8_t>> seeds;
  for (int ms : {40, 300}) {
    std::vector<uint8_t> file(64, 0);
    const std::vector<uint8_t> ogg =
        testsupport::EncodeOggVorbis(testsupport::ToneSamples(2, 44100, ms, 440), 2, 44100);
    file.insert(file.end(), ogg.begin(), ogg.end());
    seeds.push_back(file);
  }
  // A mono stream of another rate, converted on the way.
  std::vector<uint8_t> mono(64, 0);
  const std::vector<uint8_t> ogg = testsupport::EncodeOggVorbis(testsupport::ToneSamples(1, 22050, 40, 440), 1, 22050);
  mono.insert(mono.end(), ogg.begin(), ogg.end());
  seeds.push_back(mono);
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static testsupport::TempGameFolder* folder = new testsupport::TempGameFolder;
  folder->Write("wgq/m.wgq", std::vector<uint8_t>(data, data + size));
  CGameMusicFiles files;
  std::unique_ptr<IMusicFile> file = files.Open("m");
  if (!file) return 0;
  COggDecoder decoder;
  if (!decoder.Open(file.get())) return 0;
  // Every piece is at most 4096 samples; a stream of the size fuzzed ends long before.
  for (int pieces = 0; pieces < 1 << 16; ++pieces) {
    const int32_t n = decoder.Decode();
    if (n < 0 || n > 8192) std::abort();  // at most 4096 samples of 16 bits
    if (n == 0) break;
  }
  return 0;
}
