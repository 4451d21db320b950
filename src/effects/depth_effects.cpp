// Effects 67, 82, 83, 93.

#include "effects/depth_effects.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "effects/effect_kernels.h"
#include "effects/effect_layer_manager.h"
#include "effects/effect_picture.h"
#include "graphics/picture.h"

namespace {

constexpr int32_t kDefaultDuration = 20;

using fx::Same;

// A 16.16 value: the integer part in the high half, the fraction times 65536
// truncated in the low half (32 bits, wrapping as the program's did).
uint32_t Fixed16(double v) {
  // For 1.5 the whole part is 1 and the fraction 32768, which gives 0x00018000.
  const int64_t whole = fx::Trunc(v);
  const int64_t fraction = fx::Trunc((v - double(whole)) * 65536);
  return uint32_t(uint64_t(whole) << 16) | (uint32_t(fraction) & 0xFFFFu);
}

}  // namespace

// ---- 67: perspective tilt ----

int CEffectPerspectiveTilt::Start(EffectLayer& record, int count, const int32_t* params, int) {
  fx::StartWords w = fx::ReadStartWords(count, params, 16);
  // Words 6 to 9, 12 and 13 are the starting values of words 1 to 4, 10 and 11. Left out, they
  // equal their targets and the tilt stands still.
  fx::FillDefaults(w, {kDefaultDuration, 0, 0, 100, 100, 0, Same(1), Same(2), Same(3), Same(4), 0, ScreenH(),
                       Same(10), Same(11)});
  return fx::BeginEffect(record, 67, w.p[0], w, 16);
}

// Works in two passes: the first finds a source row and a horizontal step for each screen row from
// a viewing angle that turns from alpha to beta, the second samples the picture with them. Screen
// pixels that fall outside the picture keep what was there.
void CEffectPerspectiveTilt::Draw(EffectLayer& record, int layer) {
  const int32_t* p = record.params;
  const fx::ScreenRows screen = fx::Screen();
  if (!screen) return;
  const int w = screen.width, h = screen.height;
  // The total is at least 1 because it divides, and the capped counter holds the move at its
  // target once the time is up.
  const int64_t total = std::max(record.duration, 1), t = std::min<int64_t>(record.counter, total);
  const auto move = [&](int32_t from, int32_t to) { return fx::Lerp(from, to, t, total); };
  const int64_t ha = move(p[6], p[1]), hb = move(p[7], p[2]);
  int64_t dist = move(p[8], p[3]), zoom = move(p[9], p[4]);
  const int64_t first = std::max<int64_t>(move(p[12], p[10]), 0);
  int64_t last = move(p[13], p[11]);
  if (last >= h) last = h - 1;
  const int64_t rows = last - first + 1;
  if (rows < 1) return;
  // Both values go into norm, which divides below, so neither may make it zero.
  if (dist == 0) dist = 1;
  if (zoom < 1) zoom = 1;

  const double alpha = std::atan2(double(ha), double(dist)), beta = std::atan2(double(hb), double(dist));
  // This makes the first row's step exactly 100 / zoom, since dist / cos(alpha) cancels the square
  // root: zoom 200 steps half a source pixel per screen pixel.
  const double norm = std::sqrt(double(dist) * double(dist) + double(ha) * double(ha)) * double(zoom) * 0.01;
  sourceRows_.resize(size_t(rows));
  steps_.resize(size_t(rows));
  double sum = 0;
  for (int64_t k = 0; k < rows; ++k) {
    const double theta = alpha + double(k) * (beta - alpha) / double(rows);
    const double s = double(dist) / std::cos(theta) / norm;
    // The sum is taken before this row's step is added, so the first row shows source row 0. The
    // same step is used down and across, which keeps the picture's proportions at each row.
    sourceRows_[size_t(k)] = fx::Trunc(sum + 0.5);
    steps_[size_t(k)] = Fixed16(s);
    sum += s;
  }

  if (record.pictureIndex == -1) return;
  const fx::PictureView pic = fx::ViewPicture(manager_->GetLayerPicture(layer));
  if (!pic) return;
  // The source column for the middle of the screen in 16.16, unsigned so that overflow wraps.
  const uint32_t left = uint32_t(uint64_t(int64_t(pic.width / 2) - record.destination.x) << 16);
  for (int64_t k = 0; k < rows; ++k) {
    const int64_t row = sourceRows_[size_t(k)] - record.destination.y;
    if (row < 0 || row >= pic.height) continue;
    const uint32_t step = steps_[size_t(k)];
    // Goes back half a screen of steps so that column w / 2 lands on left: at width 800 and step
    // 0.5 the row starts 200 source pixels before it.
    uint32_t u = left - step * uint32_t(w / 2);
    const uint32_t* src = pic.pixels + size_t(row) * size_t(pic.width);
    uint32_t* out = screen.Row(int(first + k));
    for (int x = 0; x < w; ++x, u += step) {
      const int32_t sx = int32_t(u) >> 16;
      if (sx >= 0 && sx < pic.width) out[x] = src[sx];
    }
  }
}

// ---- 82: perspective plane ----

namespace {

// The plane's words held where its arithmetic is defined (a start's clamps,
// applied again to words from a save).
void HoldPlaneWords(int32_t* p, int h) {
  // Keeps the plane's height between one row and the screen's.
  p[1] = std::clamp(p[1], 1, std::max(h, 1));
  p[4] = std::max(p[4], 1);  // the plane constant divides
  p[5] = std::max(p[5], 1);
  // The second depth must exceed the first, which is at least 1; then k stays below p[4] and the
  // divisor in Draw's depth formula stays above zero. The sum is made in 64 bits so that the
  // largest first depth does not overflow.
  if (p[6] <= p[5]) p[6] = fx::ToInt(int64_t(p[5]) + 1);
  p[7] = std::max(p[7], 1);
  // The haze's first row lies inside the plane, so its ramp has at least one row.
  p[13] = std::min(std::clamp(p[13], 0, std::max(h - 1, 0)), p[1] - 1);
}

}  // namespace

int CEffectPerspectivePlane::Start(EffectLayer& record, int count, const int32_t* params, int) {
  fx::StartWords w = fx::ReadStartWords(count, params, 14);
  fx::FillDefaults(w, {9999, 200, 0, 50, 200, 100, 500, 100, 0, 0, 0, Same(10), Same(11), 0});
  HoldPlaneWords(w.p, ScreenH());
  fx::BeginEffect(record, 82, w.p[0], w, 14);
  record.params[15] = 0;
  scrollX_ = scrollY_ = 0;
  return 1;
}

void CEffectPerspectivePlane::Draw(EffectLayer& record, int layer) {
  const fx::ScreenRows screen = fx::Screen();
  const int h = ScreenH();
  int32_t p[kEffectParamCount];
  // The words are held in a copy, so drawing leaves the record's own words as they were.
  std::copy(record.params, record.params + kEffectParamCount, p);
  HoldPlaneWords(p, h);
  const fx::PictureView pic = fx::ViewPicture(manager_->GetLayerPicture(layer));
  // The counter serves as a flag that time has passed: the scroll moves one step however high it
  // stands, and clearing it keeps a repeated draw from scrolling again.
  if (record.counter >= 1) {
    if (pic) {
      // The scroll is kept in hundredths of a pixel, so a word of 50 moves half a pixel. Wrapping
      // at the picture's size keeps it from growing without end.
      scrollX_ = fx::FloorMod(scrollX_ + p[2], int64_t(pic.width) * 100);
      scrollY_ = fx::FloorMod(scrollY_ + p[3], int64_t(pic.height) * 100);
    }
    record.counter = 0;
  }
  if (!pic || !screen) return;
  int mode = p[8];
  if (mode == 2 && !pic.mask) mode = 0;
  if (mode < 0 || mode > 2) return;

  const int w = screen.width, half = w / 2;
  const int64_t pw = pic.width, ph = pic.height;
  const int64_t rows = std::min<int64_t>(p[1], screen.height);
  // k is chosen so that the depth z reaches p[6] exactly on the last row. With the default words
  // 200, 100 and 500, k is 160, and z runs from about 100.4 on row 0 to 20000 / 40 = 500 on row
  // 199.
  const double k = double(int64_t(p[6]) - p[5]) * p[4] / p[6], s = 100.0 / p[7];
  const double y0 = double(scrollY_) * 0.01;
  const int64_t xi = scrollX_ / 100, xf = ((scrollX_ % 100) << 16) / 100;
  const bool haze = p[9] != 0 && mode != 2;
  const int64_t colours[3] = {p[12], p[11], p[10]};  // blue, green, red bytes
  for (int64_t row = 0; row < rows; ++row) {
    const double z = double(p[5]) * p[4] / (p[4] - double(row + 1) * k / double(rows));
    const double scale = z * s / p[5];
    const int64_t sourceRow = fx::FloorMod(fx::Trunc((z - p[5]) * s + y0), ph);
    const int64_t si = fx::Trunc(scale);
    // Rounding can reach 65536, which would spill into the whole part of the step, hence the cap.
    const int64_t sf = std::min<int64_t>(fx::Trunc((scale - double(si)) * 65536 + 0.5), 65535);
    // Dropping whole picture widths changes no sampled column, and it keeps the step below one
    // width, so the single subtraction in the pixel loop is enough to wrap.
    const int64_t wholeStep = fx::FloorMod(si, pw);
    const int64_t step = (wholeStep << 16) | sf;
    // The start column, so that the screen's centre column shows the scroll
    // position and the row scales about it.
    const int64_t base = fx::FloorMod(xi + half, pw);
    // The source distance covered by half a screen, whole part here and fraction in hf.
    const int64_t halfSpan = (half * wholeStep + ((half * sf) >> 16)) % pw;
    int64_t start = (pw - halfSpan) % pw, hf = (half * sf) & 65535;
    // Going left by a fraction borrows one whole column: with half 3 and a step of 1.5 the
    // distance is 4.5, so the start becomes -5 with a fraction of 0.5.
    if (hf > 0) {
      start = (start + pw - 1) % pw;
      hf = 65536 - hf;
    }
    // The two fractions can add up to more than one pixel; the carry goes into the column before
    // it is wrapped.
    const int64_t sub = xf + hf;
    int64_t u = ((((sub >> 16) + start + base) % pw) << 16) | (sub & 65535);

    uint32_t add = 0, remove = 0;
    int columns = w;
    const bool hazeRow = haze && row >= p[13];
    if (hazeRow) {
      // The haze grows from nothing on row p[13], rounded to the nearest step: a colour of 200 is
      // 100 at row 50 of 100. Negative colours go into remove and darken instead.
      const int64_t n = std::max<int64_t>(1, rows - p[13]), j = std::min(row - p[13], n);
      for (int c = 0; c < 3; ++c) {
        const int64_t up = (j * std::max<int64_t>(colours[c], 0) + n / 2) / n;
        const int64_t down = (j * std::max<int64_t>(-colours[c], 0) + n / 2) / n;
        add |= uint32_t(std::min<int64_t>(up, 255)) << (8 * c);
        remove |= uint32_t(std::min<int64_t>(down, 255)) << (8 * c);
      }
      columns = w & ~1;  // two pixels at a time
    }
    const uint32_t* src = pic.pixels + size_t(sourceRow) * size_t(pw);
    const uint8_t* mask = pic.mask ? pic.mask + size_t(sourceRow) * size_t(pw) : nullptr;
    uint32_t* out = screen.Row(int(row));
    for (int x = 0; x < columns; ++x) {
      const int64_t sx = u >> 16;
      u += step;
      if ((u >> 16) > pw - 1) u -= pw << 16;
      if (mode == 2) {
        // The mask is present here, because mode 2 without one was turned into mode 0 above. A
        // value of 0 leaves the screen pixel alone.
        const int m = mask[sx];
        if (m == 255)
          out[x] = src[sx];
        else if (m != 0)
          out[x] = fx::SumBlend(src[sx], out[x], m);
      } else {
        out[x] = hazeRow ? fx::SatSub(fx::SatAdd(src[sx], add), remove) : src[sx];
      }
    }
  }
}

// ---- 83: light curtain ----

namespace {

// One ripple of a curtain edge: the amplitude is in pixels before the percent scaling, the
// frequency in radians over a screen height, and the step in 8192ths of a turn. A step of 8130 is
// the same as -62, so that wave runs the other way.
struct Wave {
  double amplitude, frequency;
  int32_t step;
};
// The first edge's three waves, then the second's.
constexpr Wave kWaves[6] = {{30, 33.2, 8130}, {21, -18, 121}, {10, 16.7, 71},
                            {30, 22.6, 105},  {23, -17.1, 40}, {10, 35.7, 8102}};

// The keep factor and the added colour of a band at opacity a, per byte.
struct BandColour {
  int64_t keep;
  int64_t add[4];
  uint32_t Apply(uint32_t v) const {
    uint32_t out = 0;
    for (int b = 0; b < 4; ++b) {
      const int64_t c = (int64_t((v >> (8 * b)) & 0xFF) * keep + add[b]) >> 7;
      // Keep and add are in 128ths, hence the shift; the clamp is needed because the opacity may
      // lie outside 0 to 100 percent.
      out |= uint32_t(std::clamp<int64_t>(c, 0, 255)) << (8 * b);
    }
    return out;
  }
};

// A band's colour as a table of each byte's result, built once a frame:
// the same bytes as Apply, looked up.
struct BandTable {
  // Each byte's result depends on that byte alone, so four tables of 256 are enough. The mask
  // drops the colour that Apply also adds to the other three bytes.
  explicit BandTable(const BandColour& c) {
    for (int b = 0; b < 4; ++b)
      for (uint32_t x = 0; x < 256; ++x) bytes[b][x] = c.Apply(x << (8 * b)) & (0xFFu << (8 * b));
  }
  uint32_t Apply(uint32_t v) const {
    return bytes[0][v & 0xFF] | bytes[1][(v >> 8) & 0xFF] | bytes[2][(v >> 16) & 0xFF] | bytes[3][v >> 24];
  }
  uint32_t bytes[4][256];
};

// Opacity 20 gives keep 102, and a channel of 255 adds 51 << 7: a byte of 200 becomes (20400 +
// 6528) >> 7 = 210.
BandColour ColourOf(int64_t a, const int32_t* p) {
  BandColour c{((100 - a) << 7) / 100, {}};
  const int64_t channels[3] = {p[4], p[3], p[2]};  // blue, green, red
  for (int b = 0; b < 3; ++b) c.add[b] = ((channels[b] * a) / 100) << 7;
  return c;
}

}  // namespace

// The phases are drawn here and not in Start, so starting the effect again carries on from where
// the waves stood.
CEffectLightCurtain::CEffectLightCurtain(CEffectLayerManager* manager) : COverlayEffect(manager, 1, 1, 0) {
  for (int32_t& phase : wavePhase_) phase = int32_t(fx::RandMod(8192));
  for (int32_t& phase : breathPhase_) phase = int32_t(fx::RandMod(2048));
}

int CEffectLightCurtain::Start(EffectLayer& record, int count, const int32_t* params, int) {
  const int h = ScreenH();
  fx::StartWords w = fx::ReadStartWords(count, params, 15);
  fx::FillDefaults(w, {kDefaultDuration, 20, 128, 192, 255, 0, h, 30, 43, 300, 250, 100, 100, 700, 100});
  w.p[6] = std::min(w.p[6], h);
  w.p[7] = std::max(w.p[7], 1);
  w.p[8] = std::max(w.p[8], 1);
  w.p[14] = std::max(w.p[14], 1);
  return fx::BeginEffect(record, 83, w.p[0], w, 15);
}

void CEffectLightCurtain::Step(EffectLayer& record, int) {
  for (int i = 0; i < 6; ++i) wavePhase_[size_t(i)] = int32_t((wavePhase_[size_t(i)] + kWaves[i].step) % 8192);
  // The floored remainder keeps the phase within 0 to 2047 for a negative word too.
  breathPhase_[0] = int32_t(fx::FloorMod(int64_t(breathPhase_[0]) + record.params[7], 2048));
  breathPhase_[1] = int32_t(fx::FloorMod(int64_t(breathPhase_[1]) + record.params[8], 2048));
}

void CEffectLightCurtain::Draw(EffectLayer& record, int) {
  const int32_t* p = record.params;
  const fx::ScreenRows screen = fx::Screen();
  if (!screen) return;
  const int w = screen.width, h = screen.height;
  const int first = std::clamp(p[5], 0, h - 1);
  // Limits the band to the rows left below first, so each row written is on the screen.
  const int64_t n = std::min<int64_t>(p[6], h - first);
  if (n < 1) return;
  double angle[6];
  for (int i = 0; i < 6; ++i) angle[i] = wavePhase_[size_t(i)] * 6.2831852 / 8192;
  // The cosine term runs from 0 to 1, so the default 300 breathes between 0 and 300 pixels of
  // width.
  const double c1 = (std::cos(breathPhase_[0] * 6.28318 / 2048) + 1) * p[9] / 2;
  const double c2 = (std::cos(breathPhase_[1] * 6.28318 / 2048) + 1) * p[10] / 2;
  const double q = p[14] / 100.0;
  // The opacity percent is held where the colour products fit 64 bits;
  // every percent a curtain can use (and far more) is unchanged.
  const int64_t a = std::clamp<int64_t>(p[1], -100000, 100000), b = 2 * a - a * a / 100;
  // b is the opacity of two layers of a laid over each other: 20 percent twice covers 20 + 16 = 36
  // percent.
  const BandTable outer(ColourOf(a, p)), inner(ColourOf(b, p));
  for (int64_t k = 0; k < n; ++k) {
    const int64_t y = first + k;
    // Runs from q at the top of the screen to 1 at the bottom and scales both the widths and the
    // right edge's distance from the centre. At width 800, p[13] 700 and p[14] 50, the right edge
    // starts at 550 and nears 700.
    const double along = q + double(y) / h * (1 - q);
    const double right = w / 2 + (double(p[13]) - w / 2) * along;
    const double r = double(k) / h;
    double d1 = 0, d2 = 0;
    for (int i = 0; i < 3; ++i) d1 += kWaves[i].amplitude * std::cos(r * kWaves[i].frequency + angle[i]);
    for (int i = 3; i < 6; ++i) d2 += kWaves[i].amplitude * std::cos(r * kWaves[i].frequency + angle[i]);
    d1 *= p[11] / 100.0;
    d2 *= p[12] / 100.0;
    const int64_t l1 = std::max<int64_t>(fx::Trunc(right - c1 * along - d1), 0);
    const int64_t l2 = std::max<int64_t>(fx::Trunc(right - c2 * along - d2), 0);
    const int64_t end = std::clamp<int64_t>(fx::Trunc(right), 1, w);
    uint32_t* out = screen.Row(int(y));
    // The edges may cross, so they are sorted for each row: between them one curtain covers the
    // screen, and right of both the two overlap.
    const int64_t lo = std::min(l1, l2), hi = std::max(l1, l2);
    for (int64_t x = lo; x < std::min<int64_t>(hi, w); ++x) out[x] = outer.Apply(out[x]);
    for (int64_t x = hi; x < std::min<int64_t>(end, w); ++x) out[x] = inner.Apply(out[x]);
  }
}

// ---- 93: water surface ----

namespace {

// The water's words held where its arithmetic is defined.
void HoldWaterWords(int32_t* p, int h) {
  // Top and height are held together so that the water ends within the screen.
  p[1] = std::clamp(p[1], 0, std::max(h - 1, 0));
  p[2] = std::min(std::clamp(p[2], 1, std::max(h, 1)), std::max(h - p[1], 1));
  p[4] = std::min(p[4], INT_MAX - 1);  // so that far can lie above it
  // Far must lie above near, as Restart divides by their difference and Spawn takes a random
  // number below it.
  if (p[3] <= p[4]) p[3] = p[4] + 1;
  p[7] = std::clamp(p[7], 0, CEffectWaterSurface::kDrops);
  if (p[11] != -1) p[11] = fx::ClampLayerArg(p[11]);
}

}  // namespace

int CEffectWaterSurface::Start(EffectLayer& record, int count, const int32_t* params, int layer) {
  const int h = ScreenH();
  fx::StartWords w = fx::ReadStartWords(count, params, 12);
  fx::FillDefaults(w, {kDefaultDuration, h / 2, h / 2, 500, 100, 0, 100, 5, 100, 50, 20, -1});
  HoldWaterWords(w.p, h);
  fx::BeginEffect(record, 93, w.p[0], w, 12);
  Restart(record, layer);
  return 1;
}

void CEffectWaterSurface::Restart(EffectLayer& record, int) {
  HoldWaterWords(record.params, ScreenH());
  const int32_t* p = record.params;
  near_ = p[4];
  far_ = p[3];
  rows_ = p[2];
  // With this constant Depth gives far on row 0 and near at row rows_: near 100, far 500 and 300
  // rows make k_ 375, so 37500 / 75 = 500 and 37500 / 375 = 100.
  k_ = rows_ * far_ / (far_ - near_);
  for (Drop& drop : drops_) Spawn(record, drop, true);
}

// Gives each drop its own strength, speed and width around the words' values: 50 to 149, 70 to 129
// and 80 to 119 percent. The first drops are spread over the whole depth without delay, so the
// water is in motion at once; later ones wait and enter at the edge they travel away from.
void CEffectWaterSurface::Spawn(const EffectLayer& record, Drop& drop, bool initial) {
  const int32_t* p = record.params;
  const int64_t nearest = p[4], farthest = p[3];
  drop.delay = initial ? 0 : int32_t(fx::RandMod(50));
  drop.amplitude = fx::ToInt((fx::RandMod(100) + 50) * fx::MulDiv(p[6], p[8], 100) / 100);
  drop.speed = fx::ToInt(std::max<int64_t>(1, fx::MulDiv(p[9], fx::RandMod(60) + 70, 100)));
  if (initial)
    drop.position = fx::ToInt(p[5] ? farthest - fx::RandMod(farthest - nearest) : nearest + fx::RandMod(farthest - nearest));
  else
    drop.position = p[5] ? p[3] : p[4];
  drop.width = fx::ToInt(std::max<int64_t>(1, fx::MulDiv(p[10], fx::RandMod(40) + 80, 100)));
}

void CEffectWaterSurface::Step(EffectLayer& record, int) {
  const int32_t* p = record.params;
  const int drops = std::clamp(p[7], 0, kDrops);
  for (int i = 0; i < drops; ++i) {
    Drop& drop = drops_[size_t(i)];
    // A waiting drop stands still, and Draw leaves it out until its delay has run down.
    if (drop.delay > 0) {
      --drop.delay;
      continue;
    }
    const int64_t moved = int64_t(drop.position) + (p[5] ? -int64_t(drop.speed) : int64_t(drop.speed));
    drop.position = fx::ToInt(moved);
    // Past the edge it was heading for, the drop is replaced by a new one in the same slot.
    if (p[5] ? moved < p[4] : moved > p[3]) Spawn(record, drop, false);
  }
}

// The floor of 0.1 keeps the divisor positive.
double CEffectWaterSurface::Depth(double row) const { return k_ * near_ / std::max(k_ - rows_ + row, 0.1); }

// The inverse of Depth: with the numbers above, depth 200 gives row 300 - 100 * 375 / 200 = 112.5,
// and Depth(112.5) is 200 again.
double CEffectWaterSurface::RowOf(double depth) const {
  const double z = std::max(depth, 0.1);
  return rows_ - (z - near_) * k_ / z;
}

// Adds up a sideways shift for each row, first the steady swell and then each drop's ripple, and
// draws the picture once with all the shifts. Word 11 can name another layer's picture; -1 takes
// this layer's own.
void CEffectWaterSurface::Draw(EffectLayer& record, int layer) {
  const int32_t* p = record.params;
  const int h = ScreenH();
  CPicture* picture = manager_->GetLayerPicture(p[11] == -1 ? layer : fx::ClampLayerArg(p[11]));
  if (!fx::ViewPicture(picture) || h < 1) return;
  rowWave_.resize(size_t(h));
  offsets_.resize(size_t(h));
  // 31.4159 is five full turns, so the swell repeats every h / 5 counts, 120 on a screen 600 high.
  const double t = (p[5] == 1 ? -double(record.counter) : double(record.counter)) / h * 31.4159;
  for (int i = 0; i < h; ++i) {
    const double f = Depth(i);
    // near_ / f makes the swell shrink with distance: at depth 500 with near 100 it is a fifth of
    // its full size.
    rowWave_[size_t(i)] = double(fx::Trunc(double(p[6]) * (near_ / f) * std::cos(f * 0.08 + t) + 0.5));
  }
  const int drops = std::clamp(p[7], 0, kDrops);
  const int64_t waterRows = std::clamp<int64_t>(p[2], 0, h);
  for (int i = 0; i < drops; ++i) {
    const Drop& drop = drops_[size_t(i)];
    if (drop.delay > 0) continue;
    const double a = double(std::max<int64_t>(int64_t(drop.position) - drop.width, 1));
    double d = double(int64_t(drop.position) + drop.width);
    // The ripple's far edge must differ from its near edge, since their distance divides below.
    if (!(d > a)) d = a + 0.1;
    // Rows go up the screen as depth grows, so the far edge d gives the first row and the near
    // edge a the last.
    const int64_t from = std::max<int64_t>(fx::Trunc(RowOf(d)), 0);
    const int64_t to = std::min<int64_t>(fx::Trunc(RowOf(a)), waterRows - 1);
    for (int64_t j = from; j <= to; ++j) {
      const double f = Depth(double(j));
      // The cosine hump is 0 at both edges and 2 in the middle, so a ripple blends into the swell
      // without a jump.
      rowWave_[size_t(j)] += (1 - std::cos((f - a) / (d - a) * 6.28318)) * (near_ / f) * drop.amplitude;
    }
  }
  // Rounded to whole pixels after all ripples are added, so that their fractions count together.
  for (int i = 0; i < h; ++i) offsets_[size_t(i)] = fx::ToInt(fx::Trunc(rowWave_[size_t(i)] + 0.5));
  picture->BltRowShift(record.destination.x, record.destination.y, 0, 0, picture->GetWidth(), picture->GetHeight(), 0,
                       offsets_);
}
