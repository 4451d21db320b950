/*
 * Shows a sequence of logos, taking each through fade-in, keep and fade-out before the next. The
 * constructor fills logos_ from common defaults and optional per-logo settings. Calc advances
 * counter_ and phase_, and Print derives the picture's opacity from them. After the last logo
 * index_ stays equal to the logo count while the screen leaves, so code that indexes logos_ must
 * check for that first.
 */
#include "screens/logo.h"

#include <algorithm>
#include <cstdio>

#include "core/common_game.h"
#include "core/mode_table.h"
#include "graphics/colour_effects.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"

namespace {

// key is itself the format: its %d or %c is filled with n. Results are cut at 63 characters.
std::string Numbered(const char* key, int32_t n) {
  char name[64];
  std::snprintf(name, sizeof name, key, n);
  return name;
}

}  // namespace

CLogo::CLogo(CCommonGame* game) : CCommonGeneral(game) {
  ownMode_ = mode::kLogo;
  LoadSettings("logo", 64);
  LoadFadeSettings();
  int32_t count = 2;
  GetSettingInt(&count, "logoNumber");
  GetSettingMode("nextMode", &nextMode_);
  Logo defaults;
  int32_t useBGColor = 0;
  GetSettingInt(&useBGColor, "defaultUseBGColor");
  // One setting supplies the default for both fades.
  defaults.inFromPicture = defaults.outToPicture = useBGColor;
  GetSettingInt(&defaults.fadeIn, "defaultFadeInTime");
  GetSettingInt(&defaults.fadeOut, "defaultFadeOutTime");
  GetSettingInt(&defaults.keep, "defaultKeepTime");
  const char* const rgb = "RGB";
  for (int c = 0; c < 3; ++c) {
    GetSettingInt(&defaults.inColor[size_t(c)], Numbered("defaultFadeInColor%c", rgb[c]).c_str());
    GetSettingInt(&defaults.outColor[size_t(c)], Numbered("defaultFadeOutColor%c", rgb[c]).c_str());
  }
  int32_t customBG = 0, customFile = 0, customSkip = 0, customTime = 0, customColor = 0;
  GetSettingInt(&customBG, "useCustomBGColorFlag");
  GetSettingInt(&customFile, "useCustomFileFlag");
  GetSettingInt(&customSkip, "useCustomSkipFlag");
  GetSettingInt(&customTime, "useCustomTimeFlag");
  GetSettingInt(&customColor, "useCustomColorFlag");
  // The per-logo tables need at least one entry.
  logos_.assign(size_t(std::clamp(count, 1, kMaxLogos)), defaults);
  for (size_t i = 0; i < logos_.size(); ++i) {
    Logo& l = logos_[i];
    const int32_t n = int32_t(i) + 1;
    auto key = [n](const char* format) { return Numbered(format, n); };
    // A group of per-logo keys is looked up only if its switch is on; otherwise the copied
    // defaults stand.
    if (customBG) {
      GetSettingInt(&l.inFromPicture, key("fadeInBGColorFlag%d").c_str());
      GetSettingInt(&l.outToPicture, key("fadeOutBGColorFlag%d").c_str());
    }
    const char* text = nullptr;
    if (customFile && GetSettingString(&text, key("filename%d").c_str()) && text) l.file = text;
    if (customSkip) GetSettingInt(&l.skip, key("skipOK%d").c_str());
    if (customTime) {
      GetSettingInt(&l.fadeIn, key("fadeInTime%d").c_str());
      GetSettingInt(&l.fadeOut, key("fadeOutTime%d").c_str());
      GetSettingInt(&l.keep, key("keepTime%d").c_str());
    }
    if (customColor) {
      for (int c = 0; c < 3; ++c) {
        // The name is built in two passes: the channel letter first, giving fadeInColorR%d, then
        // the logo number, giving fadeInColorR1.
        const std::string in = "fadeInColor" + std::string(1, rgb[c]) + "%d";
        const std::string out = "fadeOutColor" + std::string(1, rgb[c]) + "%d";
        GetSettingInt(&l.inColor[size_t(c)], key(in.c_str()).c_str());
        GetSettingInt(&l.outColor[size_t(c)], key(out.c_str()).c_str());
      }
    }
  }
}

void CLogo::Init() {
  index_ = 0;
  phase_ = kFadeIn;
  counter_ = 0;
  LoadLogoPicture();
}

void CLogo::LoadLogoPicture() {
  const Logo& l = logos_[size_t(index_)];
  // Without a file name of its own, the first logo uses the system picture logo1, the second logo2
  // and so on.
  if (!l.file.empty()) {
    backgroundPicture_->LoadDWQ(l.file.c_str());
  } else {
    LoadSystemPicture(backgroundPicture_, Numbered("logo%d", index_ + 1).c_str());
  }
}

int32_t CLogo::NextLogo() {
  ++index_;
  phase_ = kFadeIn;
  counter_ = 0;
  // Returning here leaves the last picture loaded, which Print still uses while the screen leaves.
  if (index_ >= GetLogoCount()) return nextMode_;
  LoadLogoPicture();
  RequestFullUpdate();
  return -1;
}

int32_t CLogo::PhaseLength(const Logo& logo) const {
  return phase_ == kFadeIn ? logo.fadeIn : phase_ == kKeep ? logo.keep : logo.fadeOut;
}

int32_t CLogo::Calc() {
  // Past the last logo the screen is leaving and only draws.
  if (index_ >= GetLogoCount()) return -1;
  const Logo& l = logos_[size_t(index_)];
  bool next = false;
  // skip is the play from which a click may skip the logo: 1 allows it at a play count of 0, 3
  // from a count of 2, and 0 disables it. The 64-bit sum cannot overflow.
  if (l.skip != 0 && int64_t(l.skip) <= int64_t(game_->GetPlayCount()) + 1 &&
      (CheckMouseButton(0) || CheckMouseButton(1))) {
    RequestFullUpdate();
    next = true;
  } else {
    // Counting before the comparison means that a phase of length 0 still takes one frame. The
    // counter stops at its maximum instead of overflowing.
    if (counter_ < INT32_MAX) ++counter_;
    if (phase_ != kKeep) RequestFullUpdate();
    if (counter_ >= PhaseLength(l)) {
      // Relies on the phases being numbered in the order in which they run.
      ++phase_;
      counter_ = 0;
      RequestFullUpdate();
      next = phase_ > kFadeOut;
    }
  }
  if (!next) return -1;
  const int32_t r = NextLogo();
  return r != -1 ? EndMode(r) : -1;
}

int32_t CLogo::Print() {
  const bool past = index_ >= GetLogoCount();
  const Logo& l = logos_[size_t(past ? GetLogoCount() - 1 : index_)];
  const int32_t phase = past ? kFadeOut : phase_;
  // Past the end the last logo is drawn as fully faded out, which leaves just the fill colour.
  const int32_t counter = past ? std::max(l.fadeOut, 1) : counter_;
  CPicture* picture = backgroundPicture_;
  const bool hasPixels = picture->GetWidth() > 0 && picture->GetHeight() > 0 && picture->GetPixels();
  if (phase == kKeep) {
    // A kept picture does not change, so it is drawn at the start of the phase and on a full
    // update.
    if (IsFullUpdate() || counter <= 1) {
      if (hasPixels) picture->Blt(0, 0, 0);
      RequestFullUpdate();
    }
    return -1;
  }
  RequestFullUpdate();
  const bool fromPicture = phase == kFadeIn ? l.inFromPicture : l.outToPicture;
  const std::array<int32_t, 3>& colour = phase == kFadeIn ? l.inColor : l.outColor;
  if (fromPicture && hasPixels) {
    // The top left pixel gives the fill colour, so a logo with a plain border blends into the
    // screen around it.
    const uint32_t p = picture->GetPixels()[0];
    FillScreen(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF));
  } else {
    FillScreen(colour[0], colour[1], colour[2]);
  }
  if (!hasPixels) return -1;
  // A length of at least 1 avoids dividing by zero. Fading in, frame 15 of 30 gives 50 percent;
  // fading out, frame 30 of 40 gives 25.
  const int64_t fadeIn = std::max(l.fadeIn, 1), fadeOut = std::max(l.fadeOut, 1);
  const int64_t percent =
      std::max<int64_t>(phase == kFadeIn ? counter * 100 / fadeIn : (fadeOut - counter) * 100 / fadeOut, 0);
  if (percent >= 100) {
    picture->Blt(0, 0, 0);
  } else {
    picture->BltTranslucentTwin(0, 0, 0, 0, picture->GetWidth(), picture->GetHeight(), int(percent));
  }
  return -1;
}
