// libs: game_sound
// Takes arbitrary bytes as a .vaw entry (PCM, Ogg or any other type) and
// reads every PCM byte the loader reports.
#include "fuzz_seeds.h"
#include "host/message_box.h"
#include "sound/wave_buffer.h"
#include "support/sound_writer.h"

std::vector<std::vector<uint8_t>> FuzzSeeds() {
  return {testsupport::ToneVaw(40, 440), testsupport::ToneVaw(20, 300, 2, 44100),
          testsupport::OggToneVaw(60, 500), testsupport::OggToneVaw(60, 700, 2, 44100)};
}

volatile int64_t g_sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (host::SetMessageBoxHandler([](auto, auto, int) { return 1; }), true);
  (void)quiet;
  static CWaveBuffer wave(0);
  int64_t sum = wave.LoadEntry(data, size);
  if (const uint8_t* p = wave.GetData())
    for (int32_t i = 0; i < wave.GetDataSize(); ++i) sum += p[i];
  g_sink = sum + wave.GetLength() + wave.GetChannels();
  return 0;
}
