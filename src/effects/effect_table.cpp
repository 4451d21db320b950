#include "effects/effect_table.h"

#include "effects/colour_fill.h"
#include "effects/effect.h"
#include "effects/picture_transitions.h"
#include "effects/plain_display.h"
#include "effects/screen_snapshot.h"

namespace {

template <typename T>
void Put(std::array<std::unique_ptr<CEffect>, 256>& table, int number, CEffectLayerManager* manager) {
  table[number] = std::make_unique<T>(manager);
}

}  // namespace

void CreateEffectTable(CEffectLayerManager* manager, std::array<std::unique_ptr<CEffect>, 256>& table) {
  Put<CEffectPlain>(table, 0, manager);
  Put<CEffectNone>(table, 1, manager);
  Put<CEffectShowSnapshot>(table, 2, manager);
  Put<CEffectMove>(table, 52, manager);
  Put<CEffectBackColor>(table, 54, manager);
  Put<CEffectTransition>(table, 59, manager);
  Put<CEffectColorFill62>(table, 62, manager);
  Put<CEffectHide>(table, 66, manager);
  Put<CEffectTakeSnapshot>(table, 73, manager);
  Put<CEffectColorFill88>(table, 88, manager);
  Put<CEffectColorFill95>(table, 95, manager);
  Put<CEffectMapDistortFade>(table, 101, manager);
}
