// Effects 14, 57.

#include "effects/falling_snow.h"

#include <algorithm>
#include <cmath>

#include "base/random.h"

namespace {

// Per kind 0..5: the side of its cells (also the scale of its positions) and
// the top row of its cells in the sheet.
constexpr int kSize[6] = {64, 48, 32, 24, 16, 8};
constexpr int kRow[6] = {0, 64, 112, 144, 168, 184};

}  // namespace

// Without the sheet the flakes are made at once and never drawn.
CEffectSnow::CEffectSnow(CEffectLayerManager* manager, int number)
    : CFallingSprites(manager, 0, 3, "sys\\eff_snow", 0, kMaxFlakes, kSize, kRow), number_(number) {
  for (Sprite& f : sprites_) f.period = 20;  // a sway length that has a table
  if (!IsLoaded()) {
    active_ = kMaxFlakes;
    CreateFlakes();
  }
}

void CEffectSnow::Configure(int count, int) {
  if (count == 0) count = kMaxFlakes;
  if (count <= 0) count = 1;
  active_ = std::min(kMaxFlakes, count);
}

int CEffectSnow::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params, 3);
  p.Or(0, 20);
  p.Or(1, 0);
  p.Or(2, 5);
  Begin(record, number_, p.p[0], p, 3);
  CreateFlakes();
  return 1;
}

void CEffectSnow::CreateFlakes() {
  for (int length = 20; length < 30; ++length)
    for (int j = 0; j < length; ++j)
      sway_[size_t(length - 20)][size_t(j)] =
          int((std::cos((j + 1) * 6.28318 / length) - std::cos(j * 6.28318 / length)) * 1000 + 0.5);
  for (int i = 0; i < active_; ++i) Spawn(sprites_[size_t(i)]);
}

void CEffectSnow::Spawn(Sprite& f) {
  const int r = base::Rand() % 25600;
  f.kind = r < 1 ? 0 : r < 10 ? 1 : r < 2000 ? 2 : r < 6000 ? 3 : r < 14000 ? 4 : 5;
  f.cell = base::Rand() % 4;
  const int64_t scale = kSize[f.kind];
  f.x = fx::RandMod(int64_t(ScreenW()) * 40) * 64 / scale;
  f.y = fx::RandMod(int64_t(ScreenH()) * 40) * 64 / scale;
  f.speedX = base::Rand() % 300 - 150;
  f.speedY = base::Rand() % 200 + 500;
  f.phase = 0;
  f.period = base::Rand() % 10 + 20;
  Place(f);
}

void CEffectSnow::MoveAll() {
  for (int i = 0; i < active_; ++i) {
    Sprite& f = sprites_[size_t(i)];
    f.phase = (f.phase + 1) % f.period;
    f.x += f.speedX + sway_[size_t(f.period - 20)][size_t(f.phase)];
    f.y += f.speedY;
    Fall(f);
  }
}

void CEffectSnow::Draw(EffectLayer& record, int) {
  const int smallest = record.params[1] == -1 ? 0 : record.params[1];
  const int largest = record.params[2] == -1 ? 5 : record.params[2];
  DrawSprites(active_, smallest, largest);
}
