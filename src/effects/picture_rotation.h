// Effects that remap the layer picture geometrically: a rotation with zoom
// about a pivot (64), a slice along a tilted line whose halves slide apart
// along the cut (86) and a twirl that unwinds about a centre while the picture
// scales and fades in (105). They draw the picture themselves and keep showing
// their end state after the duration.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/overlay_effect.h"

// Keeps one row's picture pixels and mask bytes, gathered for blending.
class CEffectRotate : public COverlayEffect {
 public:
  explicit CEffectRotate(CEffectLayerManager* manager) : COverlayEffect(manager, 0, 0, 0) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Draw(EffectLayer& record, int layer) override;

 private:
  std::vector<uint32_t> rowPixels_;
  std::vector<uint8_t> rowMask_;
};

// Keeps the edge table of the cut, one column per row, shared by the layers
// that run it.
class CEffectAngledSlide : public COverlayEffect {
 public:
  explicit CEffectAngledSlide(CEffectLayerManager* manager) : COverlayEffect(manager, 0, 0, 16) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Step(EffectLayer& record, int layer) override;
  void Draw(EffectLayer& record, int layer) override;

 private:
  std::vector<int32_t> edges_;
};

// Keeps the turns of a frame and the buffers of its offsets.
class CEffectTwirl : public COverlayEffect {
 public:
  explicit CEffectTwirl(CEffectLayerManager* manager) : COverlayEffect(manager, 0, 0, 0) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Draw(EffectLayer& record, int layer) override;

 private:
  // The turn of every whole degree -359..359 and its cosine and sine.
  struct Turn {
    double angle, cosine, sine;
  };

  std::vector<Turn> turns_;
  // The turn (its index in turns_) of every value of trunc(I x 10) a frame
  // meets, where that fits, and its cosine and sine.
  std::vector<int16_t> turnOf_;
  std::vector<double> turnPairs_;
  // The offsets of the four pixels at (+-u, +-v) for one v, and whether
  // they are sure; one row's offsets from the centre.
  std::vector<int32_t> quadrants_;
  std::vector<uint8_t> quadrantSure_;
  std::vector<int32_t> rowX_, rowY_;
};
