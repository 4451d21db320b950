/*
 * Builds a row of buttons from settings, passes them the frame's input and tracks which entry is
 * selected and which is pressed. Calc gives null input to the entries that must not react and
 * ranks what the rest return, so one result comes out per frame. It records a pressed entry but
 * does not end that state; SetSelected does, so call it after a decision to let the other entries
 * react again.
 */
#include "ui/menu.h"

#include <cstdio>

#include "ui/button_result.h"

CMenu::CMenu(CTextTable* table, const char* prefix, CPicture* background, int32_t count,
             const CButtonSettings* first) {
  for (int32_t i = 0; i < count; ++i) {
    char name[CButtonSettings::kMaxPrefix + 16];
    std::snprintf(name, sizeof name, "%s%dButton", prefix ? prefix : "", i + 1);
    if (i == 0) {
      entries_.push_back(std::make_unique<CMenuButton>(table, background, name, nullptr, first));
      continue;
    }
    // The step from the entry before grows with the index.
    const CButtonSettings* previous = entries_.back()->GetSettings(CMenuButton::kSelectedLook);
    // If entry 0 has printX 10 and all are 50 wide, entry 1 is handed x 60 and entry 2 gets 60 + 2
    // * 50 = 160. The unsigned sum wraps on extreme settings, where a signed one would be
    // undefined.
    const Point at{int32_t(uint32_t(previous->printX) + uint32_t(i) * uint32_t(previous->sizeX)), previous->printY};
    entries_.push_back(std::make_unique<CMenuButton>(table, background, name, &at, previous));
  }
}

CMenu::~CMenu() { Release(); }

void CMenu::Release() { entries_.clear(); }

int32_t CMenu::Calc(const CInputState* input) {
  enum { kRankOther = 1, kRankClicked = 3, kRankDecided = 5 };
  int32_t result = kButtonNothing;
  int best = 0;
  for (int32_t i = 0; i < GetCount(); ++i) {
    CMenuButton& entry = *entries_[size_t(i)];
    // A click earlier in this loop already counts: once entry 1 sets pressed_, the entries after
    // it get no input in the same frame.
    if ((pressed_ != -1 && i != pressed_) || i == selected_) {
      entry.Calc(nullptr);
      continue;
    }
    const int32_t r = entry.Calc(input);
    if (r == kButtonNothing) continue;
    const int32_t code = GetButtonResultCode(r);
    if (code == kButtonDecided) {
      result = SetButtonResultIndex(r, i);
      selected_ = i;
      best = kRankDecided;
      continue;
    }
    const int rank = code == kButtonClicked ? kRankClicked : kRankOther;
    if (code == kButtonClicked) pressed_ = i;
    // Only a higher rank replaces the result, so between equal ranks the lower index wins.
    if (rank > best) {
      result = r;
      best = rank;
    }
  }
  return result;
}

void CMenu::Print() {
  for (auto& entry : entries_) entry->Print();
}

void CMenu::SetEnabled(int flag) {
  for (auto& entry : entries_) entry->SetEnabled(flag);
}

CMenuButton* CMenu::GetEntry(int32_t index) const {
  return index >= 0 && index < GetCount() ? entries_[size_t(index)].get() : nullptr;
}

void CMenu::SetItemEnabled(int32_t index, int flag) {
  if (CMenuButton* entry = GetEntry(index)) entry->SetEnabled(flag);
}

void CMenu::SetItemActive(int32_t index, int flag) {
  if (CMenuButton* entry = GetEntry(index)) entry->SetActive(flag);
}

CPicture* CMenu::GetPicture(int32_t index, int32_t look) const {
  const CMenuButton* entry = GetEntry(index);
  return entry ? entry->GetPicture(look) : nullptr;
}

void CMenu::SetPicture(CPicture* picture, int32_t entry, int32_t look) {
  for (int32_t i = 0; i < GetCount(); ++i)
    if (entry == -1 || entry == i) entries_[size_t(i)]->SetPicture(picture, look);
}

const char* CMenu::GetFileName(int32_t index, int32_t look) const {
  const CMenuButton* entry = GetEntry(index);
  if (!entry) return nullptr;
  if (look == -1) look = index == selected_ ? CMenuButton::kSelectedLook : CMenuButton::kNormalLook;
  return entry->GetFileName(look);
}

// An index outside the menu, such as -1, shows every entry as normal and leaves none barred from
// input as the selected one.
void CMenu::SetSelected(int32_t index) {
  selected_ = index;
  for (int32_t i = 0; i < GetCount(); ++i) {
    CMenuButton& entry = *entries_[size_t(i)];
    entry.SetState(i == index ? CMenuButton::kSelectedLook : CMenuButton::kNormalLook);
    entry.Reset();
  }
  pressed_ = -1;
}
