// Effects 78, 90, 99.

#include "effects/picture_colour.h"

#include <algorithm>

#include "effects/effect_layer_manager.h"
#include "effects/effect_picture.h"
#include "effects/masked_rows.h"
#include "transitions/tween_value.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"

namespace {

constexpr int32_t kDefaultDuration = 20;

// A picture's trim box placed at a layer position and clipped: where its
// mask is read from (sx, sy) and where it lands (dx, dy).
struct MaskArea {
  const uint8_t* mask = nullptr;
  int stride = 0;
  int dx = 0, dy = 0, sx = 0, sy = 0, w = 0, h = 0;
};

bool PlaceMask(const CPicture* picture, int x, int y, MaskArea& out) {
  const fx::PictureView view = fx::ViewPicture(picture);
  if (!view || !view.mask) return false;
  out.mask = view.mask;
  // Rows are stepped by the picture's own width, whatever the layer's
  // destination width says, so the read stays inside the plane.
  out.stride = view.width;
  out.sx = picture->TrimLeft();
  out.sy = picture->TrimTop();
  out.dx = fx::ToInt(int64_t(x) + out.sx);
  out.dy = fx::ToInt(int64_t(y) + out.sy);
  out.w = picture->TrimRight() - picture->TrimLeft();
  out.h = picture->TrimBottom() - picture->TrimTop();
  return picture->ClipRect(out.dx, out.dy, out.sx, out.sy, out.w, out.h) != 0;
}

// Moves the area that starts earlier to where the other one starts.
void AlignStart(int& da, int& sa, int& wa, int& db, int& sb, int& wb) {
  if (da < db) {
    sa += db - da;
    wa -= db - da;
    da = db;
  } else {
    sb += da - db;
    wb -= da - db;
    db = da;
  }
}

}  // namespace

// ---- 90: blink ----

int CEffectBlink::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params, 6);
  p.Or(0, kDefaultDuration);
  p.Or(2, p.Or(1, 255));
  p.Or(3, p.p[2]);
  p.p[4] = std::max(p.Or(4, 1), 1);
  p.p[5] = std::max(p.Or(5, 1), 1);
  return Begin(record, 90, p.p[0], p, 6);
}

void CEffectBlink::Draw(EffectLayer& record, int layer) {
  if (record.pictureIndex == -1) return;
  CPicture* picture = manager_->GetLayerPicture(layer);
  const int32_t* p = record.params;
  const int64_t period = std::max<int64_t>(int64_t(p[4]) + p[5], 1);
  const EffectRect& d = record.destination;
  const int sx = record.source.x, sy = record.source.y;
  if (record.counter >= record.duration || record.counter % period < p[4])
    picture->BltRect(d.x, d.y, sx, sy, d.w, d.h, 1);
  else
    picture->BltSilhouette(d.x, d.y, sx, sy, d.w, d.h, p[1] & 0xFF, p[2] & 0xFF, p[3] & 0xFF);
}

// ---- 78: light where two masks overlap ----

int CEffectMaskedLight::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params);
  p.Or(0, kDefaultDuration);
  p.p[1] = fx::ClampLayerArg(p.Or(1, 0));
  p.Or(3, p.Or(2, 128));
  p.Or(4, p.p[3]);
  p.Or(5, p.p[2]);
  p.Or(6, p.p[3]);
  p.Or(7, p.p[4]);
  p.p[8] = std::clamp(p.Or(8, -1), -1, 15);
  return Begin(record, 78, p.p[0], p, 16);
}

void CEffectMaskedLight::Draw(EffectLayer& record, int layer) {
  const int32_t* p = record.params;
  int64_t total = record.duration, t = std::clamp<int64_t>(record.counter, 0, std::max<int64_t>(total, 0));
  if (total < 1) total = 1, t = 0;
  int64_t light[3];  // red, green, blue
  for (int c = 0; c < 3; ++c) light[c] = p[5 + c] + (int64_t(p[2 + c]) - p[5 + c]) * t / total;

  // Both layer numbers come from the record, which a save may have changed.
  const int positionLayer = p[8] == -1 ? layer : fx::ClampLayerArg(p[8]);
  const int partner = fx::ClampLayerArg(p[1]);
  int ax, ay, bx, by;
  manager_->GetLayerPosition(positionLayer, ax, ay);
  manager_->GetLayerPosition(partner, bx, by);
  MaskArea a, b;
  if (!PlaceMask(manager_->GetLayerPicture(layer), ax, ay, a) ||
      !PlaceMask(manager_->GetLayerPicture(partner), bx, by, b))
    return;
  AlignStart(a.dx, a.sx, a.w, b.dx, b.sx, b.w);
  AlignStart(a.dy, a.sy, a.h, b.dy, b.sy, b.h);
  if (a.w < 1 || a.h < 1 || b.w < 1 || b.h < 1) return;
  const int w = std::min(a.w, b.w), h = std::min(a.h, b.h);

  // What the light adds to and takes from the colour bytes at each weight
  // k of the two masks (256 where both are full): (light x k) >> 8 on one
  // side only, held to 255. A byte moved by both with saturation is the sum
  // held to 0..255; the spare byte stays, and k = 0 leaves the pixel.
  uint32_t adds[257], takes[257];
  for (int k = 0; k <= 256; ++k) {
    adds[k] = takes[k] = 0;
    for (int c = 0; c < 3; ++c) {
      const int shift = 16 - 8 * c;
      const int64_t plus = std::max<int64_t>(light[c], 0), minus = std::max<int64_t>(-light[c], 0);
      adds[k] |= uint32_t(std::min<int64_t>((plus * k) >> 8, 255)) << shift;
      takes[k] |= uint32_t(std::min<int64_t>((minus * k) >> 8, 255)) << shift;
    }
  }
  uint32_t* screen = GetScreenPixels();
  const int sw = GetScreenWidth();
  const MaskedRows& rows = FastestMaskedRows();
  for (int row = 0; row < h; ++row) {
    const uint8_t* ma = a.mask + size_t(a.sy + row) * a.stride + a.sx;
    const uint8_t* mb = b.mask + size_t(b.sy + row) * b.stride + b.sx;
    rows.lit(screen + size_t(a.dy + row) * sw + a.dx, ma, mb, w, adds, takes);
  }
}

// ---- 99: eased colour shift ----

int CEffectColorShift::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params, 10);
  p.Or(0, kDefaultDuration);
  p.Or(3, p.Or(2, p.Or(1, 0)));
  p.Or(4, p.p[1]);
  p.Or(5, p.p[2]);
  p.Or(6, p.p[3]);
  p.Or(7, 1);
  p.Or(8, 0);
  p.Or(9, 0);
  return Begin(record, 99, p.p[0], p, 10);
}

void CEffectColorShift::Draw(EffectLayer& record, int layer) {
  if (record.pictureIndex == -1) return;
  const int32_t* p = record.params;
  int shift[3];
  for (int c = 0; c < 3; ++c) shift[c] = TweenValue(record.counter, record.duration, p[4 + c], p[1 + c], p[9], p[8]);
  const EffectRect& d = record.destination;
  manager_->GetLayerPicture(layer)->BltColorShift(d.x, d.y, record.source.x, record.source.y, d.w, d.h,
                                                  p[7] != 0 ? 1 : 0, shift[0], shift[1], shift[2]);
}
