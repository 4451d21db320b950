// Transition patterns 1-5, 8, 22, 26, 27, 39, 41-47.
// The transition patterns that build each step from rows and row pieces of
// the two pictures copied straight into the screen: blinds, interlacing,
// diagonal slides, a splitting iris, smearing, a wave, random rows, a
// mirrored roll and falling rows. All of them need 32-bit pictures.
#pragma once

#include "transitions/transition_pattern.h"

// Blinds: the new picture opens in 16-pixel slats, block by block from the left.
class CCurtainPattern : public CTransitionPattern {
 public:
  explicit CCurtainPattern(CTransitionPatternSet* owner) : CTransitionPattern(owner) {}
  void Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total, const PictureOffset* oldOffset,
            const PictureOffset* newOffset) override;
};

// The blinds turned by 90 degrees: slats of rows, block by block from the top.
class CRowCurtainPattern : public CTransitionPattern {
 public:
  explicit CRowCurtainPattern(CTransitionPatternSet* owner) : CTransitionPattern(owner) {}
  void Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total, const PictureOffset* oldOffset,
            const PictureOffset* newOffset) override;
};

// Even rows fill with the new picture from the bottom, odd rows from the top.
class CInterlacePattern : public CTransitionPattern {
 public:
  explicit CInterlacePattern(CTransitionPatternSet* owner) : CTransitionPattern(owner) {}
  void Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total, const PictureOffset* oldOffset,
            const PictureOffset* newOffset) override;
};

// The new picture slides in from the right behind a diagonal edge; with the
// push flag the old one slides out to the left in front of it.
class CDiagonalSlidePattern : public CTransitionPattern {
 public:
  CDiagonalSlidePattern(CTransitionPatternSet* owner, int push = 0) : CTransitionPattern(owner), push_(push) {}
  void Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total, const PictureOffset* oldOffset,
            const PictureOffset* newOffset) override;

 private:
  int push_;
};

class CDiagonalPushPattern : public CDiagonalSlidePattern {
 public:
  explicit CDiagonalPushPattern(CTransitionPatternSet* owner) : CDiagonalSlidePattern(owner, 1) {}
};

// The old picture splits at a growing circle, its right part pushed aside.
class CSplitCirclePattern : public CTransitionPattern {
 public:
  explicit CSplitCirclePattern(CTransitionPatternSet* owner) : CTransitionPattern(owner) {}
  void Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total, const PictureOffset* oldOffset,
            const PictureOffset* newOffset) override;
};

// The old rows smear to the right from their left part, then the new rows
// unsmear from the left.
class CSmearPattern : public CTransitionPattern {
 public:
  explicit CSmearPattern(CTransitionPatternSet* owner) : CTransitionPattern(owner) {}
  void Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total, const PictureOffset* oldOffset,
            const PictureOffset* newOffset) override;
};

// Rows shift sideways in a wave that swells and calms, switching pictures
// half-way; the uncovered ends are black (fill flag) or the row's edge pixel.
class CWavePattern : public CTransitionPattern {
 public:
  CWavePattern(CTransitionPatternSet* owner, int fill) : CTransitionPattern(owner), fill_(fill) {}
  void Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total, const PictureOffset* oldOffset,
            const PictureOffset* newOffset) override;

 private:
  int fill_;
};

// Each step every row is drawn at random from the new picture with the
// chance step / total, else from the old.
class CRandomRowsPattern : public CTransitionPattern {
 public:
  explicit CRandomRowsPattern(CTransitionPatternSet* owner) : CTransitionPattern(owner) {}
  void Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total, const PictureOffset* oldOffset,
            const PictureOffset* newOffset) override;
};

// The new picture rolls down from the top with its mirror image below the fold.
class CMirrorRollPattern : public CTransitionPattern {
 public:
  explicit CMirrorRollPattern(CTransitionPatternSet* owner) : CTransitionPattern(owner) {}
  void Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total, const PictureOffset* oldOffset,
            const PictureOffset* newOffset) override;
};

// The old rows fall apart with growing gaps that show the new picture:
// downwards (mode 0), upwards (1) or from both edges to the middle (2).
class CFallingRowsPattern : public CTransitionPattern {
 public:
  CFallingRowsPattern(CTransitionPatternSet* owner, int reverse, int mode);
  void Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total, const PictureOffset* oldOffset,
            const PictureOffset* newOffset) override;

 private:
  // Rows first..last of the screen: old rows from `start` placed from `start`
  // on with growing gaps (down = 1) or mirrored upwards (down = 0).
  void Fall(int start, int first, int last, int down) const;
  int mode_;
};
