/*
 * Runs a back button and a page pair under one shared state, so that a press on one shuts the
 * other out. Calc asks the back button first and lets the pair see the input only if back is not
 * pressed. Once state_ is kBackPressed, only Reset leaves it; a decided page step returns to kIdle
 * by itself.
 */
#include "ui/page_control.h"

#include "ui/button.h"
#include "ui/button_result.h"
#include "ui/up_down_buttons.h"

void CPageControl::SetPageMax(int32_t count) {
  if (upDown_) upDown_->SetPageMax(count);
}

int32_t CPageControl::GetPageMax() { return upDown_ ? upDown_->GetPageMax() : 0; }

void CPageControl::SetPage(int32_t page) {
  if (upDown_) upDown_->SetPage(page);
}

int32_t CPageControl::GetPage() { return upDown_ ? upDown_->GetPage() : 0; }

void CPageControl::Reset() {
  state_ = kIdle;
  if (back_) back_->Reset();
  if (upDown_) upDown_->Reset();
}

int32_t CPageControl::Calc(const CInputState* input) {
  const bool stepping = state_ == kUpPressed || state_ == kDownPressed;
  int32_t back = kButtonNothing;
  if (back_) {
    back = back_->Calc(stepping ? nullptr : input);
    if (!stepping) {
      const int32_t code = GetButtonResultCode(back);
      if (code == kButtonDecided) return SetButtonResultIndex(back, 0);
      if (code == kButtonClicked) state_ = kBackPressed;
    }
  }
  if (state_ == kBackPressed) {
    if (upDown_) upDown_->Calc(nullptr);
    return back;
  }
  const int32_t pair = upDown_ ? upDown_->Calc(input) : kButtonNothing;
  const int32_t code = GetButtonResultCode(pair);
  if (code == kButtonDecided) {
    state_ = kIdle;
    // The + 1 keeps page 0 apart from the back button's 0: a step to page 2 carries 3.
    return SetButtonResultIndex(pair, upDown_->GetPage() + 1);
  }
  if (stepping) return pair;
  if (code == kButtonClicked) {
    // Pressed index 0 becomes kUpPressed and 1 becomes kDownPressed.
    state_ = upDown_->GetPressedIndex() + 1;
    return pair;
  }
  return back;
}

void CPageControl::Print(int32_t fullUpdate) {
  if (upDown_) upDown_->Print(fullUpdate);
  if (back_) back_->Print();
}
