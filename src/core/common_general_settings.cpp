// The mode base's look-ups in the screen's section "init\<section>.xtx" and
// the readers of the keys that every screen shares.
#include <algorithm>
#include <cstdio>

#include "core/common_game.h"
#include "core/common_general.h"
#include "core/mode_table.h"
#include "text/config_file.h"

void CCommonGeneral::LoadSettings(const char* section, int32_t sizeHint) { settings_.Load(section, sizeHint); }

int CCommonGeneral::GetSettingInt(int32_t* value, const char* key) const {
  if (!settings_.GetInt(value, key)) return 0;
  *value = std::clamp(*value, -kSettingHold, kSettingHold);
  return 1;
}

int CCommonGeneral::GetSettingLayout(int32_t* value, const char* key) const {
  if (!GetSettingInt(value, key)) return 0;
  *value = std::clamp(*value, -kLayoutHold, kLayoutHold);
  return 1;
}

int CCommonGeneral::GetSettingString(const char** value, const char* key) const {
  return settings_.GetString(value, key);
}

int CCommonGeneral::GetSettingMode(const char* key, int32_t* mode) const {
  const char* text = nullptr;
  if (!GetSettingString(&text, key) || !text || !text[0]) return 0;
  int32_t m = FindModeByName(text);
  if (m == 0) m = ParseSettingInt(text);
  if (m <= 0) return 0;
  *mode = m;
  return 1;
}

namespace {

void ReadString(const CCommonGeneral& screen, const char* key, std::string* out) {
  const char* text = nullptr;
  if (screen.GetSettingString(&text, key)) *out = text;
}

void ReadColor(const CCommonGeneral& screen, const char* prefix, int32_t* rgb) {
  static constexpr char kChannels[] = {'R', 'G', 'B'};
  for (int i = 0; i < 3; ++i) {
    char key[96];
    std::snprintf(key, sizeof key, "%s%c", prefix, kChannels[i]);
    screen.GetSettingInt(&rgb[i], key);
  }
}

}  // namespace

void CCommonGeneral::LoadEnterExitVoiceSettings() {
  if (!settings_.GetTable()) return;
  GetSettingInt(&voice_.enterExitFlag, "enterExitVoiceFlag");
  if (!voice_.enterExitFlag) return;
  ReadString(*this, "enterVoiceFileName", &voice_.enterName);
  ReadString(*this, "exitVoiceFileName", &voice_.exitName);
  voice_.enterWait = 20;
  voice_.exitWait = 5;
  GetSettingInt(&voice_.enterWait, "enterVoiceWaitTime");
  GetSettingInt(&voice_.exitWait, "exitVoiceWaitTime");
}

void CCommonGeneral::LoadDialogVoiceSettings() {
  if (!settings_.GetTable()) return;
  GetSettingInt(&voice_.dialogFlag, "dialogVoiceFlag");
  if (!voice_.dialogFlag) return;
  ReadString(*this, "dialogVoiceFileName", &voice_.dialogName);
  ReadString(*this, "dialogYesVoiceFileName", &voice_.yesName);
  ReadString(*this, "dialogNoVoiceFileName", &voice_.noName);
  voice_.dialogWait = 10;
  GetSettingInt(&voice_.dialogWait, "dialogVoiceWaitTime");
}

void CCommonGeneral::LoadFadeSettings() {
  GetSettingInt(&fade_.enterType, "enterFadeInType");
  if (fade_.enterType != 0) GetSettingInt(&fade_.enterTime, "enterFadeInTime");
  if (fade_.enterType == kColorFade) ReadColor(*this, "enterFadeInColor", fade_.enterColor);

  GetSettingInt(&fade_.exitType, "exitFadeOutType");
  if (fade_.exitType != 0) {
    GetSettingInt(&fade_.exitTime, "exitFadeOutTime");
    ReadColor(*this, "exitFadeOutColor", fade_.exitColor);
    fade_.fillExitScreen = 1;
    GetSettingInt(&fade_.fillExitScreen, "fillExitScreenFlag");
  }
  GetSettingInt(&fade_.createExitScreen, "createExitScreenFlag");

  if (!GetSettingMode("exitFadeOutSpecialMode", &fade_.specialExitMode)) return;
  GetSettingInt(&fade_.specialExitType, "exitFadeOutTypeSpecial");
  if (fade_.specialExitType != 0) {
    GetSettingInt(&fade_.specialExitTime, "exitFadeOutTimeSpecial");
    ReadColor(*this, "exitFadeOutColorSpecial", fade_.specialExitColor);
    fade_.createExitScreenSpecial = 1;
    GetSettingInt(&fade_.createExitScreenSpecial, "createExitScreenFlagSpecial");
  }
  GetSettingInt(&fade_.fillExitScreenSpecial, "fillExitScreenFlagSpecial");
}

void CCommonGeneral::LoadMusicSettings() {
  GetSettingInt(&music_.number, "bgmNumber");
  GetSettingInt(&music_.restart, "bgmRestartFlag");
  GetSettingInt(&music_.volume, "bgmVolume");
  GetSettingInt(&music_.loop, "bgmLoop");
  music_.fadeIn = game_->GetDefaultMusicFadeInTime();
  GetSettingInt(&music_.fadeIn, "bgmFadeInTime");
}

void CCommonGeneral::LoadBackScriptSettings() {
  GetSettingInt(&backScript_.flag, "backScriptFlag");
  if (!backScript_.flag) return;
  ReadString(*this, "backScriptName", &backScript_.name);
  GetSettingInt(&backScript_.loop, "backScriptLoopFlag");
}

void CCommonGeneral::ReadMustAllPrintFlag() { GetSettingInt(&mustAllPrint_, "mustAllPrintFlag"); }
