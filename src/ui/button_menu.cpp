/*
 * Reads a grid of buttons from a text table and runs one row of it at a time. The setting object
 * fills flags and records cell by cell, and the menu builds its own buttons from them but reads
 * the setting again in Reset and Calc, so the setting must outlive the menu. Reset applies the row
 * and override flags to the buttons; Calc then tracks the pressed column until the next Reset.
 */
#include "ui/button_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "ui/button_result.h"

namespace {
std::string Key(const char* format, int32_t a, int32_t b = 0) {
  char key[96];
  std::snprintf(key, sizeof key, format, a, b);
  return key;
}
int32_t Clamp32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
}  // namespace

CButtonMenuSetting::CButtonMenuSetting(CTextTable* table, int32_t defaultBasicCount) {
  config_.SetTable(table);
  basic_ = defaultBasicCount;
  config_.GetInt(&basic_, "basicButtonNumber");
  basic_ = std::clamp(basic_, 0, kMaxColumns);
  config_.GetInt(&modes_, "extModeNumber");
  modes_ = std::clamp(modes_, 0, kMaxModes);
  if (modes_ > 0) {
    extended_ = 1;
    config_.GetInt(&extended_, "extButtonNumber");
    extended_ = std::clamp(extended_, 0, kMaxColumns - basic_);
    const char* text = nullptr;
    if (config_.GetString(&text, "extModeCheckVarName") && text) checkVarName_ = text;
    if (config_.GetString(&text, "extModeReturnVarName") && text) returnVarName_ = text;
    specialModes_.assign(size_t(extended_), -1);
    for (int32_t e = 0; e < extended_; ++e)
      config_.GetInt(&specialModes_[size_t(e)], Key("extButtonSpecialMode%d", e + 1).c_str());
  }
  columns_ = basic_ + extended_;
  config_.GetInt(&animeAdjust_, "menuAnimeAdjustFlag");
  // The first button's height (its record reads it again, as "menu1button1SizeY").
  config_.GetInt(&height_, "menu1Button1SizeY");
  // Set before menuNextY is read, so that by default the buttons follow each other downwards by
  // the first one's height.
  stepY_ = height_;
  config_.GetInt(&stepX_, "menuNextX");
  config_.GetInt(&stepY_, "menuNextY");

  const size_t cells = size_t(GetRows()) * size_t(columns_);
  exist_.assign(cells, 0);
  enable_.assign(cells, 0);
  settings_.resize(cells);
  for (int32_t r = 0; r <= modes_; ++r) {
    for (int32_t c = 0; c < columns_; ++c) {
      const bool basic = c < basic_;
      int32_t exist = basic ? 1 : 0;
      // Extended columns are absent from row 0 by default, appear in row 1 and then copy the row
      // above. With 3 basic and 1 extended column the defaults are 1 1 1 0 in row 0 and 1 1 1 1 in
      // row 1.
      if (r == 1 && !basic) exist = 1;
      else if (r > 0) exist = exist_[At(c, r - 1)];
      config_.GetInt(&exist, Key("menu%dButton%dExistFlag", r + 1, c + 1).c_str());
      // An existing basic button takes the flag of the row above; in the other cases a button
      // defaults to enabled exactly when it exists.
      int32_t enable = r > 0 && exist && basic ? enable_[At(c, r - 1)] : exist;
      config_.GetInt(&enable, Key("menu%dButton%dEnableFlag", r + 1, c + 1).c_str());
      exist_[At(c, r)] = exist;
      enable_[At(c, r)] = enable;

      const std::string prefix = Key("menu%dbutton%d", r + 1, c + 1);
      const CButtonSettings* previous = nullptr;
      Point step{0, 0};
      // Row 0 chains from left to right with the step between buttons; lower rows start from the
      // same column one row up with no step, so a button keeps its place by default. The loop
      // order matters, as each record needs its predecessor built.
      if (r == 0 && c > 0) previous = settings_[At(c - 1, 0)].get(), step = {stepX_, stepY_};
      if (r > 0) previous = settings_[At(c, r - 1)].get();
      settings_[At(c, r)] = std::make_unique<CButtonSettings>(table, prefix.c_str(), previous, &step);
    }
  }
}

int32_t CButtonMenuSetting::GetExtButtonSpecialMode(int32_t e) const {
  if (modes_ == 0 || e < 0 || e >= int32_t(specialModes_.size())) return 0;
  return specialModes_[size_t(e)];
}

int CButtonMenuSetting::IsButtonExist(int32_t column, int32_t row) const {
  return Valid(column, row) ? exist_[At(column, row)] : 0;
}

int CButtonMenuSetting::IsButtonEnabled(int32_t column, int32_t row) const {
  return Valid(column, row) ? enable_[At(column, row)] : 0;
}

const CButtonSettings* CButtonMenuSetting::GetButtonSettings(int32_t column, int32_t row) const {
  return Valid(column, row) ? settings_[At(column, row)].get() : nullptr;
}

// ---- Appear arithmetic ----

namespace menu_appear {

Offset SlideOffset(int32_t t, int32_t duration, int32_t dx, int32_t dy) {
  // Full offset at t 0, none at t = duration: with duration 20, t 5 and dx 100 the result is 15 *
  // 100 / 20 = 75.
  const int64_t d = std::max(duration, 1), left = d - t;
  return {Clamp32(left * dx / d), Clamp32(left * dy / d)};
}

int32_t Alpha(int32_t t, int32_t duration, int32_t type) {
  if (type % 2 == 0) return 100;
  return int32_t(std::clamp<int64_t>(int64_t(t) * 100 / std::max(duration, 1), 0, 100));
}

Offset Turned(Offset offset, int32_t i, int32_t count, int32_t t, int32_t duration, bool spinning) {
  const double turn = 2 * std::numbers::pi;
  // Spreads the directions around a circle: with 4 buttons, button 1 is turned by 90 degrees and
  // an offset of (100, 0) becomes (0, 100). Spinning adds one full turn over the duration, so the
  // buttons spiral in as the offset shrinks.
  double angle = double(i) / double(std::max(count, 1)) * turn;
  if (spinning) angle += double(t) / double(std::max(duration, 1)) * turn;
  const double c = std::cos(angle), s = std::sin(angle);
  const double x = offset.x * c - offset.y * s + 0.5, y = offset.x * s + offset.y * c + 0.5;
  return {Clamp32(int64_t(x)), Clamp32(int64_t(y))};
}

int32_t ZoomPercent(int32_t t, int32_t duration) {
  return int32_t(std::min<int64_t>(int64_t(t) * 100 / std::max(duration, 1), 100));
}

int32_t StaggerPercent(int32_t t, int32_t duration, int32_t i, int32_t count) {
  const int64_t e = std::clamp<int64_t>(int64_t(t) * 10000 / std::max(duration, 1), 0, 10000);
  const int64_t n = std::max(count, 1);
  // Progress runs to 10000 and each button starts one step after the one before. With 4 buttons
  // the step is 10000 / 9 = 1111 and each takes 10000 - 4444 = 5556, so the last starts at 3333
  // and is done at 8889. Halfway, at 5000, button 2 has f 2778 and shows 50 percent.
  const int64_t step = 10000 / (2 * n + 1);
  const int64_t f = e - i * step;
  if (f < 0) return -1;
  const int64_t g = std::max<int64_t>(10000 - n * step, 1);
  return int32_t(std::min<int64_t>(100, f * 100 / g));
}

}  // namespace menu_appear

// ---- Menu ----

CButtonMenu::CButtonMenu(const CButtonMenuSetting* setting, CPicture* background)
    : setting_(setting),
      columns_(setting->GetColumns()),
      modes_(setting->GetModeCount()),
      active_(setting->GetMakeButtonsFlag()) {
  const size_t cells = size_t(modes_ + 1) * size_t(columns_);
  buttons_.resize(cells);
  // The overrides start at 1, which leaves the decision to the setting.
  existOverride_.assign(cells, 1);
  enableOverride_.assign(cells, 1);
  for (int32_t r = 0; r <= modes_; ++r) {
    for (int32_t c = 0; c < columns_; ++c) {
      auto button = std::make_unique<CButton>();
      setting->GetButtonSettings(c, r)->Apply(button.get());
      button->SetBackground(background);
      buttons_[At(c, r)] = std::move(button);
    }
  }
}

template <typename F>
void CButtonMenu::ForRows(int32_t row, F f) {
  // Row -1 stands for all rows; a row outside the menu matches none.
  for (int32_t r = 0; r <= modes_; ++r)
    if (row == -1 || row == r) f(r);
}

CButton* CButtonMenu::GetButton(int32_t column, int32_t row) const {
  if (!ValidColumn(column) || row < 0 || row > modes_) return nullptr;
  return buttons_[At(column, row)].get();
}

// Changes the row only; the new row's buttons get their active and enabled flags in Reset.
void CButtonMenu::SetRow(int32_t row) { row_ = std::clamp(row, 0, modes_); }

void CButtonMenu::SetCancelButton(int32_t column) {
  if (!ValidColumn(column)) return;
  ForRows(-1, [&](int32_t r) { buttons_[At(column, r)]->SetCancelButton(1); });
}

void CButtonMenu::SetButtonExist(int32_t column, int32_t value, int32_t row) {
  if (!ValidColumn(column)) return;
  ForRows(row, [&](int32_t r) { existOverride_[At(column, r)] = value; });
}

void CButtonMenu::SetButtonEnable(int32_t column, int32_t value, int32_t row) {
  if (!ValidColumn(column)) return;
  ForRows(row, [&](int32_t r) { enableOverride_[At(column, r)] = value; });
}

void CButtonMenu::SetButtonPicture(int32_t column, CPicture* picture, int32_t row) {
  if (!ValidColumn(column)) return;
  ForRows(row, [&](int32_t r) { buttons_[At(column, r)]->SetPicture(picture); });
}

CPicture* CButtonMenu::GetButtonPicture(int32_t column, int32_t row) const {
  const CButton* b = GetButton(column, row);
  return b ? b->GetPicture() : nullptr;
}

const char* CButtonMenu::GetButtonFileName(int32_t column, int32_t row) const {
  const CButton* b = GetButton(column, row);
  return b ? b->GetFileName() : nullptr;
}

void CButtonMenu::Reset() {
  pressed_ = 0;
  pressedColumn_ = -1;
  for (int32_t c = 0; c < columns_; ++c) {
    CButton& b = Current(c);
    // Both flags must be set, so an override can hide a button but not bring back one the setting
    // leaves out.
    b.SetActive(setting_->IsButtonExist(c, row_) && existOverride_[At(c, row_)]);
    b.SetEnabled(setting_->IsButtonEnabled(c, row_) && enableOverride_[At(c, row_)]);
    // Comes last because the state it chooses depends on the enabled flag just set.
    b.Reset();
  }
}

int32_t CButtonMenu::Calc(const CInputState* input) {
  if (!active_) return kButtonNothing;
  if (pressed_) {
    for (int32_t c = 0; c < columns_; ++c)
      if (c != pressedColumn_) Current(c).Calc(nullptr);
    const int32_t r = Current(pressedColumn_).Calc(input);
    // Only the decided result is given the column; while the click animation runs the word is
    // passed on unchanged.
    return GetButtonResultCode(r) == kButtonDecided ? SetButtonResultIndex(r, pressedColumn_) : r;
  }
  int32_t last = kButtonNothing;
  for (int32_t c = 0; c < columns_; ++c) {
    // After a press the later columns get no input, so one click cannot press two buttons.
    int32_t r = Current(c).Calc(pressed_ ? nullptr : input);
    const int32_t code = GetButtonResultCode(r);
    if (code == kButtonDecided) {
      pressed_ = 1, pressedColumn_ = c;
      r = SetButtonResultIndex(r, c);
    } else if (code == kButtonClicked) {
      pressed_ = 1, pressedColumn_ = c;
    } else if ((code == kButtonEntered || code == kButtonLeft) && setting_->GetAnimeAdjustFlag()) {
      // Restarts all columns together so that their animations stay in step when the pointed
      // button changes.
      for (int32_t k = 0; k < columns_; ++k) Current(k).ClearAnimation();
    }
    if (r != kButtonNothing) last = r;
  }
  return last;
}

void CButtonMenu::Print(int32_t) {
  for (int32_t c = 0; c < columns_; ++c)
    if (Current(c).IsActive()) Current(c).Print();
}

void CButtonMenu::PrintAppear(int32_t t, int32_t duration, int32_t type, int32_t dx, int32_t dy) {
  // Half the type is the motion and an odd type fades: type 7 is kind 3, a zoom in both directions
  // with fading. Types from 12 on go to the staggered prints, where 12 and 13 look alike.
  const int32_t kind = type / 2;
  if (kind >= 6) {
    PrintAppearStep(t, duration, kind - 6);
    return;
  }
  const int32_t alpha = menu_appear::Alpha(t, duration, type);
  const menu_appear::Offset offset = menu_appear::SlideOffset(t, duration, dx, dy);
  const int32_t zoom = menu_appear::ZoomPercent(t, duration);
  if (kind >= 3 && zoom <= 0) return;
  for (int32_t c = 0; c < columns_; ++c) {
    CButton& b = Current(c);
    if (!b.IsActive()) continue;
    switch (kind) {
      case 0: b.PrintTranslucent(offset.x, offset.y, alpha); break;
      case 1:
      case 2: {
        const menu_appear::Offset o = menu_appear::Turned(offset, c, columns_, t, duration, kind == 2);
        b.PrintTranslucent(o.x, o.y, alpha);
        break;
      }
      case 3: b.PrintZoom(zoom, zoom, offset.x, offset.y, alpha); break;
      case 4: b.PrintZoom(100, zoom, offset.x, offset.y, alpha); break;
      default: b.PrintZoom(zoom, 100, offset.x, offset.y, alpha); break;
    }
  }
}

void CButtonMenu::PrintAppearStep(int32_t t, int32_t duration, int32_t subType) {
  for (int32_t c = 0; c < columns_; ++c) {
    CButton& b = Current(c);
    if (!b.IsActive()) continue;
    const int32_t percent = menu_appear::StaggerPercent(t, duration, c, columns_);
    // A negative percent means the button's turn has not come, so it is left out of this frame.
    if (percent < 0) continue;
    switch (subType) {
      case 0: b.PrintSlideFromTop(percent); break;
      case 1: b.PrintSlideFromBottom(percent); break;
      case 2: b.PrintSlideFromLeft(percent); break;
      case 3: b.PrintSlideFromRight(percent); break;
      case 4: b.PrintOpenVertical(percent); break;
      default: b.PrintOpenHorizontal(percent); break;
    }
  }
}
