// What the title (mode 4) and the extras menu (mode 15) share: a button menu
// of basic and extended buttons over the screen's background, whose row can
// come from a script variable, shown after a wait and an appear animation
// that a click cuts short. Each screen decides what a chosen button does.
#pragma once

#include <cstdint>
#include <memory>

#include "core/common_general.h"

class CButtonMenu;
class CButtonMenuSetting;

class CMenuScreenBase : public CCommonGeneral {
 public:
  // 1 while waiting, 2 while the menu appears, 0 when it takes input.
  static constexpr int32_t kIntroDone = 0, kIntroWaiting = 1, kIntroAppearing = 2;

  int32_t GetIntroState() const;
  CButtonMenu* GetMenu() const { return menu_.get(); }
  const CButtonMenuSetting* GetMenuSetting() const { return menuSetting_.get(); }

 protected:
  // Reads the section's keys in the mode base's order, then the menu layout
  // with basicCount basic buttons whose pictures are pool pictures from
  // firstPool on, one per column.
  CMenuScreenBase(CCommonGame* game, const char* section, int32_t basicCount, int32_t firstPool,
                  const char* defaultBackground);
  ~CMenuScreenBase() override;

  // The row from the extModeCheckVarName variable when there are extended
  // modes (0 otherwise), set on the menu.
  void SetRowFromVariable();
  // Every button picture of the current row from "sys\<its file name>".
  void ReloadRowPictures();
  // Counts the intro on; a left or right click ends it at once.
  void AdvanceIntro();
  // The background, then the menu, or its appear animation.
  void PrintMenu(int32_t appearRequestsFullUpdate);
  // Buttons leading to screens this game does not make are disabled.
  void DisableMissingScreens(const int32_t* targetModes, int32_t count);

  std::unique_ptr<CButtonMenuSetting> menuSetting_;
  std::unique_ptr<CButtonMenu> menu_;
  // The numbers of the extModeCheckVarName and extModeReturnVarName
  // variables, -1 without them.
  int32_t checkVariable_ = -1, returnVariable_ = -1;
  int32_t appearCounter_ = 0;
  int32_t menuStartWaitTime_ = 0, menuStartEffectTime_ = 0, menuStartEffectType_ = 0;
  int32_t menuStartDeltaX_ = 0, menuStartDeltaY_ = 0;
};
