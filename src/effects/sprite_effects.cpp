// Effects 27, 56, 104, 108, 111.

#include "effects/sprite_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/random.h"
#include "effects/effect_layer_manager.h"
#include "graphics/picture.h"

namespace {

constexpr int32_t kEndless = 999999;
// Step puts the counter back once it passes this, long before it could run up to the stored
// duration of kEndless.
constexpr int32_t kCounterWrap = 10000;
// Sprites times words per sprite is the stretch of privateWords in use: 16 x 8 = 128 words here,
// 40 x 4 = 160 for the walkers. The clamps on the sprite counts keep every index inside it, so
// raise these only if the record has the room.
constexpr int kMaxJitterSprites = 16;
constexpr int kJitterWords = 8;
constexpr int kMaxBouncingSprites = 40;
constexpr int kBouncingWords = 4;
// More orbiting sprites than this only repeat positions and stall the frame.
constexpr int32_t kMaxOrbitSprites = 1000;

// A stored word counted as the 32-bit program did (wrapping).
int32_t Wrap(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

// Draws a cell of the layer's sheet, positions worked in 64 bits.
void DrawCell(CPicture* sheet, int64_t x, int64_t y, int64_t sx, int64_t sy, int64_t w, int64_t h) {
  sheet->BltRect(fx::ToInt(x), fx::ToInt(y), fx::ToInt(sx), fx::ToInt(sy), fx::ToInt(w), fx::ToInt(h), 1);
}

// The common start of the endless sprite effects: sixteen words stored.
int BeginEndless(EffectLayer& record, int number, const int32_t* p) {
  record.active = 1;
  record.effect = number;
  record.counter = 0;
  record.duration = kEndless;
  // The copy takes kEffectParamCount words whatever the caller was given, so p must point to that
  // many.
  std::copy(p, p + kEffectParamCount, record.params);
  return 1;
}

}  // namespace

// ---- 108 and 27: trembling sprites ----

CEffectJitterSprites::CEffectJitterSprites(CEffectLayerManager* manager, int number, int restartWith)
    : COverlayEffect(manager, 0, 0, restartWith), number_(number) {}

int CEffectJitterSprites::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params);
  const int32_t defaults[12] = {20, 32, 32, 1, 0, 1, 1, 1, 30, 0, 10, 100};
  for (int k = 0; k < 12; ++k) p.Or(k, defaults[k]);
  p.p[3] = std::clamp(p.p[3], 0, kMaxJitterSprites);
  p.p[5] = std::max(p.p[5], 1);  // the number of sheet columns divides
  // The parameters go into the record before the spawns, which read the sizes, times and edge from
  // there.
  BeginEndless(record, number_, p.p);
  for (int i = 0; i < p.p[3]; ++i) Spawn(record, i, true);
  return 1;
}

// Restarts sprite i with fresh timers and a random place. Word 6 is left alone, so a respawned
// sprite keeps its edge; only an initial spawn chooses one, and it must do so before Pin reads it.
void CEffectJitterSprites::Spawn(EffectLayer& record, int i, bool initial) {
  const int32_t* p = record.params;
  int32_t* s = &record.privateWords[i * kJitterWords];
  const int64_t shown = p[8], hidden = p[9];
  s[4] = 0;
  s[5] = 0;
  // A share hidden / (shown + hidden) of the sprites starts hidden, so they do not all appear
  // together: with 30 and 10, draws of 30..39 out of 40 hide a quarter. Respawned sprites skip
  // this test and start shown.
  if (initial && fx::RandMod(std::max<int64_t>(shown + hidden, 1)) >= shown)
    s[0] = 0;  // starts hidden
  else
    s[0] = fx::ToInt(std::max<int64_t>(fx::RandMod(std::max<int64_t>(shown, 1)) + shown / 2, 1));
  // Drawn for shown sprites too, as this timer runs only after s[0] has reached 0. It is at least
  // 1, so even with p9 = 0 a sprite goes undrawn between two showings.
  s[1] = fx::ToInt(std::max<int64_t>(fx::RandMod(std::max<int64_t>(hidden, 1)) + hidden / 2, 1));
  s[2] = int32_t(fx::RandMod(ScreenW()));
  s[3] = int32_t(fx::RandMod(ScreenH()));
  if (initial) ChooseEdge(record, s);
  Pin(record, s);
}

// Fixes only the coordinate across the edge and leaves the other free to tremble along it. On a
// screen 640 wide with cells of 32, edge 2 puts the centre at 624, so the cell covers 608..639.
void CEffectJitterSprites::Pin(const EffectLayer& record, int32_t* s) const {
  const int32_t* p = record.params;
  switch (EdgeOf(record, s)) {
    case 1: s[3] = p[2] / 2; break;
    case 2: s[2] = fx::ToInt(int64_t(ScreenW()) - p[1] / 2); break;
    case 3: s[3] = fx::ToInt(int64_t(ScreenH()) - p[2] / 2); break;
    case 4: s[2] = p[1] / 2; break;
    default: break;
  }
}

void CEffectJitterSprites::Step(EffectLayer& record, int) {
  if (record.counter > kCounterWrap) record.counter = 0;
  const int32_t* p = record.params;
  const int n = std::clamp(p[3], 0, kMaxJitterSprites);
  const int64_t jitter = p[10], w = ScreenW(), h = ScreenH();
  for (int i = 0; i < n; ++i) {
    int32_t* s = &record.privateWords[i * kJitterWords];
    if (s[0] > 0) {
      --s[0];
    } else {
      // The test uses the value before the decrement, so a timer of 3 respawns the sprite on the
      // third hidden step.
      const int32_t was = s[1];
      s[1] = Wrap(int64_t(was) - 1);
      if (was <= 1) Spawn(record, i, false);
    }
    // The cell time counts up to p7 and then moves one cell on: with p7 = 3, every third step.
    // After cell p6 - 1 it returns to 0.
    if (p[6] > 1) {
      s[5] = Wrap(int64_t(s[5]) + 1);
      if (s[5] == p[7]) {
        s[4] = s[4] >= p[6] - 1 ? 0 : s[4] + 1;
        s[5] = 0;
      }
    }
    // With a jitter of 10 the draw is 0..20, so the shift is -10..10. The centre stays on the
    // screen, though the cell may hang over its border.
    s[2] = int32_t(fx::Bound(s[2] + fx::RandMod(2 * jitter + 1) - jitter, 0, w - 1));
    s[3] = int32_t(fx::Bound(s[3] + fx::RandMod(2 * jitter + 1) - jitter, 0, h - 1));
    MaybeChangeEdge(record, s);
    // Must follow both the trembling, whose shift across the edge it undoes, and the change of
    // edge, so that a new edge counts in the same step.
    Pin(record, s);
  }
}

void CEffectJitterSprites::Draw(EffectLayer& record, int layer) {
  if (record.pictureIndex == -1) return;
  CPicture* sheet = manager_->GetLayerPicture(layer);
  const int32_t* p = record.params;
  const int n = std::clamp(p[3], 0, kMaxJitterSprites);
  const int64_t w = p[1], h = p[2], variants = std::max(p[5], 1);
  for (int i = 0; i < n; ++i) {
    const int32_t* s = &record.privateWords[i * kJitterWords];
    // The sheet has a column for each variant and a row for each animation cell. With 3 variants
    // of width 32, sprite 5 reads column 2, at x = 64. Words 2 and 3 are the centre, hence the
    // half cell taken off.
    if (s[0] > 0) DrawCell(sheet, s[2] - w / 2, s[3] - h / 2, w * (i % variants), h * s[4], w, h);
  }
}

int CEffectWanderSprites::PickEdge(int32_t set) {
  // An empty set or a single edge is answered without using up a random number.
  switch (set) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 2;
    case 4: return 3;
    case 8: return 4;
    default: break;
  }
  const int members = __builtin_popcount(unsigned(set) & 15u);
  // Bits above the lowest four name no edge; a set of only such bits would otherwise make the
  // modulo below divide by zero.
  if (members == 0) return 0;
  int k = base::Rand() % members;
  // k goes down only at bits in the set, so it counts members. For set 10 and k = 1, bit 1 lowers
  // k to 0 and bit 3 is taken, giving edge 4.
  for (int bit = 0; bit < 4; ++bit)
    if ((set >> bit & 1) && k-- == 0) return bit + 1;
  return 0;
}

void CEffectWanderSprites::ChooseEdge(const EffectLayer& record, int32_t* sprite) {
  sprite[6] = PickEdge(record.params[4]);
}

void CEffectWanderSprites::MaybeChangeEdge(const EffectLayer& record, int32_t* sprite) {
  // p11 is a chance in ten-thousandths: 100 is one step in a hundred. The new pick may be the edge
  // the sprite already has.
  if (record.params[4] != 0 && base::Rand() % 10000 < record.params[11]) sprite[6] = PickEdge(record.params[4]);
}

// ---- 111: sprites walking to and fro ----

namespace {

// p11 + rand() % (p12 - p11 + 1), its sign from a second draw.
int32_t NewWalkSpeed(const int32_t* p) {
  // Start has raised p12 to at least p11, so the range is never below 1. Limits of 1 and 3 give 1,
  // 2 or 3 before the sign.
  const int64_t speed = p[11] + fx::RandMod(int64_t(p[12]) - p[11] + 1);
  return fx::ToInt(base::Rand() % 100 >= 50 ? speed : -speed);
}

}  // namespace

int CEffectBouncingSprites::Start(EffectLayer& record, int count, const int32_t* params, int) {
  const int w = ScreenW(), h = ScreenH();
  Params p = ReadParams(count, params);
  const int32_t defaults[14] = {20, 1, 32, 32, 0, 0, w, h, 1, 1, 1, 1, 3, 100};
  for (int k = 0; k < 14; ++k) p.Or(k, defaults[k]);
  p.p[1] = std::clamp(p.p[1], 0, kMaxBouncingSprites);
  p.p[10] = std::max(p.p[10], 1);  // frames per cell divide
  p.p[12] = std::max(p.p[12], p.p[11]);
  BeginEndless(record, 111, p.p);
  for (int i = 0; i < p.p[1]; ++i) {
    int32_t* s = &record.privateWords[i * kBouncingWords];
    // The left side falls where the whole cell fits in the area. When the area is no wider than
    // the cell, the range becomes 1 and the sprite starts at p4.
    s[0] = fx::ToInt(p.p[4] + fx::RandMod(std::max<int64_t>(int64_t(p.p[6]) - p.p[2], 1)));
    s[1] = fx::ToInt(p.p[5] + fx::RandMod(std::max<int64_t>(int64_t(p.p[7]) - p.p[3], 1)));
    s[2] = NewWalkSpeed(p.p);
    s[3] = 0;
  }
  return 1;
}

void CEffectBouncingSprites::Step(EffectLayer& record, int) {
  if (record.counter > kCounterWrap) record.counter = 0;
  const int32_t* p = record.params;
  const int n = std::clamp(p[1], 0, kMaxBouncingSprites);
  // The last x at which the cell still fits: an area 640 wide from 0 with cells of 32 ends at 608.
  const int64_t left = p[4], right = int64_t(p[4]) + p[6] - p[2];
  const int64_t cycle = std::max<int64_t>(int64_t(p[9]) * std::max(p[10], 1), 1);
  for (int i = 0; i < n; ++i) {
    int32_t* s = &record.privateWords[i * kBouncingWords];
    // With a chance of p13 in 10000 the sprite takes a new speed, restarts its animation and
    // shifts by up to 2 pixels vertically. This is the only vertical movement it has.
    if (base::Rand() % 10000 < p[13]) {
      s[2] = NewWalkSpeed(p);
      s[3] = 0;
      s[1] = fx::ToInt(fx::Bound(int64_t(s[1]) + base::Rand() % 5 - 2, p[5], int64_t(p[5]) + p[7] - p[3]));
    }
    int64_t x = int64_t(s[0]) + s[2];
    if (x < left) {
      x = left;
      // The sign is set rather than flipped, so the sprite heads inwards whichever way it was
      // going.
      s[2] = fx::ToInt(std::abs(int64_t(s[2])));
    } else if (x > right) {
      x = right;
      s[2] = fx::ToInt(-std::abs(int64_t(s[2])));
    }
    s[0] = fx::ToInt(x);
    s[3] = int32_t((int64_t(s[3]) + 1) % cycle);
  }
}

void CEffectBouncingSprites::Draw(EffectLayer& record, int layer) {
  if (record.pictureIndex == -1) return;
  CPicture* sheet = manager_->GetLayerPicture(layer);
  const int32_t* p = record.params;
  const int n = std::clamp(p[1], 0, kMaxBouncingSprites);
  const int64_t w = p[2], h = p[3], perCell = std::max(p[10], 1), cycle = int64_t(p[9]) * perCell;
  for (int i = 0; i < n; ++i) {
    const int32_t* s = &record.privateWords[i * kBouncingWords];
    // Each variant owns two columns, leftward (or standing) first and rightward second. With 2
    // variants, sprite 3 walking right reads column 3.
    int64_t column = s[2] > 0 ? w : 0;
    if (p[8] > 1) column += w * (i % p[8]) * 2;
    // The test on p9 also keeps the modulo from a cycle of zero. With 5 steps per cell, frame 7
    // shows row 1.
    const int64_t row = p[9] > 1 ? h * ((s[3] % cycle) / perCell) : 0;
    DrawCell(sheet, s[0], s[1], column, row, w, h);
  }
}

// ---- 104: sprites spiralling about a centre ----

CEffectOrbitSprites::CEffectOrbitSprites(CEffectLayerManager* manager) : COverlayEffect(manager, 0, 0, 0) {
  for (int d = 0; d < 360; ++d) {
    const double a = d * 0.002777777777777778 * 6.28318;
    // The cast cuts towards zero, so negative values are not rounded as positive ones are: 0
    // degrees holds 256, 180 degrees -255.
    cos_[size_t(d)] = int32_t(256 * std::cos(a) + 0.5);
    sin_[size_t(d)] = int32_t(256 * std::sin(a) + 0.5);
  }
}

int CEffectOrbitSprites::Start(EffectLayer& record, int count, const int32_t* params, int) {
  const int w = ScreenW(), h = ScreenH();
  Params p = ReadParams(count, params);
  const int32_t defaults[14] = {20, 32, 32, 1, 1, 100, 3, 7, 15, 0, 1000, 0, w / 2, h / 2};
  for (int k = 0; k < 14; ++k) p.Or(k, defaults[k]);
  // Angle cells and the spacing divide 360.
  p.p[4] = std::clamp(p.p[4], 1, 360);
  p.p[6] = std::clamp(p.p[6], 1, 360);
  p.p[5] = std::min(p.p[5], kMaxOrbitSprites);
  // No sprite state is stored: Draw works out each place from the counter and the index alone.
  return BeginEndless(record, 104, p.p);
}

void CEffectOrbitSprites::Step(EffectLayer& record, int) {
  // Going back to p11 instead of 0 makes each sprite's age equal to its index again, so none has
  // to wait for its start a second time.
  if (record.counter > kCounterWrap) record.counter = record.params[11];
}

void CEffectOrbitSprites::Draw(EffectLayer& record, int layer) {
  if (record.pictureIndex == -1) return;
  CPicture* sheet = manager_->GetLayerPicture(layer);
  const int32_t* p = record.params;
  const int64_t a = record.counter, cells = std::clamp(p[4], 1, 360), e = 360 / std::clamp(p[6], 1, 360);
  const int64_t span = 360 / cells, t = std::max<int64_t>(std::abs(int64_t(p[10]) - p[9]), 1);
  const int64_t w = p[1], h = p[2], sprites = std::min(p[5], kMaxOrbitSprites);
  const int64_t sw = ScreenW(), sh = ScreenH();
  int64_t b = 0;
  for (int64_t i = 0; i < sprites; ++i) {
    // Advanced before any continue, so that the angle depends on the index alone and not on which
    // sprites were skipped.
    b = (b + e) % 360;
    // Sprite i starts when the counter reaches p11 - i, so higher indices appear first.
    const int64_t age = i + a - p[11];
    if (age < 0) continue;
    // The way travelled starts over after t: at 7 per step and t = 1000, age 143 gives 1001 and so
    // 1.
    const int64_t out = fx::MulMod(p[7], age, t);
    const int64_t radius = p[10] < p[9] ? std::max<int64_t>(p[9] - out, 0) : p[9] + out;
    // The spin p8 x (i + a - p11), once per sprite index; a negative spin
    // counts the angle backwards, never before the table.
    const int64_t spin = fx::FloorMod(fx::MulMod(p[8], age, 360), 360);
    // For 100 sprites, p6 = 3 and p8 = 15, sprite 1 at age 1 has b = 240, 3 from the even spread
    // and 15 from the spin: 258 degrees.
    const int64_t index = fx::FloorMod(b + (i * 360) / sprites + spin, 360);
    const int64_t x = radius * cos_[size_t(index)] / 256 + p[12] - w / 2;
    const int64_t y = radius * sin_[size_t(index)] / 256 + p[13] - h / 2;
    if (x < -w || y < -h || x >= sw + w || y >= sh + h) continue;
    // Half a span is added so that each cell covers the angles around its own direction. With 4
    // cells, 350 degrees gives 395 % 360 / 90 = 0, the same cell as 0 degrees. The last modulo
    // catches the remainder when 360 does not divide evenly, as with 7 cells.
    const int64_t column = cells >= 2 ? w * (((span / 2 + index) % 360 / span) % cells) : 0;
    const int64_t row = p[3] >= 2 ? h * (i % p[3]) : 0;
    DrawCell(sheet, x, y, column, row, w, h);
  }
}

// ---- 56: drifting tiled planes ----

int CEffectTilePlanes::Start(EffectLayer& record, int count, const int32_t* params, int layer) {
  Params p = ReadParams(count, params, 8);
  const int32_t defaults[8] = {20, 5, 30, 2, 3, 0, 50, 100};
  for (int k = 0; k < 8; ++k) p.Or(k, defaults[k]);
  p.p[3] = std::clamp(p.p[3], 1, 4);
  p.p[7] = std::max(p.p[7], 1);
  Begin(record, 56, p.p[0], p, 8);
  const int l = fx::ClampLayerArg(layer);
  auto& planes = planes_[size_t(l)];
  planes[0] = Plane{0, 0, int64_t(p.p[1]) * 100, int64_t(p.p[2]) * 100, int64_t(p.p[4]) * 100, int64_t(p.p[5]) * 100};
  // Each deeper plane's values, p6 percent of the plane before: held far
  // beyond any speed that shows, so that the products stay inside 64 bits.
  auto percentOf = [percent = p.p[6]](int64_t v) {
    // A parameter times 100 times a percentage can pass 64 bits before the division.
    __extension__ typedef __int128 Wide;
    const Wide limit = Wide(1) << 40, scaled = Wide(v) * percent / 100;
    return int64_t(scaled > limit ? limit : scaled < -limit ? -limit : scaled);
  };
  // All four planes are filled, whatever p3 says. At 50 percent a speed of 500 becomes 250, 125
  // and 62.
  for (size_t k = 1; k < planes.size(); ++k) {
    const Plane& up = planes[k - 1];
    planes[k] = Plane{0, 0, percentOf(up.speedX), percentOf(up.speedY), percentOf(up.spreadX), percentOf(up.spreadY)};
  }
  // The places are drawn in the first Step that finds a usable picture, since they depend on its
  // size; until then the flag stays set.
  firstFrame_[size_t(l)] = 1;
  return 1;
}

void CEffectTilePlanes::Step(EffectLayer& record, int layer) {
  const CPicture* picture = manager_->GetLayerPicture(layer);
  const int64_t pw = picture->GetWidth(), ph = picture->GetHeight();
  if (record.pictureIndex == -1 || pw < 1 || ph < 1) return;
  const int32_t* p = record.params;
  const int l = fx::ClampLayerArg(layer), count = std::clamp(p[3], 1, 4);
  auto& planes = planes_[size_t(l)];
  if (firstFrame_[size_t(l)]) {
    for (int k = 0; k < count; ++k) {
      planes[size_t(k)].x = fx::RandMod(pw);
      planes[size_t(k)].y = fx::RandMod(ph);
    }
    firstFrame_[size_t(l)] = 0;
  }
  const int64_t chance = std::max(p[7], 1), mx = std::min<int64_t>(pw, ScreenW()), my = std::min<int64_t>(ph, ScreenH());
  // Speeds worked in 64 bits: parameters times 100 may pass the int range.
  auto nudge = [chance](int64_t& speed, int64_t spread) {
    // A spread of 0 fixes the speed and uses no random number; otherwise one step in p7, on
    // average, changes it.
    if (spread == 0 || fx::RandMod(chance) != 0) return false;
    const int64_t change = fx::RandMod(spread);
    speed += base::Rand() % 100 >= 50 ? change : -change;
    return true;
  };
  for (int k = 0; k < count; ++k) {
    Plane& plane = planes[size_t(k)];
    if (nudge(plane.speedX, plane.spreadX))
      plane.speedX = fx::Bound(plane.speedX, (int64_t(p[1]) - p[4]) * 100, (int64_t(p[1]) + p[4]) * 100);
    if (nudge(plane.speedY, plane.spreadY))
      plane.speedY = std::max<int64_t>(
          fx::Bound(plane.speedY, (int64_t(p[2]) - p[5]) * 100, (int64_t(p[2]) + p[5]) * 100), 100);
    plane.x += plane.speedX;
    plane.y += plane.speedY;
    if (plane.x <= -100 * mx)
      plane.x += 1000 * mx;
    else if (plane.x >= 100 * mx)
      plane.x %= 100 * mx;
    if (plane.y < -100 * my)
      plane.y += 1000 * my;
    else if (plane.y >= 100 * my)
      plane.y %= 100 * my;
    // Speeds of more than a screen per frame: held near the screen all the same.
    if (plane.x <= -100 * mx) plane.x %= 100 * mx;
    if (plane.y < -100 * my) plane.y %= 100 * my;
  }
}

void CEffectTilePlanes::Draw(EffectLayer& record, int layer) {
  CPicture* picture = manager_->GetLayerPicture(layer);
  const int64_t pw = picture->GetWidth(), ph = picture->GetHeight(), sw = ScreenW(), sh = ScreenH();
  if (record.pictureIndex == -1 || pw < 1 || ph < 1) return;
  const auto& planes = planes_[size_t(fx::ClampLayerArg(layer))];
  // The first tile whose right (bottom) edge lies on the screen; tiles
  // further out would not show.
  auto firstTile = [](int64_t at, int64_t side) {
    int64_t start = at > 0 ? at - side : at;
    // Moves on by whole tiles to the first that reaches the screen: for tiles of 100 at -250, -99
    // + 49 = -50.
    if (start <= -side) start = -side + 1 + fx::FloorMod(start + side - 1, side);
    return start;
  };
  // Deepest plane first, so that plane 0 ends up on top.
  for (int k = std::clamp(record.params[3], 1, 4) - 1; k >= 0; --k) {
    const Plane& plane = planes[size_t(k)];
    const int64_t left = firstTile(plane.x / 100, pw), top = firstTile(plane.y / 100, ph);
    for (int64_t y = top; y < sh; y += ph)
      for (int64_t x = left; x < sw; x += pw) picture->BltRect(int(x), int(y), 0, 0, int(pw), int(ph), 1);
  }
}
