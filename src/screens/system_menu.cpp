/*
 * Runs the in-game menu through three states: the buttons' entrance, the working menu and the
 * warning dialog. Calc and Print tell them apart by menuActive_ and warningOpen_. Init composes
 * the picture behind the menu, captures it into backgroundPicture_ and decides which buttons can
 * be used. The choices that go back to the calling screen set restorePending_, which OnFinish
 * turns into a request to restore the save point. sparePicture_ serves both the menu's base
 * picture and the dialog, so the order of loading and drawing matters.
 */
#include "screens/system_menu.h"

#include <algorithm>
#include <iterator>

#include "base/random.h"
#include "core/common_game.h"
#include "core/mode_table.h"
#include "graphics/colour_effects.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "ui/button_menu.h"
#include "ui/picture_pool.h"
#include "ui/warning_dialog.h"

namespace {

// The default shortcut of each function (virtual-key codes; 0: none).
constexpr int32_t kDefaultKeys[CSystemMenu::kFunctionCount] = {'S', 'L', 'C', 32, 16, 38, 'A', 0, 0};
// The screen a function opens, if any; a function whose screen this game does
// not make stays disabled.
constexpr int32_t kFunctionScreens[CSystemMenu::kFunctionCount] = {
    mode::kSave, mode::kLoad, mode::kConfig, 0, 0, mode::kBackLog, 0, 0, 0};
constexpr int32_t kFirstPool = 5;
// Appear times above this would make the appear speed 0.
constexpr int32_t kMaxMenuPrintTime = CSystemMenu::kFull;

// A missing or null setting leaves the default already in *out.
void ReadName(const CCommonGeneral& screen, const char* key, std::string* out) {
  const char* text = nullptr;
  if (screen.GetSettingString(&text, key) && text) *out = text;
}

// Does nothing if the button already has the key, so no key is entered twice. Otherwise the first
// free slot takes it, and when all slots are in use the default is dropped.
void AddDefaultShortcut(CButton* button, int32_t key) {
  if (!button || key == 0) return;
  for (int k = 0; k < CButton::kAccelKeys; ++k)
    if (button->GetAccelKey(k) == key) return;
  for (int k = 0; k < CButton::kAccelKeys; ++k) {
    // A slot the settings left at their default 0 (or -1) holds no key.
    if (button->GetAccelKey(k) <= 0) {
      button->SetAccelKey(k, key);
      return;
    }
  }
}

}  // namespace

CSystemMenu::CSystemMenu(CCommonGame* game) : CSystemMenuScreen(game) {
  ownMode_ = mode::kSystemMenu;
  LoadSettings("SystemMenu", 64);
  LoadBackScriptSettings();
  LoadFadeSettings();
  GetSettingInt(&optionNumber_, "optionNumber");
  // The entrance arrays hold kMaxButtons entries and Init divides by this number, so it must stay
  // from 1 to 10.
  optionNumber_ = std::clamp(optionNumber_, 1, kMaxButtons);
  ReadName(*this, "systemMenuSceneBackFileName", &sceneBackName_);
  ReadName(*this, "systemMenuSceneEndFileName", &sceneEndName_);
  GetSettingInt(&warningPrintFlag_, "warningPrintFlag");
  GetSettingInt(&menuPrintType_, "menuPrintType");
  GetSettingInt(&menuPrintTime_, "menuPrintTime");
  menuPrintTime_ = std::min(menuPrintTime_, kMaxMenuPrintTime);
  // The default time of 20 gives 10000 / 20 = 500 a frame, so progress_ is full after 20 frames.
  // Without a print type or a positive time it fills in one.
  speed_ = menuPrintType_ > 0 && menuPrintTime_ > 0 ? kFull / menuPrintTime_ : kFull;
  GetSettingInt(&warningMenuPrintFlag_, "warningMenuPrintFlag");
  GetSettingInt(&basePrintX_, "basePrintX");
  GetSettingInt(&basePrintY_, "basePrintY");
  ReadName(*this, "filenameMenuBase", &baseName_);
  GetSettingInt(&effectNega_, "backScreenEffectNega");
  GetSettingInt(&effectGrey_, "backScreenEffectGrey");
  GetSettingInt(&effectMulti_, "backScreenEffectMulti");
  if (effectMulti_) {
    GetSettingInt(&backMulti_[0], "backScreenMultiR");
    GetSettingInt(&backMulti_[1], "backScreenMultiG");
    GetSettingInt(&backMulti_[2], "backScreenMultiB");
  }
  GetSettingInt(&effectAddSub_, "backScreenEffectAddSub");
  if (effectAddSub_) {
    GetSettingInt(&backColor_[0], "backScreenColorR");
    GetSettingInt(&backColor_[1], "backScreenColorG");
    GetSettingInt(&backColor_[2], "backScreenColorB");
  }
  GetSettingInt(&backScreenType_, "backScreenType");
  // Type 3 matches neither of the types Init tests for, so with a back script no back picture is
  // loaded, and the colour effects depend on screenToGetPutFlag_ instead.
  if (backScript_.flag) backScreenType_ = 3;
  ReadName(*this, "backScreenFileName", &backScreenFileName_);
  GetSettingInt(&screenToGetPutFlag_, "screenToGetPutFlag");
  GetSettingInt(&getWithMessageFlag_, "getWithMessageFlag");
  GetSettingInt(&setDefaultShortCutFlag_, "setDefaultShortCutFlag");

  CWarningDialog::Defaults dialog;
  dialog.pictureName = "ta_dialog3";
  warning_ = std::make_unique<CWarningDialog>(settings_.GetTable(), backgroundPicture_, sparePicture_, dialog);
  menuSetting_ = std::make_unique<CButtonMenuSetting>(settings_.GetTable(), optionNumber_);
  menu_ = std::make_unique<CButtonMenu>(menuSetting_.get(), backgroundPicture_);
  // There may be ten columns but there are nine functions, so a tenth column must not index
  // kDefaultKeys.
  for (int32_t c = 0; c < menuSetting_->GetColumns(); ++c) {
    menu_->SetButtonPicture(c, GetPoolPicture(kFirstPool + c), -1);
    if (setDefaultShortCutFlag_ && c < kFunctionCount)
      for (int32_t row = 0; row < menuSetting_->GetRows(); ++row) AddDefaultShortcut(menu_->GetButton(c, row), kDefaultKeys[c]);
  }
  menu_->SetCancelButton(kBack);
}

// Defined here because the header merely declares the menu and dialog classes, and the unique_ptr
// members need the complete types to delete them.
CSystemMenu::~CSystemMenu() { CSystemMenu::Release(); }

void CSystemMenu::Release() {
  // The menu was built with a raw pointer to menuSetting_, so it goes first.
  menu_.reset();
  menuSetting_.reset();
  warning_.reset();
}

// A set flag is a request that the next Init moves into sceneMode_ and clears, so it holds for one
// opening of the menu. A zero flag cancels both the request and the current scene mode at once.
void CSystemMenu::SetSceneMode(int32_t flag) {
  sceneModeRequested_ = flag ? 1 : 0;
  if (!flag) sceneMode_ = 0;
}

// Takes the snapshot that Init restores and recolours, so it has to run before Init.
void CSystemMenu::BeforeInit() {
  if (!backScript_.flag || !screenToGetPutFlag_) return;
  game_->RestoreWorkPictures();
  RequestFullUpdate();
  if (!getWithMessageFlag_) {
    game_->DrawLayers(0);
    game_->DrawLayers(1);
  }
  game_->SnapshotScreen();
}

// Each effect works on the result of the one before, so the order counts: a colour added before
// the negation would come out subtracted.
void CSystemMenu::ApplyBackScreenEffects() const {
  if (effectNega_) NegateScreen();
  if (effectGrey_) GrayScreen();
  if (effectMulti_) ScaleScreenColor(backMulti_[0], backMulti_[1], backMulti_[2]);
  if (effectAddSub_) AddScreenColor(backColor_[0], backColor_[1], backColor_[2]);
}

void CSystemMenu::Init() {
  restorePending_ = 0;
  game_->AddDebugLine("[SystemMenu::Init()]");
  sceneMode_ = sceneModeRequested_;
  if (sceneModeRequested_) {
    sceneModeRequested_ = 0;
    game_->AddDebugLine("[SystemMenu::sceneMode]");
  }
  game_->StopVoicesAndSounds();
  menuActive_ = 0;
  progress_ = 0;
  menu_->SetRow(0);
  // Turns the speed back into frames: a speed of 500 gives 20.
  const int32_t printTime = kFull / std::max(speed_, 1);
  delay_.fill(0);
  buttonProgress_.fill(0);
  step_.fill(0);
  for (int32_t i = 0; i < optionNumber_; ++i) {
    // Spreads the starts over the print time, with up to two frames of jitter. For 20 frames and
    // nine buttons, button 3 waits 20 * 3 / 9 = 6 frames plus 0 to 2. The steps run from 900 to
    // 2699, so a button needs 4 to 12 frames to arrive.
    delay_[size_t(i)] = int32_t(int64_t(printTime) * i / optionNumber_) + base::Rand() % 3;
    step_[size_t(i)] = 900 + base::Rand() % 1800;
  }
  backgroundPicture_->Resize(GetScreenWidth(), GetScreenHeight());
  game_->RestoreWorkPictures();
  const bool effects = effectNega_ || effectGrey_ || effectMulti_ || effectAddSub_;
  const bool snapshot = backScript_.flag && screenToGetPutFlag_;
  // With a back script the effects are applied to the snapshot and the result replaces it.
  // Otherwise they act on the screen just restored, and the capture below keeps them.
  if ((backScreenType_ == 2 || snapshot) && effects) {
    if (backScript_.flag) game_->RestoreScreenSnapshot();
    ApplyBackScreenEffects();
    if (backScript_.flag) game_->SnapshotScreen();
  }
  // A picture for the back screen takes the game screen's place.
  if (backScreenType_ == 1 && LoadSystemPicture(backgroundPicture_, backScreenFileName_.c_str()))
    backgroundPicture_->Blt(0, 0, 0);
  if (LoadSystemPicture(sparePicture_, baseName_.c_str())) sparePicture_->Blt(basePrintX_, basePrintY_, 1);
  // The capture must follow the effects, the back picture and the menu base, so that all of them
  // end up in the background. The dialog shares sparePicture_, so its pictures are loaded after
  // the base has been drawn.
  backgroundPicture_->CaptureScreen();
  warning_->LoadPictures();
  const int32_t row = menu_->GetRow();
  for (int32_t c = 0; c < menuSetting_->GetColumns(); ++c) {
    const char* name = menu_->GetButtonFileName(c, row);
    // During a replay these two buttons take their own pictures if such names are configured; an
    // empty name keeps the usual one.
    if (sceneMode_ && c == kBack && !sceneBackName_.empty()) name = sceneBackName_.c_str();
    if (sceneMode_ && c == kTitle && !sceneEndName_.empty()) name = sceneEndName_.c_str();
    CPicture* picture = menu_->GetButtonPicture(c, row);
    if (picture && name) LoadSystemPicture(picture, name);
  }
  const bool fromStory = returnMode_ == mode::kPrintMessage || returnMode_ == mode::kSelectMessage;
  for (int32_t c = 0; c < menuSetting_->GetColumns(); ++c) {
    menu_->SetButtonExist(c, 1, -1);
    bool enabled = true;
    // Hide window, skip, history and auto need a story screen to act on. The range test relies on
    // these four staying next to each other in Function.
    if (!fromStory && c >= kHideWindow && c <= kAuto) enabled = false;
    if (sceneMode_ && (c == kSave || c == kLoad)) enabled = false;
    if (c < kFunctionCount && kFunctionScreens[c] > 0 && !game_->GetModeClass(kFunctionScreens[c])) enabled = false;
    menu_->SetButtonEnable(c, enabled ? 1 : 0, -1);
  }
  menu_->Reset();
  warning_->GetButtons().Reset();
  warning_->GetButtons().Calc(nullptr);
  warning_->Close();
  warningOpen_ = 0;
}

void CSystemMenu::AdvanceIntro() {
  progress_ = std::min(progress_ + speed_, kFull);
  for (int32_t i = 0; i < optionNumber_; ++i) {
    int32_t& delay = delay_[size_t(i)];
    if (delay > 0) --delay;
    // A button moves in the same call in which its delay reaches 0, so a delay of 2 gives the
    // first step on the second call.
    if (delay == 0) buttonProgress_[size_t(i)] = std::min(buttonProgress_[size_t(i)] + step_[size_t(i)], kFull);
  }
}

int CSystemMenu::IsIntroDone() const {
  if (progress_ < kFull) return 0;
  for (int32_t i = 0; i < optionNumber_; ++i)
    if (buttonProgress_[size_t(i)] < kFull) return 0;
  return 1;
}

void CSystemMenu::ActivateMenu() {
  menuActive_ = 1;
  menu_->Calc(nullptr);
  RequestFullUpdate();
}

int32_t CSystemMenu::LeaveToTitle() {
  CaptureExitScreen();
  return EndMode(sceneMode_ ? mode::kSelectScene : mode::kTitle);
}

int32_t CSystemMenu::OpenWarning() {
  warningOpen_ = 1;
  RequestFullUpdate();
  warning_->LoadPictures();
  warning_->Open();
  // The dialog's picture is drawn on the restored screen and captured with it, which makes it part
  // of backgroundPicture_.
  game_->RestoreWorkPictures();
  sparePicture_->Blt(warning_->GetX(), warning_->GetY(), 1);
  backgroundPicture_->CaptureScreen();
  return -1;
}

int32_t CSystemMenu::Calc() {
  if (warningOpen_) {
    const int32_t d = DecodeButtonResult2(warning_->Calc(inputState_));
    if (d == CWarningDialog::kOk) return LeaveToTitle();
    // Cancel returns to the calling screen, not to the menu.
    if (d == CWarningDialog::kCancel) {
      restorePending_ = 1;
      return EndMode(returnMode_);
    }
    return -1;
  }
  if (!menuActive_) {
    AdvanceIntro();
    // A click cuts the entrance short. Print then draws the buttons in place, so progress values
    // that are not yet full no longer matter.
    if (IsIntroDone() || CheckMouseButton(0) || CheckMouseButton(1)) ActivateMenu();
    return -1;
  }
  const int32_t d = DecodeButtonResult2(menu_->Calc(inputState_));
  if (d < 0) return -1;
  menu_->Reset();
  switch (d) {
    case kSave:
    case kLoad:
    case kConfig: {
      const int32_t screen = kFunctionScreens[d];
      // The opened screen gets this menu's own return mode, so leaving it leads to the screen
      // below the menu.
      game_->SetReturnModeOf(screen, returnMode_);
      CaptureExitScreen();
      return EndMode(screen);
    }
    case kHideWindow:
      game_->SetMessageKind(0);
      restorePending_ = 1;
      return EndMode(returnMode_);
    case kSkip:
      game_->SetSkipFlag(1);
      restorePending_ = 1;
      return EndMode(returnMode_);
    // The history leaves without EndMode and without asking for a restore.
    case kHistory:
      game_->SetReturnModeOf(mode::kBackLog, returnMode_);
      return mode::kBackLog;
    case kAuto:
      game_->SetSystemSetting(6, 1);
      restorePending_ = 1;
      return EndMode(returnMode_);
    case kBack:
      restorePending_ = 1;
      return EndMode(returnMode_);
    case kTitle:
      // A replay leaves without the warning, whatever warningPrintFlag_ says.
      return warningPrintFlag_ && !sceneMode_ ? OpenWarning() : LeaveToTitle();
    default:
      return -1;
  }
}

int32_t CSystemMenu::Print() {
  // With print type 0 the buttons are drawn in place from the first frame, although Calc still
  // counts the entrance before it takes their clicks.
  const bool appearing = !warningOpen_ && !menuActive_ && menuPrintType_ > 0;
  if (appearing) RequestFullUpdate();
  PrintBackground();
  if (warningOpen_) {
    if (backScript_.flag) {
      if (warningMenuPrintFlag_) sparePicture_->Blt(warning_->GetX(), warning_->GetY(), 1);
    } else {
      warning_->RestoreUnder();
    }
    if (warningMenuPrintFlag_) {
      warning_->GetButtons().Print();
      menu_->Print(1);
    }
    AddUpdateRect(warning_->GetX(), warning_->GetY(), warning_->GetWidth(), warning_->GetHeight());
    return -1;
  }
  if (appearing) {
    // Type 0 means no entrance, so the styles start at type 1 and are passed on counted from 0.
    menu_->PrintAppearStep(progress_, kFull, menuPrintType_ - 1);
  } else {
    menu_->Print(1);
  }
  return -1;
}

void CSystemMenu::OnFinish() {
  if (!restorePending_) return;
  restorePending_ = 0;
  game_->RequestSavePointRestore();
}
