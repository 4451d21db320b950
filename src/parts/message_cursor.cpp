/*
 * Animates and draws the cursor kinds, each with its own pattern cycle and percent curve. The
 * constructor reads the kinds in order, since later ones take defaults from earlier ones. Animate
 * only moves raw counters; ShownPattern and Percent fold them into what is seen, and Print
 * combines these with the look's picture and the text end.
 */
#include "parts/message_cursor.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "graphics/screen_buffer.h"

namespace {
std::string Key(const char* name, int n) { return name + std::to_string(n); }
// Speeds, loops and counts divide; the settings give them as at least 1.
int32_t AtLeastOne(int32_t v) { return v < 1 ? 1 : v; }
}  // namespace

CMessageCursor::CMessageCursor(CWorkPicturePool* pool, int firstSlot) : CScreenPart(pool, firstSlot, 1) {
  LoadConfig("messageCursor", 64);
  GetConfigInt(&fullFixX_, "fullFixX");
  GetConfigInt(&fullFixY_, "fullFixY");
  int32_t configCount = 1, scriptCount = 1;
  GetConfigInt(&configCount, "cursorNumberConfig");
  GetConfigInt(&scriptCount, "cursorNumberScript");
  // ReadKind uses these counts to build each kind's name table, so they are set before the loop.
  looks_.SetCounts(configCount, scriptCount);

  int32_t maxW = 0, maxH = 0;
  for (int k = 0; k < kKinds; ++k) {
    ReadKind(k, k > 0 ? &kinds_[0] : nullptr, k > 0 ? &kinds_[size_t(k - 1)] : nullptr);
    maxW = std::max(maxW, kinds_[size_t(k)].w);
    maxH = std::max(maxH, kinds_[size_t(k)].h);
  }
  // The kinds share slot 0, so it takes the largest width and the largest height, even if they
  // come from different kinds.
  SetSlotSize(maxW, maxH, 0);
}

void CMessageCursor::ReadKind(int k, const Kind* first, const Kind* previous) {
  Kind& kind = kinds_[size_t(k)];
  const int n = k + 1;
  const char* base = "mes_cur";
  std::string firstName;
  if (first) {
    // Size, animation and fade start from kind 0 as already read and limited; the keys below
    // replace single values.
    kind.w = first->w, kind.h = first->h;
    kind.patternCount = first->patternCount, kind.animeSpeed = first->animeSpeed;
    kind.animeReverse = first->animeReverse;
    kind.percentStart = first->percentStart, kind.percentEnd = first->percentEnd;
    kind.percentLoop = first->percentLoop, kind.percentReverse = first->percentReverse;
    // The name falls back in steps: the kind's own key, then filenameCursor1, then "mes_cur".
    GetConfigString(&base, "filenameCursor1");
  }
  // Kind 3 is placed from the text end, so it does not start from kind 2's place.
  if (previous && k != 2) kind.x = previous->x, kind.y = previous->y;
  GetConfigString(&base, Key("filenameCursor", n).c_str());
  GetConfigInt(&kind.w, Key("sizeX", n).c_str());
  GetConfigInt(&kind.h, Key("sizeY", n).c_str());
  GetConfigInt(&kind.x, Key("printX", n).c_str());
  GetConfigInt(&kind.y, Key("printY", n).c_str());
  GetConfigInt(&kind.patternCount, Key("animePattern", n).c_str());
  GetConfigInt(&kind.animeSpeed, Key("animeSpeed", n).c_str());
  GetConfigInt(&kind.animeReverse, Key("animeReverse", n).c_str());
  GetConfigInt(&kind.percentStart, Key("percentStart", n).c_str());
  GetConfigInt(&kind.percentEnd, Key("percentEnd", n).c_str());
  GetConfigInt(&kind.percentLoop, Key("percentLoop", n).c_str());
  GetConfigInt(&kind.percentReverse, Key("percentReverse", n).c_str());
  // Counts held where the cycle and the fade period (twice them) stay inside int.
  constexpr int32_t kMaxCount = 1 << 14;
  kind.patternCount = std::min(AtLeastOne(kind.patternCount), kMaxCount);
  kind.animeSpeed = std::min(AtLeastOne(kind.animeSpeed), kMaxCount);
  kind.percentLoop = std::min(AtLeastOne(kind.percentLoop), kMaxCount);
  if (kind.w < 0) kind.w = 0;
  if (kind.h < 0) kind.h = 0;
  // The per-look keys count the kind from 0: filenameCursor0_1 is kind 1's.
  kind.names = ReadLookNames(config(), Key("filenameCursor", k) + "_", base, looks_.ConfigCount(),
                             looks_.ScriptCount());
}

int32_t CMessageCursor::Cycle(const Kind& kind) {
  if (!kind.animeReverse) return kind.patternCount;
  // Both end patterns are shown once per cycle: 4 patterns give 6 steps, 0 1 2 3 2 1. A single
  // pattern would give 0, which Animate could not divide by, so it is held at 1.
  const int32_t cycle = 2 * kind.patternCount - 2;
  return cycle < 1 ? 1 : cycle;
}

void CMessageCursor::Animate(int32_t frames) {
  for (Kind& kind : kinds_) {
    kind.frameCounter += frames;
    if (kind.frameCounter >= kind.animeSpeed) {
      const int64_t cycle = Cycle(kind);
      // Whole steps move the pattern and the rest stays in frameCounter, so uneven frame counts
      // lose no time: at speed 5, a counter of 3 plus 9 frames moves 2 patterns and keeps 2
      // frames.
      kind.pattern = int32_t((int64_t(kind.pattern) + kind.frameCounter / kind.animeSpeed) % cycle);
      kind.frameCounter %= kind.animeSpeed;
    }
    // The percent curve takes one step per call, whatever frames is. With percentReverse the
    // period is doubled to hold the way back.
    const int32_t period = kind.percentLoop * (kind.percentReverse ? 2 : 1);
    kind.percentCounter = (kind.percentCounter + 1) % period;
  }
}

void CMessageCursor::SetTextEnd(int32_t x, int32_t y) {
  // Only stored here; the next Print of kind 2 or 3 reads it.
  textEndX_ = x;
  textEndY_ = y;
}

int32_t CMessageCursor::ShownPattern(int32_t k) const {
  if (k < 0 || k >= kKinds) return 0;
  const Kind& kind = kinds_[size_t(k)];
  // The second half of the cycle is mirrored: with 4 patterns and a cycle of 6, steps 4 and 5 show
  // patterns 2 and 1.
  if (kind.animeReverse && kind.pattern >= kind.patternCount) return Cycle(kind) - kind.pattern;
  return kind.pattern;
}

int32_t CMessageCursor::Percent(int32_t k) const {
  if (k < 0 || k >= kKinds) return 0;
  const Kind& kind = kinds_[size_t(k)];
  // A constant percent is returned as set, without looking at the counter.
  if (kind.percentStart == kind.percentEnd) return kind.percentStart;
  int64_t c = kind.percentCounter;
  // Past the turning point the counter is folded back: with a loop of 10, step 14 counts as 6, so
  // a curve from 20 to 100 gives 68. Without the reverse, step 9 is the last and gives 92, so the
  // end value itself is not reached.
  if (kind.percentReverse && c >= kind.percentLoop) c = 2 * int64_t(kind.percentLoop) - c;
  return int32_t(kind.percentStart + (int64_t(kind.percentEnd) - kind.percentStart) * c / kind.percentLoop);
}

void CMessageCursor::Print(int32_t k, int32_t saveUnder) {
  if (k < 0 || k >= kKinds) return;
  Kind& kind = kinds_[size_t(k)];
  kind.picture.Follow(kind.names, looks_);
  int32_t x = kind.x, y = kind.y;
  if (k >= 2) {
    // Each axis is chosen on its own: with its fix flag set, the configured coordinate is a screen
    // position, otherwise an offset from the text end.
    if (!fullFixX_) x += textEndX_;
    if (!fullFixY_) y += textEndY_;
  }
  const int32_t pattern = ShownPattern(k);
  // Saving and registering come before the percent test, so a cursor faded to 0 still has a
  // current slot and its area is still updated.
  if (saveUnder) SaveUnder(x, y, 0);
  AddUpdateRect(x, y, kind.w, kind.h);
  const int32_t percent = Percent(k);
  if (percent <= 0) return;
  const int64_t sx = int64_t(pattern) * kind.w;
  if (sx > kMaxPictureSide) return;
  CPicture& picture = kind.picture.Picture();
  // A curve that rises above 100 is drawn as opaque. A constant above 100 goes to the translucent
  // blit with its value unchanged.
  if (percent == 100 || (percent > 100 && kind.percentStart != kind.percentEnd))
    picture.BltRect(x, y, int(sx), 0, kind.w, kind.h, 1);
  else
    picture.BltTranslucentKeyed(x, y, int(sx), 0, kind.w, kind.h, percent);
}
