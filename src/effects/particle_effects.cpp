// Effects 42, 70, 71.

#include "effects/particle_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/random.h"
#include "effects/effect_kernels.h"
#include "effects/effect_layer_manager.h"
#include "transitions/tween_value.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"

namespace {

constexpr int kStampSide = 64;
constexpr int kMaxSparks = 20;
constexpr int kGlowWords = 20;
constexpr int kSpriteWords = 24;
constexpr int kLayers = 16;

// A sway offset: the integer part of a double, held to a range where the
// positions it moves stay inside 64 bits.
int64_t Offset(double v) { return int64_t(std::clamp(v, -1e15, 1e15)); }

// The common start of the particle effects with more than sixteen words.
void BeginLong(EffectLayer& record, int number, const fx::LongParams& p, int words) {
  record.active = 1;
  record.effect = number;
  record.counter = 0;
  record.duration = p.p[0];
  fx::StoreLongParams(record, p, words);
}

}  // namespace

// ---- 42: sparkles ----

CEffectSparkle::CEffectSparkle(CEffectLayerManager* manager)
    : COverlayEffect(manager, 1, 1, 5), picture_(std::make_unique<CPicture>(kStampSide, kStampSide, 0)) {
  loaded_ = picture_->LoadDWQ("sys\\kirakira") ? 1 : 0;
  const fx::PictureView view = fx::ViewPicture(picture_.get());
  // If the picture is missing or smaller than the stamp, intensity_ stays empty, and Draw takes
  // that as the sign to do nothing.
  if (!loaded_ || !view || view.width < kStampSide || view.height < kStampSide) return;
  intensity_.resize(kStampSide * kStampSide);
  for (int y = 0; y < kStampSide; ++y)
    for (int x = 0; x < kStampSide; ++x)
      intensity_[size_t(y * kStampSide + x)] = int32_t(view.pixels[size_t(y) * size_t(view.width) + size_t(x)] & 0xFF);
}

CEffectSparkle::~CEffectSparkle() = default;

int CEffectSparkle::Start(EffectLayer& record, int count, const int32_t* params, int) {
  const int w = ScreenW(), h = ScreenH();
  Params p = ReadParams(count, params, 5);
  p.p[0] = std::clamp(p.Or(0, 20), 1, kMaxSparks);
  // The centre keeps 32 pixels, half a stamp, from each border. On a screen under 64 pixels the
  // range is empty and Bound gives 32.
  p.p[1] = int32_t(fx::Bound(p.Or(1, 32), 32, w - 32));
  p.p[2] = int32_t(fx::Bound(p.Or(2, 32), 32, h - 32));
  // The area sizes divide: at least 1 after the limits.
  p.p[3] = std::max(std::min(std::max(p.Or(3, w - 64), 1), w - 33 - p.p[1]), 1);
  p.p[4] = std::max(std::min(std::max(p.Or(4, h - 64), 1), h - 33 - p.p[2]), 1);
  // Spawn reads the record's words, so they must be stored before the loop.
  Begin(record, 42, 99999, p, 5);
  for (int i = 0; i < p.p[0]; ++i) {
    Spark& s = sparks_[size_t(i)];
    Spawn(record, s);
    // A random age keeps the sparks from pulsing together. Spawn has just set a life of at least
    // 5, so the remainder is defined.
    s.age = base::Rand() % s.life;
  }
  return 1;
}

void CEffectSparkle::Spawn(const EffectLayer& record, Spark& s) {
  const int32_t* p = record.params;
  const int64_t w = ScreenW(), h = ScreenH();
  s.age = 0;
  s.life = base::Rand() % 8 + 5;
  // Taking off 32 turns a centre into the stamp's corner, which is then held to the limits. With
  // p[1] = 100 and p[3] = 50 the corner falls in 68..117.
  s.x = int(fx::Bound(p[1] + fx::RandMod(p[3]) - 32, 32, w - 32));
  s.y = int(fx::Bound(p[2] + fx::RandMod(p[4]) - 32, 32, h - 32));
}

void CEffectSparkle::Draw(EffectLayer& record, int) {
  uint32_t* screen = GetScreenPixels();
  if (intensity_.empty() || !screen) return;
  const int w = GetScreenWidth(), h = GetScreenHeight();
  const int n = std::clamp(record.params[0], 1, kMaxSparks);
  for (int i = 0; i < n; ++i) {
    Spark& s = sparks_[size_t(i)];
    // Ages advance per draw. A spark at the end of its life starts again elsewhere in the same
    // draw, so the number of sparks stays constant.
    if (s.age + 1 < s.life)
      ++s.age;
    else
      Spawn(record, s);
    // About seven tenths of the life is spent brightening and the rest fading, each at least 1
    // because both divide. A life of 10 gives 7 and 3.
    const int b = std::max(s.life, 1), rise = std::max(1, (7 * b + 5) / 10), fall = std::max(1, b - rise);
    // The strength in percent peaks when age equals rise. With a life of 10, age 3 gives 300 / 7 =
    // 42, age 7 gives 100 and age 8 gives 200 / 3 = 66.
    const int e = std::clamp(s.age > rise ? (b - s.age) * 100 / fall : s.age * 100 / rise, 0, 100);
    // This amount is subtracted from the stamp instead of scaling it, so faint outer parts vanish
    // first and the spark shrinks as it fades. At 66 percent k = 255 - 168 = 87, and a stamp value
    // of 200 adds 113.
    const int k = 255 - e * 255 / 100;
    // The stamp's corner as placed; the rows and columns past the screen are cut.
    const int x0 = int(fx::Bound(s.x, 32, w - 32)), y0 = int(fx::Bound(s.y, 32, h - 32));
    for (int y = std::max(y0, 0); y < std::min(y0 + kStampSide, h); ++y) {
      const int32_t* row = &intensity_[size_t((y - y0) * kStampSide)];
      uint32_t* line = screen + size_t(y) * size_t(w);
      for (int x = std::max(x0, 0); x < std::min(x0 + kStampSide, w); ++x) {
        const int32_t v = row[x - x0];
        if (v != 0) line[x] = fx::SatAdd(line[x], uint32_t(std::max(0, v - k)) * 0x01010101u);
      }
    }
  }
}

// ---- 71: glowing particles ----

CEffectGlowParticles::CEffectGlowParticles(CEffectLayerManager* manager) : COverlayEffect(manager, 0, 1, 20) {
  // The whole pool is made ready here because a Start with word 12 set spawns nothing.
  for (Particle& q : particles_) Spawn(q);
}

int CEffectGlowParticles::Start(EffectLayer& record, int count, const int32_t* params, int) {
  const int w = ScreenW(), h = ScreenH();
  fx::LongParams p = fx::ReadLongParams(count, params, kGlowWords);
  const int32_t defaults[18] = {20, 100, w, h - 180, 100, 100, 100, 100, 255, 255, 255, 0, 0, 0, 100, 15, -1, 20};
  for (int k = 0; k < 18; ++k) p.Or(k, defaults[k]);
  p.p[4] = std::max(p.p[4], 1);
  p.p[5] = std::max(p.p[5], 1);
  // The first particle lies inside the pool, and the range ends at its end.
  p.p[13] = std::clamp(p.p[13], 0, kParticles - 1);
  p.p[1] = std::clamp(p.p[1], 0, kParticles - p.p[13]);
  p.p[15] = std::max(p.p[15], 1);
  BeginLong(record, 71, p, kGlowWords);
  // With word 12 set the new words are stored but the particles keep their places and speeds; Draw
  // picks up the new settings from the record.
  if (p.p[12] != 0) return 1;
  // Spawn works from the members, so they must be set before the loop below.
  TakeSettings(p.p);
  if (angle_ == -1) {
    swayX_ = 0.2;
    swayY_ = 0;
  } else {
    // The angle in degrees becomes a sway direction of length 0.2: 0 sways along x and 90 along y.
    // The value -1 means no fixed direction, and Move then chooses the axis.
    const double a = angle_ * 6.28318 / 360;
    swayX_ = 0.2 * std::cos(a);
    swayY_ = 0.2 * std::sin(a);
  }
  for (int i = p.p[13]; i < p.p[13] + p.p[1]; ++i) Spawn(particles_[size_t(i)]);
  return 1;
}

// Draw calls this again with the record's words before moving anything, since the members are
// shared by the layers. The divisors are therefore held to 1 here as well as in Start.
void CEffectGlowParticles::TakeSettings(const int32_t* p) {
  areaX_ = p[2];
  areaY_ = p[3];
  areaW_ = std::max(p[4], 1);
  areaH_ = std::max(p[5], 1);
  speedX_ = p[6];
  speedY_ = p[7];
  respawn_ = p[11];
  period_ = std::max(p[15], 1);
  angle_ = p[16];
  sway_ = p[17];
}

void CEffectGlowParticles::Spawn(Particle& q) {
  // Positions and speeds are in 1/256 pixel, so slow motion keeps its fractions.
  q.x = (fx::RandMod(areaW_) + areaX_) * 256;
  q.y = (fx::RandMod(areaH_) + areaY_) * 256;
  // The spread is half the speed, centred on it: a speed of 4 gives 768..1279, or 3 to just under
  // 5 pixels a draw. At speed 0 the range is 1, so the particle has no drift on that axis.
  const int64_t e = std::max<int64_t>(1, std::abs(speedX_ * 256 / 2)), f = std::max<int64_t>(1, std::abs(speedY_ * 256 / 2));
  q.speedX = speedX_ * 256 + fx::RandMod(e) - e / 2;
  q.speedY = speedY_ * 256 + fx::RandMod(f) - f / 2;
  // The sway's period varies from one to almost five times the base: 15 gives 15..74. It is at
  // least 1, because 0 marks a particle that has left.
  q.period = period_ + fx::RandMod(4 * period_);
  q.phase = fx::RandMod(q.period);
}

void CEffectGlowParticles::Move(Particle& q) {
  // A particle with period 0 is gone. Without respawning it stays so, and this early return also
  // keeps the remainder below from dividing by 0.
  if (q.period == 0) {
    if (!respawn_) return;
    Spawn(q);
  }
  q.phase = (q.phase + 1) % q.period;
  // The sway is added to the position in every draw like a speed, and its positive and negative
  // halves roughly cancel over one period.
  double s = std::cos(6.28318 * double(q.phase) / double(q.period)) * double(sway_ * 256);
  int64_t dx = 0, dy = 0;
  if (angle_ == -1) {
    // Sideways to the main motion.
    s = s * 0.2 + 0.5;
    if (std::abs(q.speedY) < std::abs(q.speedX))
      dy = Offset(s);
    else
      dx = Offset(s);
  } else {
    dx = Offset(s * swayX_ + 0.5);
    dy = Offset(s * swayY_ + 0.5);
  }
  q.x += q.speedX + dx;
  q.y += q.speedY + dy;
  const int64_t x = q.x / 256, y = q.y / 256;
  // A particle only leaves through a border it is moving towards, so one spawned outside the
  // screen can still drift in.
  if ((q.speedX < 0 && x < left_) || (q.speedX > 0 && x > right_) || (q.speedY < 0 && y < top_) ||
      (q.speedY > 0 && y > bottom_))
    q.period = 0;
}

void CEffectGlowParticles::MakeStamp(const int32_t* p, int64_t w) {
  for (int k = 0; k < 64; ++k) {
    // The odd values -7..7 measure twice the distance from the middle of the 8 by 8 stamp, which
    // lies between pixels.
    const int b = (k / 8) * 2 - 7, c = (k % 8) * 2 - 7;
    const double d = std::sqrt(double(b * b + c * c));
    // The loss of light grows with the square of the distance. At full strength a channel of 255
    // gives 251 at the four middle pixels and about 59 in the corners.
    const int64_t e = int64_t(2 * d * d);
    uint32_t add = 0, sub = 0;
    for (int channel = 0; channel < 3; ++channel) {
      const int64_t m = p[8 + channel];
      const int shift = 16 - 8 * channel;
      // A negative channel takes light away. Both signs end as positive bytes in their own word,
      // because the saturating operations work on unsigned bytes: -255 gives 251 to subtract in
      // the middle.
      if (m < 0)
        sub |= uint32_t(std::clamp<int64_t>((m + e) * w / -100, 0, 255)) << shift;
      else
        add |= uint32_t(std::clamp<int64_t>((m - e) * w / 100, 0, 255)) << shift;
    }
    add_[size_t(k)] = add;
    sub_[size_t(k)] = sub;
  }
}

void CEffectGlowParticles::Draw(EffectLayer& record, int) {
  int32_t p[kGlowWords];
  fx::LoadLongParams(record, p, kGlowWords);
  TakeSettings(p);
  const int w = GetScreenWidth(), h = GetScreenHeight();
  left_ = 4;
  top_ = 4;
  right_ = w - 4;
  bottom_ = h - 4;
  // The sum is taken in 64 bits and cut at the pool's end, so the stored words cannot lead outside
  // particles_.
  const int first = std::clamp(p[13], 0, kParticles - 1), last = int(std::min<int64_t>(int64_t(first) + std::max(p[1], 0), kParticles));
  // The particles move before the screen is tested, so their motion continues even when nothing
  // can be drawn.
  for (int i = first; i < last; ++i) Move(particles_[size_t(i)]);
  const int64_t duration = std::max(record.duration, 1);
  // The strength goes from 100 percent at counter 0 to word 14 at the end. With word 14 = 0 and a
  // duration of 20, counter 5 gives 5 * -100 / 20 + 100 = 75.
  MakeStamp(p, std::clamp<int64_t>(int64_t(record.counter) * (int64_t(p[14]) - 100) / duration + 100, 0, 100));
  uint32_t* screen = GetScreenPixels();
  if (!screen) return;
  for (int i = first; i < last; ++i) {
    const Particle& q = particles_[size_t(i)];
    const int64_t x = q.x / 256, y = q.y / 256;
    // A stamp covers x - 4..x + 3 and the same in y. This margin keeps it wholly on the screen, so
    // the pixel loop needs no clipping; a particle nearer the border is left out entirely.
    if (q.period == 0 || x < 4 || x >= w - 4 || y < 4 || y >= h - 4) continue;
    for (int k = 0; k < 64; ++k) {
      uint32_t& pixel = screen[size_t(y - 4 + k / 8) * size_t(w) + size_t(x - 4 + k % 8)];
      pixel = fx::SatSub(fx::SatAdd(pixel, add_[size_t(k)]), sub_[size_t(k)]);
    }
  }
}

// ---- 70: sprite particles ----

CEffectSpriteParticles::CEffectSpriteParticles(CEffectLayerManager* manager)
    : COverlayEffect(manager, 0, 1, 24), particles_(size_t(kPerLayer * kLayers)) {
  // Every layer's block is filled, so a layer whose Start spawned nothing still has valid
  // particles to move.
  for (Particle& q : particles_) Spawn(q);
}

int CEffectSpriteParticles::Start(EffectLayer& record, int count, const int32_t* params, int layer) {
  fx::LongParams p = fx::ReadLongParams(count, params, kSpriteWords);
  const int32_t defaults[22] = {20, 100, 100, 100, 0, 1, 600, 300, 100, -100, 10, 0, 0, 0, 100, 100, 100, 50, 1, 1, 0, 0};
  for (int k = 0; k < 22; ++k) p.Or(k, defaults[k]);
  p.p[1] = std::clamp(p.p[1], 1, kPerLayer);
  p.p[5] = std::max(p.p[5], 1);
  p.p[8] = std::max(p.p[8], 1);  // the spread divides
  p.p[13] = std::clamp(p.p[13], 0, kPerLayer - 1);
  p.p[1] = std::min(p.p[1], kPerLayer - p.p[13]);
  p.p[18] = std::max(p.p[18], 1);
  BeginLong(record, 70, p, kSpriteWords);
  if (p.p[12] != 0) return 1;
  TakeSettings(p.p);
  // Each layer owns kPerLayer particles in a row, so a start on one layer leaves the others'
  // particles alone.
  const int block = fx::ClampLayerArg(layer) * kPerLayer;
  for (int i = 0; i < p.p[1]; ++i) Spawn(particles_[size_t(block + i)]);
  return 1;
}

// All layers share these members, so Draw loads them from its own record before it moves a block.
void CEffectSpriteParticles::TakeSettings(const int32_t* p) {
  kinds_ = std::max(p[5], 1);
  centreX_ = p[6];
  centreY_ = p[7];
  spread_ = std::max(p[8], 1);
  speedX_ = p[9];
  speedY_ = p[10];
  respawn_ = p[11];
  frames_ = std::max(p[18], 1);
  reverse_ = p[19];
  period_ = p[17];
}

void CEffectSpriteParticles::Spawn(Particle& q) {
  // One number holds both kind and frame: with 4 frames and 3 kinds the cells are 0..11, and cell
  // 6 is kind 1, frame 2.
  q.cell = fx::RandMod(frames_ * kinds_);
  q.x = (fx::RandMod(2 * spread_) + centreX_ - spread_ / 2) * 100;
  q.y = (fx::RandMod(2 * spread_) + centreY_ - spread_ / 2) * 100;
  // Positions and speeds are in 1/100 pixel here. A speed of -100 has a spread of 5000 and gives
  // -12500..-7501.
  const int64_t h = std::max<int64_t>(1, std::abs(speedX_ * 100 / 2)), l = std::max<int64_t>(1, std::abs(speedY_ * 100 / 2));
  q.speedX = speedX_ * 100 + fx::RandMod(h) - h / 2;
  q.speedY = speedY_ * 100 + fx::RandMod(l) - l / 2;
  // A period base below -3 would give a period of 0 or less, which divides.
  q.period = std::max<int64_t>(fx::RandMod(std::max<int64_t>(1, period_)) + period_ / 2 + 2, 1);
  q.phase = fx::RandMod(q.period);
  q.reverse = 0;
  if (reverse_ && base::Rand() % 100 < 50) q.reverse = 1;
}

void CEffectSpriteParticles::Move(Particle& q) {
  // A cell of -1 marks a particle that has left; it must be caught before the cell is divided into
  // kind and frame.
  if (q.cell == -1) {
    if (!respawn_) return;
    Spawn(q);
  }
  // The frame steps round within its kind. With 4 frames, cell 7 goes forward to 4, and cell 4
  // goes backward to 7; adding frames_ - 1 instead of taking 1 off keeps the remainder from
  // turning negative.
  if (frames_ > 1)
    q.cell = frames_ * (q.cell / frames_) + (q.cell % frames_ + (q.reverse ? frames_ - 1 : frames_ + 1)) % frames_;
  q.phase = (q.phase + 1) % q.period;
  const double m = std::cos(6.28318 * double(q.phase) / double(q.period));
  // The sway factors and the borders come from Draw, which must set them before it calls Move.
  q.x += q.speedX + Offset(m * swayX_ * 0.2 + 0.5);
  q.y += q.speedY + Offset(m * swayY_ * 0.2 + 0.5);
  const int64_t x = q.x / 100, y = q.y / 100;
  if ((q.speedX >= 0 && x > right_) || (q.speedX < 0 && x < left_) || (q.speedY >= 0 && y > bottom_) ||
      (q.speedY < 0 && y < top_))
    q.cell = -1;
}

void CEffectSpriteParticles::Draw(EffectLayer& record, int layer) {
  int32_t p[kSpriteWords];
  fx::LoadLongParams(record, p, kSpriteWords);
  // These cases return before Move, so the particles stand still as well as staying unseen.
  if (record.counter >= record.duration || p[4] == -1 || record.pictureIndex == -1) return;
  const int l = fx::ClampLayerArg(layer);
  CPicture* sheet = manager_->GetLayerPicture(l);
  const int64_t pw = sheet->GetWidth(), ph = sheet->GetHeight(), cw = p[2], ch = p[3];
  // The sheet must hold at least one whole cell each way; this also keeps columns above 0 for the
  // divisions below.
  if (pw < 1 || ph < 1 || cw < 1 || ch < 1 || pw / cw < 1 || ph / ch < 1) return;
  const int64_t columns = pw / cw;
  TakeSettings(p);
  // The borders lie half a cell outside the screen, so a centred sprite has left the view before
  // its particle ends.
  left_ = -cw / 2;
  top_ = -ch / 2;
  right_ = ScreenW() + cw / 2;
  bottom_ = ScreenH() + ch / 2;
  // Sway at right angles to the base motion.
  swayX_ = -double(speedY_) * p[16];
  swayY_ = double(speedX_) * p[16];
  // The same limits as in Start are applied to the stored words, so the block is never overrun.
  const int n = std::min(std::clamp(p[1], 1, kPerLayer), kPerLayer - std::clamp(p[13], 0, kPerLayer - 1));
  Particle* block = &particles_[size_t(l * kPerLayer)];
  for (int i = 0; i < n; ++i) Move(block[i]);
  int rc = TweenValue(record.counter, record.duration, p[15], p[14], p[21], p[20]);
  // The particles have already moved here, so they travel on while the picture is fully faded out.
  if (rc <= 0) return;
  rc = std::min(rc, 100);
  for (int i = 0; i < n; ++i) {
    const Particle& q = block[i];
    const int64_t x = q.x / 100, y = q.y / 100;
    if (q.cell == -1 || x < left_ || x >= right_ || y < top_ || y >= bottom_) continue;
    const int dx = fx::ToInt(x - cw / 2), dy = fx::ToInt(y - ch / 2);
    // Cells are numbered row by row in the sheet. With 5 columns of 100 by 100 cells, cell 7 is
    // column 2 of row 1, so its corner is at (200, 100).
    const int sx = fx::ToInt((q.cell % columns) * cw), sy = fx::ToInt((q.cell / columns) * ch);
    if (rc == 100)
      sheet->BltRect(dx, dy, sx, sy, int(cw), int(ch), 1);
    else
      sheet->BltTranslucentKeyed(dx, dy, sx, sy, int(cw), int(ch), rc);
  }
}
