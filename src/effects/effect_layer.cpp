/*
 * Turns a layer record into its stored bytes and back through one shared walk over the fields, so
 * the reader and the writer cannot disagree on their order.
 */
#include "effects/effect_layer.h"

#include "base/bytes.h"

namespace {

// Visits every word of a record in stored order.
template <typename Layer, typename F>
void ForEachWord(Layer& l, F f) {
  // The walk visits 3 + 24 + 2 + 16 + 208 + 1 + 2 = 256 words, exactly the 1024 stored bytes.
  f(l.active);
  f(l.pictureIndex);
  f(l.effect);
  for (auto* r : {&l.source, &l.destination, &l.sourceStart, &l.moveStart, &l.sourceEnd, &l.moveEnd}) {
    f(r->x);
    f(r->y);
    f(r->w);
    f(r->h);
  }
  f(l.counter);
  f(l.duration);
  for (auto& p : l.params) f(p);
  for (auto& p : l.privateWords) f(p);
  f(l.opaque);
  for (auto& p : l.unused) f(p);
}

}  // namespace

int32_t& EffectParam(EffectLayer& layer, int k) {
  // Index 15 is the last of params, and 20 gives privateWords[4].
  return k < kEffectParamCount ? layer.params[k] : layer.privateWords[k - kEffectParamCount];
}

int ReadEffectLayer(std::span<const uint8_t> bytes, EffectLayer* layer) {
  if (bytes.size() < kEffectLayerBytes) return 0;
  base::ByteReader r(bytes.first(kEffectLayerBytes));
  ForEachWord(*layer, [&](int32_t& w) { w = r.I32(); });
  return 1;
}

void WriteEffectLayer(const EffectLayer& layer, std::vector<uint8_t>* out) {
  base::ByteWriter w;
  ForEachWord(layer, [&](const int32_t& v) { w.I32(v); });
  out->insert(out->end(), w.Data().begin(), w.Data().end());
}
