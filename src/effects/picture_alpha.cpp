#include "effects/picture_alpha.h"

#include <algorithm>

#include "base/random.h"
#include "effects/effect_kernels.h"
#include "effects/effect_layer_manager.h"
#include "effects/effect_picture.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"

namespace {

constexpr int32_t kDefaultDuration = 20;
constexpr int32_t kFlickerDuration = 999999;
constexpr int32_t kFlickerCounterWrap = 10000;
enum FlickerPhase { kFlickering = 0, kOn = 1, kOff = 2 };

// Sums as the 32-bit program made them (wrapping), without undefined overflow.
int32_t WrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

}  // namespace

// ---- 8: translucent picture ----

int CEffectAlphaPicture::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params, 2);
  p.Or(0, kDefaultDuration);
  p.Or(1, 50);
  // Works on a layer that is already showing its picture: active stays as it is.
  record.effect = 8;
  record.counter = 0;
  record.duration = 1;
  record.params[0] = p.p[0];
  record.params[1] = p.p[1];
  return 1;
}

void CEffectAlphaPicture::Draw(EffectLayer& record, int layer) {
  if (record.pictureIndex == -1) return;
  CPicture* picture = manager_->GetLayerPicture(layer);
  const int percent = std::clamp(record.params[1], 0, 100);
  const EffectRect& d = record.destination;
  if (record.opaque)
    picture->BltTranslucentTwin(d.x, d.y, record.source.x, record.source.y, d.w, d.h, percent);
  else
    picture->BltTranslucentKeyed(d.x, d.y, record.source.x, record.source.y, d.w, d.h, percent);
}

// ---- 80: five-segment vertical alpha gradient ----

CEffectGradientAlpha::CEffectGradientAlpha(CEffectLayerManager* manager)
    : CEffect(manager), rowWeights_(size_t(std::max(manager->ScreenHeight(), 0)), 0) {}

int CEffectGradientAlpha::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params);
  const int32_t defaults[12] = {kDefaultDuration, 1, 0, 50, 100, 100, 50, 0, 100, 200, 280, 380};
  for (int k = 0; k < 12; ++k) p.Or(k, defaults[k]);
  const int32_t h = manager_->ScreenHeight();
  p.p[8] = std::min(std::max(p.p[8], 0), h);
  for (int k = 9; k <= 11; ++k) p.p[k] = std::min(std::max(p.p[k], p.p[k - 1]), h);
  Begin(record, 80, p.p[0], p, 16);
  FillRowWeights(record);
  return 1;
}

// Rows s..e-1 from a to b percent, as 1/256 weights in 0..256. The stops
// come from a save file too, so they are held to the table here.
void CEffectGradientAlpha::FillRowWeights(const EffectLayer& record) {
  const int64_t rows = int64_t(rowWeights_.size());
  const int32_t* p = record.params;
  const int64_t stops[6] = {0, p[8], p[9], p[10], p[11], rows};
  for (int k = 0; k < 5; ++k) {
    const int64_t s = std::clamp<int64_t>(stops[k], 0, rows), e = std::clamp<int64_t>(stops[k + 1], 0, rows);
    const int64_t a = p[2 + k], b = p[3 + k];
    for (int64_t i = s; i < e; ++i) {
      const int64_t w = (a + (i - s) * (b - a) / (e - s)) * 256 / 100;
      rowWeights_[size_t(i)] = int32_t(std::clamp<int64_t>(w, 0, 256));
    }
  }
}

void CEffectGradientAlpha::Draw(EffectLayer& record, int layer) {
  if (record.pictureIndex == -1) return;
  const fx::PictureView pic = fx::ViewPicture(manager_->GetLayerPicture(layer));
  fx::ScreenArea area;
  if (!pic || !fx::ClipAreaToScreen(record.destination.x, record.destination.y, pic.width, pic.height, area)) return;
  FillRowWeights(record);
  const uint32_t key = pic.pixels[0];
  uint32_t* screen = GetScreenPixels();
  const int sw = GetScreenWidth();
  for (int row = 0; row < area.h; ++row) {
    const int y = area.y + row;
    const int weight = y < int(rowWeights_.size()) ? rowWeights_[size_t(y)] : 0;
    if (weight == 0) continue;
    const uint32_t* src = pic.pixels + size_t(area.oy + row) * pic.width + area.ox;
    uint32_t* dst = screen + size_t(y) * sw + area.x;
    for (int i = 0; i < area.w; ++i) {
      if (src[i] == key) continue;
      dst[i] = weight == 256 ? src[i] : fx::SplitBlend(src[i], dst[i], weight);
    }
  }
}

// ---- 109: random flicker ----

int CEffectFlicker::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params);
  const int32_t defaults[7] = {kDefaultDuration, 20, 0, 40, 1, 1, 0};
  for (int k = 0; k < 7; ++k) p.Or(k, defaults[k]);
  Begin(record, 109, kFlickerDuration, p, 16);
  record.privateWords[0] = kFlickering;
  record.privateWords[1] = 0;
  return 1;
}

void CEffectFlicker::Step(EffectLayer& record, int) {
  if (record.counter > kFlickerCounterWrap) record.counter = 0;
  int32_t& phase = record.privateWords[0];
  int32_t& timer = record.privateWords[1];
  timer = timer == INT32_MIN ? -1 : timer - 1;
  if (timer >= 0) return;
  const int32_t* p = record.params;
  int32_t length;
  if (phase == kOn || phase == kOff) {
    phase = kFlickering;
    length = p[1];
  } else if (base::Rand() % std::max(WrapAdd(p[2], p[3]), 1) < p[2]) {
    phase = kOn;
    length = p[2];
  } else {
    phase = kOff;
    length = p[3];
  }
  if (length > 0) length = fx::ToInt(int64_t(length) + base::Rand() % length - length / 2);
  timer = std::max(length, 1);
}

void CEffectFlicker::Draw(EffectLayer& record, int layer) {
  const int32_t phase = record.privateWords[0], timer = record.privateWords[1];
  const int32_t* p = record.params;
  if (phase == kOff) return;
  if (phase != kOn) {
    bool shown = timer % std::max(WrapAdd(p[4], p[5]), 1) < p[4];
    if (p[6] > 0 && base::Rand() % 100 < p[6]) shown = !shown;
    if (!shown) return;
  }
  CPicture* picture = manager_->GetLayerPicture(layer);
  picture->BltRect(record.destination.x, record.destination.y, 0, 0, picture->GetWidth(), picture->GetHeight(), 1);
}
