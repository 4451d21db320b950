// Effects 40, 48, 60, 69, 72, 75, 84, 97.

#include "effects/layer_transitions.h"

#include <algorithm>
#include <cmath>

#include "effects/effect_kernels.h"
#include "effects/effect_layer_manager.h"
#include "effects/effect_picture.h"
#include "effects/grey_mask_rows.h"
#include "transitions/tween_value.h"
#include "graphics/picture.h"

namespace {

constexpr int32_t kDefaultDuration = 20;
// The duration effect 97 starts with. Its Step sets the counter back to 0 each time, so the
// counter does not climb to this value.
constexpr int32_t kEndless = 9999;

using fx::Same;

// A layer number word from a script or a save, -1 kept for "none" or "this
// layer's own".
int32_t LayerOrNone(int32_t layer) { return layer == -1 ? -1 : fx::ClampLayerArg(layer); }

// TweenValue over the record's counter and duration.
int Eased(const EffectLayer& record, int32_t from, int32_t to, int32_t period, int32_t curve) {
  // The period comes before the curve here, while the effects' words store the curve first;
  // callers therefore pass pairs such as p[7], p[6].
  return TweenValue(record.counter, record.duration, from, to, period, curve);
}

}  // namespace

// ---- 40: cross-fade of two layers ----

int CEffectLayerCrossFade::Start(EffectLayer& record, int count, const int32_t* params, int) {
  // Without a duration word and a partner word the start is refused before the record is touched.
  if (count < 2 || !params) return 0;
  fx::StartWords w = fx::ReadStartWords(count, params, 8);
  fx::FillDefaults(w, {0, 0, 100, Same(2), 0, 0, 0, 0});
  // A partner of -1 is kept and makes Draw show nothing; other numbers are held to 0..15, so 20
  // becomes 15.
  w.p[1] = LayerOrNone(w.p[1]);
  return fx::BeginEffect(record, 40, w.p[0], w, 8);
}

// Splits one overall level between the two pictures. c runs from p[3] to p[2], while d, the own
// picture's share, falls from 100 to 0. With c = 80 and d = 25 the own picture gets 20 percent and
// the partner 60. The clamps keep script levels outside 0..100 from reaching the blit.
void CEffectLayerCrossFade::Percents(const EffectLayer& record, int& own, int& partner) {
  const int32_t* p = record.params;
  const int64_t c = Eased(record, p[3], p[2], p[7], p[6]);
  const int64_t d = Eased(record, 100, 0, p[5], p[4]);
  own = int(std::clamp<int64_t>(c * d / 100, 0, 100));
  partner = int(std::clamp<int64_t>((100 - d) * c / 100, 0, 100));
}

// The layer stays effect 40 and keeps drawing its final blend.
int CEffectLayerCrossFade::Finish(EffectLayer& record, int) {
  // Holding the counter at the duration makes Percents give its end values, both for the result
  // below and for the draws that follow.
  record.counter = record.duration;
  int own = 0, partner = 0;
  Percents(record, own, partner);
  // The result is 0 only while both pictures still have a share; once either percent is 0 it is 1.
  return own != 0 && partner != 0 ? 0 : 1;
}

void CEffectLayerCrossFade::Draw(EffectLayer& record, int layer) {
  const int32_t partnerLayer = record.params[1];
  if (record.pictureIndex == -1 || partnerLayer == -1) return;
  const int partnerAt = fx::ClampLayerArg(partnerLayer);
  if (manager_->GetLayerPictureIndex(partnerAt) == -1) return;
  CPicture* own = manager_->GetLayerPicture(layer);
  CPicture* partner = manager_->GetLayerPicture(partnerAt);
  // Both pictures are read from the same source offset with the same size, so their dimensions
  // must agree. The partner must also bring pixels and a mask.
  if (own->GetWidth() != partner->GetWidth() || own->GetHeight() != partner->GetHeight() || !partner->HasPixels() ||
      !partner->HasMask())
    return;
  int e = 0, f = 0;
  Percents(record, e, f);
  const EffectRect& d = record.destination;
  own->BltCrossFade(d.x, d.y, record.source.x, record.source.y, d.w, d.h, e, f, partner, record.source.x,
                    record.source.y);
}

// ---- 48: jitter drop ----

int CEffectJitterDrop::Start(EffectLayer& record, int count, const int32_t* params, int) {
  fx::StartWords w = fx::ReadStartWords(count, params, 11);
  fx::FillDefaults(w, {kDefaultDuration, 0, 8, Same(2), 0, 0, 0, 50, Same(7), 0, 0});
  // The drop has to begin at least one count before the end: with a duration of 20, a start at 30
  // becomes 19. The subtraction is done in 64 bits so that the smallest duration cannot overflow.
  w.p[1] = fx::ToInt(std::min<int64_t>(w.p[1], int64_t(w.p[0]) - 1));
  return fx::BeginEffect(record, 48, w.p[0], w, 11);
}

// Hands the layer back to effect 0 as inactive and works out its opaque flag again from the layer
// number.
int CEffectJitterDrop::Finish(EffectLayer& record, int layer) {
  record.active = 0;
  record.effect = 0;
  record.opaque = CEffectLayerManager::IsOpaqueLayer(layer);
  return 1;
}

// Draws the picture one row at a time, each with its own random sideways offset, while the whole
// slides down and out at the bottom. Until the counter reaches p[1] the rows only jitter.
void CEffectJitterDrop::Draw(EffectLayer& record, int layer) {
  const int32_t* p = record.params;
  const int64_t jitter = Eased(record, p[3], p[2], p[5], p[4]);
  const int percent = Eased(record, p[8], p[7], p[10], p[9]);
  if (record.pictureIndex == -1) return;
  CPicture* picture = manager_->GetLayerPicture(layer);
  const int64_t h = ScreenH();
  int64_t drop = 0;
  if (record.counter >= p[1]) {
    const int64_t span = std::max<int64_t>(1, int64_t(record.duration) - p[1]);
    // On a screen 480 high with p[1] = 0 and a duration of 20, count 5 gives a drop of 480 x 5 /
    // 20 = 120. Picture row 0 then lands on screen row 120 and 360 rows are drawn. The min stops
    // the drop at the full height.
    drop = h * std::min(int64_t(record.counter) - p[1], span) / span;
  }
  if (drop >= h) return;
  const int pw = picture->GetWidth();
  for (int64_t i = 0; i < h - drop; ++i) {
    int64_t x = record.destination.x;
    // The offset lies in -jitter..jitter - 1. A jitter of 0 or less skips the call, so RandMod is
    // not asked for an empty range.
    if (jitter > 0) x += fx::RandMod(2 * jitter) - jitter;
    const int dx = fx::ToInt(x), dy = int(drop + i), row = int(i);
    // p[6] chooses the translucent blit; the percent worked out above counts only there.
    if (p[6])
      picture->BltTranslucentKeyed(dx, dy, 0, row, pw, 1, percent);
    else
      picture->BltRect(dx, dy, 0, row, pw, 1, 1);
  }
}

// ---- 60: transition through a grey mask ----

namespace {

// At 127 the largest weight sum is 255 x 127 + 256 = 32641. At 128 it would be 32896, beyond the
// 32767 a signed 16-bit lane can hold.
constexpr int32_t kMaxSoftness = 127;

}  // namespace

int CEffectMaskTransition::Start(EffectLayer& record, int count, const int32_t* params, int) {
  // The duration, the new layer and the mask layer must all be given; otherwise the start is
  // refused and the record left alone.
  if (count < 3 || !params) return 0;
  fx::StartWords w = fx::ReadStartWords(count, params, 8);
  fx::FillDefaults(w, {0, 0, 0, 1, 0, 0, 0, 0});
  w.p[1] = fx::ClampLayerArg(w.p[1]);
  w.p[2] = fx::ClampLayerArg(w.p[2]);
  // Softness x 256 + mask x softness must fit the 16-bit lanes.
  w.p[3] = std::clamp(w.p[3], 0, kMaxSoftness);
  return fx::BeginEffect(record, 60, w.p[0], w, 8);
}

int CEffectMaskTransition::Finish(EffectLayer& record, int) {
  // Later draws then run at 100 percent, where every weight is 255 and the new picture stands
  // almost alone.
  record.counter = record.duration;
  return 1;
}

// Moves a brightness threshold through the mask: f climbs from -256 x softness to 256, and the
// kernel weights the new picture by mask x softness + f, held to 0..255. Bright mask bytes
// therefore change first, and a softness of 0 fades the whole screen evenly.
void CEffectMaskTransition::Draw(EffectLayer& record, int layer) {
  const int32_t* p = record.params;
  const int w = ScreenW(), h = ScreenH();
  const int64_t b = TweenValue(record.counter, std::max(record.duration, 1), 0, 100, p[5], p[4]);
  const int64_t s = std::clamp(p[3], 0, kMaxSoftness);
  // With softness 1 and b = 50, d is 512 x 50 / 100 = 256 and f is 0, so each weight equals its
  // mask byte. At b = 0 even a mask byte of 255 gets weight 0.
  const int64_t d = std::clamp<int64_t>((s * 256 + 256) * b / 100, 0, s * 256 + 256);
  const int64_t f = d - s * 256;

  const int newLayer = fx::ClampLayerArg(p[1]), maskLayer = fx::ClampLayerArg(p[2]);
  const fx::PictureView snapshot = fx::ViewPicture(manager_->GetSnapshot());
  // p[6] replaces the old picture and p[7] the new one with the snapshot. The snapshot is read
  // from its top left corner, whereas a layer picture is read relative to its layer's position.
  const fx::PictureView oldView = p[6] ? snapshot : fx::ViewPicture(manager_->GetLayerPicture(layer));
  const fx::PictureView newView = p[7] ? snapshot : fx::ViewPicture(manager_->GetLayerPicture(newLayer));
  const fx::PictureView maskView = fx::ViewPicture(manager_->GetLayerPicture(maskLayer));
  const fx::PictureWindow oldRows = p[6] ? fx::ScreenWindow(oldView, 0, 0, w, h)
                                         : fx::LayerWindow(*manager_, oldView, layer, w, h);
  const fx::PictureWindow newRows = p[7] ? fx::ScreenWindow(newView, 0, 0, w, h)
                                         : fx::LayerWindow(*manager_, newView, newLayer, w, h);
  const fx::PictureWindow maskRows = fx::LayerWindow(*manager_, maskView, maskLayer, w, h);
  const fx::ScreenRows screen = fx::Screen();
  // The kernel reads w pixels from each source without checks, so one missing window, or a screen
  // of another size, cancels the whole draw.
  if (!oldRows || !newRows || !maskRows || !screen || screen.width != w || screen.height != h) return;

  const GreyMaskRowKernel kernel = FastestGreyMaskRow();
  for (int y = 0; y < h; ++y)
    kernel({oldRows.Row(y), newRows.Row(y), maskRows.Row(y), w, int(s), int(f)}, screen.Row(y));
}

// ---- 69: ripple cross-fade ----

CEffectDistortCrossFade::CEffectDistortCrossFade(CEffectLayerManager* manager)
    : COverlayEffect(manager, 0, 0, 16),
      profileSize_(int(std::sqrt(double(manager->ScreenWidth()) * manager->ScreenWidth() +
                                 double(manager->ScreenHeight()) * manager->ScreenHeight()) +
                       1)),
      profile_(size_t(profileSize_), 0) {
  // One Direction per screen pixel, which BuildTable fills before Draw uses it. The profile beside
  // it has one entry per radius up to the screen diagonal: 800 x 600 gives 1000 + 1 = 1001
  // entries.
  table_.AllocateZeroed(size_t(std::max(manager->ScreenWidth(), 0)) * size_t(std::max(manager->ScreenHeight(), 0)) *
                  sizeof(Direction));
}

int CEffectDistortCrossFade::Start(EffectLayer& record, int count, const int32_t* params, int) {
  const int w = ScreenW(), h = ScreenH();
  fx::StartWords s = fx::ReadStartWords(count, params, 16);
  fx::FillDefaults(s, {kDefaultDuration, 0, w / 2, h / 2, 20, 30, 10, 8, 100, 100, 0, 0, 100});
  s.p[1] = LayerOrNone(s.p[1]);
  // The wavelength is a divisor in Draw, and a front speed of at least 1 keeps the ring moving
  // outwards.
  s.p[5] = std::max(s.p[5], 1);
  s.p[6] = std::max(s.p[6], 1);
  s.p[8] = std::clamp(s.p[8], 0, 100);
  s.p[9] = std::max(s.p[9], 1);
  s.p[10] = std::clamp(s.p[10], 0, std::max(h - 1, 0));
  fx::BeginEffect(record, 69, s.p[0], s, 16);
  // Filling a table for the whole screen is costly, so a start with the same centre and p[10]
  // reuses it. After a failed allocation valid_ is false: Draw shows nothing, and the next start
  // tries again.
  if (!valid_ || centreX_ != s.p[2] || centreY_ != s.p[3] || keyRow_ != s.p[10]) {
    BuildTable(s.p[2], s.p[3]);
    keyRow_ = s.p[10];
  }
  return 1;
}

void CEffectDistortCrossFade::BuildTable(int32_t cx, int32_t cy) {
  const int w = ScreenW(), h = ScreenH();
  const size_t bytes = size_t(std::max(w, 0)) * size_t(std::max(h, 0)) * sizeof(Direction);
  if (table_.Size() != bytes && !table_.Allocate(bytes)) {
    valid_ = false;
    return;
  }
  // profileSize_ - 1 is the last index of profile_, which Draw looks up with the radii stored
  // here.
  BuildRippleDirections(Table(), w, h, cx, cy, profileSize_ - 1);
  centreX_ = cx;
  centreY_ = cy;
  valid_ = true;
  ++builds_;
}

namespace {

// Row y of a layer picture standing at (x, y) on the screen, as screen columns:
// the pixel of column x is row[x - left] for x in [lo, hi), black elsewhere.
struct PictureRow {
  const uint32_t* row = nullptr;
  int64_t left = 0, lo = 0, hi = 0;
  PictureRow(const fx::PictureView& v, int px, int py, int y, int screenWidth) {
    const int64_t sy = int64_t(y) - py;
    // A row above or below the picture keeps lo = hi = 0, so At returns black and the null row is
    // not read.
    if (sy < 0 || sy >= v.height) return;
    row = v.pixels + size_t(sy) * size_t(v.width);
    left = px;
    lo = std::max<int64_t>(px, 0);
    // The outer max makes a picture beyond the right edge an empty range, not a negative one. A
    // picture 300 wide at x = -100 gives lo 0 and hi 200, and column 0 reads row[100].
    hi = std::max(std::min<int64_t>(int64_t(px) + v.width, screenWidth), lo);
  }
  uint32_t At(int64_t x) const { return x >= lo && x < hi ? row[x - left] : 0u; }
};

// A layer picture's pixel at screen (x, y), black outside it.
inline uint32_t Sample(const fx::PictureView& v, int64_t x, int64_t y) {
  // A negative coordinate turns into a huge unsigned value, so one comparison covers both edges.
  return uint64_t(x) < uint64_t(v.width) && uint64_t(y) < uint64_t(v.height)
             ? v.pixels[size_t(y) * size_t(v.width) + size_t(x)]
             : 0u;
}

}  // namespace

// Works in three steps: it fills the shift of every radius for this count, derives the two blend
// weights, then writes each row as alternating straight and shifted spans.
void CEffectDistortCrossFade::Draw(EffectLayer& record, int layer) {
  const int32_t* p = record.params;
  const int w = ScreenW(), h = ScreenH();
  const fx::ScreenRows screen = fx::Screen();
  if (w / 32 < 1 || h / 32 < 1 || !valid_ || !screen || screen.width != w || screen.height != h ||
      Table().size() != size_t(w) * size_t(h))
    return;
  const int64_t total = std::max(record.duration, 1), t = std::min<int64_t>(record.counter, total);
  // The ripple loses p[8] hundredths per count: from 20 with p[8] = 100 it reaches 0 at count 20
  // and stays there.
  const double amplitude = std::max(p[4] - p[8] * 0.01 * double(t), 0.0);
  const int64_t wavelength = std::max(p[5], 1), front = int64_t(std::max(p[6], 1)) * t, travel = int64_t(p[7]) * t;
  const int64_t ring = int64_t(p[12]) + 10;
  int ringLo = profileSize_, ringHi = -1;  // the radii the ring shifts
  for (int j = 0; j < profileSize_; ++j) {
    // k is how far radius j lies behind the front; radii ahead of the front or behind the ring
    // keep a shift of 0.
    const int64_t k = front - j;
    int16_t value = 0;
    if (k >= 0 && k < ring) {
      // The first ten radii ramp up and the rest fade over p[12] radii. With amplitude 20 and
      // p[12] = 100, k = 5 gives 10, k = 10 gives 20 and k = 60 gives 10. The division is reached
      // only when k is at least 10 and below p[12] + 10, so p[12] is above 0 there.
      const double envelope = k < 10 ? double(k) * amplitude * 0.1 : amplitude * double(ring - k) / p[12];
      const int64_t phase = (j - travel) % wavelength;
      const int64_t v = fx::Trunc(std::cos(double(phase) * 6.28318 / double(wavelength)) * envelope + 0.5);
      // The shift is stored times 256 in 16 bits, so 3 becomes 768. The move is made on an
      // unsigned value because v can be negative.
      value = int16_t(uint16_t(uint64_t(v) << 8));
    }
    profile_[size_t(j)] = value;
    if (value != 0) {
      ringLo = std::min(ringLo, j);
      // j ascends, so the last assignment leaves the largest shifted radius. Zeros where the
      // cosine crosses stay inside the range.
      ringHi = j;
    }
  }

  if (record.pictureIndex == -1) return;
  // With no partner the own picture fills both roles and blends with itself.
  const int second = p[1] == -1 ? layer : fx::ClampLayerArg(p[1]);
  const fx::PictureView a = fx::ViewPicture(manager_->GetLayerPicture(layer));
  const fx::PictureView b = fx::ViewPicture(manager_->GetLayerPicture(second));
  if (!a || !b) return;
  int ax = 0, ay = 0, bx = 0, by = 0;
  manager_->GetLayerPosition(layer, ax, ay);
  manager_->GetLayerPosition(second, bx, by);

  int w1 = 256, w2 = 0;
  if (t >= p[11]) {
    const int64_t n = std::max<int64_t>(total - p[11], 1), k = t - p[11];
    // The percentages are cut to whole numbers before scaling to 256. With p[11] = 0 and a
    // duration of 20, count 5 gives 75 and 25 percent, hence weights 192 and 64.
    w1 = int((((n - k) * 100 / n) << 8) / 100);
    w2 = int(((k * 100 / n) << 8) / 100);
  }
  const uint32_t wa = uint32_t(w1), wb = uint32_t(w2);
  const bool copy = w1 == 256 && w2 == 0;  // the own picture alone

  // The radius grows away from the centre column on both sides, so the
  // pixels the ring shifts lie in at most two spans of each row; the rest
  // come straight from row y of the pictures.
  const int centre = int(std::clamp<int64_t>(centreX_, 0, w));
  const Direction* dir = Table().data();
  for (int y = 0; y < h; ++y, dir += w) {
    uint32_t* out = screen.Row(y);
    const PictureRow rowA(a, ax, ay, y, w), rowB(b, bx, by, y, w);
    // Writes columns x0..x1 - 1 unshifted. For the own picture alone it copies the covered part
    // and blackens both sides; otherwise it blends pixel by pixel.
    const auto straight = [&](int x0, int x1) {
      if (x0 >= x1) return;
      if (!copy) {
        for (int x = x0; x < x1; ++x) out[x] = fx::WeightedSum(rowA.At(x), rowB.At(x), wa, wb);
        return;
      }
      const int lo = int(std::clamp<int64_t>(rowA.lo, x0, x1)), hi = int(std::clamp<int64_t>(rowA.hi, lo, x1));
      std::fill(out + x0, out + lo, 0u);
      // The test also keeps a null row, from a line outside the picture, out of the pointer
      // arithmetic.
      if (hi > lo) std::copy(rowA.row + (lo - rowA.left), rowA.row + (hi - rowA.left), out + lo);
      std::fill(out + hi, out + x1, 0u);
    };
    const auto shifted = [&](int x0, int x1) {
      for (int x = x0; x < x1; ++x) {
        // Every pixel takes the shift of its radius and applies it along its own direction; both
        // pictures are displaced alike before blending.
        const int16_t v = profile_[dir[x].radius];
        const int64_t sx = x + fx::MulHi16(dir[x].ux, v), sy = y + fx::MulHi16(dir[x].uy, v);
        const uint32_t pa = Sample(a, sx - ax, sy - ay);
        out[x] = copy ? pa : fx::WeightedSum(pa, Sample(b, sx - bx, sy - by), wa, wb);
      }
    };
    if (ringHi < 0) {
      straight(0, w);
      continue;
    }
    const auto at = [dir](int x) { return int(dir[x].radius); };
    // A binary search, right only if pred is true up to some column and false from there on. It
    // returns hi when pred never fails.
    const auto first = [](int lo, int hi, auto pred) {  // the first x in [lo, hi) where pred turns false
      while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (pred(mid)) lo = mid + 1;
        else hi = mid;
      }
      return lo;
    };
    // Left of the centre the radius shrinks towards it, on the right it grows, so the tests are
    // mirrored. The results satisfy 0 <= l1 <= l2 <= centre <= r1 <= r2 <= w, and the five calls
    // below write each column exactly once. The stretch l2..r1 is the still area inside the ring.
    const int l1 = first(0, centre, [&](int x) { return at(x) > ringHi; });
    const int l2 = first(l1, centre, [&](int x) { return at(x) >= ringLo; });
    const int r1 = first(centre, w, [&](int x) { return at(x) < ringLo; });
    const int r2 = first(r1, w, [&](int x) { return at(x) <= ringHi; });
    straight(0, l1);
    shifted(l1, l2);
    straight(l2, r1);
    shifted(r1, r2);
    straight(r2, w);
  }
}

// ---- 72: glass shift ----

int CEffectMaskShift::Start(EffectLayer& record, int count, const int32_t* params, int) {
  fx::StartWords w = fx::ReadStartWords(count, params, 16);
  fx::FillDefaults(w, {kDefaultDuration, 10, 5, Same(1), Same(2), 0, 0});
  return fx::BeginEffect(record, 72, w.p[0], w, 16);
}

// Leaves the picture itself undrawn: its mask selects pixels already on the screen, and each takes
// the colour standing shift columns to its right.
void CEffectMaskShift::Draw(EffectLayer& record, int layer) {
  const int32_t* p = record.params;
  if (record.pictureIndex == -1) return;
  CPicture* picture = manager_->GetLayerPicture(layer);
  const fx::PictureView view = fx::ViewPicture(picture);
  if (!view || !view.mask) return;
  // The trim box is held to the plane because it becomes the offset into the mask below.
  const int left = std::clamp(picture->TrimLeft(), 0, view.width), right = std::clamp(picture->TrimRight(), 0, view.width);
  const int top = std::clamp(picture->TrimTop(), 0, view.height),
            bottom = std::clamp(picture->TrimBottom(), 0, view.height);
  fx::ScreenArea area;
  if (!fx::ClipAreaToScreen(int64_t(record.destination.x) + left, int64_t(record.destination.y) + top, right - left,
                            bottom - top, area))
    return;
  const int64_t shift = std::max(Eased(record, p[3], p[1], p[6], p[5]), 0);
  // The last shift columns have no source inside the area and are left alone: an area 100 wide
  // with shift 10 changes columns 0..89 from 10..99.
  const int64_t width = area.w - shift;
  if (width < 1) return;
  const fx::ScreenRows screen = fx::Screen();
  for (int i = 0; i < area.h; ++i) {
    uint32_t* row = screen.Row(area.y + i) + area.x;
    const uint8_t* mask = view.mask + size_t(top + area.oy + i) * size_t(view.width) + size_t(left + area.ox);
    // Going left to right reads pixels not yet overwritten, so a colour moves once and is not
    // smeared along the row.
    for (int64_t x = 0; x < width; ++x)
      if (mask[x] != 0) row[x] = row[x + shift];
  }
}

// ---- 75: frame window ----

int CEffectFrameWindow::Start(EffectLayer& record, int count, const int32_t* params, int layer) {
  fx::StartWords w = fx::ReadStartWords(count, params, 16);
  fx::FillDefaults(w, {kDefaultDuration, 0, 1});
  // A new start forgets that the layer was drawn; layer -1 shares the entry of layer 0.
  seen_[size_t(layer == -1 ? 0 : fx::ClampLayerArg(layer))] = false;
  return fx::BeginEffect(record, 75, w.p[0], w, 16);
}

// Paints nothing and only notes that the layer has been drawn since its start, which DrawsPicture
// asks about.
void CEffectFrameWindow::Draw(EffectLayer&, int layer) { seen_[size_t(fx::ClampLayerArg(layer))] = true; }

// The picture shows while the counter is in p[1]..p[1] + p[2] - 1, so 5 and 3 give counts 5, 6 and
// 7. Outside that window it shows only until the first Draw after the start.
int CEffectFrameWindow::DrawsPicture(EffectLayer& record, int layer) {
  const int64_t first = record.params[1], counter = record.counter;
  if (first <= counter && counter < first + record.params[2]) return 1;
  return seen_[size_t(fx::ClampLayerArg(layer))] ? 0 : 1;
}

// ---- 84: band opening from the centre line ----

int CEffectCenterOpen::Start(EffectLayer& record, int count, const int32_t* params, int) {
  fx::StartWords w = fx::ReadStartWords(count, params, 7);
  fx::FillDefaults(w, {kDefaultDuration, 160, 13, 0, 0, 0, 0});
  // A half-width below 1 would make the rows longer than the screen.
  w.p[1] = std::clamp(w.p[1], 1, std::max(ScreenW() / 2, 1));
  w.p[2] = fx::ClampLayerArg(w.p[2]);
  return fx::BeginEffect(record, 84, w.p[0], w, 7);
}

// Opens the layer p[2] from the middle column outwards. The own picture's halves are pushed apart
// inside a band around the centre, while columns outside the band stay in place.
void CEffectCenterOpen::Draw(EffectLayer& record, int layer) {
  const int32_t* p = record.params;
  const fx::ScreenRows screen = fx::Screen();
  if (!screen) return;
  const int w = screen.width, h = screen.height, half = w / 2;
  // Rows are read from column 0 without clipping, so both pictures must cover the screen.
  const auto covers = [w, h](const fx::PictureView& v) { return v && v.width >= w && v.height >= h; };
  CPicture* ownPicture = manager_->GetLayerPicture(layer);
  const fx::PictureView own = fx::ViewPicture(ownPicture);
  const fx::PictureView revealed = fx::ViewPicture(manager_->GetLayerPicture(fx::ClampLayerArg(p[2])));
  if (!covers(own) || !covers(revealed)) return;
  if (record.counter < p[3]) {
    ownPicture->Blt(0, 0, 0);
    return;
  }
  const int band = std::clamp(p[1], 1, std::max(half, 1));
  // The opening starts after p[3] counts and is complete p[4] counts before the end: duration 100
  // with 10 and 20 opens over counts 10 to 80.
  const int g = std::clamp(TweenValue(fx::ToInt(int64_t(record.counter) - p[3]),
                                      fx::ToInt(std::max<int64_t>(1, int64_t(record.duration) - p[4] - p[3])), 0,
                                      band, 0, 0),
                           1, band);
  for (int y = 0; y < h; ++y) {
    const uint32_t* o = own.pixels + size_t(y) * size_t(own.width);
    const uint32_t* r = revealed.pixels + size_t(y) * size_t(revealed.width);
    uint32_t* out = screen.Row(y);
    // Each call continues where the previous one stopped in the row, so the five calls below must
    // keep their order and their lengths must add up to 2 x half.
    const auto copy = [&out](const uint32_t* from, int begin, int end) {
      out = std::copy(from + begin, from + end, out);
    };
    // With half 400, band 160 and g 40 the pieces are 240, 120, 80, 120 and 240 columns, 800
    // together. The own columns 240..279 and 520..559 are the ones squeezed out.
    copy(o, 0, half - band);
    copy(o, half - band + g, half);
    copy(r, half - g, half + g);
    copy(o, half, half + band - g);
    copy(o, half + band, 2 * half);
  }
}

// ---- 97: fog wipe ----

CEffectMaskWipe::CEffectMaskWipe(CEffectLayerManager* manager) : COverlayEffect(manager, 0, 0, 0) {
  // Small round blots with random grain: 9 to 16 at the centre, falling with distance to a floor
  // of 1. Both loops draw random numbers for each cell, so constructing this effect advances the
  // generator.
  for (auto& table : small_) {
    uint8_t* out = table.data();
    for (int i = -16; i < 16; ++i)
      for (int j = -16; j < 16; ++j)
        *out++ = uint8_t(std::max<int64_t>(fx::RandMod(8) - int64_t(std::sqrt(double(i * i + j * j))) + 9, 1));
  }
  // Two 128 x 128 wiping blots lie one below the other, so a stamp that Step starts 32 rows lower
  // can run on into the second.
  uint8_t* out = large_.data();
  for (int k = 0; k < 2; ++k)
    for (int i = -64; i < 64; ++i)
      for (int j = -64; j < 64; ++j)
        *out++ = uint8_t(std::max<int64_t>((48 - int64_t(std::sqrt(double(i * i + j * j)))) / 2 + fx::RandMod(12) + 6, 1));
}

int CEffectMaskWipe::Start(EffectLayer& record, int count, const int32_t* params, int) {
  const int w = ScreenW(), h = ScreenH();
  fx::StartWords s = fx::ReadStartWords(count, params, 8);
  fx::FillDefaults(s, {0, 20, 1, 5, 0, 0, w, h});
  // Sizes 8..64 are kept, smaller ones become 8, and anything above 64 jumps to the full table
  // side.
  s.p[1] = s.p[1] < 8 ? 8 : s.p[1] > 64 ? kLargeSide : s.p[1];
  s.p[2] = 1;
  s.p[3] = std::clamp(s.p[3], 0, 32);
  s.p[4] = std::clamp(s.p[4], 0, std::max(w - 1, 0));
  s.p[5] = std::clamp(s.p[5], 0, std::max(h - 1, 0));
  s.p[6] = std::clamp(s.p[6], 1, std::max(w, 1));
  s.p[7] = std::clamp(s.p[7], 1, std::max(h, 1));
  return fx::BeginEffect(record, 97, kEndless, s, 8);
}

namespace {

// Stamps a side x side table into the mask at (x, y) with op(mask byte, table
// byte), cut to the mask plane's width and height.
template <typename Op>
void Stamp(uint8_t* mask, int mw, int mh, int64_t x, int64_t y, const uint8_t* table, int pitch, int cols, int rows,
           Op op) {
  // Cuts the table to the plane first: at x = -5 the columns start at 5, and a stamp wholly
  // outside leaves both loops empty.
  const int64_t c0 = std::max<int64_t>(0, -x), r0 = std::max<int64_t>(0, -y);
  const int64_t c1 = std::min<int64_t>(cols, mw - x), r1 = std::min<int64_t>(rows, mh - y);
  for (int64_t r = r0; r < r1; ++r) {
    uint8_t* m = mask + size_t(y + r) * size_t(mw) + size_t(x);
    const uint8_t* t = table + size_t(r) * size_t(pitch);
    for (int64_t c = c0; c < c1; ++c) m[c] = op(m[c], t[c]);
  }
}

}  // namespace

// The mask is cut to the picture: a pane smaller than the screen is neither
// stamped nor wiped outside its own plane.
void CEffectMaskWipe::Step(EffectLayer& record, int layer) {
  // Done before any return, so the effect keeps running even while the picture has no mask.
  record.counter = 0;
  CPicture* picture = manager_->GetLayerPicture(layer);
  const fx::PictureView view = fx::ViewPicture(picture);
  if (!view || !view.mask) return;
  uint8_t* mask = picture->GetMask();
  // The mask is written through a raw pointer, so the picture has to be told that it changed.
  picture->MarkChanged();
  const int d = view.width, e = view.height;
  const int blots = std::clamp(record.params[3], 0, 32);
  for (int i = 0; i < blots; ++i) {
    // Columns are rounded down to multiples of 8 and end at the last one where a blot fits: a
    // width of 800 allows at most 768.
    blotX_[size_t(i)] = int32_t(std::min(fx::RandMod(d - 25) & ~int64_t(7), int64_t(d - 32) & ~int64_t(7)));
    blotY_[size_t(i)] = int32_t(fx::RandMod(e - 32));
  }
  int64_t k = fx::RandMod(4);
  // Added as int and capped, since a byte sum past 255 would wrap and turn dense fog thin.
  const auto add = [](uint8_t m, uint8_t t) { return uint8_t(std::min(m + t, 255)); };
  for (int i = 0; i < blots; ++i) {
    Stamp(mask, d, e, blotX_[size_t(i)], blotY_[size_t(i)], small_[size_t(k)].data(), kSmallSide, kSmallSide,
          kSmallSide, add);
    k = (k + 1) % 4;
  }

  const int x = manager_->PointerX(), y = manager_->PointerY(), sw = ScreenW(), sh = ScreenH();
  // A resting pointer wipes nothing, so fog gathers under it again. A pointer outside the screen
  // does not replace the remembered position.
  if ((x == lastX_ && y == lastY_) || x < 0 || y < 0 || x >= sw || y >= sh) return;
  lastX_ = x;
  lastY_ = y;
  const int reach = std::clamp(record.params[1], 8, kLargeSide) / 2;
  // The sides are widened to multiples of 8: pointer x 100 with reach 10 gives 88..112, three
  // groups of 8 columns.
  const int left = std::max(x - reach, 0) & ~7, right = std::min(sw, (x + reach + 7) & ~7);
  const int top = std::max(y - reach, 0), bottom = std::min(sh, y + reach);
  const int width = std::min(kLargeSide, right - left), height = bottom - top;
  if (width <= 0 || height <= 0) return;
  const int groups = width / 8;
  if (groups == 0) return;
  // Centres the groups in the 16 of the table: three groups start at (16 - 3) / 2 x 8 = 48.
  const int column = (16 - groups) / 2 * 8;
  // A height of 20 starts at row 54 or, by chance, at 86, which varies the grain between wipes.
  const int64_t row = (kLargeSide - height) / 2 + 32 * fx::RandMod(2);
  Stamp(mask, d, e, left, top, large_.data() + size_t(row) * kLargeSide + size_t(column), kLargeSide, groups * 8,
        height, [](uint8_t m, uint8_t t) { return uint8_t(std::max(m - t, 0)); });
}

// Source and destination are the same point, so the picture shows at its own coordinates, the ones
// Step uses for the pointer.
void CEffectMaskWipe::Draw(EffectLayer& record, int layer) {
  const int32_t* p = record.params;
  manager_->GetLayerPicture(layer)->BltRect(p[4], p[5], p[4], p[5], p[6], p[7], 1);
}
