#include "effects/picture_moves.h"

#include <algorithm>

#include "effects/effect_layer_manager.h"
#include "effects/effect_picture.h"
#include "graphics/picture.h"

namespace {

constexpr int32_t kDefaultDuration = 20;
constexpr int64_t kMaxTunnelCopies = 256;

// v brought into 0..n-1 the way the scroll does it: a non-positive value
// becomes n - (-v mod n), so 0 gives n.
int64_t ScrollOffset(int64_t v, int64_t n) { return v > 0 ? v % n : n - (-v) % n; }

// The first position <= 0 of a grid of step n through v.
int64_t GridStart(int64_t v, int64_t n) {
  int64_t r = v % n;
  if (r > 0) r -= n;
  return r;
}

}  // namespace

// ---- 39: tiled scroll ----

int CEffectTileScroll::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params, 4);
  p.Or(0, kDefaultDuration);
  p.Or(1, 32);
  p.Or(2, 0);
  p.Or(3, 0);
  return Begin(record, 39, p.p[0], p, 4);
}

void CEffectTileScroll::Step(EffectLayer& record, int) {
  if (record.params[3] && record.counter >= record.duration)
    record.counter = fx::ToInt(int64_t(record.counter) - record.duration);
}

int CEffectTileScroll::Finish(EffectLayer& record, int) {
  if (record.params[3])
    record.counter = 0;
  else
    record.effect = 0;
  return 1;
}

void CEffectTileScroll::Draw(EffectLayer& record, int layer) {
  const int w = manager_->ScreenWidth(), h = manager_->ScreenHeight();
  if (w <= 0 || h <= 0) return;
  const int64_t t = record.duration == 0 ? 1 : record.counter;
  const int64_t ox = ScrollOffset(t * record.params[1], w);
  const int64_t f = ScrollOffset(t * record.params[2], h) - h;
  CPicture* picture = manager_->GetLayerPicture(layer);
  for (int j = 0; j < 2; ++j)
    for (int k = 0; k < 2; ++k) picture->BltRect(int(ox - w + k * w), int(f + j * h), 0, 0, w, h, 0);
}

// ---- 102: zoom tunnel ----

int CEffectZoomTunnel::Start(EffectLayer& record, int count, const int32_t* params, int layer) {
  Params p = ReadParams(count, params, 9);
  const int w = manager_->ScreenWidth(), h = manager_->ScreenHeight();
  const int32_t defaults[9] = {kDefaultDuration, 2, 500, 20, -20, w / 2, h / 2, 0, 60};
  for (int k = 0; k < 9; ++k) p.Or(k, defaults[k]);
  p.p[5] = std::clamp(p.p[5], 0, std::max(w - 1, 0));
  p.p[6] = std::clamp(p.p[6], 0, std::max(h - 1, 0));
  p.p[2] = std::max(p.p[2], 10);
  p.p[3] = std::min(std::max(p.p[3], 10), p.p[2] - 1);
  phase_[size_t(fx::ClampLayerArg(layer))] = 0;
  return Begin(record, 102, p.p[0], p, 9);
}

void CEffectZoomTunnel::Configure(int, int layer) {
  if (layer == -1)
    phase_.fill(0);
  else if (layer >= 0 && layer < 16)
    phase_[size_t(layer)] = 0;
}

void CEffectZoomTunnel::Step(EffectLayer& record, int layer) {
  const int32_t* p = record.params;
  int32_t& phase = phase_[size_t(fx::ClampLayerArg(layer))];
  const int64_t next = int64_t(phase) + p[4];
  if (p[4] < 0 && next < p[3])
    phase = p[2];
  else if (p[4] >= 0 && next > p[2])
    phase = p[3];
  else
    phase = fx::ToInt(next);
}

void CEffectZoomTunnel::Draw(EffectLayer& record, int layer) {
  const fx::PictureView pic = fx::ViewPicture(manager_->GetLayerPicture(layer));
  if (!pic) return;
  const int32_t* p = record.params;
  const int64_t far = p[2], near = p[3];
  const int64_t c = far == near ? 1 : far - near;
  // Copies beyond one per depth unit would only repeat depths, and a count
  // in the millions from a script or a save must not stall the frame.
  const int64_t n = std::min<int64_t>({p[1], c, kMaxTunnelCopies});
  if (n <= 0) return;
  const int64_t phase = phase_[size_t(fx::ClampLayerArg(layer))];
  std::array<int64_t, kMaxTunnelCopies> depth;
  size_t first = 0;
  for (int64_t i = 0; i < n; ++i) {
    int64_t d = phase + i * c / n;
    if (d > far) d = near + (d - near) % c;
    depth[size_t(i)] = d;
    if (p[4] < 0 ? d > depth[first] : d < depth[first]) first = size_t(i);
  }
  const int sw = manager_->ScreenWidth(), sh = manager_->ScreenHeight();
  CPicture* picture = manager_->GetLayerPicture(layer);
  for (int64_t k = 0; k < n; ++k) {
    const size_t i = p[4] < 0 ? size_t((int64_t(first) - k + n) % n) : size_t((int64_t(first) + k) % n);
    const int64_t d = depth[i];
    // A copy at depth 0 or nearer would be infinitely large: it is not drawn
    // (a phase that has not moved yet sits there).
    if (d < 1) continue;
    const int64_t w = int64_t(pic.width) * 100 / d, h = int64_t(pic.height) * 100 / d;
    if (w == 0 || h == 0) continue;
    int64_t o = 100;
    if (p[8] > 0) {
      if (d - near < p[8])
        o = p[7] + (100 - int64_t(p[7])) * (d - near) / p[8];
      else if (far - d < p[8])
        o = p[7] + (100 - int64_t(p[7])) * (far - d) / p[8];
      o = std::clamp<int64_t>(o, 1, 100);
    }
    const int64_t x0 = GridStart(p[5] - w / 2, w), y0 = GridStart(p[6] - h / 2, h);
    for (int64_t y = y0; y < sh; y += h)
      for (int64_t x = x0; x < sw; x += w)
        picture->BltZoom(int(x), int(y), int(w), int(h), 0, 0, pic.width, pic.height, int(o), 1);
  }
}
