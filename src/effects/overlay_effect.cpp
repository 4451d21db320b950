/*
 * Restarts an effect from its stored words after a load and gives the effects their shared
 * helpers. A short list goes through RestartWithParams; a longer one is read back by
 * LoadLongParams and handed to Start. StoreLongParams and LoadLongParams must agree on the word
 * order.
 */
#include "effects/overlay_effect.h"

#include <algorithm>

#include "base/random.h"
#include "effects/effect_kernels.h"
#include "effects/effect_layer_manager.h"

int COverlayEffect::ScreenW() const { return manager_->ScreenWidth(); }
int COverlayEffect::ScreenH() const { return manager_->ScreenHeight(); }

void COverlayEffect::Restart(EffectLayer& record, int layer) {
  if (restartWith_ <= 0) return;
  if (restartWith_ <= kEffectParamCount) {
    RestartWithParams(record, layer, restartWith_);
    return;
  }
  // Longer lists continue in the private words.
  int32_t stored[32];
  fx::LoadLongParams(record, stored, restartWith_);
  Start(record, restartWith_, stored, layer);
}

namespace fx {

int64_t RandMod(int64_t n) {
  const int64_t r = base::Rand();
  if (n == 0) return 0;
  return r % (n < 0 ? -n : n);
}

LongParams ReadLongParams(int count, const int32_t* params, int n) {
  LongParams out;
  // A null list counts as empty, so later calls of Or fill in the defaults.
  out.count = params ? std::clamp(count, 0, std::min(n, 32)) : 0;
  for (int k = 0; k < out.count; ++k) out.p[k] = params[k];
  return out;
}

void StoreLongParams(EffectLayer& record, const LongParams& p, int n) {
  for (int k = 0; k < n && k < 32; ++k) EffectParam(record, k) = p.p[k];
}

void LoadLongParams(EffectLayer& record, int32_t* out, int n) {
  for (int k = 0; k < n && k < 32; ++k) out[k] = EffectParam(record, k);
}

void AddToRun(uint32_t* row, int width, int64_t x0, int64_t x1, uint32_t addend) {
  // A run that is reversed or wholly outside the row ends up empty and draws nothing.
  const int from = int(std::max<int64_t>(x0, 0)), to = int(std::min<int64_t>(x1, width));
  for (int x = from; x < to; ++x) row[x] = SatAdd(row[x], addend);
}

}  // namespace fx
