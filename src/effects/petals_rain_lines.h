// Animated overlays over whatever lies below their layer: falling petals from
// the sprite picture "sys\eff_saku" (12, moved once per frame), slanted rain
// streaks (13, moved by every layer that runs it) and thin vertical lines that
// wander and flicker like scratches on old film (55, kept in the record).
#pragma once

#include <array>

#include "effects/falling_sprites.h"

class CEffectPetals : public CFallingSprites {
 public:
  static constexpr int kPetals = 200;

  explicit CEffectPetals(CEffectLayerManager* manager);
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Configure(int count, int layer) override;
  void Draw(EffectLayer& record, int layer) override;

 private:
  void Spawn(Sprite& p) override;
  void MoveAll() override;

  // Sway steps (x, y) for the periods 30..39.
  std::array<std::array<int, 39>, 10> swayX_{}, swayY_{};
};

class CEffectRain : public COverlayEffect {
 public:
  static constexpr int kMaxDrops = 150;
  // x and y in 1/256 pixel, the slope in 1/65536 pixel per row.
  struct Drop {
    int64_t x = 0, y = 0, slope = 0, length = 0, speed = 0;
  };

  explicit CEffectRain(CEffectLayerManager* manager) : COverlayEffect(manager, 1, 1, 8) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Step(EffectLayer& record, int layer) override;
  void Draw(EffectLayer& record, int layer) override;

  const Drop& GetDrop(int i) const { return drops_[size_t(i)]; }

 private:
  void Spawn(Drop& d);

  int64_t slant_ = 0, count_ = 0, speed_ = 1, length_ = 1;
  int32_t r_ = 0, g_ = 0, b_ = 0;
  std::array<Drop, kMaxDrops> drops_{};
};

// Line i lives in record words 45 + 4i ..: x (1/256), x speed (1/256), change
// timer, life timer.
class CEffectFlickerLines : public COverlayEffect {
 public:
  explicit CEffectFlickerLines(CEffectLayerManager* manager) : COverlayEffect(manager, 0, 1, 0) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Draw(EffectLayer& record, int layer) override;

 private:
  static void Spawn(EffectLayer& record, int i);
};
