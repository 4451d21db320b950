// The numbered transition patterns (0-87 of a table of 256), with the buffers
// the patterns share: the per-row span buffer and the row random table. The
// transition effect owns the one set; the game's own screen changes reach it
// through the layer manager.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "transitions/transition_pattern.h"

constexpr int kPatternTableSize = 256;
constexpr int kPatternCount = 88;

class CTransitionPatternSet {
 public:
  // Takes the screen size from the screen buffer, which must exist.
  CTransitionPatternSet();
  ~CTransitionPatternSet();
  CTransitionPatternSet(const CTransitionPatternSet&) = delete;
  CTransitionPatternSet& operator=(const CTransitionPatternSet&) = delete;

  // One step of pattern n; nothing for a number without a pattern.
  void Draw(int n, CPicture* oldPicture, CPicture* newPicture, int step, int total,
            const PictureOffset* oldOffset = nullptr, const PictureOffset* newOffset = nullptr);
  CTransitionPattern* GetPattern(int n) const;

  // max(width, height) x 8 ints.
  int32_t* GetSpanBuffer() { return spans_.data(); }
  size_t GetSpanBufferInts() const { return spans_.size(); }
  // 2 x height values 0..32767, drawn from the game's generator on first use;
  // null when they could not be had.
  const int32_t* GetRowRandoms();
  void FillRowRandoms();

  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_, height_;
  std::array<std::unique_ptr<CTransitionPattern>, kPatternTableSize> table_;
  std::vector<int32_t> spans_;
  std::unique_ptr<int32_t[]> rowRandoms_;
};
