// Whole-screen colour fills: the colour background (54) and the covers over
// lower layers (62, 88, 95). They stand until another effect replaces them.
#pragma once

#include "effects/effect.h"

class CEffectBackColor : public CEffect {
 public:
  using CEffect::CEffect;
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
  int DrawsPicture(EffectLayer&, int) override { return 0; }
};

// Fills with p0, p1, p2. The three numbers differ only in whether the layer
// picture is blitted first (88), which the fill then covers.
class CEffectColorFill : public CEffect {
 public:
  CEffectColorFill(CEffectLayerManager* manager, int number, int drawsPicture)
      : CEffect(manager), number_(number), drawsPicture_(drawsPicture) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
  int DrawsPicture(EffectLayer&, int) override { return drawsPicture_; }

 private:
  int number_, drawsPicture_;
};

class CEffectColorFill62 : public CEffectColorFill {
 public:
  explicit CEffectColorFill62(CEffectLayerManager* m) : CEffectColorFill(m, 62, 0) {}
};
class CEffectColorFill88 : public CEffectColorFill {
 public:
  explicit CEffectColorFill88(CEffectLayerManager* m) : CEffectColorFill(m, 88, 1) {}
};
class CEffectColorFill95 : public CEffectColorFill {
 public:
  explicit CEffectColorFill95(CEffectLayerManager* m) : CEffectColorFill(m, 95, 0) {}
};
