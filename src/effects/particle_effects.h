// Particle effects whose particles live in the object and persist across
// frames (a load starts them again from the stored parameters): short-lived
// sparkles stamped from the intensity picture "sys\kirakira" (42), up to 600
// glowing dots that drift and sway and add or take away colour (71, several
// layers sharing the pool by index ranges) and up to 300 animated cells of the
// layer picture per layer (70).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "effects/overlay_effect.h"

class CPicture;

class CEffectSparkle : public COverlayEffect {
 public:
  explicit CEffectSparkle(CEffectLayerManager* manager);
  ~CEffectSparkle() override;
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Draw(EffectLayer& record, int layer) override;

  struct Spark {
    int age = 0, life = 0, x = 0, y = 0;
  };
  const Spark& GetSpark(int i) const { return sparks_[size_t(i)]; }

 private:
  void Spawn(const EffectLayer& record, Spark& s);
  std::unique_ptr<CPicture> picture_;
  int loaded_ = 0;
  std::array<Spark, 20> sparks_{};
  std::vector<int32_t> intensity_;  // 64 x 64, or empty
};

class CEffectGlowParticles : public COverlayEffect {
 public:
  static constexpr int kParticles = 600;
  // x and y in 1/256 pixel; a period of 0 marks a dead particle.
  struct Particle {
    int64_t x = 0, y = 0, speedX = 0, speedY = 0, phase = 0, period = 0;
  };

  explicit CEffectGlowParticles(CEffectLayerManager* manager);
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Draw(EffectLayer& record, int layer) override;

  const Particle& GetParticle(int i) const { return particles_[size_t(i)]; }
  // The stamp's add and subtract colours of pixel k (row k / 8, column k % 8).
  uint32_t StampAdd(int k) const { return add_[size_t(k)]; }
  uint32_t StampSub(int k) const { return sub_[size_t(k)]; }

 private:
  void TakeSettings(const int32_t* p);
  void Spawn(Particle& q);
  void Move(Particle& q);
  void MakeStamp(const int32_t* p, int64_t brightness);

  std::array<Particle, kParticles> particles_{};
  std::array<uint32_t, 64> add_{}, sub_{};
  int64_t areaX_ = 600, areaY_ = 300, areaW_ = 100, areaH_ = 100;
  int64_t speedX_ = -100, speedY_ = 10, period_ = 15, angle_ = -1, sway_ = 20;
  int respawn_ = 0;
  int64_t left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  double swayX_ = 0.2, swayY_ = 0;
};

class CEffectSpriteParticles : public COverlayEffect {
 public:
  static constexpr int kPerLayer = 300;
  // Positions and speeds in 1/100 pixel; a cell of -1 marks a dead particle.
  struct Particle {
    int64_t cell = -1, reverse = 0, x = 0, y = 0, speedX = 0, speedY = 0, phase = 0, period = 1;
  };

  explicit CEffectSpriteParticles(CEffectLayerManager* manager);
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Draw(EffectLayer& record, int layer) override;

  const Particle& GetParticle(int layer, int i) const { return particles_[size_t(layer * kPerLayer + i)]; }

 private:
  void TakeSettings(const int32_t* p);
  void Spawn(Particle& q);
  void Move(Particle& q);

  std::vector<Particle> particles_;
  int64_t centreX_ = 600, centreY_ = 300, spread_ = 100, speedX_ = -100, speedY_ = 10;
  int64_t kinds_ = 1, frames_ = 1, period_ = 0;
  int respawn_ = 0, reverse_ = 0;
  int64_t left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  double swayX_ = 0, swayY_ = 0;
};
