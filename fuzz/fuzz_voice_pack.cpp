// libs: game_sound
// Takes arbitrary bytes as a voice-pack index (the first part) and its data
// (the rest), written into a game folder, and loads every name the index holds.
#include <cstring>
#include <string>

#include "base/bytes.h"
#include "fuzz_seeds.h"
#include "host/message_box.h"
#include "sound/wave_buffer.h"
#include "support/game_folder_fixture.h"
#include "support/sound_writer.h"

namespace {

// Input: a 2-byte index length, the index, then the data.
std::vector<uint8_t> Join(const testsupport::VoicePack& pack) {
  std::vector<uint8_t> out;
  out.reserve(2 + pack.index.size() + pack.data.size());
  out.push_back(uint8_t(pack.index.size()));
  out.push_back(uint8_t(pack.index.size() >> 8));
  out.insert(out.end(), pack.index.begin(), pack.index.end());
  out.insert(out.end(), pack.data.begin(), pack.data.end());
  return out;
}

}  // namespace

std::vector<std::vector<uint8_t>> FuzzSeeds() {
  using testsupport::MakeVoicePack;
  return {Join(MakeVoicePack({{"aa01", testsupport::ToneVaw(20, 440)}, {"aa000002", testsupport::OggToneVaw(40, 300)}})),
          Join(MakeVoicePack({{"aa1", testsupport::ToneVaw(10, 200)}}))};
}

volatile int64_t g_sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (host::SetMessageBoxHandler([](auto, auto, int) { return 1; }), true);
  (void)quiet;
  static testsupport::TempGameFolder folder;
  if (size < 2) return 0;
  const size_t indexBytes = std::min<size_t>(base::LoadU16(data), size - 2);
  folder.Write("cdvaw/aa.vtb", std::vector<uint8_t>(data + 2, data + 2 + indexBytes));
  folder.Write("cdvaw/aa.vpk", std::vector<uint8_t>(data + 2 + indexBytes, data + size));
  // A fresh loader each time, so that the index is read anew.
  CWaveBuffer wave(0);
  int64_t sum = 0;
  for (size_t at = 0; at + 12 <= indexBytes; at += 12) {
    char name[9] = {};
    std::memcpy(name, data + 2 + at, 8);
    if (name[0] != 'a' && name[0] != 'A') continue;
    if (name[1] == 0) name[1] = 'a';  // the key is always "aa"
    if (name[1] != 'a' && name[1] != 'A') continue;
    sum += wave.LoadFromPack(name);
    if (const uint8_t* p = wave.GetData()) sum += p[0] + p[wave.GetDataSize() - 1];
  }
  g_sink = sum;
  return 0;
}
