// The movie screen (mode 27, section "PrintMovie"): plays one movie of the
// folder "movie" over the whole window through the game's movie player,
// then goes on to its next mode, or resumes the script whose command opened
// it. A click ends the movie unless the settings forbid it; a movie that
// cannot start counts as ended at once, so nothing waits for it. Movies play
// only while the game's codecErrorRunMode is 1.
#pragma once

#include <cstdint>
#include <string>

#include "core/movie_screen.h"

class CPrintMovie : public CMovieScreen {
 public:
  explicit CPrintMovie(CCommonGame* game);

  // Movie n of the movie list (values[0], else 1), then the script resumes.
  void SetCallParameters(int32_t count, const int32_t* values) override;
  int32_t Calc() override;
  // The player shows the movie itself.
  int32_t Print() override { return 0; }
  void Init() override;
  int CheckCodec() override;

 private:
  int32_t nextMode_ = 4;
  std::string movieFileName_ = "default.wmv";
  std::string codecCheckFileName_;
  int32_t noSkipFlag_ = 0;
  int32_t selectByVarFlag_ = 0;
  int32_t movieVariable_ = -1;
  std::string pendingName_;
  int32_t pending_ = 0;
  int32_t resumeScript_ = 0;
  // The movie of this entry could not start: it counts as ended.
  int32_t startFailed_ = 0;
  // The script was resumed: it chooses the next screen.
  int32_t handedToScript_ = 0;
};
