// The two effects that change the screen from an old picture to a new one
// over their duration: 59 through a numbered transition pattern (its object
// owns the one pattern set, which the game's own screen changes use too) and
// 101 as a cross-fade bent by a third picture used as a displacement map.
// Either picture may be the screen snapshot.
#pragma once

#include <memory>

#include "effects/effect.h"

class CTransitionPattern;
class CTransitionPatternSet;

class CEffectTransition : public CEffect {
 public:
  explicit CEffectTransition(CEffectLayerManager* manager);
  ~CEffectTransition() override;
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  int Finish(EffectLayer&, int) override { return 1; }
  void Draw(EffectLayer& record, int layer) override;
  int DrawsPicture(EffectLayer&, int) override { return 0; }

  CTransitionPattern* GetPattern(int n) const;
  CTransitionPatternSet* PatternSet() const { return patterns_.get(); }

 private:
  std::unique_ptr<CTransitionPatternSet> patterns_;
};

class CEffectMapDistortFade : public CEffect {
 public:
  using CEffect::CEffect;
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  int Finish(EffectLayer& record, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
  int DrawsPicture(EffectLayer&, int) override { return 0; }
};
