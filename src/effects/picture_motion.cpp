#include "effects/picture_motion.h"

#include <algorithm>

#include "base/random.h"
#include "effects/effect_layer_manager.h"
#include "effects/effect_picture.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"

namespace {

constexpr int32_t kDefaultDuration = 20;
constexpr int32_t kEndless = 9999;

int32_t WrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
int32_t WrapSub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

bool FitsInt(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

}  // namespace

// ---- 94: endless scroll ----

int CEffectEndlessScroll::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params, 4);
  p.Or(0, kDefaultDuration);
  p.Or(1, 32);
  p.Or(2, 0);
  p.Or(3, 1);
  Begin(record, 94, kEndless, p, 4);
  record.params[12] = 0;
  record.params[13] = 1;
  record.params[14] = 0;
  record.params[15] = 0;
  return 1;
}

void CEffectEndlessScroll::Step(EffectLayer& record, int) {
  int32_t* p = record.params;
  int64_t c = fx::ToInt(int64_t(record.counter) - p[12]);
  if (record.counter >= record.duration) {
    if (p[3])
      record.counter %= std::max(record.duration, 1);
    else
      c = 0;
  }
  const int64_t w = std::max(manager_->ScreenWidth(), 1), h = std::max(manager_->ScreenHeight(), 1);
  p[12] = record.counter;
  p[13] = int32_t(c);
  p[14] = int32_t((p[14] + c * p[1]) % w);
  p[15] = int32_t((p[15] + c * p[2]) % h);
}

void CEffectEndlessScroll::Draw(EffectLayer& record, int layer) {
  const int w = manager_->ScreenWidth(), h = manager_->ScreenHeight();
  const int32_t* p = record.params;
  const int64_t x0 = p[14] < 0 ? p[14] : int64_t(p[14]) - w, y0 = p[15] < 0 ? p[15] : int64_t(p[15]) - h;
  CPicture* picture = manager_->GetLayerPicture(layer);
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) picture->BltRect(fx::ToInt(x0 + i * w), fx::ToInt(y0 + j * h), 0, 0, w, h, 0);
}

// ---- 63: sprite-sheet cells ----

int CEffectSpriteSheet::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params);
  p.Or(0, kDefaultDuration);
  p.Or(1, 64);
  p.Or(2, 64);
  p.Or(3, 1);
  p.Or(6, p.Or(4, 0));
  p.Or(7, p.Or(5, 0));
  p.Or(8, 0);
  p.Or(9, 0);
  p.Or(10, 100);
  p.Or(11, 100);
  return Begin(record, 63, p.p[0], p, 16);
}

int CEffectSpriteSheet::IsChanging(const EffectLayer& record) {
  const int32_t* p = record.params;
  return p[4] != p[6] || p[5] != p[7] || p[8] != 0 || p[11] != 100 || p[12] != 100 || p[13] != 0;
}

void CEffectSpriteSheet::Step(EffectLayer& record, int) {
  if (record.params[14] > 0) record.counter %= record.params[14];
}

void CEffectSpriteSheet::Draw(EffectLayer& record, int layer) {
  if (record.pictureIndex == -1 || record.counter >= record.duration) return;
  CPicture* picture = manager_->GetLayerPicture(layer);
  const int32_t* p = record.params;
  int64_t span = int64_t(record.duration) - 1, b = 0;
  if (span < 1)
    span = 1;
  else
    b = std::min<int64_t>(record.counter, span - 1);
  const int64_t x = p[6] + (int64_t(p[4]) - p[6]) * b / span, y = p[7] + (int64_t(p[5]) - p[7]) * b / span;
  if (p[1] < 1 || p[2] < 1) return;
  const int64_t columns = picture->GetWidth() / p[1];
  if (columns < 1 || picture->GetHeight() / p[2] < 1) return;
  int64_t cell = b / std::max(p[3], 1);
  if (p[9] > 0) cell %= p[9];
  const int64_t sx = int64_t(p[1]) * (cell % columns), sy = int64_t(p[2]) * (cell / columns);
  if (!FitsInt(sx) || !FitsInt(sy) || !FitsInt(x) || !FitsInt(y)) return;
  const int dx = int(x), dy = int(y);
  if (p[8] == 0) {
    picture->BltRect(dx, dy, int(sx), int(sy), p[1], p[2], 0);
  } else if (p[8] == 2) {
    const int64_t percent = p[11] + (int64_t(p[10]) - p[11]) * b / span;
    if (percent == 100)
      picture->BltMasked(dx, dy, int(sx), int(sy), p[1], p[2]);
    else
      picture->BltTranslucentKeyed(dx, dy, int(sx), int(sy), p[1], p[2], fx::ToInt(percent));
  } else {
    picture->BltRect(dx, dy, int(sx), int(sy), p[1], p[2], 1);
  }
  if (!IsChanging(record)) AddUpdateRect(dx, dy, p[1], p[2]);
}

// ---- 98: cell animation ----

void CEffectCellAnimation::NewWait(EffectLayer& record) {
  int32_t* p = record.params;
  p[13] = 0;
  const bool gated = p[6] & 1;
  const int64_t base = gated ? p[10] : p[8], variation = gated ? p[11] : p[9];
  const int64_t d = std::max<int64_t>(1, fx::ToInt(variation * base * 2 / 100));
  p[14] = fx::ToInt(std::max<int64_t>(1, base + base::Rand() % d - d / 2));
}

int CEffectCellAnimation::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params, 13);
  const int32_t defaults[13] = {kDefaultDuration, 32, 32, 2, -1, 0, 0, 1, 40, 80, 4, 80, 0};
  for (int k = 0; k < 13; ++k) p.Or(k, defaults[k]);
  if (p.p[4] != -1) p.p[4] = fx::ClampLayerArg(p.p[4]);
  p.p[7] = std::max(p.p[7], 1);  // frames per cell: a divisor
  Begin(record, 98, kEndless, p, 13);
  NewWait(record);
  return 1;
}

void CEffectCellAnimation::Step(EffectLayer& record, int) {
  int32_t* p = record.params;
  record.counter = 0;
  p[13] = WrapAdd(p[13], 1);
  if (p[13] < p[14]) return;
  const int64_t perCell = std::max(p[7], 1), cells = p[3];
  int64_t g = WrapSub(p[13], p[14]);
  const int64_t total = perCell * (p[5] ? 2 * cells - 2 : cells);
  bool ended = false;
  if (p[12] != 0 && g == (cells - 1) * perCell && base::Rand() % 100 < p[12]) {
    if (p[5]) {
      p[13] = fx::ToInt(p[13] + 2 * perCell);
      g += 2 * perCell;
    } else {
      ended = true;
    }
  }
  if (g >= total || ended) {
    NewWait(record);
    RequestFullUpdate();
  }
}

void CEffectCellAnimation::Draw(EffectLayer& record, int layer) {
  const int32_t* p = record.params;
  if (p[13] < p[14]) return;
  if ((p[6] & 1) && manager_->AnimationGate() == 0) return;
  int64_t d = int64_t(WrapSub(p[13], p[14])) / std::max(p[7], 1);
  if (p[5] && d >= p[3]) d = 2 * int64_t(p[3]) - d - 1;
  const int source = p[4] == -1 ? layer : fx::ClampLayerArg(p[4]);
  int x, y;
  manager_->GetLayerPosition(source, x, y);
  const int64_t sx = std::max<int64_t>(d, 0) * p[1];
  if (!FitsInt(sx)) return;
  manager_->GetLayerPicture(source)->BltRect(x, y, int(sx), 0, p[1], p[2], (p[6] & 2) ? 1 : 0);
  AddUpdateRect(x, y, p[1], p[2]);
}
