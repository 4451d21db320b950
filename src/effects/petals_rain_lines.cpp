// Effects 12, 13, 55.

#include "effects/petals_rain_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/random.h"
#include "graphics/primitives.h"
#include "graphics/screen_buffer.h"

namespace {

// Per petal kind (0 large, 1 medium, 2 small): cell side and sheet row.
constexpr int kPetalSize[3] = {32, 16, 8};
// The kinds lie below one another in the sheet: 0 + 32 = 32 and 32 + 16 = 48, so a changed cell
// size also moves the rows after it.
constexpr int kPetalRow[3] = {0, 32, 48};

constexpr int kMaxLines = 10;
constexpr int kLineWords = 4;

// Slants and speeds beyond these only send the drops off the screen; held
// here, the products of slope, speed and rows stay inside 64 bits.
constexpr int32_t kMaxSlant = 1 << 20;
constexpr int32_t kMaxRainSpeed = 1 << 20;

// A stored word counted down as the 32-bit program did (wrapping).
int32_t CountDown(int32_t v) { return int32_t(uint32_t(v) - 1u); }

}  // namespace

// ---- 12: falling petals ----

CEffectPetals::CEffectPetals(CEffectLayerManager* manager)
    : CFallingSprites(manager, 1, 0, "sys\\eff_saku", 1, kPetals, kPetalSize, kPetalRow) {}

// Fills the sway tables for periods 30 to 39, then gives the petals their kinds and places. The x
// steps are differences along one cosine wave, so over a whole period they add up to about 0 and
// cause no lasting drift. The y steps run through half a sine wave twice a period, from -240 up to
// about 60.
void CEffectPetals::Configure(int, int) {
  for (int period = 30; period < 40; ++period) {
    for (int j = 0; j < period; ++j) {
      const int quarter = period / 4;
      swayX_[size_t(period - 30)][size_t(j)] =
          int((std::cos(6.28318 * (quarter + j + 1) / period) - std::cos(6.28318 * (quarter + j) / period)) * 2000 +
              0.5);
      swayY_[size_t(period - 30)][size_t(j)] = int((std::sin(6.28318 * (j % (period / 2)) / period) - 0.8) * 300);
    }
  }
  // Gives 50 small, 35 medium and 115 large petals. The kind has to be set first, since Spawn
  // divides by the kind's cell size.
  for (int i = 0; i < kPetals; ++i) sprites_[size_t(i)].kind = i < 50 ? 2 : i < 85 ? 1 : 0;
  for (Sprite& p : sprites_) Spawn(p);
}

void CEffectPetals::Spawn(Sprite& p) {
  p.cell = 0;
  p.x = fx::RandMod(int64_t(ScreenW()) * 40);
  p.y = fx::RandMod(int64_t(ScreenH()) * 40);
  p.speedX = base::Rand() % 600 - 300;
  p.speedY = base::Rand() % 150 + 200;
  p.phase = 0;
  p.period = base::Rand() % 10 + 30;
  // Scales the place by cell size: a draw of 1000 becomes 2000 for a large petal and 8000 for a
  // small one. The speeds are not scaled, so small petals take longer to cross their range.
  p.x = p.x * 64 / kPetalSize[p.kind];
  p.y = p.y * 64 / kPetalSize[p.kind];
  Place(p);
}

void CEffectPetals::MoveAll() {
  for (Sprite& p : sprites_) {
    p.phase = (p.phase + 1) % p.period;
    p.x += p.speedX + swayX_[size_t(p.period - 30)][size_t(p.phase)];
    p.y += p.speedY + swayY_[size_t(p.period - 30)][size_t(p.phase)];
    // The cells run 0, 1, 2, 3, 4, 3, 2, 1 over a period.
    const int c = p.phase * 8 / p.period;
    p.cell = c < 5 ? c : 8 - c;
    Fall(p);
  }
}

int CEffectPetals::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params, 3);
  p.Or(0, 0);
  p.Or(1, 2);
  p.p[2] = std::clamp(p.Or(2, kPetals / 2), 0, kPetals);
  return Begin(record, 12, 99999, p, 3);
}

void CEffectPetals::Draw(EffectLayer& record, int) { DrawSprites(record.params[2], record.params[0], record.params[1]); }

// ---- 13: rain ----

int CEffectRain::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params, 8);
  p.Or(0, 20);
  p.p[1] = std::clamp(p.Or(1, 30), -kMaxSlant, kMaxSlant);
  p.p[2] = std::clamp(p.Or(2, 100), 0, kMaxDrops);
  p.p[3] = std::clamp(p.Or(3, 60), 1, kMaxRainSpeed);
  if (p.Or(4, 80) <= 0) p.p[4] = 1;
  // Evaluated from the inside out: green falls back to red and blue to green, so a call that gives
  // just red 128 rains in grey 128.
  p.Or(7, p.Or(6, p.Or(5, 255)));
  Begin(record, 13, p.p[0], p, 8);
  // The settings and drops belong to the object, and Step and Draw ignore the record, so the
  // latest Start decides how the rain looks.
  slant_ = p.p[1];
  count_ = p.p[2];
  speed_ = p.p[3];
  length_ = p.p[4];
  r_ = p.p[5];
  g_ = p.p[6];
  b_ = p.p[7];
  const int64_t h = ScreenH();
  for (int i = 0; i < count_; ++i) {
    Drop& d = drops_[size_t(i)];
    Spawn(d);
    // Replaces the start above the screen that Spawn chose: the drops are scattered over rows
    // -length_ to h - 1, so rain fills the screen from the first frame.
    d.y = (fx::RandMod(h + length_) - length_) * 256;
  }
  return 1;
}

void CEffectRain::Spawn(Drop& d) {
  const int64_t w = ScreenW(), h = ScreenH();
  const int64_t base = std::max<int64_t>(speed_, 1), spread = std::max<int64_t>(base / 2, 1);
  const int64_t slant = base::Rand() % 16 + slant_ - 8;
  // Pixels a drop shifts sideways over the screen's height: h = 600 and slant 30 give 70. The
  // start range is widened by that much on both sides, so slanted rain also reaches the corners.
  const int64_t travel = std::abs(h * slant / 256);
  d.x = (fx::RandMod(w + 2 * travel) - travel) * 256;
  d.y = -fx::RandMod(base) * 256;
  d.speed = base + fx::RandMod(spread);
  d.length = std::max<int64_t>(length_ / 2, 1) + fx::RandMod(std::max<int64_t>(length_, 1));
  d.slope = slant * 256;
}

void CEffectRain::Step(EffectLayer&, int) {
  const int64_t bottom = int64_t(ScreenH()) * 256;
  for (int i = 0; i < count_; ++i) {
    Drop& d = drops_[size_t(i)];
    // Rows per step times 1/65536 pixel per row, brought to 1/256 pixel: speed 60 with slope 7680
    // adds 1800, about 7 pixels.
    d.x += d.speed * d.slope / 256;
    d.y += d.speed * 256;
    // y is the streak's upper end, so a drop is reborn only after the whole streak has left the
    // screen.
    if (d.y >= bottom) Spawn(d);
  }
}

void CEffectRain::Draw(EffectLayer&, int) {
  uint32_t* screen = GetScreenPixels();
  if (!screen) return;
  const int64_t w = GetScreenWidth(), h = GetScreenHeight();
  const uint32_t colour = uint32_t(r_) << 16 | uint32_t(g_) << 8 | uint32_t(b_);
  for (int i = 0; i < count_; ++i) {
    const Drop& d = drops_[size_t(i)];
    int64_t top = d.y / 256, length = d.length, x = d.x;
    if (top >= h) continue;
    // The part above the screen is cut.
    if (top < 0) {
      length += top;
      if (length <= 0) continue;
      // top is negative here, so x moves on along the slant by the rows cut off: 10 rows at slope
      // 7680 add 300, a little over one pixel.
      x -= d.slope * top / 256;
      top = 0;
    }
    if (length <= 0) continue;
    const int64_t rows = std::min(length, h - top);
    int64_t sum = 0;
    for (int64_t k = 0; k < rows; ++k, sum += d.slope) {
      // Adding 128, half a pixel, rounds to the nearest column.
      const int64_t m = sum / 256 + x + 128;
      if (m >= 0 && m < w * 256) screen[size_t((top + k) * w + (m >> 8))] = colour;
    }
  }
}

// ---- 55: flicker lines ----

int CEffectFlickerLines::Start(EffectLayer& record, int count, const int32_t* params, int) {
  const int w = ScreenW(), h = ScreenH();
  Params p = ReadParams(count, params, 13);
  const int32_t defaults[13] = {20, 0, 0, w, h, 3, 1, 128, 128, 128, 200, 80, 30};
  for (int k = 0; k < 13; ++k) p.Or(k, defaults[k]);
  p.p[5] = std::clamp(p.p[5], 0, kMaxLines);
  p.p[6] = std::clamp(p.p[6], 1, 4);
  // The line width p[6] is clamped before this because the limits use it, and the extents below
  // use the clamped corner in turn. std::clamp would need low <= high, which a screen narrower
  // than the line would break.
  p.p[1] = std::min(std::max(p.p[1], 0), w - p.p[6]);
  p.p[2] = std::min(std::max(p.p[2], 0), h - p.p[6]);
  p.p[3] = std::min(p.p[3], w - p.p[1]);
  p.p[4] = std::min(p.p[4], h - p.p[2]);
  Begin(record, 55, 9999, p, 13);
  for (int i = 0; i < p.p[5]; ++i) Spawn(record, i);
  return 1;
}

namespace {

// rand() % 1024 + 128, negated for half the values of a second draw.
int32_t NewLineSpeed() {
  const int32_t speed = base::Rand() % 1024 + 128;
  return base::Rand() % 100 < 50 ? -speed : speed;
}

}  // namespace

void CEffectFlickerLines::Spawn(EffectLayer& record, int i) {
  const int32_t* p = record.params;
  int32_t* line = &record.privateWords[i * kLineWords];
  line[2] = base::Rand() % 20 + 10;
  // The life varies by less than p[11] percent either way: 200 and 80 give g = 160 and a life of
  // 41 to 359.
  const int64_t g = std::max<int64_t>(1, int64_t(p[10]) * std::max(p[11], 1) / 100);
  int64_t r = fx::RandMod(g);
  if (base::Rand() % 100 < 50) r = -r;
  line[3] = fx::ToInt(std::max<int64_t>(1, p[10] + r));
  line[0] = fx::ToInt((p[1] + fx::RandMod(std::max<int64_t>(1, int64_t(p[3]) - p[6] + 1))) * 256);
  line[1] = NewLineSpeed();
}

// Moves the lines as well as drawing them, so the motion advances with each call. The life timer
// comes first, then the timer for a new speed, then the step with its bounce, and last the chance
// to be seen.
void CEffectFlickerLines::Draw(EffectLayer& record, int) {
  const int32_t* p = record.params;
  const int n = std::clamp(p[5], 0, kMaxLines);
  const int64_t w = GetScreenWidth(), h = GetScreenHeight();
  for (int i = 0; i < n; ++i) {
    int32_t* line = &record.privateWords[i * kLineWords];
    line[3] = CountDown(line[3]);
    if (line[3] <= 0) Spawn(record, i);
    line[2] = CountDown(line[2]);
    if (line[2] <= 0) {
      line[2] = base::Rand() % 20 + 10;
      line[1] = NewLineSpeed();
    }
    int64_t t = int64_t(line[0]) + line[1];
    const int64_t right = (int64_t(p[1]) + p[3] - p[6] + 1) * 256, left = int64_t(p[1]) * 256;
    if (t >= right) {
      line[1] = fx::ToInt(-int64_t(line[1]));
      t = right - 1;
    }
    // Tested after the right edge, so in an area without room the line ends up at the left edge.
    if (t < left) {
      line[1] = fx::ToInt(-int64_t(line[1]));
      t = left;
    }
    line[0] = fx::ToInt(t);
    // A line that stays dark in this call has still moved and aged.
    if (base::Rand() % 100 < p[12]) {
      // Held to the screen: a stored record may hold any values.
      FillRect(int(fx::Bound(line[0] / 256, -w, w)), int(fx::Bound(p[2], -h, h)), std::clamp(p[6], 1, 4),
               int(fx::Bound(p[4], 0, h)), p[7], p[8], p[9]);
    }
  }
}
