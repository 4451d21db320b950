// The base of the patterns drawn from a mask of runs per screen row: the
// shape fills one record per row into the set's span buffer, then every row
// is copied from the two pictures by its record. Both pictures are read at
// the same screen position.
//
// Records, one per row from the top:
//   runs 1: {n}: the first n pixels new, the rest old;
//   runs 2, 4 or 6 (3 counts as 4, 5 as 6): lengths taken alternately from
//     the old and the new picture, starting with the old;
//   soft: {new length, edge length, start weight, old length}, the edge
//     blended from the new picture's weight down to the old picture's.
#pragma once

#include "transitions/transition_pattern.h"

class CSpanMaskPattern : public CTransitionPattern {
 public:
  using CTransitionPattern::CTransitionPattern;
  void Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total, const PictureOffset* oldOffset,
            const PictureOffset* newOffset) override;
  // Fills the records for this step; the base clears them.
  virtual void BuildSpans(int step, int total);

 protected:
  // The record of row `row` of a wipe whose edge stands at g: hard, the
  // one-count min(max(g, 0), W); soft, the new run up to g, the edge run up
  // to g + edge width with the start weight falling below 256 left of the
  // screen, then the old run.
  void WriteWipeRecord(int row, int64_t g);
  // The soft edge's width: a width of 0 or less counts as 64.
  int SoftEdgeWidth() const { return edgeWidth_ > 0 ? edgeWidth_ : 64; }
  // Ints per row record.
  int RecordInts() const;
  int32_t* Spans() const;

  int32_t runs_ = 1;
  int32_t soft_ = 0;
  int32_t edgeWidth_ = 64;
};
