// The two movie-selection screens (mode 26 "selectmovie", mode 25
// "selectmoviechara"): they read their sections and do nothing else; the
// game never opens them.
#pragma once

#include <cstdint>

#include "core/common_general.h"

class CSelectMovie : public CCommonGeneral {
 public:
  explicit CSelectMovie(CCommonGame* game);
  int32_t Calc() override { return -1; }
  int32_t Print() override { return -1; }
  void Init() override {}
};

class CSelectMovieChara : public CCommonGeneral {
 public:
  explicit CSelectMovieChara(CCommonGame* game);
  int32_t Calc() override { return -1; }
  int32_t Print() override { return -1; }
  void Init() override {}
};
