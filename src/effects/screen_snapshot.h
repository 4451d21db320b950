// The effects of the screen snapshot: 73 copies the screen, as drawn up to its
// layer, into the snapshot every frame; 2 shows its own picture or a colour on
// its first frame and the frozen snapshot as the whole screen after it.
#pragma once

#include "effects/effect.h"

class CEffectShowSnapshot : public CEffect {
 public:
  using CEffect::CEffect;
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
  int DrawsPicture(EffectLayer&, int) override { return 0; }
};

class CEffectTakeSnapshot : public CEffect {
 public:
  using CEffect::CEffect;
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
};
