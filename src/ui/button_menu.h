// The button menu of the title, the system menu and the extras menu: a row
// of configured buttons with optional extended rows (the same columns with
// other exist and enable flags and other looks, one row shown at a time),
// per-button overrides of the flags, and the appear animations the screens
// run over their first frames (slide and fade, turn, zoom, staggered).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "text/config_file.h"
#include "ui/button.h"
#include "ui/button_settings.h"

class CButtonMenuSetting {
 public:
  // Columns and rows are held so that a menu stays small whatever the keys say.
  static constexpr int32_t kMaxColumns = 64, kMaxModes = 15;

  CButtonMenuSetting(CTextTable* table, int32_t defaultBasicCount);
  CButtonMenuSetting(const CButtonMenuSetting&) = delete;
  CButtonMenuSetting& operator=(const CButtonMenuSetting&) = delete;

  // The special mode of extended button e (from 0); 0 without extended modes.
  int32_t GetExtButtonSpecialMode(int32_t e) const;
  // 0 outside the columns and rows.
  int IsButtonExist(int32_t column, int32_t row) const;
  int IsButtonEnabled(int32_t column, int32_t row) const;
  // Null outside the columns and rows.
  const CButtonSettings* GetButtonSettings(int32_t column, int32_t row) const;

  int32_t GetBasicCount() const { return basic_; }
  int32_t GetExtendedCount() const { return extended_; }
  int32_t GetColumns() const { return columns_; }
  int32_t GetModeCount() const { return modes_; }
  int32_t GetRows() const { return modes_ + 1; }
  const std::string& GetCheckVarName() const { return checkVarName_; }
  const std::string& GetReturnVarName() const { return returnVarName_; }
  int GetAnimeAdjustFlag() const { return animeAdjust_; }
  int GetMakeButtonsFlag() const { return makeButtons_; }

 private:
  bool Valid(int32_t column, int32_t row) const {
    return column >= 0 && column < columns_ && row >= 0 && row <= modes_;
  }
  size_t At(int32_t column, int32_t row) const { return size_t(row) * size_t(columns_) + size_t(column); }

  CConfigFile config_;
  int32_t height_ = 16;
  int32_t stepX_ = 0, stepY_ = 16;
  int32_t basic_ = 0, extended_ = 0, columns_ = 0, modes_ = 0;
  std::string checkVarName_, returnVarName_;
  std::vector<int32_t> exist_, enable_;
  std::vector<int32_t> specialModes_;
  int32_t makeButtons_ = 1;
  std::vector<std::unique_ptr<CButtonSettings>> settings_;
  int32_t animeAdjust_ = 0;
};

// The appear animation's arithmetic, frame t of a duration d.
namespace menu_appear {
struct Offset {
  int32_t x = 0, y = 0;
};
// d = max(duration, 1); ((d - t) x dx / d, (d - t) x dy / d).
Offset SlideOffset(int32_t t, int32_t duration, int32_t dx, int32_t dy);
// 100, or for odd types t x 100 / d held to 0..100.
int32_t Alpha(int32_t t, int32_t duration, int32_t type);
// The offset turned by the angle (x cos - y sin, x sin + y cos, each + 0.5 and
// truncated): i / count of a turn, plus t / d of a turn when spinning.
Offset Turned(Offset offset, int32_t i, int32_t count, int32_t t, int32_t duration, bool spinning);
// t x 100 / d, at most 100 (0 or less: nothing is drawn).
int32_t ZoomPercent(int32_t t, int32_t duration);
// Button i of count in the staggered appearance: the percent it shows, or
// -1 while it has not started.
int32_t StaggerPercent(int32_t t, int32_t duration, int32_t i, int32_t count);
}  // namespace menu_appear

class CButtonMenu {
 public:
  // One button per (row, column) with its record and the background picture
  // to restore from; the setting is not owned.
  CButtonMenu(const CButtonMenuSetting* setting, CPicture* background);
  CButtonMenu(const CButtonMenu&) = delete;
  CButtonMenu& operator=(const CButtonMenu&) = delete;

  // Held to 0..modes.
  void SetRow(int32_t row);
  int32_t GetRow() const { return row_; }
  void SetCancelButton(int32_t column);
  // Row -1: every row. Columns outside the menu are ignored.
  void SetButtonExist(int32_t column, int32_t value, int32_t row);
  void SetButtonEnable(int32_t column, int32_t value, int32_t row);
  void SetButtonPicture(int32_t column, CPicture* picture, int32_t row);
  CPicture* GetButtonPicture(int32_t column, int32_t row) const;
  const char* GetButtonFileName(int32_t column, int32_t row) const;
  // Null outside the menu.
  CButton* GetButton(int32_t column, int32_t row) const;

  // Not pressed; the current row's buttons shown and enabled as configured
  // and overridden, and reset.
  void Reset();
  // A result word, a decided one with its column as value; -1 when the menu
  // is not active or nothing happened.
  int32_t Calc(const CInputState* input);
  void Print(int32_t fullUpdate);
  void PrintAppear(int32_t t, int32_t duration, int32_t type, int32_t dx, int32_t dy);
  void PrintAppearStep(int32_t t, int32_t duration, int32_t subType);

  int IsPressed() const { return pressed_; }
  int32_t GetPressedColumn() const { return pressedColumn_; }
  void SetActive(int flag) { active_ = flag; }

 private:
  bool ValidColumn(int32_t column) const { return column >= 0 && column < columns_; }
  size_t At(int32_t column, int32_t row) const { return size_t(row) * size_t(columns_) + size_t(column); }
  template <typename F>
  void ForRows(int32_t row, F f);
  CButton& Current(int32_t column) const { return *buttons_[At(column, row_)]; }

  const CButtonMenuSetting* setting_;
  std::vector<std::unique_ptr<CButton>> buttons_;
  std::vector<int32_t> existOverride_, enableOverride_;
  int32_t columns_, modes_;
  int32_t pressed_ = 0, pressedColumn_ = -1;
  int32_t active_;
  int32_t row_ = 0;
};
