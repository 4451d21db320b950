// libs: game_text
// Tokenises arbitrary bytes as a text table.
#include "fuzz_seeds.h"
#include "text/text_table.h"
#include "host/message_box.h"

// Splits the input into tokens and searches for each one. The seed mixes commas, spaces, tabs,
// empty fields and two-byte characters.
std::vector<std::vector<uint8_t>> FuzzSeeds() {
  std::string a = "windowSizeX,800\r\nwindowSizeY 600\r\n, a,,b ,c\tname \x82\xA0\x82\xA2\n";
  return {std::vector<uint8_t>(a.begin(), a.end())};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (host::SetMessageBoxHandler([](auto, auto, int) { return 1; }), true);
  (void)quiet;
  CTextTable t(4);
  t.Tokenize(data, size);
  // Keys come from the table itself, so the searches use text it holds.
  for (int32_t i = 0; i < t.GetCount(); ++i) (void)t.FindKey(t.GetToken(i), 1);
  return 0;
}
