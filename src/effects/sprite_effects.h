// Effects that use the layer picture as a sprite sheet and draw many small
// copies of its cells through its mask: sprites that show at random places or
// along screen edges, tremble and vanish (108, and 27 with a set of edges),
// sprites walking to and fro inside an area (111), sprites spiralling about a
// centre (104) and tiled planes of the whole picture drifting at their own
// speeds (56). The manager does not draw the picture itself for any of them.
#pragma once

#include <array>

#include "effects/overlay_effect.h"

// Sprite i lives in record words 45 + 8i ..: shown timer, hidden timer, x, y
// (its centre), cell, cell time, edge (27 only) and a spare word.
class CEffectJitterSprites : public COverlayEffect {
 public:
  explicit CEffectJitterSprites(CEffectLayerManager* manager) : CEffectJitterSprites(manager, 108, 16) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Step(EffectLayer& record, int layer) override;
  void Draw(EffectLayer& record, int layer) override;

 protected:
  CEffectJitterSprites(CEffectLayerManager* manager, int number, int restartWith);
  // The edge a sprite runs along: 1 top, 2 right, 3 bottom, 4 left, else none.
  virtual int EdgeOf(const EffectLayer& record, const int32_t* sprite) const { return record.params[4]; }
  // An initial spawn's choice of edge, and the chance to change it each step.
  virtual void ChooseEdge(const EffectLayer&, int32_t*) {}
  virtual void MaybeChangeEdge(const EffectLayer&, int32_t*) {}

 private:
  void Spawn(EffectLayer& record, int i, bool initial);
  void Pin(const EffectLayer& record, int32_t* sprite) const;
  int number_;
};

class CEffectWanderSprites : public CEffectJitterSprites {
 public:
  explicit CEffectWanderSprites(CEffectLayerManager* manager) : CEffectJitterSprites(manager, 27, 0) {}
  // One edge of a set of edges (1 top, 2 right, 4 bottom, 8 left) as an edge
  // number, drawing a random member when the set has several.
  static int PickEdge(int32_t set);

 private:
  int EdgeOf(const EffectLayer&, const int32_t* sprite) const override { return sprite[6]; }
  void ChooseEdge(const EffectLayer& record, int32_t* sprite) override;
  void MaybeChangeEdge(const EffectLayer& record, int32_t* sprite) override;
};

// Sprite i lives in record words 45 + 4i ..: x, y (top-left), speed, frame.
class CEffectBouncingSprites : public COverlayEffect {
 public:
  explicit CEffectBouncingSprites(CEffectLayerManager* manager) : COverlayEffect(manager, 0, 0, 0) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Step(EffectLayer& record, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
};

// Keeps (cos, sin) x 256 of every whole degree.
class CEffectOrbitSprites : public COverlayEffect {
 public:
  explicit CEffectOrbitSprites(CEffectLayerManager* manager);
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Step(EffectLayer& record, int layer) override;
  void Draw(EffectLayer& record, int layer) override;

 private:
  std::array<int32_t, 360> cos_{}, sin_{};
};

// Keeps up to four planes per layer: position, speed and spread in 1/100 pixel.
class CEffectTilePlanes : public COverlayEffect {
 public:
  explicit CEffectTilePlanes(CEffectLayerManager* manager) : COverlayEffect(manager, 1, 0, 8) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Step(EffectLayer& record, int layer) override;
  void Draw(EffectLayer& record, int layer) override;

  struct Plane {
    int64_t x = 0, y = 0, speedX = 0, speedY = 0, spreadX = 0, spreadY = 0;
  };
  const Plane& GetPlane(int layer, int k) const { return planes_[size_t(layer)][size_t(k)]; }

 private:
  std::array<std::array<Plane, 4>, 16> planes_{};
  std::array<int, 16> firstFrame_{};
};
