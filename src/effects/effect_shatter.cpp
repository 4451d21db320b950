#include "effects/effect_shatter.h"

#include <algorithm>

#include "effects/effect_layer_manager.h"
#include "effects/effect_picture.h"
#include "transitions/tween_value.h"
#include "graphics/screen_buffer.h"

CEffectShatter::CEffectShatter(CEffectLayerManager* manager)
    : CEffect(manager), design_(manager->ScreenWidth(), manager->ScreenHeight()) {}

// p0 duration, p1 speed percent, p2 gravity percent, p3 and p4 the burst
// point, p5 frames of slow start at p6 thousandths of the speed (no more than
// the duration), p7 and p8 the curve and period of the elapsed time.
int CEffectShatter::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params, kStoredParams);
  p.Or(0, 20);
  p.Or(1, 100);
  p.Or(2, 100);
  p.Or(3, manager_->ScreenWidth() / 2);
  p.Or(4, manager_->ScreenHeight() / 2);
  p.Or(5, 0);
  p.p[6] = std::min(p.Or(6, 100), p.p[0]);
  p.Or(7, 0);
  p.Or(8, 0);
  Begin(record, 81, p.p[0], p, kStoredParams);
  fragmentCount_ = CShatterDesign::kPieceCount;
  for (int k = 0; k < fragmentCount_; ++k) {
    design_.FlightVelocity(k, p.p[3], p.p[4], p.p[1], motion_[k].vx, motion_[k].vy);
    motion_[k].gravity = float(p.p[2] * 0.01);
  }
  return 1;
}

void CEffectShatter::Draw(EffectLayer& record, int layer) {
  const fx::PictureView picture = fx::ViewPicture(manager_->GetLayerPicture(layer));
  uint32_t* screen = GetScreenPixels();
  const int w = manager_->ScreenWidth(), h = manager_->ScreenHeight();
  if (!picture || !screen || GetScreenWidth() != w || GetScreenHeight() != h) return;
  const int32_t* p = record.params;
  const int64_t elapsed = TweenValue(record.counter, record.duration, 0, record.duration, p[8], p[7]);
  const int64_t slow = std::min<int64_t>(elapsed, p[5]);
  const CShatterDesign::Source from{picture.pixels, size_t(picture.width), picture.width, picture.height};
  const CShatterDesign::Target to{screen, w, h};
  auto* spans = reinterpret_cast<int32_t*>(manager_->ScratchBuffer());
  for (int k = 0; k < fragmentCount_; ++k) {
    const Motion& m = motion_[k];
    double ox = double(m.vx) * double(slow) * p[6] * 0.001, oy = double(m.vy) * double(slow) * p[6] * 0.001;
    if (elapsed > p[5]) {
      const double d = double(elapsed - p[5]);
      ox += d * m.vx;
      oy += d * m.vy + d * d * m.gravity / 2;
    }
    // Pieces that have left the area around the screen are no longer drawn.
    if (!(ox >= -w && ox <= 2.0 * w && oy >= -h && oy <= 2.0 * h)) continue;
    const int64_t dx = CShatterDesign::RoundOffset(ox), dy = CShatterDesign::RoundOffset(oy);
    const CShatterDesign::Box& box = design_.PieceBox(k);
    if (!CShatterDesign::Touches(box, dx, dy, w, h)) continue;
    const int rows = design_.PieceSpans(k, spans, manager_->ScratchSize() / 4);
    CShatterDesign::CopySpans(spans, rows, box.top, dx, dy, from, to);
  }
}
