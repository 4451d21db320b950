// Falling snow over the screen (14 and 57: one class under two numbers, so a
// script can run two independent snowfalls). Flakes of six sizes come from
// the sprite sheet "sys\eff_snow".
#pragma once

#include <array>

#include "effects/falling_sprites.h"

class CEffectSnow : public CFallingSprites {
 public:
  static constexpr int kMaxFlakes = 100;

  CEffectSnow(CEffectLayerManager* manager, int number);
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Configure(int count, int layer) override;
  void Draw(EffectLayer& record, int layer) override;

  int ActiveFlakes() const { return active_; }

 private:
  void CreateFlakes();
  void Spawn(Sprite& f) override;
  void MoveAll() override;

  int number_;
  int active_ = 1;
  // Sway steps for the lengths 20..29.
  std::array<std::array<int, 29>, 10> sway_{};
};

class CEffectSnow14 : public CEffectSnow {
 public:
  explicit CEffectSnow14(CEffectLayerManager* manager) : CEffectSnow(manager, 14) {}
};

class CEffectSnow57 : public CEffectSnow {
 public:
  explicit CEffectSnow57(CEffectLayerManager* manager) : CEffectSnow(manager, 57) {}
};
