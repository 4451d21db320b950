/*
 * Runs several buttons as the looks of one control, using parallel vectors indexed by look. The
 * constructor reads the settings as a chain and then builds a button from each record. SetState
 * picks the look, and Calc and Print reach that one alone, provided the control is active.
 * Enabling combines the control's flag with one flag per look; SetLookEnabled only stores its
 * flag, which reaches the button at a later SetEnabled or Reset.
 */
#include "ui/state_button.h"

#include <cstdio>

#include "ui/button_result.h"

CStateButton::CStateButton(CTextTable* table, CPicture* background, const char* prefix, int32_t looks,
                           const Point* position, const CButtonSettings* first) {
  if (!prefix) prefix = "button";
  if (looks < 0) looks = 0;
  for (int32_t k = 0; k < looks; ++k) {
    char name[CButtonSettings::kMaxPrefix + 16];
    std::snprintf(name, sizeof name, "%s%d", prefix, k + 1);
    const CButtonSettings* previous = k == 0 ? first : settings_.back().get();
    auto record = std::make_unique<CButtonSettings>(table, name, previous, nullptr);
    if (k == 0 && position) record->ReadPosition(position->x, position->y);
    // The place comes from look 1, not from the look just before, so a look 2 with its own
    // position does not move look 3.
    if (k > 0) record->ReadPosition(settings_[0]->printX, settings_[0]->printY);
    settings_.push_back(std::move(record));
  }
  for (auto& record : settings_) {
    looks_.push_back(std::make_unique<CButton>());
    record->Apply(looks_.back().get());
    looks_.back()->SetBackground(background);
  }
  shown_.assign(size_t(looks), 0);
  // With no looks current_ is still 0, but Valid refuses it, so Calc and Print do nothing.
  if (looks > 0) shown_[0] = 1;
  lookEnabled_.assign(size_t(looks), 1);
}

// A virtual call made in a destructor runs this class's Release, not a derived override.
CStateButton::~CStateButton() { Release(); }

void CStateButton::Release() {
  looks_.clear();
  settings_.clear();
  shown_.clear();
  lookEnabled_.clear();
}

// A look that is neither -1 nor a valid index matches nothing, so the setters built on this then
// have no effect.
template <typename F>
void CStateButton::ForLooks(int32_t look, F f) {
  for (int32_t k = 0; k < GetLookCount(); ++k)
    if (look == -1 || look == k) f(k, *looks_[size_t(k)]);
}

// An index outside the count hides every look, and Calc then answers kButtonNothing.
void CStateButton::SetState(int32_t look) {
  current_ = look;
  for (int32_t k = 0; k < GetLookCount(); ++k) shown_[size_t(k)] = k == look;
}

void CStateButton::Reset() {
  ForLooks(-1, [&](int32_t k, CButton& button) {
    // A hidden look is skipped, so after a change of look another Reset is needed to reset the
    // newly shown button.
    if (!shown_[size_t(k)]) return;
    button.SetEnabled(enabled_ ? lookEnabled_[size_t(k)] : 0);
    button.Reset();
  });
}

int32_t CStateButton::Calc(const CInputState* input) {
  if (!active_ || !Valid(current_) || !shown_[size_t(current_)]) return kButtonNothing;
  const int32_t result = looks_[size_t(current_)]->Calc(input);
  return HasButtonResultValue(result) ? SetButtonResultIndex(result, current_) : result;
}

void CStateButton::Print() {
  if (active_ && Valid(current_) && shown_[size_t(current_)]) looks_[size_t(current_)]->Print();
}

CButton* CStateButton::GetButton(int32_t look) const { return Valid(look) ? looks_[size_t(look)].get() : nullptr; }

const CButtonSettings* CStateButton::GetSettings(int32_t look) const {
  return Valid(look) ? settings_[size_t(look)].get() : nullptr;
}

CPicture* CStateButton::GetPicture(int32_t look) const { return Valid(look) ? looks_[size_t(look)]->GetPicture() : nullptr; }

const char* CStateButton::GetFileName(int32_t look) const {
  return Valid(look) ? looks_[size_t(look)]->GetFileName() : nullptr;
}

Size CStateButton::GetSize(int32_t look) const {
  if (!Valid(look)) return {};
  return {looks_[size_t(look)]->GetWidth(), looks_[size_t(look)]->GetHeight()};
}

void CStateButton::SetPicture(CPicture* picture, int32_t look) {
  ForLooks(look, [&](int32_t, CButton& button) { button.SetPicture(picture); });
}

void CStateButton::SetPosition(int32_t x, int32_t y, int32_t look) {
  ForLooks(look, [&](int32_t, CButton& button) { button.SetPosition(x, y); });
}

void CStateButton::SetEnabled(int flag) {
  enabled_ = flag;
  ForLooks(-1, [&](int32_t k, CButton& button) { button.SetEnabled(flag ? lookEnabled_[size_t(k)] : 0); });
}

void CStateButton::SetLookEnabled(int32_t look, int flag) {
  if (Valid(look)) lookEnabled_[size_t(look)] = flag;
}
