// Transition patterns 38, 40, 60, 80-83.
// The transition patterns that compute every screen pixel: a mosaic, additive
// and multiplicative cross-fades and a zoom through the screen centre. All of
// them need 32-bit pictures.
#pragma once

#include "transitions/transition_pattern.h"

// The old picture coarsens into blocks of up to 64 pixels, then the new one
// sharpens out of them.
class CMosaicPattern : public CTransitionPattern {
 public:
  explicit CMosaicPattern(CTransitionPatternSet* owner) : CTransitionPattern(owner) {}
  void Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total, const PictureOffset* oldOffset,
            const PictureOffset* newOffset) override;
};

// The new picture is added onto the old one, then the old one fades out of
// the sum.
class CAddFadePattern : public CTransitionPattern {
 public:
  explicit CAddFadePattern(CTransitionPatternSet* owner) : CTransitionPattern(owner) {}
  void Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total, const PictureOffset* oldOffset,
            const PictureOffset* newOffset) override;
};

// The old picture darkens into the product of both pictures, which then
// lightens into the new one.
class CMultiplyFadePattern : public CTransitionPattern {
 public:
  explicit CMultiplyFadePattern(CTransitionPatternSet* owner) : CTransitionPattern(owner) {}
  void Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total, const PictureOffset* oldOffset,
            const PictureOffset* newOffset) override;
};

// The old picture zooms into its centre (by 4, 8, 16 or 32 for depths 0-3)
// and the new one zooms out of its own.
class CZoomThroughPattern : public CTransitionPattern {
 public:
  CZoomThroughPattern(CTransitionPatternSet* owner, int depth) : CTransitionPattern(owner), depth_(depth) {}
  void Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total, const PictureOffset* oldOffset,
            const PictureOffset* newOffset) override;

 private:
  int depth_;
};
