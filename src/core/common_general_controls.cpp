// The mode base's own controls: the back button, the up/down pair and the
// page control over both, built from the screen's keys; their pictures; the
// background picture; and the sounds that button results ask for.
#include <cstdio>

#include "core/common_game.h"
#include "core/common_general.h"
#include "graphics/picture.h"
#include "ui/back_button.h"
#include "ui/button_result.h"
#include "ui/page_control.h"
#include "ui/picture_pool.h"
#include "ui/up_down_buttons.h"

namespace {

void ReadString(const CCommonGeneral& screen, const char* key, std::string* out) {
  const char* text = nullptr;
  if (screen.GetSettingString(&text, key) && text) *out = text;
}

void LoadSystemPicture(CPicture* picture, const std::string& name) { ::LoadSystemPicture(picture, name.c_str()); }

}  // namespace

CButton* CCommonGeneral::GetBackButtonInUse() const { return backButton_; }

void CCommonGeneral::CreateBackButton() {
  GetSettingInt(&buttons_.backType, "backButtonType");
  GetSettingInt(&buttons_.backX, "backPrintX");
  GetSettingInt(&buttons_.backY, "backPrintY");
  ReadString(*this, "BackFileName", &buttons_.backFileName);
  GetSettingInt(&buttons_.backBGNotUse, "backButtonBGNotUse");
  if (buttons_.backType == 0) {
    CPicture* under = backScript_.flag || buttons_.backBGNotUse ? nullptr : backgroundPicture_;
    ownBackButton_ = std::make_unique<CBackButton>(settings_.GetTable(), "back", under);
    ownBackButton_->SetPicture(GetPoolPicture(0));
    backButton_ = ownBackButton_.get();
  } else if (buttons_.backType == 1) {
    backButton_ = game_->GetBackButton();
  }
}

void CCommonGeneral::CreateUpDownButtons() {
  GetSettingInt(&buttons_.upDownType, "updownButtonType");
  GetSettingInt(&buttons_.upX, "upPrintX");
  GetSettingInt(&buttons_.upY, "upPrintY");
  GetSettingInt(&buttons_.downX, "downPrintX");
  GetSettingInt(&buttons_.downY, "downPrintY");
  ReadString(*this, "UpFileName", &buttons_.upFileName);
  ReadString(*this, "DownFileName", &buttons_.downFileName);
  if (buttons_.upDownType == 0) {
    ownUpDownButtons_ =
        std::make_unique<CUpDownButtons>(settings_.GetTable(), backScript_.flag ? nullptr : backgroundPicture_);
    ownUpDownButtons_->SetButtonPicture(CUpDownButtons::kUp, GetPoolPicture(1));
    ownUpDownButtons_->SetButtonPicture(CUpDownButtons::kDown, GetPoolPicture(2));
    upDownButtons_ = ownUpDownButtons_.get();
  } else if (buttons_.backType == 1) {
    upDownButtons_ = game_->GetUpDownButtons();
  }
}

void CCommonGeneral::CreateButtonHandler() {
  buttonHandler_ = std::make_unique<CPageControl>(backButton_, upDownButtons_);
}

void CCommonGeneral::PlaceBackButton() {
  if (backButton_) backButton_->SetPosition(buttons_.backX, buttons_.backY);
}

void CCommonGeneral::PlaceUpDownButtons() {
  if (upDownButtons_) upDownButtons_->SetPosition(buttons_.upX, buttons_.upY, buttons_.downX, buttons_.downY);
}

void CCommonGeneral::SetUpPagedScreenControls() {
  CreateBackButton();
  CreateUpDownButtons();
  CreateButtonHandler();
  PlaceBackButton();
  PlaceUpDownButtons();
  LoadMusicSettings();
  LoadFadeSettings();
  LoadEnterExitVoiceSettings();
}

void CCommonGeneral::LoadBackgroundPicture() {
  if (!backScript_.flag && backgroundPicture_ && !::LoadSystemPicture(backgroundPicture_, backgroundFileName_.c_str()))
    ReportBrokenSystemPicture(backgroundFileName_.c_str());
}

void CCommonGeneral::ReloadUpDownButtonPictures() {
  if (!upDownButtons_) return;
  LoadSystemPicture(upDownButtons_->GetButtonPicture(CUpDownButtons::kUp), buttons_.upFileName);
  LoadSystemPicture(upDownButtons_->GetButtonPicture(CUpDownButtons::kDown), buttons_.downFileName);
}

void CCommonGeneral::ReloadBackButtonPicture() {
  if (backButton_) LoadSystemPicture(backButton_->GetPicture(), buttons_.backFileName);
}

void CCommonGeneral::PlaySoundSetting(int32_t value, int32_t volumeType) {
  if (value >= 1) game_->PlaySystemSound(value - 1, volumeType);
}

void CCommonGeneral::PlayButtonSound(const CButtonSettings* settings, int32_t result) {
  if (!settings || result == kButtonNothing) return;
  int32_t sound = 0;
  switch (GetButtonResultCode(result)) {
    case kButtonClicked: sound = settings->clickSound; break;
    // The click while disabled is the record's second click sound.
    case int32_t(0xFA000000u): sound = settings->badSound; break;
    case kButtonEntered: sound = settings->enterSound; break;
    case kButtonLeft: sound = settings->exitSound; break;
    // The buttons pack a sound-only word's sound in the sound bits; a word
    // without them names the sound in its low seven bits.
    case kButtonSoundOnly:
      sound = HasButtonResultSound(result) ? GetButtonResultSound(result) : result & 0x7F;
      break;
    default: return;
  }
  PlaySoundSetting(sound, settings->volumeType);
}

int32_t CCommonGeneral::DecodeButtonResult(int32_t result) {
  if (result == kButtonNothing) return -1;
  if (HasButtonResultSound(result))
    PlaySoundSetting(GetButtonResultSound(result), GetButtonResultVolumeType(result));
  return GetButtonResultCode(result) == kButtonDecided ? GetButtonResultValue(result) : -1;
}
