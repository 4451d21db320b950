// libs: game_sound
// Reads arbitrary bytes as a music play list and takes names from it, with a
// rewind after each pass, as the music player does.
#include <string>

#include "fuzz_seeds.h"
#include "sound/play_list.h"

std::vector<std::vector<uint8_t>> FuzzSeeds() {
  std::vector<std::vector<uint8_t>> seeds;
  for (std::string text : {"bgm01\r\nbgm02\r\n", "[3:bgm01 [2:bgm02] bgm03]", "[0:a]b", "]][[[x", "[2:[2:[2:[2:a]]]]"})
    seeds.emplace_back(text.begin(), text.end());
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CPlayList list;
  list.SetText(std::string(reinterpret_cast<const char*>(data), size));
  // A bounded number of names: a list may repeat for ever by design.
  for (int i = 0, passes = 0; i < 4096 && passes < 4; ++i) {
    if (!list.NextName()) {
      list.Rewind();
      ++passes;
    }
  }
  return 0;
}
