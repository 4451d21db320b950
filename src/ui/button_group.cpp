/*
 * Builds a set of buttons from chained settings records and runs them as one control. Calc passes
 * input to the buttons in index order until one reports a click; from then on held_ and heldIndex_
 * direct the input to that button alone. This lasts beyond the decided result, so Reset has to be
 * called before another button can be pressed.
 */
#include "ui/button_group.h"

#include <cstdio>

#include "ui/button_result.h"

CButtonGroup::CButtonGroup(CTextTable* table, int32_t count, CPicture* background, const char* prefix,
                           const char* const* names) {
  if (count < 0) count = 0;
  for (int32_t j = 0; j < count; ++j) {
    char name[CButtonSettings::kMaxPrefix + 16];
    if (names)
      std::snprintf(name, sizeof name, "%s", names[j] ? names[j] : "");
    else
      std::snprintf(name, sizeof name, "%s%d", prefix ? prefix : "button", j + 1);
    // Records are held through pointers, so the previous one stays where it is when the vector
    // grows.
    const CButtonSettings* previous = j > 0 ? settings_.back().get() : nullptr;
    settings_.push_back(std::make_unique<CButtonSettings>(table, name, previous, nullptr));
    buttons_.push_back(std::make_unique<CButton>());
    settings_.back()->Apply(buttons_.back().get());
    if (background) buttons_.back()->SetBackground(background);
  }
}

CButtonGroup::~CButtonGroup() { Release(); }

void CButtonGroup::Release() {
  buttons_.clear();
  settings_.clear();
}

void CButtonGroup::Reset() {
  held_ = 0;
  heldIndex_ = -1;
  for (auto& button : buttons_) button->Reset();
}

// While the group is disabled the buttons are not run at all, so their states and waits stand
// still.
int32_t CButtonGroup::CalcIfEnabled(const CInputState* input) { return enabled_ ? Calc(input) : kButtonNothing; }

int32_t CButtonGroup::Calc(const CInputState* input) {
  const int32_t count = GetCount();
  if (held_) {
    int32_t result = kButtonNothing;
    for (int32_t i = 0; i < count; ++i) {
      if (i != heldIndex_) {
        // Null input returns the others to normal or disabled, so none stays highlighted.
        buttons_[size_t(i)]->Calc(nullptr);
        continue;
      }
      result = buttons_[size_t(i)]->Calc(input);
      if (GetButtonResultCode(result) == kButtonDecided) result = SetButtonResultIndex(result, i);
    }
    return result;
  }
  int32_t result = kButtonNothing;
  for (int32_t i = 0; i < count; ++i) {
    // Once a button is clicked in this pass the later ones get no input, so one click on
    // overlapping buttons presses only the first. Null input yields no result, so the click is not
    // overwritten below.
    const int32_t r = buttons_[size_t(i)]->Calc(held_ ? nullptr : input);
    if (r == kButtonNothing) continue;
    // Among other reports the last wins: if the pointer moves from button 2 to button 0, the
    // entering of 0 is replaced by the leaving of 2.
    result = r;
    const int32_t code = GetButtonResultCode(r);
    if (code == kButtonClicked || code == kButtonDecided) {
      held_ = 1;
      heldIndex_ = i;
      result = SetButtonResultIndex(r, i);
    }
  }
  return result;
}

void CButtonGroup::Print() {
  for (auto& button : buttons_)
    if (button->IsActive()) button->Print();
}

CButton* CButtonGroup::GetButton(int32_t index) const {
  return index >= 0 && index < GetCount() ? buttons_[size_t(index)].get() : nullptr;
}

const CButtonSettings* CButtonGroup::GetSettings(int32_t index) const {
  return index >= 0 && index < GetCount() ? settings_[size_t(index)].get() : nullptr;
}

void CButtonGroup::SetPicture(int32_t index, CPicture* picture) {
  if (CButton* button = GetButton(index)) button->SetPicture(picture);
}

CPicture* CButtonGroup::GetPicture(int32_t index) const {
  const CButton* button = GetButton(index);
  return button ? button->GetPicture() : nullptr;
}

const char* CButtonGroup::GetFileName(int32_t index) const {
  const CButton* button = GetButton(index);
  return button ? button->GetFileName() : nullptr;
}

Point CButtonGroup::GetPosition(int32_t index) const {
  const CButton* button = GetButton(index);
  return button ? button->GetPosition() : Point{};
}

void CButtonGroup::SetPosition(int32_t index, int32_t x, int32_t y) {
  if (CButton* button = GetButton(index)) button->SetPosition(x, y);
}

void CButtonGroup::SetCancelButton(int32_t index, int flag) {
  if (CButton* button = GetButton(index)) button->SetCancelButton(flag);
}

void CButtonGroup::SetShown(int32_t index, int flag) {
  // An inactive button is not printed and its Calc returns at once.
  if (CButton* button = GetButton(index)) button->SetActive(flag);
}

void CButtonGroup::SetEnabled(int32_t index, int flag) {
  if (CButton* button = GetButton(index)) button->SetEnabled(flag);
}
