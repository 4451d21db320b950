// The effects that show a layer picture as it is: plain display (0), the
// effect that is accepted without change (1), a timed move that ends as plain
// display (52) and a layer kept but hidden (66).
#pragma once

#include "effects/effect.h"

class CEffectPlain : public CEffect {
 public:
  using CEffect::CEffect;
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
};

// The manager accepts effect 1 without calling it; it draws nothing.
class CEffectNone : public CEffect {
 public:
  using CEffect::CEffect;
  int Start(EffectLayer&, int, const int32_t*, int) override { return 1; }
  int DrawsPicture(EffectLayer&, int) override { return 0; }
};

// The glide itself is the manager's interpolation of the destination.
class CEffectMove : public CEffect {
 public:
  using CEffect::CEffect;
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  int Finish(EffectLayer& record, int layer) override;
};

class CEffectHide : public CEffect {
 public:
  using CEffect::CEffect;
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  int DrawsPicture(EffectLayer&, int) override { return 0; }
};
