// What the game object asks of the movie screen (mode 27): whether the
// movie its settings name for the codec check can be played. The screen
// itself lives with the other screens; the game reaches it through this
// interface.
#pragma once

#include "core/common_general.h"

class CMovieScreen : public CCommonGeneral {
 public:
  using CCommonGeneral::CCommonGeneral;

  // The movie player's codec-check level of that movie (0: it cannot be
  // played, 4: all of it can); 0 without a movie player.
  virtual int CheckCodec() = 0;
};
