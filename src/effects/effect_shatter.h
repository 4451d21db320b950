// Effect 81: the layer picture bursts into the 32 pieces of the shatter
// design, which fly out from a point and fall, and stay where they are at
// the end. The pieces' motions live in the effect object, shared by every
// layer that runs it; each start works them out again.
#pragma once

#include "effects/effect.h"
#include "transitions/shatter_design.h"

class CEffectShatter : public CEffect {
 public:
  explicit CEffectShatter(CEffectLayerManager* manager);
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  int Finish(EffectLayer&, int) override { return 1; }
  void Draw(EffectLayer& record, int layer) override;
  int DrawsPicture(EffectLayer&, int) override { return 0; }
  void Restart(EffectLayer& record, int layer) override { RestartWithParams(record, layer, kStoredParams); }

  struct Motion {
    float vx = 0, vy = 0, gravity = 0;
  };
  int FragmentCount() const { return fragmentCount_; }
  const Motion& FragmentMotion(int k) const { return motion_[k]; }

 private:
  static constexpr int kStoredParams = 14;
  CShatterDesign design_;
  int fragmentCount_ = 0;
  Motion motion_[CShatterDesign::kPieceCount];
};
