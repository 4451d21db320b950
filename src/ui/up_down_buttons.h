// CUpDownButtons: the page stepper of the screens, an "up" button (previous
// page) and a "down" button (next page) with the current page and the page
// count. A button is shown and answers only while it can still step; the
// mouse wheel presses them too (forward up, back down).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "ui/button.h"
#include "ui/button_settings.h"

class CUpDownButtons {
 public:
  static constexpr int32_t kUp = 0, kDown = 1;
  // A decided step carries the page in the seven value bits of the result
  // word, and the page control carries the page + 1: so at most 127 pages.
  static constexpr int32_t kMaxPages = 127;

  // Keys of the prefixes "up" and "down" ("down" starts from a copy of "up").
  CUpDownButtons(CTextTable* table, CPicture* background);
  CUpDownButtons(const CUpDownButtons&) = delete;
  CUpDownButtons& operator=(const CUpDownButtons&) = delete;

  // Not pressed; the page held to the count; both buttons reset.
  void Reset();
  // A result word, or -1. A decided step carries the new page as its value,
  // a click the index of the button (0 up, 1 down).
  int32_t Calc(const CInputState* input);
  void Print(int32_t fullUpdate);

  void SetPage(int32_t page);
  void SetPageMax(int32_t count);
  int32_t GetPage() const { return page_; }
  int32_t GetPageMax() const { return count_; }
  void SetPosition(int32_t upX, int32_t upY, int32_t downX, int32_t downY);
  // Index 0 up, 1 down; other indices are ignored (null answers).
  void SetButtonPicture(int32_t index, CPicture* picture);
  CPicture* GetButtonPicture(int32_t index) const;
  const char* GetButtonFileName(int32_t index) const;
  // The picture the buttons restore their rectangles from; index -1: both.
  void SetBackPicture(CPicture* picture, int32_t index);
  void SetEnabled(int flag) { enabled_ = flag; }

  int IsPressed() const { return pressed_; }
  int32_t GetPressedIndex() const { return pressedIndex_; }
  int CanStepUp() const { return canStep_[kUp]; }
  int CanStepDown() const { return canStep_[kDown]; }
  CButton* GetButton(int32_t index) const;

 private:
  void HoldPage();
  void UpdateCanStep();
  // Steps the page by the button, ends the press, resets both buttons and
  // gives the result with the new page as value.
  int32_t Step(int32_t index, int32_t result);

  std::array<std::unique_ptr<CButtonSettings>, 2> settings_;
  std::array<std::unique_ptr<CButton>, 2> buttons_;
  int32_t pressed_ = 0, pressedIndex_ = -1;
  int32_t page_ = 0, count_ = 2;
  int32_t enabled_ = 1;
  std::array<int32_t, 2> canStep_{};
};
