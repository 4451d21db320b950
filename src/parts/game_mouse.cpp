/*
 * Draws the mouse pointer and, in the special modes, a trail or sparks beneath it. Animate only
 * sets the counter's pattern; Print reads that pattern, follows the chosen look, draws the effect
 * and then the pointer. Both effects move on once per Print rather than by animation frames. They
 * share the ring position and the used count, but each has its own flags for written entries, so a
 * change of mode does not draw entries the new mode never stored.
 */
#include "parts/game_mouse.h"

#include <algorithm>

#include "base/random.h"
#include "graphics/primitives.h"
#include "graphics/screen_buffer.h"

CGameMouse::CGameMouse(CWorkPicturePool* pool, int firstSlot) : CScreenPart(pool, firstSlot, 1) {
  LoadConfig("gameMouse", 64);
  GetConfigInt(&trailLength_, "zanzouNumber");
  // The trail takes three ring entries per after-image; the ring has 30.
  trailLength_ = std::clamp(trailLength_, 1, kMaxTrail);
  GetConfigInt(&specialMode_, "specialMode");
  int32_t configCount = 1, scriptCount = 1;
  GetConfigInt(&configCount, "mouseNumberConfig");
  GetConfigInt(&scriptCount, "mouseNumberScript");
  // The counts must be set before the names are read, since they fix the size and the index order
  // of the name table.
  looks_.SetCounts(configCount, scriptCount);
  GetConfigInt(&w_, "sizeX");
  GetConfigInt(&h_, "sizeY");
  if (w_ < 0) w_ = 0;
  if (h_ < 0) h_ = 0;
  GetConfigInt(&hotX_, "hotPointX");
  GetConfigInt(&hotY_, "hotPointY");
  // Goes into the same field as animePattern below, so that key wins when both are present.
  GetConfigInt(&animePattern_, "anime");
  const char* base = "ta_mouse";
  GetConfigString(&base, "fileNameMouse");
  names_ = ReadLookNames(config(), "filenameMouse", base, looks_.ConfigCount(), looks_.ScriptCount());
  GetConfigInt(&animeType_, "animeType");
  GetConfigInt(&animePattern_, "animePattern");
  GetConfigInt(&animeSpeed_, "animeSpeed");
  SetSlotSize(w_, h_, 0);
  counter_.Set(animeType_, animePattern_, animeSpeed_);
  counter_.Calc(0);
}

void CGameMouse::Animate(int32_t frames) { counter_.Calc(frames); }

int32_t CGameMouse::RingIndex(int64_t i) const {
  // The remainder of a negative number is negative in C++, so the size is added and the remainder
  // taken again: with size 15, -6 becomes 9.
  const int64_t size = RingSize();
  return int32_t(((i % size) + size) % size);
}

void CGameMouse::Print(int32_t x, int32_t y, int32_t row, int32_t saveUnder) {
  picture_.Follow(names_, looks_);
  const int64_t left = int64_t(x) - hotX_, top = int64_t(y) - hotY_;
  // Checked in 64 bits before anything is saved or drawn, so the narrowing to int below cannot
  // lose digits.
  if (left < -kMaxPictureSide || left > kMaxPictureSide || top < -kMaxPictureSide || top > kMaxPictureSide) return;
  const int lx = int(left), ty = int(top);
  if (saveUnder) SaveUnder(lx, ty, 0);
  AddUpdateRect(lx, ty, w_, h_);
  const int32_t pattern = counter_.GetPattern(), next = counter_.GetNextPattern(), percent = counter_.GetPercent();
  if (specialMode_ == kAfterImages || specialMode_ == kSparks) {
    // The effects draw outside the pointer's own rectangle, which is the only area registered
    // above.
    RequestFullUpdate();
    PrintEffect(lx, ty, row, pattern, next, percent);
  }
  const int64_t sy = int64_t(row) * h_, sx = int64_t(pattern) * w_, nx = int64_t(next) * w_;
  if (sy < 0 || sy > kMaxPictureSide || sx > kMaxPictureSide || nx > kMaxPictureSide) return;
  CPicture& picture = picture_.Picture();
  // At 70 percent the current pattern is drawn with 70 and the next with 30, both cut from the
  // same picture and row. At 100 or more, and at 0 or less, one plain blit is enough.
  if (percent >= 100)
    picture.BltRect(lx, ty, int(sx), int(sy), w_, h_, 1);
  else if (percent <= 0)
    picture.BltRect(lx, ty, int(nx), int(sy), w_, h_, 1);
  else
    picture.BltCrossFade(lx, ty, int(sx), int(sy), w_, h_, percent, 100 - percent, &picture, int(nx), int(sy));
}

void CGameMouse::PrintEffect(int32_t x, int32_t y, int32_t row, int32_t pattern, int32_t, int32_t) {
  if (specialMode_ == kAfterImages) PrintAfterImages(x, y, row, pattern);
  if (specialMode_ == kSparks) PrintSparks(x, y);
}

void CGameMouse::PrintAfterImages(int32_t x, int32_t y, int32_t row, int32_t pattern) {
  const int32_t e = trailLength_;
  ring_[size_t(ringPosition_)] = {x, y};
  written_[size_t(ringPosition_)] = true;
  // The position moves on after the write, so the entry just stored is at ringPosition_ - 1 and
  // the one from five draws ago at ringPosition_ - 6.
  ringPosition_ = RingIndex(int64_t(ringPosition_) + 1);
  // Grows by one per draw up to the trail length. The min also cuts down a larger count left by
  // the sparks, which may fill the whole ring.
  used_ = std::min(used_ + 1, e);
  const int64_t sx = int64_t(pattern) * w_, sy = int64_t(row) * h_;
  if (sx > kMaxPictureSide || sy < 0 || sy > kMaxPictureSide) return;
  CPicture& picture = picture_.Picture();
  // The newest after-image shows where the pointer was five frames ago, each
  // further one three frames earlier.
  for (int32_t k = 0; k < used_; ++k) {
    const int32_t entry = RingIndex(int64_t(ringPosition_) - 6 - 3 * int64_t(k));
    // Early in the trail the entry looked for may not exist yet: after the first draw with ring
    // size 15 the position is 1, and 1 - 6 wraps to entry 10, still unwritten.
    if (!written_[size_t(entry)]) continue;
    // Older images are fainter: with a trail of 5 the values are 70, 58, 46, 34 and 22.
    const int32_t alpha = std::clamp((e - k) * 60 / std::max(e, 1) + 10, 1, 100);
    picture.BltTranslucentKeyed(ring_[size_t(entry)].x, ring_[size_t(entry)].y, int(sx), int(sy), w_, h_, alpha);
  }
}

void CGameMouse::PrintSparks(int32_t x, int32_t y) {
  const int32_t batch = ringPosition_;
  for (int i = 0; i < kSparksPerBatch; ++i) {
    // Each ring entry owns kSparksPerBatch neighbouring sparks, so batch 2 starts at spark 20.
    // Reusing a ring entry overwrites its whole batch.
    const size_t s = size_t(batch) * kSparksPerBatch + size_t(i);
    sparkOrigins_[s] = {x, y};
    const int32_t vx = base::Rand() % 14 - 7;
    const int32_t vy = -(base::Rand() % 16) - 4;
    sparkVelocities_[s] = {vx, vy};
  }
  batchWritten_[size_t(batch)] = true;
  ringPosition_ = RingIndex(int64_t(ringPosition_) + 1);
  used_ = std::min(used_ + 1, RingSize());
  // The batch made this frame has not moved yet; the one before it has moved
  // one step, and so on back through the ring.
  for (int32_t k = 0; k < used_; ++k) {
    const int32_t b = RingIndex(int64_t(ringPosition_) - 2 - k);
    if (!batchWritten_[size_t(b)]) continue;
    const int64_t a = k + 1;
    // Colours fade with age but never reach black: with 15 batches in use the newest is (128, 224,
    // 176) and the oldest (38, 74, 56).
    const int32_t r = (used_ - k) * 96 / used_ + 32, g = (used_ - k) * 160 / used_ + 64,
                  bl = (used_ - k) * 128 / used_ + 48;
    for (int i = 0; i < 4; ++i) {
      const size_t s = size_t(b) * kSparksPerBatch + size_t(i);
      const int64_t px = sparkOrigins_[s].x + a * sparkVelocities_[s].x;
      // Positions are worked out from origin, velocity and age a, so no spark is moved in place.
      // The last term is the fall: with a vertical speed of -10 the spark is 10 pixels up at age 2
      // and back at its starting height at age 4.
      const int64_t py = sparkOrigins_[s].y + a * sparkVelocities_[s].y + 5 * a * a / 2;
      if (px < 0 || py < 0 || px >= GetScreenWidth() || py >= GetScreenHeight()) continue;
      AddRectColor(int(px), int(py), 1, 1, r, g, bl);
    }
  }
}
