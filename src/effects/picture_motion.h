// Effects that show a layer picture in motion: an endless tiled scroll (94),
// sprite-sheet cells moving along a line (63) and a cell animation with random
// waits, as for blinking eyes (98). They draw the picture themselves.
#pragma once

#include "effects/effect.h"

// Record words p12..p15: last counter, last step, x offset, y offset.
class CEffectEndlessScroll : public CEffect {
 public:
  using CEffect::CEffect;
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Step(EffectLayer& record, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
  int DrawsPicture(EffectLayer&, int) override { return 0; }
};

class CEffectSpriteSheet : public CEffect {
 public:
  using CEffect::CEffect;
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Step(EffectLayer& record, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
  int DrawsPicture(EffectLayer&, int) override { return 0; }
  // 0 for a cell that stands still; then the effect adds its own rectangle.
  static int IsChanging(const EffectLayer& record);
};

// Record words p13 (frames since the wait began) and p14 (the current wait).
class CEffectCellAnimation : public CEffect {
 public:
  using CEffect::CEffect;
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Step(EffectLayer& record, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
  int DrawsPicture(EffectLayer&, int) override { return 0; }

 private:
  static void NewWait(EffectLayer& record);
};
