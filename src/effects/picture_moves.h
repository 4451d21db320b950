// Effects that move or scale the layer picture: an eased move with its own
// looping move and fade timers (61), a zoom about a pivot (65), a full-screen
// picture shown shrunk in a growing box (36), a screen-sized picture tiled and
// scrolled (39) and an endless zoom tunnel of tiled copies (102).
#pragma once

#include <array>
#include <vector>

#include "effects/effect.h"

// Record word 45 holds the seventeenth parameter, 46 the move timer and 47
// the fade timer.
class CEffectEasedMove : public CEffect {
 public:
  using CEffect::CEffect;
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Step(EffectLayer& record, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
  int DrawsPicture(EffectLayer&, int) override { return 0; }
  // The offset of the picture at the current timers.
  static void Offset(const EffectLayer& record, int& dx, int& dy);
};

// Keeps the source column of every screen column and one row's picture
// pixels and mask bytes, gathered for blending.
class CEffectZoom : public CEffect {
 public:
  using CEffect::CEffect;
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
  int DrawsPicture(EffectLayer&, int) override { return 0; }

 private:
  std::vector<int32_t> columns_;
  std::vector<uint32_t> rowPixels_;
  std::vector<uint8_t> rowMask_;
};

// Keeps the column steps of the shrunk box, one per screen column.
class CEffectBoxZoom : public CEffect {
 public:
  explicit CEffectBoxZoom(CEffectLayerManager* manager);
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  int Finish(EffectLayer&, int) override { return 1; }
  void Draw(EffectLayer& record, int layer) override;
  int DrawsPicture(EffectLayer&, int) override { return 0; }

 private:
  std::vector<int32_t> columnSteps_;
};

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
