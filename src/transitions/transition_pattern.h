// The base of the numbered transition patterns: one call draws one step of
// the change from an old picture to a new one over the whole screen, step 0
// showing the old picture and step = total the new one. Patterns keep no state
// between calls, so any step may be drawn in any order.
#pragma once

#include <cstddef>
#include <cstdint>

class CPicture;
class CTransitionPatternSet;

// The position in a picture whose screen-sized area is shown.
struct PictureOffset {
  int32_t x = 0, y = 0;
};

class CTransitionPattern {
 public:
  explicit CTransitionPattern(CTransitionPatternSet* owner, int allow8bit = 0) : allow8bit_(allow8bit), owner_(owner) {}
  virtual ~CTransitionPattern() = default;
  CTransitionPattern(const CTransitionPattern&) = delete;
  CTransitionPattern& operator=(const CTransitionPattern&) = delete;

  // Called by the set before it deletes the pattern.
  virtual void Release() {}
  // Offsets may be null for (0, 0).
  virtual void Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total, const PictureOffset* oldOffset,
                    const PictureOffset* newOffset) {}

  // 1 when both pictures can be used: the fields below are then set, with
  // the offsets moved so that the screen-sized area lies inside each picture.
  int Prepare(CPicture* oldPicture, CPicture* newPicture, int step, int total, const PictureOffset* oldOffset,
              const PictureOffset* newOffset);
  // Exchanges everything old with everything new.
  void Reverse();
  void SetReverse(int flag) { reverse_ = flag; }

 protected:
  // Prepare, then with the reverse flag the exchange and step = total - step.
  int PrepareForward(CPicture* oldPicture, CPicture* newPicture, int step, int total, const PictureOffset* oldOffset,
                     const PictureOffset* newOffset);
  // The area (ax, ay, w, h) of a picture's screen-sized area drawn at screen
  // (dx, dy), without mask.
  void DrawOld(int dx, int dy, int ax, int ay, int w, int h) const;
  void DrawNew(int dx, int dy, int ax, int ay, int w, int h) const;
  // Row y of each picture's screen-sized area (32-bit pictures) and of the screen.
  const uint32_t* OldRow(int y) const {
    return reinterpret_cast<const uint32_t*>(oldPixels_ + size_t(y) * size_t(oldPitch_));
  }
  const uint32_t* NewRow(int y) const {
    return reinterpret_cast<const uint32_t*>(newPixels_ + size_t(y) * size_t(newPitch_));
  }
  uint32_t* ScreenRow(int y) const;
  // Moves an offset so that the screen-sized area lies inside a picture of
  // the given size; 0 when the picture is smaller than the screen.
  int FitOffset(int width, int height, int32_t& x, int32_t& y) const;

  CPicture* old_ = nullptr;
  CPicture* new_ = nullptr;
  int32_t oldX_ = 0, oldY_ = 0, newX_ = 0, newY_ = 0;
  int32_t total_ = 1, step_ = 0;
  int32_t oldWidth_ = 0, oldHeight_ = 0, newWidth_ = 0, newHeight_ = 0;
  int32_t allow8bit_ = 0;
  CTransitionPatternSet* owner_;
  int32_t oldPitch_ = 0, newPitch_ = 0;
  uint8_t* oldPixels_ = nullptr;
  uint8_t* newPixels_ = nullptr;
  int32_t reverse_ = 0;
  // The screen size of this call (the set's), set by Prepare.
  int32_t width_ = 0, height_ = 0;
};
