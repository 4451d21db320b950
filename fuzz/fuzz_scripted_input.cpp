// libs: game_host
// Parses arbitrary bytes as the input script of a scripted run.
#include <string>
#include <string_view>

#include "fuzz_seeds.h"
#include "host/scripted_input.h"

std::vector<std::vector<uint8_t>> FuzzSeeds() {
  const std::string a = "frames 90\n# comment\n5 click 400 300; 6 rclick 1 2;7 move 3 4\n8 key Return\n9 checksum\n"
                        "10 dump shot.ppm\n11 close\n";
  return {std::vector<uint8_t>(a.begin(), a.end())};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto script = host::ScriptedInput::Parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (!script) return 0;
  // Steps come in frame order, each inside the frames a run can reach.
  int32_t previous = 1;
  for (const auto& step : script->Steps()) {
    if (step.frame < previous) __builtin_trap();
    previous = step.frame;
  }
  return 0;
}
