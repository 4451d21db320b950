// Effects 54, 62, 88, 95.

#include "effects/colour_fill.h"

#include "graphics/colour_effects.h"

namespace {

constexpr int32_t kStandsUntilReplaced = 9999;

// Only the low byte of each colour word counts.
void FillWithLayerColor(const int32_t* rgb) { FillScreen(rgb[0] & 0xFF, rgb[1] & 0xFF, rgb[2] & 0xFF); }

}  // namespace

int CEffectBackColor::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params, 4);
  p.Or(0, 20);
  // A missing colour word takes the one before it, so a single number fills all three channels
  // alike.
  p.Or(2, p.Or(1, 0));
  p.Or(3, p.p[2]);
  // The duration is the fixed constant; word 0 does not shorten it.
  return Begin(record, 54, kStandsUntilReplaced, p, 4);
}

// The colour starts at word 1 here, unlike the colour fill below, whose colour starts at word 0.
void CEffectBackColor::Draw(EffectLayer& record, int) { FillWithLayerColor(record.params + 1); }

int CEffectColorFill::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params, 3);
  p.Or(1, p.Or(0, 0));
  p.Or(2, p.p[1]);
  return Begin(record, number_, kStandsUntilReplaced, p, 3);
}

void CEffectColorFill::Draw(EffectLayer& record, int) { FillWithLayerColor(record.params); }
