// Base of the numbered visual effects. One object of each effect class serves
// all sixteen layers: whatever a running effect keeps between frames lives in
// the layer's record, so the operations take the record and the layer number.
#pragma once

#include <cstdint>

#include "effects/effect_layer.h"

class CEffectLayerManager;

class CEffect {
 public:
  explicit CEffect(CEffectLayerManager* manager) : manager_(manager) {}
  virtual ~CEffect() = default;
  CEffect(const CEffect&) = delete;
  CEffect& operator=(const CEffect&) = delete;

  // 1 = started; the base refuses.
  virtual int Start(EffectLayer&, int /*count*/, const int32_t* /*params*/, int /*layer*/) { return 0; }
  // Called when the counter reaches the duration and again at every finish
  // check after it, so it must give the same result when repeated. Non-zero
  // asks for a full screen update.
  virtual int Finish(EffectLayer&, int /*layer*/) { return 0; }
  virtual void BeginFrame(EffectLayer&, int /*layer*/) {}
  virtual void Configure(int /*count*/, int /*layer*/) {}
  virtual void Step(EffectLayer&, int /*layer*/) {}
  virtual void Draw(EffectLayer&, int /*layer*/) {}
  // Non-zero: the manager blits the layer picture before Draw.
  virtual int DrawsPicture(EffectLayer&, int /*layer*/) { return 1; }
  // After a load: effects that keep state outside the record rebuild it.
  virtual void Restart(EffectLayer&, int /*layer*/) {}

 protected:
  // Working parameters of a Start: min(count, 16) words copied from params,
  // the others 0. Has(k) tells whether parameter k was given.
  struct Params {
    int32_t p[kEffectParamCount] = {};
    int count = 0;
    bool Has(int k) const { return k < count; }
    // Parameter k, or the default when it was not given.
    int32_t Or(int k, int32_t fallback) {
      if (!Has(k)) p[k] = fallback;
      return p[k];
    }
  };
  static Params ReadParams(int count, const int32_t* params, int limit = kEffectParamCount);

  // The common tail of a Start: active, own number, counter 0, the duration;
  // stores the first `stored` working words into the record's parameters.
  static int Begin(EffectLayer& record, int number, int32_t duration, const Params& params, int stored);

  // Re-runs this effect's own Start with the first n stored parameters.
  void RestartWithParams(EffectLayer& record, int layer, int n);

  // The common ending "back to plain display": effect 0, and the layer off
  // when it has no picture. Returns 1.
  static int EndToPlainDisplay(EffectLayer& record);

  CEffectLayerManager* manager_;
};
