// The mode base's enter and exit fades: a colour cross-fade between the two
// fade pictures, or one step of a transition pattern per frame.
#include <algorithm>

#include "core/common_game.h"
#include "core/common_general.h"
#include "graphics/picture.h"

int32_t CCommonGeneral::EnterFadePercent() const {
  const int32_t t = fade_.enterTime;
  const int32_t p = (t - enterFadeCounter_) * 100 / std::max(t, 1);
  return std::clamp(p, 0, 100);
}

int32_t CCommonGeneral::ExitFadePercent() const {
  const int32_t t = ExitTime();
  const int32_t p = (t - 1 - exitFadeCounter_) * 100 / std::max(t - 1, 1);
  return std::clamp(p, 0, 100);
}

void CCommonGeneral::EnterTransitionStep(int32_t* step, int32_t* total) const {
  *total = std::max(fade_.enterTime, 1);
  *step = std::min(std::max(fade_.enterTime - enterFadeCounter_, 0), *total);
}

void CCommonGeneral::ExitTransitionStep(int32_t* step, int32_t* total) const {
  const int32_t t = ExitTime();
  *total = std::max(t - 1, 1);
  *step = std::min(std::max(t - exitFadeCounter_, 0), *total);
}

int32_t CCommonGeneral::PrintEnterFade() {
  if (fade_.enterType == kColorFade) {
    game_->CrossFadeScreen(EnterFadePercent());
  } else if (fade_.enterType >= 1) {
    int32_t step = 0, total = 1;
    EnterTransitionStep(&step, &total);
    game_->DrawTransition(step, total, fade_.enterType - 1);
  }
  return -1;
}

int32_t CCommonGeneral::PrintExitFade() {
  const int32_t type = ExitType();
  if (type == kColorFade) {
    game_->CrossFadeScreen(ExitFadePercent());
  } else if (type >= 1) {
    int32_t step = 0, total = 1;
    ExitTransitionStep(&step, &total);
    game_->DrawTransition(step, total, type - 1);
  }
  return -1;
}

void CCommonGeneral::FillPicture(CPicture* picture, int32_t r, int32_t g, int32_t b) {
  if (picture) picture->FillLater((uint32_t(r & 0xFF) << 16) | (uint32_t(g & 0xFF) << 8) | uint32_t(b & 0xFF));
}
