// Effects that show a layer picture in motion: translucent inside an eased
// window (9), a zoom from the whole picture into a rectangle (37), a zoom of
// the screen about an eased centre (74), an endless tiled scroll (94),
// sprite-sheet cells moving along a line (63), a flip-book over other layers'
// pictures (19) and a cell animation with random waits, as for blinking eyes
// (98). They draw the pictures themselves, except that 74 works on the screen
// after the manager has drawn its picture.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/effect.h"

class CEffectAnimatedRect : public CEffect {
 public:
  using CEffect::CEffect;
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  int Finish(EffectLayer&, int) override { return 1; }
  void Draw(EffectLayer& record, int layer) override;
  int DrawsPicture(EffectLayer&, int) override { return 0; }
};

class CEffectZoomRect : public CEffect {
 public:
  using CEffect::CEffect;
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  int Finish(EffectLayer&, int) override { return 1; }
  void Draw(EffectLayer& record, int layer) override;
  int DrawsPicture(EffectLayer&, int) override { return 0; }
};

// Keeps the current centre, shared by the layers that run it.
class CEffectCenterZoom : public CEffect {
 public:
  using CEffect::CEffect;
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
  int CentreX() const { return centreX_; }
  int CentreY() const { return centreY_; }

 private:
  int centreX_ = 0, centreY_ = 0;
  std::vector<uint32_t> row_;         // one row's source pixels
  std::vector<int32_t> columns_;      // their columns, alike in every row of a quadrant
};

class CEffectFrameCycle : public CEffect {
 public:
  using CEffect::CEffect;
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Step(EffectLayer& record, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
  int DrawsPicture(EffectLayer&, int) override { return 0; }
};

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
