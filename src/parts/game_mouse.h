// The game's own mouse pointer, drawn by the frame at the mouse position: an
// animation of patterns (with cross-fades where the animation type has them)
// and, as special modes, a trail of fading after-images or a spray of sparks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "parts/anime_counter.h"
#include "parts/look_pictures.h"
#include "parts/screen_part.h"

class CGameMouse : public CScreenPart {
 public:
  enum SpecialMode : int32_t { kNone = 0, kAfterImages = 1, kSparks = 2 };
  static constexpr int kMaxTrail = 10;
  static constexpr int kRing = 3 * kMaxTrail;
  static constexpr int kSparksPerBatch = 10;

  // Reads the section "gameMouse"; its one pool slot has the mouse's size.
  CGameMouse(CWorkPicturePool* pool, int firstSlot);

  virtual void Animate(int32_t frames);
  // Draws the pointer with its hot point at (x, y), from pattern row `row`.
  virtual void Print(int32_t x, int32_t y, int32_t row, int32_t saveUnder);
  // The special mode's drawing for a pointer whose top left is (x, y).
  virtual void PrintEffect(int32_t x, int32_t y, int32_t row, int32_t pattern, int32_t nextPattern,
                           int32_t percent);

  void SetSpecialMode(int32_t mode) { specialMode_ = mode; }
  int32_t GetSpecialMode() const { return specialMode_; }
  int32_t GetTrailLength() const { return trailLength_; }
  int32_t GetRingPosition() const { return ringPosition_; }
  int32_t GetUsedCount() const { return used_; }
  const CAnimeCounter& Counter() const { return counter_; }
  void SetConfigNumber(int32_t look) { looks_.SetConfig(look); }
  void SetScriptNumber(int32_t look) { looks_.SetScript(look); }

 private:
  struct Position {
    int32_t x = 0, y = 0;
  };
  int32_t RingSize() const { return 3 * trailLength_; }
  // (i mod the ring size), never negative.
  int32_t RingIndex(int64_t i) const;
  void PrintAfterImages(int32_t x, int32_t y, int32_t row, int32_t pattern);
  void PrintSparks(int32_t x, int32_t y);

  int32_t hotX_ = 0, hotY_ = 0, w_ = 32, h_ = 32;
  int32_t animeType_ = 1, animePattern_ = 1, animeSpeed_ = 1;
  CAnimeCounter counter_;
  LookNumbers looks_;
  std::vector<std::string> names_;
  LookPicture picture_;
  int32_t specialMode_ = kNone;
  int32_t ringPosition_ = 0, used_ = 0, trailLength_ = 5;
  std::array<Position, kRing> ring_{};
  // The ring entries and spark batches written so far; the others are not drawn.
  std::array<bool, kRing> written_{}, batchWritten_{};
  std::array<Position, kRing * kSparksPerBatch> sparkOrigins_{}, sparkVelocities_{};
};
