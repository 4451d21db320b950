// The logo screen (mode 2, section "logo"): full-screen pictures one after
// the other, each faded in from a colour (or its own top-left pixel), held,
// and faded out; a click skips a logo once the player has run the game
// often enough for that logo.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/common_general.h"

class CLogo : public CCommonGeneral {
 public:
  static constexpr int32_t kFadeIn = 0, kKeep = 1, kFadeOut = 2;
  // More logos than this are not read.
  static constexpr int32_t kMaxLogos = 256;

  explicit CLogo(CCommonGame* game);

  void Init() override;
  int32_t Calc() override;
  int32_t Print() override;
  virtual void Release() {}
  virtual void LoadLogoPicture();
  virtual int32_t NextLogo();

  int32_t GetLogoIndex() const { return index_; }
  int32_t GetPhase() const { return phase_; }
  int32_t GetLogoCount() const { return int32_t(logos_.size()); }

 private:
  struct Logo {
    std::string file;  // empty: "sys\logo<n>"
    int32_t fadeIn = 10, fadeOut = 10, keep = 20;
    std::array<int32_t, 3> inColor{255, 255, 255}, outColor{255, 255, 255};
    int32_t skip = 1;
    int32_t inFromPicture = 0, outToPicture = 0;
  };
  int32_t PhaseLength(const Logo& logo) const;

  std::vector<Logo> logos_;
  int32_t nextMode_ = 4;
  int32_t index_ = 0, phase_ = kFadeIn, counter_ = 0;
};
