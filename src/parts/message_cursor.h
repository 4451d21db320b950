// The click-wait cursor in four kinds (window message, window message in auto
// mode, full-screen page, full-screen page in auto mode), each an animation of
// patterns side by side in its picture, faded by a percent curve. The last two
// kinds stand relative to the end of the printed text. The frame animates and
// draws it while the message screen asks for it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "parts/look_pictures.h"
#include "parts/screen_part.h"

class CMessageCursor : public CScreenPart {
 public:
  static constexpr int kKinds = 4;

  // Reads the section "messageCursor"; its one pool slot is as large as the
  // widest and the tallest kind.
  CMessageCursor(CWorkPicturePool* pool, int firstSlot);

  // Every kind's pattern and percent curve move on by the frames.
  virtual void Animate(int32_t frames);
  // Kinds outside 0-3 draw nothing.
  virtual void Print(int32_t kind, int32_t saveUnder);
  // The point that kinds 2 and 3 follow.
  virtual void SetTextEnd(int32_t x, int32_t y);

  void SetConfigNumber(int32_t look) { looks_.SetConfig(look); }
  void SetScriptNumber(int32_t look) { looks_.SetScript(look); }

  // What Print would draw for a kind now: the pattern and the percent.
  int32_t ShownPattern(int32_t kind) const;
  int32_t Percent(int32_t kind) const;

 private:
  struct Kind {
    int32_t x = 0, y = 0, w = 32, h = 32;
    int32_t percentStart = 100, percentEnd = 100, percentReverse = 1, percentLoop = 1, percentCounter = 0;
    int32_t pattern = 0, patternCount = 1, animeReverse = 0, animeSpeed = 1, frameCounter = 0;
    std::vector<std::string> names;
    LookPicture picture;
  };
  void ReadKind(int k, const Kind* first, const Kind* previous);
  // The pattern cycle: the count, or there and back.
  static int32_t Cycle(const Kind& kind);

  std::array<Kind, kKinds> kinds_;
  int32_t fullFixX_ = 0, fullFixY_ = 0;
  int32_t textEndX_ = 0, textEndY_ = 0;
  LookNumbers looks_;
};
