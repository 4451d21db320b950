// Effects 59, 101.

#include "effects/picture_transitions.h"

#include <algorithm>
#include <limits>

#include "effects/effect_layer_manager.h"
#include "transitions/transition_pattern_set.h"
#include "transitions/tween_value.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"

namespace {

// Each Start stores its parameter words and duration in the record through Begin, and each Draw
// works the whole frame out again from the record's counter, so no progress is kept between
// frames. Draw first settles where the old and new pictures come from, the snapshot or a layer,
// and gives up if either fails to cover the screen. Effect 59 then hands both pictures to a
// numbered pattern, while 101 blends them itself, pixel by pixel, straight into the screen buffer.
int32_t Saturate(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool IsLayer(int layer) { return layer >= 0 && layer < kEffectLayerCount; }

// A picture that covers the screen, or null.
CPicture* ScreenSized(CPicture* picture, const CEffectLayerManager& manager) {
  if (!picture || !picture->HasPixels() || picture->GetWidth() < manager.ScreenWidth() ||
      picture->GetHeight() < manager.ScreenHeight())
    return nullptr;
  return picture;
}

// Where a layer's picture is read so that it shows where the layer stands.
PictureOffset OffsetOfLayer(const CEffectLayerManager& manager, int layer) {
  int x = 0, y = 0;
  manager.GetLayerPosition(layer, x, y);
  // A layer at x = -40 is read from column 40. Negating in 64 bits keeps the lowest 32-bit
  // position from overflowing; it saturates to the highest value.
  return {Saturate(-int64_t(x)), Saturate(-int64_t(y))};
}

}  // namespace

// ---- Effect 59 ----

CEffectTransition::CEffectTransition(CEffectLayerManager* manager)
    : CEffect(manager), patterns_(std::make_unique<CTransitionPatternSet>()) {}

// Defined here because the header only forward-declares CTransitionPatternSet, and unique_ptr
// needs the complete type to delete it.
CEffectTransition::~CEffectTransition() = default;

CTransitionPattern* CEffectTransition::GetPattern(int n) const { return patterns_->GetPattern(n); }

int CEffectTransition::Start(EffectLayer& record, int count, const int32_t* params, int) {
  // The duration and the pattern number have no fallback, so a shorter list is refused before the
  // record is touched.
  if (count < 2 || !params) return 0;
  Params p = ReadParams(count, params, 9);
  p.p[1] = std::max(p.p[1], 0);
  p.Or(2, 13);
  p.Or(3, 0);
  p.Or(4, 0);
  p.Or(5, 100);
  p.Or(6, 0);
  p.Or(7, 0);
  p.Or(8, 0);
  return Begin(record, 59, p.p[0], p, 9);
}

void CEffectTransition::Draw(EffectLayer& record, int layer) {
  const int32_t* p = record.params;
  CPicture* oldPicture = nullptr;
  PictureOffset oldAt, newAt;
  if (p[8]) {
    oldPicture = manager_->GetSnapshot();
  } else if (record.pictureIndex != -1) {
    oldPicture = manager_->GetLayerPicture(layer);
    oldAt = OffsetOfLayer(*manager_, record.pictureIndex);
  }
  CPicture* newPicture = nullptr;
  if (p[7]) {
    newPicture = manager_->GetSnapshot();
  } else if (IsLayer(p[2])) {
    newPicture = manager_->GetLayerPicture(p[2]);
    newAt = OffsetOfLayer(*manager_, p[2]);
  }
  oldPicture = ScreenSized(oldPicture, *manager_);
  newPicture = ScreenSized(newPicture, *manager_);
  if (!oldPicture || !newPicture) return;
  // In hundredths of a percent.
  const int progress =
      TweenValue(record.counter, record.duration, Saturate(int64_t(p[6]) * 100), Saturate(int64_t(p[5]) * 100), p[4], p[3]);
  // Progress runs on a scale of 10000: the fallbacks 0 and 100 for p[6] and p[5] sweep 0 to 10000,
  // and p[6] = 25 starts at 2500.
  patterns_->Draw(p[1], oldPicture, newPicture, progress, 10000, &oldAt, &newAt);
}

// ---- Effect 101 ----

namespace {

// A screen-sized window into a picture at minus a layer's position, kept
// inside the picture.
const uint32_t* Window(const CPicture& picture, PictureOffset at, int w, int h) {
  // Needs a picture at least w by h, which ScreenSized ensures; otherwise the upper bound of the
  // clamp would fall below the lower.
  const int x = std::clamp(at.x, 0, picture.GetWidth() - w), y = std::clamp(at.y, 0, picture.GetHeight() - h);
  return picture.GetPixels() + size_t(y) * size_t(picture.GetWidth()) + size_t(x);
}

}  // namespace

int CEffectMapDistortFade::Start(EffectLayer& record, int count, const int32_t* params, int) {
  if (count < 3 || !params) return 0;
  Params p = ReadParams(count, params, 8);
  for (int k = 3; k <= 7; ++k) p.Or(k, 0);
  return Begin(record, 101, p.p[0], p, 8);
}

int CEffectMapDistortFade::Finish(EffectLayer& record, int) {
  // The effect stays in the record with its counter at the end, so later draws work from the final
  // step.
  record.counter = record.duration;
  return 1;
}

void CEffectMapDistortFade::Draw(EffectLayer& record, int layer) {
  const int32_t* p = record.params;
  const int w = manager_->ScreenWidth(), h = manager_->ScreenHeight();
  // b spans 0 to 512 so that its halves serve two curves: the fade rises throughout, while the
  // displacement grows up to b = 256 and shrinks again. At b = 128 the fade is 64 and the strength
  // 128.
  const int b = TweenValue(record.counter, std::max(record.duration, 1), 0, 512, p[4], p[3]);
  int fade = std::clamp(b / 2, 0, 256);
  // With p[7] set the pictures are swapped at once at b = 256, just where the distortion is
  // strongest.
  if (p[7]) fade = fade < 128 ? 0 : 256;
  const int strength = std::clamp(b <= 256 ? b : 512 - b, 0, 256);

  CPicture* oldPicture = nullptr;
  PictureOffset oldAt, newAt, mapAt;
  if (p[5]) {
    // The end points are shown directly, before the map is looked at, so they need no displacement
    // picture.
    if (b == 0) return manager_->ShowSnapshot();
    oldPicture = manager_->GetSnapshot();
  } else {
    oldPicture = ScreenSized(manager_->GetLayerPicture(layer), *manager_);
    if (!oldPicture || oldPicture->IsPaletteKept()) return;
    if (b == 0) {
      oldPicture->Blt(0, 0, 0);
      return;
    }
    oldAt = OffsetOfLayer(*manager_, layer);
  }
  CPicture* newPicture = nullptr;
  if (p[6]) {
    if (b >= 512) return manager_->ShowSnapshot();
    newPicture = manager_->GetSnapshot();
  } else {
    newPicture = IsLayer(p[1]) ? ScreenSized(manager_->GetLayerPicture(p[1]), *manager_) : nullptr;
    if (!newPicture || newPicture->IsPaletteKept()) return;
    if (b >= 512) {
      newPicture->Blt(0, 0, 0);
      return;
    }
    newAt = OffsetOfLayer(*manager_, p[1]);
  }
  CPicture* map = IsLayer(p[2]) ? ScreenSized(manager_->GetLayerPicture(p[2]), *manager_) : nullptr;
  oldPicture = ScreenSized(oldPicture, *manager_);
  newPicture = ScreenSized(newPicture, *manager_);
  uint32_t* screen = GetScreenPixels();
  // Rows of the screen buffer are stepped by w, so its size must equal the manager's.
  if (!map || map->IsPaletteKept() || !oldPicture || !newPicture || !screen || GetScreenWidth() != w ||
      GetScreenHeight() != h)
    return;
  mapAt = OffsetOfLayer(*manager_, p[2]);

  const uint32_t* oldPixels = Window(*oldPicture, oldAt, w, h);
  const uint32_t* newPixels = Window(*newPicture, newAt, w, h);
  const uint32_t* mapPixels = Window(*map, mapAt, w, h);
  const size_t oldPitch = size_t(oldPicture->GetWidth()), newPitch = size_t(newPicture->GetWidth());
  const size_t mapPitch = size_t(map->GetWidth());
  // The weights add up to 128, as 96 and 32 at b = 128.
  const int oldWeight = 128 - fade / 2, newWeight = fade >> 1;
  for (int y = 0; y < h; ++y) {
    const uint32_t* mapRow = mapPixels + size_t(y) * mapPitch;
    uint32_t* dst = screen + size_t(y) * size_t(w);
    for (int x = 0; x < w; ++x) {
      const uint32_t m = mapRow[x];
      // A map byte of 128 means no shift. At strength 128, 255 moves the read by 63 pixels and 0
      // by -64; the low byte steers x, the next one y.
      const int dx = (strength * (int(m & 0xFF) - 128)) >> 8, dy = (strength * (int((m >> 8) & 0xFF) - 128)) >> 8;
      // Reads past the border repeat the edge pixel, and both pictures are read at the same bent
      // place.
      const size_t sx = size_t(std::clamp(x + dx, 0, w - 1)), sy = size_t(std::clamp(y + dy, 0, h - 1));
      const uint32_t o = oldPixels[sy * oldPitch + sx], n = newPixels[sy * newPitch + sx];
      uint32_t out = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const int c = ((int((o >> shift) & 0xFF) * oldWeight) >> 7) + ((int((n >> shift) & 0xFF) * newWeight) >> 7);
        out |= uint32_t(std::min(c, 255)) << shift;
      }
      dst[x] = out;
    }
  }
}
