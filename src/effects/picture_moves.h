// Effects that move or scale the layer picture: a screen-sized picture tiled
// and scrolled (39) and an endless zoom tunnel of tiled copies (102).
#pragma once

#include <array>

#include "effects/effect.h"

class CEffectTileScroll : public CEffect {
 public:
  using CEffect::CEffect;
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  int Finish(EffectLayer& record, int layer) override;
  void Step(EffectLayer& record, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
};

// Keeps one depth phase per layer.
class CEffectZoomTunnel : public CEffect {
 public:
  using CEffect::CEffect;
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  int Finish(EffectLayer&, int) override { return 1; }
  void Configure(int count, int layer) override;
  void Step(EffectLayer& record, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
  int DrawsPicture(EffectLayer&, int) override { return 0; }
  void Restart(EffectLayer& record, int layer) override { RestartWithParams(record, layer, 9); }

  int Phase(int layer) const { return phase_[size_t(layer) & 15]; }

 private:
  std::array<int32_t, 16> phase_{};
};
