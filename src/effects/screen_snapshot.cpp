// Effects 2, 73.

#include "effects/screen_snapshot.h"

#include "effects/effect_layer_manager.h"
#include "graphics/colour_effects.h"
#include "graphics/picture.h"

int CEffectShowSnapshot::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params);
  p.Or(0, 20);
  p.Or(2, p.Or(1, 0));
  p.Or(3, p.p[2]);
  p.Or(4, 0);
  return Begin(record, 2, p.p[0], p, kEffectParamCount);
}

void CEffectShowSnapshot::Draw(EffectLayer& record, int layer) {
  // A nonzero word 4 skips the opening picture or colour, so the snapshot shows from counter 0 on.
  if (record.counter != 0 || record.params[4] != 0) {
    manager_->ShowSnapshot();
    return;
  }
  CPicture* picture = manager_->GetLayerPicture(layer);
  const int owner = record.pictureIndex;
  // Only -1 leads to the colour fill below; any other index outside the layers draws nothing.
  if (owner != -1) {
    // Scripts attach picture n to layer n: the picture goes where that layer is.
    if (owner < 0 || owner >= kEffectLayerCount || !picture) return;
    int x = 0, y = 0;
    // The pixels come from this layer but the position from layer owner: index 5 on layer 9 puts
    // layer 9's picture where layer 5 is.
    manager_->GetLayerPosition(owner, x, y);
    picture->BltRect(x, y, 0, 0, picture->GetWidth(), picture->GetHeight(), 0);
    return;
  }
  FillScreen(record.params[1], record.params[2], record.params[3]);
}

int CEffectTakeSnapshot::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params);
  return Begin(record, 73, p.Or(0, 20), p, kEffectParamCount);
}

// The counter is not consulted, so every draw takes a new copy.
void CEffectTakeSnapshot::Draw(EffectLayer&, int) { manager_->TakeSnapshot(); }
