/*
 * Moves a page number within 0..count_ - 1 by two buttons. With no press running, Calc asks each
 * button that can step, and a click starts a press; from then on input goes to the pressed button
 * alone until a decided result leads to Step. Step moves the page, ends the press and refreshes
 * canStep_, which also controls which buttons are active and printed. SetPage and SetPageMax do
 * not refresh canStep_ themselves.
 */
#include "ui/up_down_buttons.h"

#include <algorithm>

#include "ui/button_result.h"

CUpDownButtons::CUpDownButtons(CTextTable* table, CPicture* background) {
  const Point unmoved{0, 0};
  settings_[kUp] = std::make_unique<CButtonSettings>(table, "up", nullptr, nullptr);
  settings_[kDown] = std::make_unique<CButtonSettings>(table, "down", settings_[kUp].get(), &unmoved);
  for (int i = 0; i < 2; ++i) {
    buttons_[size_t(i)] = std::make_unique<CButton>();
    CButton& b = *buttons_[size_t(i)];
    const CButtonSettings& s = *settings_[size_t(i)];
    s.Apply(&b);
    b.SetUpDownButton(i == kUp, i == kDown, s.upDownReverse);
    if (background) b.SetBackground(background);
  }
  UpdateCanStep();
}

CButton* CUpDownButtons::GetButton(int32_t index) const {
  return index == kUp || index == kDown ? buttons_[size_t(index)].get() : nullptr;
}

// With count 0 the inner max turns -1 into 0, so the clamp bounds stay in order and the page is 0.
void CUpDownButtons::HoldPage() { page_ = std::clamp(page_, 0, std::max(count_ - 1, 0)); }

void CUpDownButtons::UpdateCanStep() {
  // With 3 pages, page 0 can only go down, page 2 only up and page 1 both ways; a single page
  // allows neither.
  canStep_[kUp] = page_ > 0 && count_ > 1;
  canStep_[kDown] = page_ < count_ - 1 && count_ > 1;
  for (int i = 0; i < 2; ++i) buttons_[size_t(i)]->SetActive(canStep_[size_t(i)]);
}

void CUpDownButtons::SetPage(int32_t page) {
  page_ = page;
  HoldPage();
}

void CUpDownButtons::SetPageMax(int32_t count) {
  // The count is set before the page is held, so a shrinking count pulls the page along: page 5
  // with a new count of 3 becomes page 2.
  count_ = std::clamp(count, 0, kMaxPages);
  HoldPage();
}

void CUpDownButtons::Reset() {
  pressed_ = 0;
  pressedIndex_ = -1;
  HoldPage();
  UpdateCanStep();
  for (auto& b : buttons_) b->Reset();
}

void CUpDownButtons::SetPosition(int32_t upX, int32_t upY, int32_t downX, int32_t downY) {
  buttons_[kUp]->SetPosition(upX, upY);
  buttons_[kDown]->SetPosition(downX, downY);
}

void CUpDownButtons::SetButtonPicture(int32_t index, CPicture* picture) {
  if (CButton* b = GetButton(index)) b->SetPicture(picture);
}

CPicture* CUpDownButtons::GetButtonPicture(int32_t index) const {
  const CButton* b = GetButton(index);
  return b ? b->GetPicture() : nullptr;
}

const char* CUpDownButtons::GetButtonFileName(int32_t index) const {
  const CButton* b = GetButton(index);
  return b ? b->GetFileName() : nullptr;
}

void CUpDownButtons::SetBackPicture(CPicture* picture, int32_t index) {
  for (int32_t i = 0; i < 2; ++i)
    if (index == -1 || index == i) buttons_[size_t(i)]->SetBackground(picture);
}

int32_t CUpDownButtons::Step(int32_t index, int32_t result) {
  page_ += index == kUp ? -1 : 1;
  // Calc does not check canStep_ again during a press, so this stops a step past the end if the
  // count shrank meanwhile.
  HoldPage();
  pressed_ = 0;
  pressedIndex_ = -1;
  for (auto& b : buttons_) b->Reset();
  UpdateCanStep();
  return SetButtonResultIndex(result, page_);
}

int32_t CUpDownButtons::Calc(const CInputState* input) {
  if (!enabled_) return kButtonNothing;
  if (pressed_) {
    const int32_t other = 1 - pressedIndex_;
    buttons_[size_t(other)]->Calc(nullptr);
    const int32_t r = buttons_[size_t(pressedIndex_)]->Calc(input);
    // Other results leave the press running; only Step and Reset end it.
    if (GetButtonResultCode(r) != kButtonDecided) return r;
    return Step(pressedIndex_, r);
  }
  UpdateCanStep();
  int32_t last = kButtonNothing;
  for (int32_t i = 0; i < 2; ++i) {
    if (!canStep_[size_t(i)]) continue;
    // Once the up button is clicked in this pass, the down button gets no input, so one frame
    // cannot start two presses.
    const int32_t r = buttons_[size_t(i)]->Calc(pressed_ ? nullptr : input);
    const int32_t code = GetButtonResultCode(r);
    if (code == kButtonDecided) return Step(i, r);
    if (pressed_) continue;
    if (code == kButtonClicked) {
      pressed_ = 1;
      pressedIndex_ = i;
      last = SetButtonResultIndex(r, i);
    } else if (r != kButtonNothing) {
      last = r;
    }
  }
  return last;
}

void CUpDownButtons::Print(int32_t) {
  UpdateCanStep();
  for (int i = 0; i < 2; ++i)
    if (canStep_[size_t(i)]) buttons_[size_t(i)]->Print();
}
