// The system menu (mode 13, section "SystemMenu"): the in-game menu over a
// dimmed or recoloured copy of the game screen, with save, load,
// configuration, hide window, skip, history, auto, back to the game and back
// to the title (after a warning). Its buttons come in one after the other.
// During a scene replay it is the replay's menu: no saving or loading, and
// "title" goes back to the scene gallery.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/system_menu_screen.h"

class CButtonMenu;
class CButtonMenuSetting;
class CWarningDialog;

class CSystemMenu : public CSystemMenuScreen {
 public:
  // The menu's columns by function.
  enum Function : int32_t {
    kSave = 0, kLoad, kConfig, kHideWindow, kSkip, kHistory, kAuto, kBack, kTitle, kFunctionCount
  };
  static constexpr int32_t kMaxButtons = 10;
  static constexpr int32_t kFull = 10000;  // progress of a finished appearance

  explicit CSystemMenu(CCommonGame* game);
  ~CSystemMenu() override;

  void BeforeInit() override;
  void Init() override;
  int32_t Calc() override;
  int32_t Print() override;
  void OnFinish() override;
  int32_t PrintForCapture() override { return Print(); }
  virtual void Release();

  void SetSceneMode(int32_t flag) override;
  int32_t IsSceneMode() const override { return sceneMode_; }

  // Counts the appearance on by one frame.
  void AdvanceIntro();
  int IsIntroDone() const;
  int IsMenuActive() const { return menuActive_; }
  int IsWarningOpen() const { return warningOpen_; }
  CButtonMenu* GetMenu() const { return menu_.get(); }

 private:
  void ApplyBackScreenEffects() const;
  void ActivateMenu();
  int32_t LeaveToTitle();
  int32_t OpenWarning();

  std::unique_ptr<CButtonMenuSetting> menuSetting_;
  std::unique_ptr<CButtonMenu> menu_;
  std::unique_ptr<CWarningDialog> warning_;
  int32_t warningOpen_ = 0;
  int32_t warningPrintFlag_ = 1, warningMenuPrintFlag_ = 1;
  int32_t dialogX_ = 236, dialogY_ = 160;
  std::string dialogName_ = "ta_dialog3";
  int32_t effectNega_ = 0, effectGrey_ = 0, effectMulti_ = 0, effectAddSub_ = 0;
  std::array<int32_t, 3> backColor_{0, 0, 0}, backMulti_{100, 100, 100};
  int32_t backScreenType_ = 2;
  std::string backScreenFileName_ = "bg_sysmenu";
  int32_t progress_ = 0, speed_ = kFull;
  int32_t menuActive_ = 0;
  std::array<int32_t, kMaxButtons> delay_{}, buttonProgress_{}, step_{};
  int32_t optionNumber_ = 9;
  int32_t basePrintX_ = 536, basePrintY_ = 10;
  std::string baseName_ = "ta_menulistbase";
  int32_t menuPrintType_ = 1, menuPrintTime_ = 20;
  int32_t screenToGetPutFlag_ = 0, getWithMessageFlag_ = 1, setDefaultShortCutFlag_ = 1;
  std::string sceneBackName_, sceneEndName_;
  int32_t sceneMode_ = 0, sceneModeRequested_ = 0;
  int32_t restorePending_ = 0;
};
