// libs: game_effects game_graphics
// Restores arbitrary bytes as the sixteen stored effect-layer records, then
// runs frames, a skip and a save of them, as a load from a save file would.
#include <vector>

#include "base/bytes.h"
#include "effects/effect_facade.h"
#include "effects/effect_layer.h"
#include "fuzz_seeds.h"
#include "graphics/screen_buffer.h"

std::vector<std::vector<uint8_t>> FuzzSeeds() {
  std::vector<uint8_t> records(kEffectLayerCount * kEffectLayerBytes);
  for (int layer = 0; layer < kEffectLayerCount; ++layer) {
    uint8_t* r = &records[layer * kEffectLayerBytes];
    const int effects[] = {0, 1, 2, 52, 54, 62, 66, 73, 88, 95, -1, 300, 3, 0, 52, 2};
    base::StoreI32(r + 0, 1);
    base::StoreI32(r + 4, layer);
    base::StoreI32(r + 8, effects[layer]);
    base::StoreI32(r + 92, 2147483000);
    base::StoreI32(r + 112, 30);
  }
  return {records, std::vector<uint8_t>(100, 0xFF)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CScreenBuffer screen(64, 48);
  static CEffectFacade facade;
  // Short inputs are repeated up to a whole record set so that most runs load.
  std::vector<uint8_t> bytes(data, data + size);
  while (!bytes.empty() && bytes.size() < kEffectLayerCount * kEffectLayerBytes) bytes.insert(bytes.end(), data, data + size);
  facade.ResetAllLayers(0);
  if (!facade.ReadLiveLayers(bytes)) return 0;
  for (int frame = 0; frame < 3; ++frame) {
    facade.BeginFrame();
    facade.StepFrame();
    facade.RequestRedrawIfAnimating();
    facade.Draw(0, 1);
    facade.Draw(1, 1);
    facade.CheckFinished();
    facade.AdvanceTime(size % 7);
  }
  facade.SkipAll();
  facade.CheckFinished();
  facade.SaveLayers();
  (void)facade.WriteSavedLayers();
  return 0;
}
