// Work pictures for a screen's own pictures: first the effect layers'
// buffer pictures of a range, then pictures of the picture pool from a first
// index on, handed out in that order and taken back all at once.
#pragma once

#include <cstdint>

class CCommonGame;
class CPicture;

class CPictureSlots {
 public:
  // Buffers firstBuffer..lastBuffer (inclusive; none when last < first),
  // then pool pictures from firstPool.
  CPictureSlots(CCommonGame* game, int32_t firstBuffer, int32_t lastBuffer, int32_t firstPool)
      : game_(game), firstBuffer_(firstBuffer), lastBuffer_(lastBuffer), firstPool_(firstPool) {}

  // The next picture; null when none is left (or the game has no such buffer).
  CPicture* Next();
  void Reset() { handed_ = 0; }
  int32_t GetHanded() const { return handed_; }

 private:
  CCommonGame* game_;
  int32_t firstBuffer_, lastBuffer_, firstPool_;
  int32_t handed_ = 0;
};
