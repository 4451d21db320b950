// libs: game_screens game_product
// Hands arbitrary bytes to the message screen as a script's text: the first
// byte chooses the kind and the speed, the rest is the text, split into the
// page, typed and drawn with the real font renderer.
#include <memory>
#include <string>

#include "core/mode_table.h"
#include "core/script_codes.h"
#include "fuzz_seeds.h"
#include "graphics/screen_buffer.h"
#include "screens/print_message.h"
#include "support/game_harness.h"

std::vector<std::vector<uint8_t>> FuzzSeeds() {
  const std::string texts[] = {
      std::string("\x00", 1) + "\x82\xA0\x82\xA2\r\n\x82\xA4#\x90\xD4\x82\xA6\r\n\r\nABC",
      std::string("\x01", 1) + std::string(300, 'x') + "\r\n\x82",
      "\x02\r\r\r\n#\x89\xFC\x81\x5C\x81\x5C\x81\x63\r",
  };
  std::vector<std::vector<uint8_t>> seeds;
  for (const auto& t : texts) seeds.emplace_back(t.begin(), t.end());
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::unique_ptr<testsupport::GameHarness> harness = [] {
    auto h = std::make_unique<testsupport::GameHarness>();
    testsupport::WriteMinimalGameFiles(h->Folder(), {{"noScriptFlag", "1"}});
    h->Start();
    return h;
  }();
  auto* screen = dynamic_cast<CPrintMessage*>(harness->Game().GetModeClass(mode::kPrintMessage));
  if (!screen || size < 1) return 0;
  constexpr int32_t kKinds[] = {kMessageWithWindow, kMessageKind2, kMessageKind3};
  // The text in a block of its own size, so that a read past its end is caught.
  auto text = std::make_unique<char[]>(size);
  std::copy(data + 1, data + size, text.get());
  text[size - 1] = 0;
  harness->Game().SetSystemSetting(105, data[0] >> 2 & 7);
  screen->Enter();
  screen->SetText(kKinds[data[0] % 3], 1, text.get());
  RequestFullUpdate();
  screen->Calc();
  screen->Print();
  screen->Calc();
  screen->Print();
  return 0;
}
