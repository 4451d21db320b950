// Turns elapsed frames into the current and next pattern of an animation:
// types 0 and 1 loop, 2 runs once, 3 and 4 go back and forth (4 once), and
// 5 to 8 are the same four with a cross-fade percent between patterns.
#pragma once

#include <cstdint>

class CAnimeCounter {
 public:
  CAnimeCounter() { Calc(0); }

  void Set(int type, int patternCount, int framesPerPattern) {
    type_ = type;
    patternCount_ = patternCount;
    framesPerPattern_ = framesPerPattern;
  }
  void SetCount(int frames) { counter_ = frames; }
  void Calc(int frames);

  int GetPattern() const { return pattern_; }
  int GetNextPattern() const { return nextPattern_; }
  // The share of the current pattern still to be shown (100 without a fade).
  int GetPercent() const { return percent_; }

 private:
  int32_t patternCount_ = 1;
  int32_t framesPerPattern_ = 1;
  int32_t type_ = 0;
  int32_t counter_ = 0;
  int32_t pattern_ = 0;
  int32_t nextPattern_ = 0;
  int32_t percent_ = 100;
};
