// Effects 8, 80, 96, 109, 110, 112.

#include "effects/picture_alpha.h"

#include <algorithm>

#include "base/random.h"
#include "effects/effect_kernels.h"
#include "effects/effect_layer_manager.h"
#include "effects/effect_picture.h"
#include "effects/masked_rows.h"
#include "transitions/tween_value.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"

namespace {

// Draws a layer's picture on the screen with a weight, tint or light that varies by frame, row or
// pixel. Start fills in defaults and stores the parameters in the record; Draw reads them back
// and, in the effects that mix pixels here, clips the picture to the screen and works row by row.
// The flicker keeps its phase and timer in the record, while the gradient's weights and the
// rainbow's colours are tables in the effect object. The rainbow table is filled in Step, which
// therefore has to run before Draw; the light band is built during Draw in the manager's scratch
// buffer.
constexpr int32_t kDefaultDuration = 20;
// Given to Begin in place of params[0]. Step resets the counter once it passes 10000, so it stays
// far below this value.
constexpr int32_t kFlickerDuration = 999999;
constexpr int32_t kFlickerCounterWrap = 10000;
enum FlickerPhase { kFlickering = 0, kOn = 1, kOff = 2 };

// Sums as the 32-bit program made them (wrapping), without undefined overflow.
int32_t WrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

// v << 8 of a parameter, held to the int range for the tween.
int32_t Shl8(int32_t v) { return fx::ToInt(int64_t(v) * 256); }

// The rainbow's stops as (red, green, blue): the last segment is plain red.
constexpr int kStops[7][3] = {{255, 0, 0}, {255, 255, 0}, {0, 255, 0}, {0, 255, 255},
                              {0, 0, 255}, {255, 0, 0},   {255, 0, 0}};

}  // namespace

// ---- 8: translucent picture ----

int CEffectAlphaPicture::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params, 2);
  p.Or(0, kDefaultDuration);
  p.Or(1, 50);
  // Works on a layer that is already showing its picture: active stays as it is.
  record.effect = 8;
  // Draw uses neither the counter nor the duration: the percent holds for as long as the effect
  // runs.
  record.counter = 0;
  record.duration = 1;
  record.params[0] = p.p[0];
  record.params[1] = p.p[1];
  return 1;
}

void CEffectAlphaPicture::Draw(EffectLayer& record, int layer) {
  if (record.pictureIndex == -1) return;
  CPicture* picture = manager_->GetLayerPicture(layer);
  // Start stores the percent as given, so its range is enforced here.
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

// Params 2 to 7 are percents at six stops, and 8 to 11 are the screen rows of the four inner
// stops; the outer two are the screen's top and bottom. The rows are forced into rising order: 200
// followed by 100 becomes 200 and 200, which leaves that segment empty.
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
      // e - s cannot be 0, as the loop runs only for s < e. From 0 to 50 percent over 100 rows,
      // row 50 gets 25 percent and so a weight of 64.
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
  // The table belongs to the effect object, not to the record, so it is rebuilt from this record's
  // stops before use.
  FillRowWeights(record);
  // Pixels with the colour of the picture's top left pixel are left out.
  const uint32_t key = pic.pixels[0];
  uint32_t* screen = GetScreenPixels();
  const int sw = GetScreenWidth();
  for (int row = 0; row < area.h; ++row) {
    const int y = area.y + row;
    // Looked up by screen row, so a moving picture passes through a gradient that stands still.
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
  // The first Step takes this to -1 and so ends the flickering phase at once. With the defaults
  // p[2] is 0, which rules out kOn, and the picture starts dark.
  record.privateWords[1] = 0;
  return 1;
}

// On and off both lead back to flickering; flickering leads to on with the chance p[2] / (p[2] +
// p[3]), otherwise to off. With 10 and 30 that is one in four. A timer of n runs out on the (n +
// 1)th Step after it was set.
void CEffectFlicker::Step(EffectLayer& record, int) {
  if (record.counter > kFlickerCounterWrap) record.counter = 0;
  int32_t& phase = record.privateWords[0];
  int32_t& timer = record.privateWords[1];
  // Decrementing the lowest value would overflow, which is undefined for signed integers.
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
  // Spreads the length by about half either way: 40 becomes 20 to 59. A length of 0 must skip
  // this, since % 0 is undefined, and then becomes 1 below.
  if (length > 0) length = fx::ToInt(int64_t(length) + base::Rand() % length - length / 2);
  timer = std::max(length, 1);
}

void CEffectFlicker::Draw(EffectLayer& record, int layer) {
  const int32_t phase = record.privateWords[0], timer = record.privateWords[1];
  const int32_t* p = record.params;
  if (phase == kOff) return;
  if (phase != kOn) {
    // Shows p[4] frames, then hides p[5], by the running timer: with 1 and 1, even timers show the
    // picture and odd ones hide it.
    bool shown = timer % std::max(WrapAdd(p[4], p[5]), 1) < p[4];
    if (p[6] > 0 && base::Rand() % 100 < p[6]) shown = !shown;
    if (!shown) return;
  }
  CPicture* picture = manager_->GetLayerPicture(layer);
  picture->BltRect(record.destination.x, record.destination.y, 0, 0, picture->GetWidth(), picture->GetHeight(), 1);
}

// ---- 112: light band sweeping over the picture ----

int CEffectShineSweep::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params);
  const int32_t defaults[7] = {kDefaultDuration, 0, 64, 25, 0, 0, 255};
  for (int k = 0; k < 7; ++k) p.Or(k, defaults[k]);
  return Begin(record, 112, p.p[0], p, 16);
}

void CEffectShineSweep::Draw(EffectLayer& record, int layer) {
  const fx::PictureView pic = fx::ViewPicture(manager_->GetLayerPicture(layer));
  if (!pic || !pic.mask) return;
  const int32_t* p = record.params;
  const int direction = p[1];
  const int64_t band = p[2], soft = int64_t(p[2]) * p[3] / 100;
  int x0, y0;
  manager_->GetLayerPosition(layer, x0, y0);
  // The way the band travels: the picture's extent in the chosen direction plus the band's own
  // length, so that it can enter and leave completely.
  const int64_t span = band + (direction == 0 ? pic.height : direction == 1 ? pic.width : pic.width + pic.height);
  const int64_t sw = GetScreenWidth(), sh = GetScreenHeight();
  // The band table; a band too long for the scratch buffer is not drawn.
  const int64_t words = span + band + sw + sh;
  const int64_t capacity = int64_t(manager_->ScratchSize() / 4);
  if (words > capacity) return;
  const int t = TweenValue(record.counter, record.duration, 0, fx::ToInt(span), p[5], p[4]);
  auto* table = reinterpret_cast<uint32_t*>(manager_->ScratchBuffer());
  // Every index the pixel loop reads is cleared, however short the band.
  std::fill(table, table + std::max(words, sw + sh), 0u);
  const int64_t base = direction == 0 ? y0 : direction == 1 ? x0 : int64_t(x0) + y0;
  for (int64_t i = 0; i < band; ++i) {
    // In direction 1 with x0 = 100, width 200 and band 64, t = 0 lights entries 36 to 99 and t =
    // 264 lights 300 to 363: the band goes from just before the picture to just past it.
    const int64_t k = i - band + t + base;
    if (k < 0 || k >= band + sw + sh) continue;
    // Full level in the middle, with a linear ramp of soft entries at both ends: for level 255 and
    // soft = 16, entry 8 gets 127.
    int64_t v = p[6];
    if (soft > 0) {
      if (i < soft)
        v = i * p[6] / soft;
      else if (i >= band - soft)
        v = (band - i) * p[6] / soft;
      v = std::clamp<int64_t>(v, 0, 255);
    }
    const uint32_t u = uint32_t(v);
    table[k] = u | u << 8 | u << 16;
  }

  fx::ScreenArea area;
  if (!fx::ClipAreaToScreen(x0, y0, pic.width, pic.height, area)) return;
  uint32_t* screen = GetScreenPixels();
  const MaskedRows& rows = FastestMaskedRows();
  for (int row = 0; row < area.h; ++row) {
    const int y = area.y + row;
    const size_t at = size_t(area.oy + row) * pic.width + area.ox;
    const uint32_t* src = pic.pixels + at;
    const uint8_t* mask = pic.mask + at;
    uint32_t* dst = screen + size_t(y) * sw + area.x;
    // The band entry of the row's first pixel; the level bands keep it along
    // the row, the others step one entry a column.
    const int64_t first = direction == 0   ? y
                          : direction == 2 ? sh + area.x - row
                          : direction == 3 ? int64_t(area.x) + row
                                           : area.x;
    // A stride of 0 lights the whole row from one entry. In direction 2 the first entry falls by
    // one a row and in direction 3 it rises by one, which slants the band one way or the other.
    // The indexes stay below sw + sh, the part that was cleared above.
    rows.shone(dst, src, mask, table + first, direction == 0 ? 0 : 1, area.w);
  }
}

// ---- 110: eased vertical alpha ramp ----

int CEffectGradientFade::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params);
  const int32_t defaults[7] = {kDefaultDuration, 200, 0, 100, -100, 0, 0};
  for (int k = 0; k < 7; ++k) p.Or(k, defaults[k]);
  return Begin(record, 110, p.p[0], p, 16);
}

void CEffectGradientFade::Draw(EffectLayer& record, int layer) {
  const fx::PictureView pic = fx::ViewPicture(manager_->GetLayerPicture(layer));
  if (!pic || !pic.mask) return;
  const int32_t* p = record.params;
  // Scaling by 256 before the tween keeps fractions of a percent. Percents outside 0..100 move the
  // ramp's ends beyond the picture: the defaults go from weights 512 and 256, opaque throughout,
  // to 0 and -256, nothing left, and the bottom fades first.
  const int64_t top = TweenValue(record.counter, record.duration, Shl8(p[1]), Shl8(p[2]), p[6], p[5]) / 100;
  const int64_t bottom = TweenValue(record.counter, record.duration, Shl8(p[3]), Shl8(p[4]), p[6], p[5]) / 100;
  int x0, y0;
  manager_->GetLayerPosition(layer, x0, y0);
  fx::ScreenArea area;
  if (!fx::ClipAreaToScreen(x0, y0, pic.width, pic.height, area)) return;
  uint32_t* screen = GetScreenPixels();
  const int sw = GetScreenWidth();
  for (int row = 0; row < area.h; ++row) {
    // The ramp follows the picture's own rows, wherever the picture lies.
    const int64_t pictureRow = area.oy + row;
    // With top = 256, bottom = 0 and a height of 400, row 100 gets 192. The clamp turns the parts
    // of the ramp beyond the range into fully opaque or fully clear rows.
    const int w = int(std::clamp<int64_t>(top + pictureRow * (bottom - top) / pic.height, 0, 256));
    const size_t at = size_t(pictureRow) * pic.width + area.ox;
    const uint32_t* src = pic.pixels + at;
    const uint8_t* mask = pic.mask + at;
    uint32_t* dst = screen + size_t(area.y + row) * sw + area.x;
    for (int i = 0; i < area.w; ++i) dst[i] = fx::MaskedLevel(src[i], dst[i], w, mask[i]);
  }
}

// ---- 96: scrolling rainbow tint ----

CEffectColorCycle::CEffectColorCycle(CEffectLayerManager* manager)
    : CEffect(manager), table_(size_t(std::max(manager->ScreenHeight(), 0)) + 7, 0) {}

int CEffectColorCycle::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params, 9);
  p.Or(0, kDefaultDuration);
  // The start percent p[2] falls back to the end percent p[1], so giving p[1] alone keeps the tint
  // constant.
  p.Or(2, p.Or(1, 100));
  const int32_t defaults[9] = {0, 0, 0, 0, 0, 0, 1, 1, 0};
  for (int k = 3; k < 9; ++k) p.Or(k, defaults[k]);
  phase_ = 0;
  return Begin(record, 96, p.p[0], p, 9);
}

void CEffectColorCycle::Step(EffectLayer& record, int) {
  const int64_t h = manager_->ScreenHeight();
  if (h <= 0) return;
  // A negative scroll step leaves a negative phase, since % keeps the sign; the index below brings
  // it back into 0..h - 1.
  phase_ = int32_t((phase_ + int64_t(record.params[5])) % h);
  // Rounded up so that six segments cover the screen: h = 601 gives 101, or 606 rows, and the test
  // s + i < h drops the excess.
  const int64_t count = (h + 5) / 6;
  int64_t s = 0;
  for (int k = 0; k < 6; ++k, s += count) {
    for (int64_t i = 0; i < count && s + i < h; ++i) {
      uint32_t colour = 0;
      for (int c = 0; c < 3; ++c) {
        // Halfway through the first segment, i = 50 of 100, green is 127 beside full red: orange
        // on the way to yellow.
        const int64_t v = kStops[k][c] + (kStops[k + 1][c] - kStops[k][c]) * i / count;
        colour |= uint32_t(v) << (16 - 8 * c);
      }
      table_[size_t(((phase_ + s + i + h) % h + h) % h)] = colour;
    }
  }
}

void CEffectColorCycle::Draw(EffectLayer& record, int layer) {
  if (record.pictureIndex == -1) return;
  CPicture* picture = manager_->GetLayerPicture(layer);
  const fx::PictureView pic = fx::ViewPicture(picture);
  if (!pic || !pic.mask) return;
  const int32_t* p = record.params;
  // The rainbow's share against the picture's own colours, where 256 replaces them entirely.
  const int a = std::clamp(
      TweenValue(record.counter, std::max(record.duration, 1), Shl8(p[2]), Shl8(p[1]), p[4], p[3]) / 100, 0, 256);
  int x0, y0;
  manager_->GetLayerPosition(layer, x0, y0);
  // The trim box is kept inside the picture, whatever a file said.
  const int left = std::clamp(picture->TrimLeft(), 0, pic.width), top = std::clamp(picture->TrimTop(), 0, pic.height);
  // Clamped from left rather than 0, so crossed trim edges give an empty box instead of a negative
  // width.
  const int right = std::clamp(picture->TrimRight(), left, pic.width);
  const int bottom = std::clamp(picture->TrimBottom(), top, pic.height);
  fx::ScreenArea area;
  if (!fx::ClipAreaToScreen(int64_t(x0) + left, int64_t(y0) + top, right - left, bottom - top, area)) return;
  uint32_t* screen = GetScreenPixels();
  const int sw = GetScreenWidth();
  for (int row = 0; row < area.h; ++row) {
    const int y = area.y + row;
    // Looked up by screen row, so the colours scroll over the screen and do not follow the
    // picture.
    const uint32_t tint = ScaleBytes(table_[size_t(y)], uint32_t(a));
    // area.ox and area.oy count from the trim box's corner, so left and top are added to reach the
    // picture's pixel.
    const size_t at = size_t(top + area.oy + row) * pic.width + left + area.ox;
    const uint32_t* src = pic.pixels + at;
    const uint8_t* mask = pic.mask + at;
    uint32_t* dst = screen + size_t(y) * sw + area.x;
    for (int i = 0; i < area.w; ++i) {
      const int m = mask[i];
      if (m == 0) continue;
      // Each byte's sum is at most 255: the bytes add without carries.
      const uint32_t f = tint + ScaleBytes(src[i], uint32_t(256 - a));
      dst[i] = m == 255 ? f : fx::SplitBlend(f, dst[i], m);
    }
  }
}
