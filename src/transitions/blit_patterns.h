// Transition patterns 0, 10-21, 23, 61-64, 69-77, 84-87.
// The transition patterns that compose each step from whole-picture blits:
// the cross-fade, slides, doors, pushes, bounces, scrolling bands and the
// growing zoom box. Blits are clipped as usual, so parts of a picture moved
// off the screen are dropped.
#pragma once

#include "transitions/transition_pattern.h"

// The screen goes from old to new by percent = step x 100 / total. Without an
// old picture the new one is blended onto whatever the screen holds.
class CCrossFadePattern : public CTransitionPattern {
 public:
  explicit CCrossFadePattern(CTransitionPatternSet* owner) : CTransitionPattern(owner) {}
  void Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total, const PictureOffset* oldOffset,
            const PictureOffset* newOffset) override;
};

// The new picture slides in over the still old one: direction 0 from the top,
// 1 from the right, 2 from the bottom, 3 from the left.
class CSlideInPattern : public CTransitionPattern {
 public:
  CSlideInPattern(CTransitionPatternSet* owner, int reverse, int direction);
  void Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total, const PictureOffset* oldOffset,
            const PictureOffset* newOffset) override;

 private:
  int direction_;
};

// The two halves of the new picture close over the old one like doors,
// meeting in the middle (columns: from left and right; rows: top and bottom).
class CDoorPattern : public CTransitionPattern {
 public:
  CDoorPattern(CTransitionPatternSet* owner, int reverse, int columns);
  void Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total, const PictureOffset* oldOffset,
            const PictureOffset* newOffset) override;

 private:
  int columns_;
};

// Both pictures move together, the new one pushing the old one out: down,
// left, up or right for directions 0-3.
class CPushPattern : public CTransitionPattern {
 public:
  CPushPattern(CTransitionPatternSet* owner, int direction);
  void Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total, const PictureOffset* oldOffset,
            const PictureOffset* newOffset) override;

 private:
  int direction_;
};

// Variant 0: the new picture falls from the top and bounces twice; variant 1:
// the old one drops away the same way and uncovers the new one.
class CBouncePattern : public CTransitionPattern {
 public:
  CBouncePattern(CTransitionPatternSet* owner, int variant);
  void Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total, const PictureOffset* oldOffset,
            const PictureOffset* newOffset) override;
  // Rows of the falling picture still above the screen at step a of b.
  static int FallHeight(int a, int b, int height);

 private:
  int variant_;
};

// count bands (columns, or rows with the rows flag) that scroll the two
// pictures along their length, each slowing down to rest with the new picture
// in place, odd bands moving the other way.
class CBandScrollPattern : public CTransitionPattern {
 public:
  CBandScrollPattern(CTransitionPatternSet* owner, int count, int rows);
  void Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total, const PictureOffset* oldOffset,
            const PictureOffset* newOffset) override;

 private:
  int count_;
  int rows_;
};

// The new picture grows out of the screen's middle in a scaled box, over the
// old one or (translucent) fading in as it grows.
class CZoomBoxPattern : public CTransitionPattern {
 public:
  CZoomBoxPattern(CTransitionPatternSet* owner, int reverse, int translucent);
  void Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total, const PictureOffset* oldOffset,
            const PictureOffset* newOffset) override;

 private:
  int translucent_;
};
