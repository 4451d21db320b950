// A stage for the transition patterns: the effect harness's guarded screen
// (whose spare rows detect a write past the screen), the pattern set of the
// transition effect as the program makes it, and an old and a new picture of
// coordinate-coded pixels (tags 1 and 2), so that a test can tell for every
// screen pixel which picture and which of its pixels it shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "transitions/transition_pattern.h"
#include "support/effect_harness.h"

class CPicture;
class CTransitionPatternSet;

namespace testsupport {

constexpr int kOldTag = 1, kNewTag = 2;

// A coded picture w x h (at most 256 x 256) made through a DWQ file as the
// game loads them.
std::unique_ptr<CPicture> MakeCodedPicture(int tag, int w, int h);
// An 8-bit picture, kept as indices or expanded to 32 bits: index
// (x + 3y) & 0xFF, palette entry i = CodedPixel(tag, i, 0).
std::unique_ptr<CPicture> MakeIndexedPicture(int tag, int w, int h, bool keep8bit);

class PatternStage : public EffectHarness {
 public:
  explicit PatternStage(int width = 64, int height = 48);
  ~PatternStage();

  CTransitionPatternSet& Set() const { return *set_; }
  CPicture& Old() const { return *old_; }
  CPicture& New() const { return *new_; }
  // Replaces the pictures by coded ones of the given sizes.
  void MakePictures(int oldW, int oldH, int newW, int newH);

  void Draw(int n, int step, int total, const PictureOffset* oldAt = nullptr, const PictureOffset* newAt = nullptr);

  // The first screen pixel that differs from `picture`'s screen-sized area
  // at the offset, as "(x, y) holds ... expected ...", or "" when none does.
  std::string DiffersFrom(const CPicture& picture, PictureOffset at = {}) const;
  // The pixel of the old or new picture's screen area, or 0.
  uint32_t OldAt(int x, int y, PictureOffset at = {}) const;
  uint32_t NewAt(int x, int y, PictureOffset at = {}) const;

 private:
  CTransitionPatternSet* set_;
  std::unique_ptr<CPicture> old_, new_;
};

}  // namespace testsupport
