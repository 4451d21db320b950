// libs: game_sysdata
// Loads arbitrary bytes as a system file; whatever was taken, the image that
// a save would write must load again without a refused block.
#include <cstdlib>

#include "fuzz_seeds.h"
#include "host/message_box.h"
#include "support/system_file_writer.h"
#include "sysdata/system_file.h"

using W = testsupport::SystemFileWriter;

std::vector<std::vector<uint8_t>> FuzzSeeds() {
  W full;
  full.SystemWord(176, 50).SystemText(224, "name").PayloadWord(W::kSystemVar, 3, 9).FlagBit(W::kMesFlag, 77);
  full.FlagBit(W::kCGFlag, 1000).FlagBit(W::kFilmFlag, 5000).PayloadWord(W::kMusicFlag, 1, 9999);
  W two;
  two.BlockCount(2);
  return {full.Bytes(), two.Truncated(W::Offset(W::kMesFlag)), W().HeaderNumber(W::kCGFlag, 3).Bytes()};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (host::SetMessageBoxHandler([](auto, auto, int) { return 1; }), true);
  (void)quiet;
  static CSystemFile file, again;
  file.LoadImage({data, size}, 1);
  (void)file.CheckMessageFlag(3, 100);
  (void)file.CheckMusicFlag(1);
  (void)file.GetHeroFamilyName();
  (void)file.GetFontFace();
  if (again.LoadImage(file.GetImage(), 1) != 1) std::abort();
  return 0;
}
