// Effects that draw the layer picture themselves with a weight or colour that
// varies over it: plain translucency (8), a fixed five-segment vertical alpha
// gradient (80) and random flicker (109). The manager does not blit the
// picture first for any of them.
#pragma once

#include <vector>

#include "effects/effect.h"

class CEffectAlphaPicture : public CEffect {
 public:
  using CEffect::CEffect;
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  int Finish(EffectLayer&, int) override { return 1; }
  void Draw(EffectLayer& record, int layer) override;
  int DrawsPicture(EffectLayer&, int) override { return 0; }
};

// Keeps one weight (1/256) per screen row.
class CEffectGradientAlpha : public CEffect {
 public:
  explicit CEffectGradientAlpha(CEffectLayerManager* manager);
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
  int DrawsPicture(EffectLayer&, int) override { return 0; }
  void Restart(EffectLayer& record, int layer) override { RestartWithParams(record, layer, 16); }

 private:
  void FillRowWeights(const EffectLayer& record);
  std::vector<int32_t> rowWeights_;
};

// Record word 45 holds the phase (0 flicker, 1 on, 2 off), word 46 its timer.
class CEffectFlicker : public CEffect {
 public:
  using CEffect::CEffect;
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Step(EffectLayer& record, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
  int DrawsPicture(EffectLayer&, int) override { return 0; }
};
