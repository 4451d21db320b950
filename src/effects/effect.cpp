/*
 * Gives the effect classes a common start and end: parameters are copied into a bounded,
 * zero-filled buffer, and Begin then writes the running state into the layer's record.
 */
#include "effects/effect.h"

#include <algorithm>

CEffect::Params CEffect::ReadParams(int count, const int32_t* params, int limit) {
  Params out;
  out.count = std::clamp(count, 0, limit);
  if (!params) out.count = 0;
  for (int k = 0; k < out.count; ++k) out.p[k] = params[k];
  return out;
}

int CEffect::Begin(EffectLayer& record, int number, int32_t duration, const Params& params, int stored) {
  record.active = 1;
  record.effect = number;
  record.counter = 0;
  record.duration = duration;
  for (int k = 0; k < stored && k < kEffectParamCount; ++k) record.params[k] = params.p[k];
  return 1;
}

void CEffect::RestartWithParams(EffectLayer& record, int layer, int n) {
  int32_t stored[kEffectParamCount];
  // Start receives a copy, so it can rewrite record.params without changing the input it is still
  // reading.
  std::copy(record.params, record.params + kEffectParamCount, stored);
  Start(record, n, stored, layer);
}

int CEffect::EndToPlainDisplay(EffectLayer& record) {
  record.effect = 0;
  if (record.pictureIndex == -1) record.active = 0;
  return 1;
}
