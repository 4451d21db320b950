// CPageControl: a screen's back button and its up/down pair run as one
// control, so that only one of them is pressed at a time. A decided result
// carries 0 for the back button and the new page + 1 for a page step.
#pragma once

#include <cstdint>

class CButton;
class CInputState;
class CUpDownButtons;

class CPageControl {
 public:
  static constexpr int32_t kIdle = -1, kBackPressed = 0, kUpPressed = 1, kDownPressed = 2;

  // Either part may be missing; neither is owned.
  CPageControl(CButton* back, CUpDownButtons* upDown) : back_(back), upDown_(upDown) {}
  virtual ~CPageControl() = default;
  CPageControl(const CPageControl&) = delete;
  CPageControl& operator=(const CPageControl&) = delete;

  virtual void EmptyOperation() {}
  virtual void SetPageMax(int32_t count);
  virtual int32_t GetPageMax();
  virtual void SetPage(int32_t page);
  virtual int32_t GetPage();

  void Reset();
  int32_t Calc(const CInputState* input);
  void Print(int32_t fullUpdate);
  int32_t GetState() const { return state_; }

 private:
  CButton* back_;
  CUpDownButtons* upDown_;
  int32_t state_ = kIdle;
};
