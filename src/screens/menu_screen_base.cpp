/*
 * Builds a button menu from a settings section and runs its intro. The constructor reads the
 * section, makes the layout and then the menu from it, giving each column a pool picture. A
 * derived screen sets the row before loading that row's pictures, advances the intro each frame
 * until GetIntroState gives kIntroDone, and draws through PrintMenu, which goes by the same state.
 * appearCounter_ carries that state, so a screen that is entered again has to set it back to 0.
 */
#include "screens/menu_screen_base.h"

#include <algorithm>
#include <cstdint>

#include "core/common_game.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "ui/button_menu.h"
#include "ui/picture_pool.h"

CMenuScreenBase::CMenuScreenBase(CCommonGame* game, const char* section, int32_t basicCount, int32_t firstPool,
                                 const char* defaultBackground)
    : CCommonGeneral(game) {
  LoadSettings(section, 64);
  LoadBackScriptSettings();
  ReadMustAllPrintFlag();
  music_.number = 1;
  music_.restart = 1;
  LoadMusicSettings();
  LoadFadeSettings();
  LoadEnterExitVoiceSettings();
  GetSettingInt(&hasMiniGameAreas_, "miniGameFlag");
  backgroundFileName_ = defaultBackground;
  const char* text = nullptr;
  if (GetSettingString(&text, "filenameBG") && text) backgroundFileName_ = text;
  GetSettingInt(&menuStartWaitTime_, "menuStartWaitTime");
  GetSettingInt(&menuStartEffectTime_, "menuStartEffectTime");
  GetSettingInt(&menuStartEffectType_, "menuStartEffectType");
  GetSettingInt(&menuStartDeltaX_, "menuStartDeltaX");
  GetSettingInt(&menuStartDeltaY_, "menuStartDeltaY");
  // Negative times would make the intro run backwards.
  if (menuStartWaitTime_ < 0) menuStartWaitTime_ = 0;
  if (menuStartEffectTime_ < 0) menuStartEffectTime_ = 0;
  menuSetting_ = std::make_unique<CButtonMenuSetting>(settings_.GetTable(), basicCount);
  // The menu is built on the layout, so menuSetting_ has to exist first. With backScript_.flag set
  // it is handed no background picture.
  menu_ = std::make_unique<CButtonMenu>(menuSetting_.get(), backScript_.flag ? nullptr : backgroundPicture_);
  for (int32_t c = 0; c < menuSetting_->GetColumns(); ++c) menu_->SetButtonPicture(c, GetPoolPicture(firstPool + c), -1);
  if (!menuSetting_->GetCheckVarName().empty())
    checkVariable_ = game_->GetVariableNumber(menuSetting_->GetCheckVarName().c_str());
  if (!menuSetting_->GetReturnVarName().empty())
    returnVariable_ = game_->GetVariableNumber(menuSetting_->GetReturnVarName().c_str());
}

// Defaulted here and not in the header, where the menu classes are only declared: unique_ptr needs
// the complete types to delete them.
CMenuScreenBase::~CMenuScreenBase() = default;

int32_t CMenuScreenBase::GetIntroState() const {
  if (appearCounter_ < menuStartWaitTime_) return kIntroWaiting;
  if (int64_t(appearCounter_) < int64_t(menuStartWaitTime_) + menuStartEffectTime_) return kIntroAppearing;
  return kIntroDone;
}

void CMenuScreenBase::SetRowFromVariable() {
  int32_t row = 0;
  if (menuSetting_->GetModeCount() > 0 && checkVariable_ >= 0) row = game_->GetVariable(checkVariable_);
  menu_->SetRow(row);
}

void CMenuScreenBase::ReloadRowPictures() {
  const int32_t row = menu_->GetRow();
  for (int32_t c = 0; c < menuSetting_->GetColumns(); ++c) {
    CPicture* picture = menu_->GetButtonPicture(c, row);
    const char* name = menu_->GetButtonFileName(c, row);
    // A column without a picture or a file name is passed over and keeps what it had.
    if (picture && name) LoadSystemPicture(picture, name);
  }
}

// With a wait of 30 and an effect of 20 the end is 50: counts 0 to 29 wait, 30 to 49 appear, and a
// click jumps straight to 50.
void CMenuScreenBase::AdvanceIntro() {
  const int32_t end = int32_t(std::min<int64_t>(int64_t(menuStartWaitTime_) + menuStartEffectTime_, INT32_MAX));
  ++appearCounter_;
  if (appearCounter_ >= end || CheckMouseButton(0) || CheckMouseButton(1)) appearCounter_ = end;
}

void CMenuScreenBase::PrintMenu(int32_t appearRequestsFullUpdate) {
  PrintBackground();
  switch (GetIntroState()) {
    case kIntroDone:
      menu_->Print(IsFullUpdate());
      break;
    case kIntroAppearing:
      if (appearRequestsFullUpdate) RequestFullUpdate();
      menu_->PrintAppear(appearCounter_ - menuStartWaitTime_, menuStartEffectTime_, menuStartEffectType_,
                         menuStartDeltaX_, menuStartDeltaY_);
      break;
    default:
      break;
  }
}

// A target of 0 or less is not looked up, and its button is left as it is.
void CMenuScreenBase::DisableMissingScreens(const int32_t* targetModes, int32_t count) {
  for (int32_t c = 0; c < count; ++c)
    if (targetModes[c] > 0 && !game_->GetModeClass(targetModes[c])) menu_->SetButtonEnable(c, 0, -1);
}
