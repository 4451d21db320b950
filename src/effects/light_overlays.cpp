// Effects 15, 26, 51, 85.

#include "effects/light_overlays.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/random.h"
#include "effects/effect_kernels.h"
#include "graphics/screen_buffer.h"

namespace {

constexpr int kMaxOrbs = 20;
constexpr int kMaxStreaks = 100;
constexpr int kShaftsDrawn = 5;
constexpr int kShaftWidth = 48;
constexpr int kFadeLength = 64;

// A light value on all four bytes of a pixel.
uint32_t Grey(int64_t v) { return uint32_t(std::clamp<int64_t>(v, 0, 255)) * 0x01010101u; }

// Null stands for both no screen and a row outside it, so callers clip vertically by testing the
// result alone.
uint32_t* ScreenRow(int64_t y) {
  uint32_t* screen = GetScreenPixels();
  if (!screen || y < 0 || y >= GetScreenHeight()) return nullptr;
  return screen + size_t(y) * size_t(GetScreenWidth());
}

}  // namespace

// ---- 51: discs and rings of light along a moving line ----

int CEffectLightOrbs::Start(EffectLayer& record, int count, const int32_t* params, int) {
  const int w = ScreenW(), h = ScreenH();
  Params p = ReadParams(count, params, 11);
  const int32_t defaults[11] = {20, 10, 120, h - 40, -100, -100, w - 200, 3 * h / 4, w / 2, h / 2, 2};
  for (int k = 0; k < 11; ++k) p.Or(k, defaults[k]);
  // At least one orb keeps 150 / n from dividing by zero below, and at most twenty keeps the index
  // inside orbs_ and 150 / n above zero as a divisor.
  p.p[1] = std::clamp(p.p[1], 1, kMaxOrbs);
  Begin(record, 51, p.p[0], p, 16);
  const int n = p.p[1];
  int rings = 0;
  for (int j = 0; j < n; ++j) {
    Orb& o = orbs_[size_t(j)];
    o = Orb{};
    // The position is a percentage along the line, and orb j draws it from its own slot so the
    // orbs stay spread out. With n = 10, orb 0 gets 15..29 and orb 9 gets 150..164, which lies
    // past the line's far end.
    o.position = base::Rand() % (150 / n) + 150 * (j + 1) / n;
    o.radius = j == n - 1 ? base::Rand() % 12 + 12 : base::Rand() % 64 + 16;
    o.r = base::Rand() % 64 + 24;
    o.g = base::Rand() % 64 + 24;
    o.b = base::Rand() % 64 + 24;
    // An orb becomes a ring with a chance of 18 in 100 while the quota in word 10 lasts. The third
    // orb from the end takes a remaining place without luck: with n = 10 that is j = 7.
    if (rings < p.p[10] && (base::Rand() % 100 < 18 || j + 3 == n)) {
      o.ring = 1;
      o.radius = base::Rand() % 64 + 72;
      // The band between the two radii is 20 to 35 pixels wide.
      o.inner = std::max(o.radius - base::Rand() % 16 - 20, 3);
      o.r = base::Rand() % 24 + 10;
      o.g = base::Rand() % 24 + 10;
      o.b = base::Rand() % 24 + 10;
      ++rings;
    }
    o.blink = base::Rand() % 30 + 20;
  }
  return 1;
}

// The counter is held at the duration because Draw interpolates with it: a larger value would
// carry the line beyond its end position.
void CEffectLightOrbs::Step(EffectLayer& record, int) { record.counter = std::min(record.counter, record.duration); }

void CEffectLightOrbs::Draw(EffectLayer& record, int) {
  int64_t t = record.counter, d = record.duration;
  // Without a positive duration the line stands at its end position, and the division below stays
  // defined.
  if (d <= 0) t = d = 1;
  const int32_t* p = record.params;
  // Both ends of the line travel on their own, each from a start to an end point. With from = 120,
  // to = -100, t = 10 and d = 20 the result is 120 - 220 * 10 / 20 = 10.
  auto along = [t, d](int64_t from, int64_t to) { return from + (to - from) * t / d; };
  const int64_t x0 = along(p[2], p[4]), y0 = along(p[3], p[5]);
  const int64_t x1 = along(p[6], p[8]), y1 = along(p[7], p[9]);
  const int n = std::clamp(p[1], 1, kMaxOrbs);
  const int w = GetScreenWidth();
  for (int i = 0; i < n; ++i) {
    Orb& o = orbs_[size_t(i)];
    // Blinking is counted in draws, not in steps of the counter. An orb with blink = 20 is drawn
    // 19 times, left out on the 20th draw and then given a new wait of 30..89.
    if (o.blink-- <= 1) {
      o.blink = base::Rand() % 60 + 30;
      continue;
    }
    const int64_t x = x0 + o.position * (x1 - x0) / 100, y = y0 + o.position * (y1 - y0) / 100;
    const uint32_t add = uint32_t(o.r) << 16 | uint32_t(o.g) << 8 | uint32_t(o.b);
    // Rows start at 0 or lower down the screen, so a null row can only mean that the bottom is
    // passed or there is no screen; leaving the loop then loses nothing.
    for (int64_t row = std::max<int64_t>(y - o.radius, 0); row <= y + o.radius; ++row) {
      uint32_t* line = ScreenRow(row);
      if (!line) break;
      const int64_t dy = row - y;
      // Half the circle's width in this row by Pythagoras, rounded to nearest. dy never exceeds
      // the radius, so the root's argument is not negative.
      const int64_t half = int64_t(std::sqrt(double(o.radius * o.radius - dy * dy)) + 0.5);
      // Rows that cross the hole are lit in two runs, and the caps above and below it in one. Run
      // ends are exclusive: with radius 100, inner 70 and dy = 0 the columns are x - 100..x - 71
      // and x + 70..x + 99.
      if (o.ring && std::abs(dy) <= o.inner) {
        const int64_t in = int64_t(std::sqrt(double(o.inner * o.inner - dy * dy)) + 0.5);
        fx::AddToRun(line, w, x - half, x - in, add);
        fx::AddToRun(line, w, x + in, x + half, add);
      } else {
        fx::AddToRun(line, w, x - half, x + half + 1, add);
      }
    }
  }
}

// ---- 15: blinking light shafts ----

int CEffectLightShafts::Start(EffectLayer& record, int count, const int32_t* params, int) {
  const int64_t w = ScreenW(), h = ScreenH();
  Params p = ReadParams(count, params, 3);
  p.Or(0, 15);
  p.Or(1, 0);
  p.Or(2, 0);
  Begin(record, 15, p.p[0], p, 3);
  const int64_t dir = p.p[1];
  // Positions are in 1/256 pixel. A dir of 0 starts 192 pixels left of the screen and leans right,
  // while 1 starts 192 pixels right of it and leans left; the additions in the loop change sign in
  // the same way, so the fans mirror each other.
  int64_t x = (dir * (w + 384) - 192) * 256, step = 96 - dir * 192, f = (h / 2) * 1792;
  for (Shaft& s : shafts_) {
    s.x = x;
    s.step = step;
    // f starts at seven times (h / 2) * 256 and loses one such part per shaft, so each shaft
    // starts dimmer and reaches less far down. For h = 480 the first level is 61440 - 86016 =
    // -24576.
    s.level = f / 7 - 0x15000;
    s.on = 1;
    s.timer = base::Rand() % 40 + 20;
    x += 0x6000 - dir * 0xC000;
    step += 128 - dir * 256;
    f += (h / -2) * 256;
  }
  return 1;
}

void CEffectLightShafts::Draw(EffectLayer& record, int) {
  int64_t t = record.counter, d = record.duration;
  if (d <= 0) t = d = 1;
  const int w = GetScreenWidth(), rows = GetScreenHeight() / 2;
  for (int j = 0; j < kShaftsDrawn; ++j) {
    Shaft& s = shafts_[size_t(j)];
    // The timer counts down to 1, and the next draw switches the shaft. A lit phase is set to
    // 60..219 draws and a dark one to 1 or 2, which makes the darkness a short flicker.
    if (s.timer >= 2) {
      --s.timer;
    } else if (s.on) {
      s.on = 0;
      s.timer = base::Rand() % 2 + 1;
    } else {
      s.on = 1;
      s.timer = base::Rand() % 160 + 60;
    }
    if (!s.on) continue;
    // Over the whole run the level rises by 65536, or 256 steps of light. From -24576 the top
    // row's middle column goes from (-24576 + 49152) >> 8 = 96 up to 352, which Grey holds to 255.
    int64_t g = s.level + t * 65536 / d, x = s.x;
    // The level only falls down the rows: once below the limit, nothing more is lit.
    for (int row = 0; row < rows && g >= -0xC000; ++row, g -= 256, x += s.step) {
      // A row beside the screen is passed over, not the whole shaft, because the slant may bring
      // later rows into view. The left limit of -0x3000 is 48 pixels, the full shaft width.
      if (x < -0x3000 || (x >> 8) >= w + kShaftWidth) continue;
      uint32_t* line = ScreenRow(row);
      const int64_t column = x >> 8;
      for (int k = 0; k < kShaftWidth; ++k) {
        // The light rises towards the middle of the shaft and falls again: the 24th column adds 24
        // * 2048 = 0xC000, which is why the row loop can stop once g is below -0xC000.
        const int64_t px = column + k, level = g + 2048 * (k < 24 ? k : kShaftWidth - k);
        if (px < 0 || px >= w || level < 0) continue;
        line[px] = fx::SatAdd(line[px], Grey(level >> 8));
      }
    }
  }
}

// ---- 85: streaks of light crossing an area ----

int CEffectLightStreaks::Start(EffectLayer& record, int count, const int32_t* params, int layer) {
  const int w = ScreenW(), h = ScreenH();
  Params p = ReadParams(count, params, 12);
  const int32_t defaults[12] = {20, 10, 100, 3, 30, 255, 3, 3, 0, 0, w, h};
  for (int k = 0; k < 12; ++k) p.Or(k, defaults[k]);
  // The object holds 100 streaks.
  p.p[1] = std::clamp(p.p[1], 0, kMaxStreaks);
  // Draw begins a fade up to 80 pixels before a streak's end, so a length of 81 or more leaves at
  // least one solid pixel.
  if (p.p[2] <= 80) p.p[2] = 81;
  p.p[8] = std::clamp(p.p[8], 0, w - 1);
  p.p[9] = std::clamp(p.p[9], 0, h - 1);
  // The sizes are cut to what remains right of and below the corner, so the corner must have been
  // clamped first.
  p.p[10] = std::min(p.p[10], w - p.p[8]);
  p.p[11] = std::min(p.p[11], h - p.p[9]);
  // A streak with its twin rows covers three rows. On a 480-row screen a corner at row 479 leaves
  // a height of 1, which becomes 3 with the corner moved up to 477.
  if (p.p[11] < 3) {
    p.p[11] = 3;
    if (p.p[9] - 2 >= 0) p.p[9] -= 2;
  }
  Begin(record, 85, p.p[0], p, 12);
  // The streaks are made from the stored words, so Begin has to fill the record first.
  Restart(record, layer);
  return 1;
}

void CEffectLightStreaks::Restart(EffectLayer& record, int) {
  const int n = std::clamp(record.params[1], 0, kMaxStreaks);
  for (int i = 0; i < n; ++i) NewStreak(record, streaks_[size_t(i)], true);
}

void CEffectLightStreaks::NewStreak(const EffectLayer& record, Streak& s, bool atStart) {
  const int32_t* p = record.params;
  const int64_t area = p[10], length = p[2], speed = p[4];
  // Two rows are held back because Draw uses row, row + 1 and row + 2.
  const int64_t rows = p[11] < 3 ? 1 : int64_t(p[11]) - 2;
  // The first streaks are scattered over the area and one length to either side. Later ones enter
  // from the side the motion comes from: right of the area for a negative speed, otherwise one to
  // two lengths left of it.
  if (atStart)
    s.x = p[8] + fx::RandMod(std::max<int64_t>(area + 2 * length, 1)) - length;
  else if (speed < 0)
    s.x = p[8] + area + fx::RandMod(length + 1);
  else
    s.x = p[8] + fx::RandMod(length + 1) - 2 * length;
  s.row = p[9] + fx::RandMod(rows);
  // The speed varies by about a quarter either way. For speed 30, l = 7 and the result is 23..36;
  // l is at least 1 so that the spread is never an empty range.
  const int64_t l = std::max<int64_t>(std::abs(speed) / 4, 1);
  s.speed = fx::RandMod(2 * l) + speed - l;
  s.length = length + fx::RandMod(std::max<int64_t>(length / 2, 1));
  s.twin = base::Rand() & 1;
}

void CEffectLightStreaks::Step(EffectLayer& record, int) {
  const int32_t* p = record.params;
  const int n = std::clamp(p[1], 0, kMaxStreaks);
  for (int i = 0; i < n; ++i) {
    Streak& s = streaks_[size_t(i)];
    s.x += s.speed;
    // The base speed decides which side counts as the exit. Leftwards a streak is replaced once it
    // starts more than 1.25 lengths before the area, 125 pixels for a length of 100; rightwards as
    // soon as its start passes the far edge.
    if ((p[4] <= 0 && s.x < p[8] - int64_t(p[2]) * 125 / 100) || (p[4] > 0 && s.x > int64_t(p[8]) + p[10]))
      NewStreak(record, s, false);
  }
}

void CEffectLightStreaks::Draw(EffectLayer& record, int) {
  const int32_t* p = record.params;
  // The colour words as the colour fills take them; the fades blend its
  // bytes, so no word can break their arithmetic.
  const uint32_t colour = fx::SpilledColour(p[5], p[6], p[7]);
  // Light stays inside both the area and the screen. The right end is added in 64 bits, so large
  // stored words cannot overflow.
  const int64_t lo = std::max<int64_t>(p[8], 0), hi = std::min<int64_t>(int64_t(p[8]) + p[10], GetScreenWidth());
  auto solid = [&](uint32_t* line, int64_t from, int64_t to) {
    for (int64_t x = std::max(from, lo); x < std::min(to, hi); ++x) line[x] = colour;
  };
  auto fade = [&](uint32_t* line, int64_t from) {
    for (int64_t x = std::max(from, lo); x < std::min(from + kFadeLength, hi); ++x) {
      // The weight depends on the distance from the fade's own start, so clipping on the left does
      // not shift the gradient. It runs from 255 down to 255 - 4 * 63 = 3 at the last of the 64
      // pixels.
      const int a = int(std::max<int64_t>(255 - 4 * (x - from), 0));
      line[x] = fx::EachByte(colour, line[x], [a](int k, int s) { return (k * a + s * (255 - a)) >> 8; });
    }
  };
  const int n = std::clamp(p[1], 0, kMaxStreaks);
  for (int i = 0; i < n; ++i) {
    const Streak& s = streaks_[size_t(i)];
    const int64_t end = s.x + s.length;
    if (uint32_t* line = ScreenRow(s.row + 1)) {
      solid(line, s.x, end - 64);
      fade(line, end - 64);
    }
    if (!s.twin) continue;
    if (uint32_t* line = ScreenRow(s.row)) {
      solid(line, s.x, end - 80);
      fade(line, end - 80);
    }
    if (uint32_t* line = ScreenRow(s.row + 2)) {
      solid(line, s.x, end - 64);
      fade(line, end - 80);
    }
  }
}

// ---- 26: glowing wavy screen edges ----

CEffectGlowingEdges::CEffectGlowingEdges(CEffectLayerManager* manager)
    : COverlayEffect(manager, 1, 1, 3),
      left_(size_t(std::max(ScreenH(), 0))),
      right_(size_t(std::max(ScreenH(), 0))) {}

int CEffectGlowingEdges::Start(EffectLayer& record, int, const int32_t*, int) {
  return Begin(record, 26, 99999, Params{}, 0);
}

// Each edge is the sum of two cosine waves over the rows, whose phases and strengths drift with
// frame_. The result depends only on frame_ and the screen size, so the arrays are rebuilt whole
// for every draw.
void CEffectGlowingEdges::FillEdges() {
  static constexpr double q[4] = {0.3, 0.22, 0.27, 0.19}, phi[4] = {2, 3, 5, 7}, m[4] = {15, 23, 17, 20};
  static constexpr double c[4] = {0, 4, 11, 15};
  static constexpr double s[4] = {0.0345698, 0.002178934, 0.04425678, 0.001234786};
  static constexpr double w[4] = {0.05145735, 0.0362343, 0.053232, 0.03417};
  const int n = frame_, h = int(left_.size()), width = ScreenW();
  double a[4];
  // The cosine plus 1.5 lies in 0.5..2.5, so an amplitude never reaches zero; the first one swings
  // between 7.5 and 37.5 pixels.
  for (int k = 0; k < 4; ++k) a[k] = (std::cos(n * q[k] + phi[k]) + 1.5) * m[k];
  // The edges of any row, also of rows beyond a small screen.
  auto edges = [&](int i, int32_t& l, int32_t& r) {
    double t[4];
    for (int k = 0; k < 4; ++k) t[k] = c[k] + s[k] * n * 3.14159 + i * w[k];
    l = int32_t(a[1] * std::cos(t[1]) + a[0] * std::cos(t[0]) + 0.5) + 64;
    r = int32_t(a[3] * std::cos(t[3]) + a[2] * std::cos(t[2]) + 0.5) + width - 64;
  };
  // Stored rows are read back and others computed, which keeps rows 100 and h - 101 usable on a
  // screen too low to have them.
  auto gap = [&](int i) {
    int32_t l, r;
    if (i >= 0 && i < h) return right_[size_t(i)] - left_[size_t(i)];
    edges(i, l, r);
    return r - l;
  };
  for (int i = 0; i < h; ++i) edges(i, left_[size_t(i)], right_[size_t(i)]);
  // The ends bend inwards.
  const int gTop = gap(100);
  for (int r = 0; r < 100 && r < h; ++r) {
    // A quarter sine wave moves each edge inwards by 0.4 of the gap at row 0 and by almost nothing
    // at row 99, so the curve joins the waves without a step. The limits 319 and 321 keep the
    // edges from crossing.
    const int bend = int(std::sin((100 - r) * 0.0025 * 6.28318) * gTop * 0.4);
    left_[size_t(r)] = std::min(left_[size_t(r)] + bend, 319);
    right_[size_t(r)] = std::max(right_[size_t(r)] - bend, 321);
  }
  const int gBottom = gap(h - 101);
  for (int e = 0; e < 100; ++e) {
    const int row = h - 100 + e;
    if (row < 0) continue;
    // Here the wave runs the other way: e = 0 gives no bend, and the last row gets nearly the full
    // 0.4 of the gap.
    const int bend = int(std::sin(e * 0.0025 * 6.28318) * gBottom * 0.4);
    left_[size_t(row)] = std::min(left_[size_t(row)] + bend, gBottom / 2 - 1);
    right_[size_t(row)] = std::max(right_[size_t(row)] - bend, gBottom / 2 + 1);
  }
}

void CEffectGlowingEdges::Draw(EffectLayer&, int) {
  // The animation runs on the object's own frame count, not on the record's counter.
  frame_ = frame_ + 1 > 100000000 ? 0 : frame_ + 1;
  FillEdges();
  // The arrays were sized when the object was made, so the row count is held to both them and the
  // present screen.
  const int w = GetScreenWidth(), h = std::min(GetScreenHeight(), int(left_.size()));
  auto glow = [w](uint32_t* line, int64_t x, int v) {
    for (int64_t px = x; px < x + 2; ++px)
      if (px >= 0 && px < w) line[px] = fx::SatAdd(line[px], Grey(v));
  };
  for (int row = 0; row < h; ++row) {
    uint32_t* line = ScreenRow(row);
    if (!line) return;
    int v = 0;
    // The glow starts from nothing 64 pixels inside the edge and gains 4 for every two pixels
    // outwards: 128 at the edge itself and 255 from 64 pixels beyond it. The test on x + 1 still
    // draws a pair that straddles column 0.
    for (int64_t x = int64_t(left_[size_t(row)]) + 64; x + 1 >= 0; x -= 2, v = std::min(v + 4, 255)) glow(line, x, v);
    v = 0;
    for (int64_t x = int64_t(right_[size_t(row)]) - 64; x < w; x += 2, v = std::min(v + 4, 255)) glow(line, x, v);
  }
}
