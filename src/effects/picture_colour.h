// Effects that colour a layer's picture: a blinking silhouette (90), an eased
// colour shift (99) and a coloured light where the masks of two layer
// pictures overlap (78).
#pragma once

#include "effects/effect.h"

class CEffectBlink : public CEffect {
 public:
  using CEffect::CEffect;
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
  int DrawsPicture(EffectLayer&, int) override { return 0; }
};

class CEffectMaskedLight : public CEffect {
 public:
  using CEffect::CEffect;
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
};

class CEffectColorShift : public CEffect {
 public:
  using CEffect::CEffect;
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  int Finish(EffectLayer&, int) override { return 1; }
  void Draw(EffectLayer& record, int layer) override;
  int DrawsPicture(EffectLayer&, int) override { return 0; }
};
