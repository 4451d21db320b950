// Effects that draw the layer picture themselves with a weight or colour that
// varies over it: a band of light sweeping over it (112), an eased vertical
// alpha ramp (110), a fixed five-segment vertical alpha gradient (80), plain
// translucency (8), random flicker (109) and a scrolling rainbow tint (96).
// The manager does not blit the picture first for any of them.
#pragma once

#include <array>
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

class CEffectShineSweep : public CEffect {
 public:
  using CEffect::CEffect;
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
  int DrawsPicture(EffectLayer&, int) override { return 0; }
};

class CEffectGradientFade : public CEffect {
 public:
  using CEffect::CEffect;
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
  int DrawsPicture(EffectLayer&, int) override { return 0; }
};

// Keeps one tint colour per screen row and the scroll phase, shared by every
// layer that runs it.
class CEffectColorCycle : public CEffect {
 public:
  explicit CEffectColorCycle(CEffectLayerManager* manager);
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Configure(int, int) override { phase_ = 0; }
  void Step(EffectLayer& record, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
  int DrawsPicture(EffectLayer&, int) override { return 0; }
  void Restart(EffectLayer& record, int layer) override { RestartWithParams(record, layer, 16); }

  uint32_t RowColour(int row) const { return table_[size_t(row)]; }

 private:
  std::vector<uint32_t> table_;
  int32_t phase_ = 0;
};
