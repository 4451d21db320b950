// Light added over whatever the lower layers drew: soft discs and rings along
// a moving line (51), slanted blinking light shafts (15), streaks of light
// crossing an area (85) and glowing wavy bands along the screen's left and
// right edges (26). Each keeps its elements in the object, shared by the
// layers that run it; a picture on the layer is drawn first and lit too.
#pragma once

#include <array>
#include <vector>

#include "effects/overlay_effect.h"

class CEffectLightOrbs : public COverlayEffect {
 public:
  explicit CEffectLightOrbs(CEffectLayerManager* manager) : COverlayEffect(manager, 1, 1, 32) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Step(EffectLayer& record, int layer) override;
  void Draw(EffectLayer& record, int layer) override;

  struct Orb {
    int position = 0, radius = 0, inner = 0, r = 0, g = 0, b = 0, blink = 0, ring = 0;
  };
  const Orb& GetOrb(int i) const { return orbs_[size_t(i)]; }

 private:
  std::array<Orb, 20> orbs_{};
};

class CEffectLightShafts : public COverlayEffect {
 public:
  explicit CEffectLightShafts(CEffectLayerManager* manager) : COverlayEffect(manager, 1, 1, 3) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Draw(EffectLayer& record, int layer) override;

 private:
  // x, the step per row and the level in 1/256.
  struct Shaft {
    int on = 0, timer = 0;
    int64_t x = 0, step = 0, level = 0;
  };
  std::array<Shaft, 7> shafts_{};
};

class CEffectLightStreaks : public COverlayEffect {
 public:
  explicit CEffectLightStreaks(CEffectLayerManager* manager) : COverlayEffect(manager, 0, 1, 0) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Step(EffectLayer& record, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
  // Makes all streaks anew; the counter runs on.
  void Restart(EffectLayer& record, int layer) override;

  struct Streak {
    int64_t x = 0, row = 0, speed = 0, length = 0;
    int twin = 0;
  };
  const Streak& GetStreak(int i) const { return streaks_[size_t(i)]; }

 private:
  void NewStreak(const EffectLayer& record, Streak& s, bool atStart);
  std::array<Streak, 100> streaks_{};
};

class CEffectGlowingEdges : public COverlayEffect {
 public:
  explicit CEffectGlowingEdges(CEffectLayerManager* manager);
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Draw(EffectLayer& record, int layer) override;

  int LeftEdge(int row) const { return left_[size_t(row)]; }
  int RightEdge(int row) const { return right_[size_t(row)]; }

 private:
  void FillEdges();
  std::vector<int32_t> left_, right_;
  int32_t frame_ = 0;
};
