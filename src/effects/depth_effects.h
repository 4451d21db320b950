// Effects that draw with a depth model, each from a table made per screen row:
// a picture tilted away from the viewer between two rows (67), a scrolling
// picture laid on a receding plane with haze toward the horizon (82), a
// water surface whose rows ripple with travelling waves and rings of drops
// moving in depth (93) and a translucent curtain of light with wavy edges
// (83).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "effects/overlay_effect.h"

class CEffectPerspectiveTilt : public COverlayEffect {
 public:
  explicit CEffectPerspectiveTilt(CEffectLayerManager* manager) : COverlayEffect(manager, 0, 0, 0) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Draw(EffectLayer& record, int layer) override;

 private:
  std::vector<int64_t> sourceRows_;
  std::vector<uint32_t> steps_;
};

// Keeps the scroll position in hundredths of a pixel, shared by the layers
// that run it.
class CEffectPerspectivePlane : public COverlayEffect {
 public:
  explicit CEffectPerspectivePlane(CEffectLayerManager* manager) : COverlayEffect(manager, 1, 0, 0) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
  int64_t ScrollX() const { return scrollX_; }
  int64_t ScrollY() const { return scrollY_; }

 private:
  int64_t scrollX_ = 0, scrollY_ = 0;
};

// Keeps six wave phases (a full circle is 8192) and two breathing phases
// (2048), random from the construction on.
class CEffectLightCurtain : public COverlayEffect {
 public:
  explicit CEffectLightCurtain(CEffectLayerManager* manager);
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Step(EffectLayer& record, int layer) override;
  void Draw(EffectLayer& record, int layer) override;

 private:
  std::array<int32_t, 6> wavePhase_{};
  std::array<int32_t, 2> breathPhase_{};
};

// Keeps twenty drops, the depth model of the last start and a row table.
class CEffectWaterSurface : public COverlayEffect {
 public:
  explicit CEffectWaterSurface(CEffectLayerManager* manager) : COverlayEffect(manager, 0, 0, 0) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Step(EffectLayer& record, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
  void Restart(EffectLayer& record, int layer) override;

  static constexpr int kDrops = 20;
  struct Drop {
    int32_t delay = 0, speed = 0, position = 0, amplitude = 0, width = 0;
  };
  const Drop& DropAt(int i) const { return drops_[size_t(i)]; }

 private:
  void Spawn(const EffectLayer& record, Drop& drop, bool initial);
  double Depth(double row) const;
  double RowOf(double depth) const;

  std::array<Drop, kDrops> drops_{};
  std::vector<double> rowWave_;
  std::vector<int32_t> offsets_;
  double k_ = 1, near_ = 1, far_ = 2, rows_ = 1;
};
