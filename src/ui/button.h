// CButton, the engine's one clickable control: a rectangle drawn from a
// picture of animation patterns, with the states normal, pointed, clicked and
// disabled, optional sounds on entering, leaving, clicking and clicking while
// disabled, accelerator keys, and a result word (ui/button_result.h) telling
// its owner each frame what happened. The owner loads and sets the picture,
// plays the sounds the results carry and acts on the decided result.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/button_settings.h"
#include "ui/point.h"

class CPicture;
class CInputState;
class CTextTable;

class CButton {
 public:
  enum State : int32_t { kNormal = 0, kPointed = 1, kClicked = 2, kDisabled = 3 };
  // 0 opaque copy, 1 masked copy, 2 masked copy with cross-faded animation.
  enum PrintMode : int32_t { kOpaque = 0, kMasked = 1, kCrossFade = 2 };
  static constexpr int kStates = CButtonSettings::kStates;
  static constexpr int kAccelKeys = CButtonSettings::kAccelKeys;

  // With a table, reads and applies the settings of the prefix (the button
  // keeps the record). The background picture is drawn under the button.
  explicit CButton(CTextTable* table = nullptr, const char* prefix = nullptr, CPicture* background = nullptr);
  virtual ~CButton();
  CButton(const CButton&) = delete;
  CButton& operator=(const CButton&) = delete;

  // Deletes the settings record.
  virtual void Release();

  // State 0 (3 when disabled) with its counters and flags cleared.
  void Reset();
  // The result word of this frame, or -1. Null input means there is no input
  // this frame: the button returns to its normal (or disabled) state.
  int32_t Calc(const CInputState* input);
  // Draws the current state's pattern and adds its rectangle to the update list.
  void Print();

  // Enabling a disabled button returns it to the normal state.
  void SetEnabled(int enabled);
  // Size, hit size and the states' default pattern sources.
  void SetSize(int32_t width, int32_t height);
  void ClearAnimation() { counters_.fill(0); }

  // Prints with effects for decorated buttons: each restarts the current
  // state's animation and draws its current pattern masked.
  void PrintZoom(int32_t percentX, int32_t percentY, int32_t dx, int32_t dy, int32_t alphaPercent);
  void PrintTranslucent(int32_t dx, int32_t dy, int32_t percent);
  // Percent 100 shows the whole button; less shows the part that has slid in
  // from the side, or that has opened from the middle.
  void PrintSlideFromRight(int32_t percent);
  void PrintSlideFromLeft(int32_t percent);
  void PrintSlideFromTop(int32_t percent);
  void PrintSlideFromBottom(int32_t percent);
  void PrintOpenVertical(int32_t percent);
  void PrintOpenHorizontal(int32_t percent);

  // Whether the pointer at (x, y) is on the button's hit rectangle (and, when
  // the print mode draws masked, on a present pixel of its picture).
  bool IsPointOn(int32_t x, int32_t y) const;

  // ---- Owner's access ----
  void SetActive(int active) { active_ = active; }
  int IsActive() const { return active_; }
  int IsEnabled() const { return enabled_; }
  void SetPosition(int32_t x, int32_t y) { printX_ = x, printY_ = y; }
  Point GetPosition() const { return {printX_, printY_}; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  void SetPicture(CPicture* picture) { picture_ = picture; }
  CPicture* GetPicture() const { return picture_; }
  void SetBackground(CPicture* background) { background_ = background; }
  void SetValue(int32_t value) { value_ = value; }
  int32_t GetValue() const { return value_; }
  void SetCancelButton(int flag) { cancel_ = flag; }
  void SetUpDownButton(int up, int down, int reverse) { up_ = up, down_ = down, reverse_ = reverse; }
  void SetClickTime(int32_t frames) { clickTime_ = frames; }
  void SetPrintMode(int32_t mode) { printMode_ = mode; }
  void SetAccelKey(int n, int32_t key);
  // -1 when the slot is empty or outside the slots.
  int32_t GetAccelKey(int n) const { return n >= 0 && n < kAccelKeys ? accelKeys_[size_t(n)] : -1; }
  void SetHitArea(int32_t offsetX, int32_t offsetY, int32_t width, int32_t height, int32_t picX, int32_t picY);
  void SetSounds(int32_t click, int32_t bad, int32_t enter, int32_t exit, int32_t volumeType);
  void SetSoundWaits(int32_t enterWait, int32_t exitWait) { enterWait_ = enterWait, exitWait_ = exitWait; }
  void SetLook(int state, const ButtonLook& look);
  const ButtonLook& GetLook(int state) const { return looks_[size_t(ClampState(state))]; }
  void SetTateYoko(int flag) { tateYoko_ = flag; }
  int32_t GetState() const { return state_; }
  // The "<prefix>Filename" text of its settings, or null.
  const char* GetFileName() const { return hasFileName_ ? fileName_.c_str() : nullptr; }
  void SetFileName(const char* name);
  // The record read by the constructor, or null.
  const CButtonSettings* GetSettings() const { return settings_.get(); }

  // The picture points of the current pattern and the next one and the
  // cross-fade percent of the current state's animation (100: the current
  // pattern alone).
  struct Frame {
    int32_t pattern = 0, next = 0, percent = 100;
  };
  Frame CurrentFrame() const;
  Point PatternSource(int state, int32_t pattern) const;

 private:
  static int ClampState(int state) { return state < 0 ? 0 : state >= kStates ? kStates - 1 : state; }
  bool ClickTest(const CInputState& input) const;
  void ChangeState(int32_t state);
  int32_t WithSound(int32_t code, int32_t sound, int32_t value) const;
  void AdvanceAnimation();
  // The current pattern drawn masked with the given destination and source
  // adjustments, after restarting the animation and adding the update rectangle.
  void PrintPart(int32_t dx, int32_t dy, int32_t sx, int32_t sy, int32_t w, int32_t h);
  Point RestartAndLocate();

  int32_t active_ = 1, enabled_ = 1;
  int32_t printX_ = 0, printY_ = 0;
  int32_t width_ = 1, height_ = 1;
  int32_t cancel_ = 0, up_ = 0, down_ = 0, reverse_ = 0;
  int32_t hitPicX_ = 0, hitPicY_ = 0;
  int32_t hitOffsetX_ = 0, hitOffsetY_ = 0;
  int32_t hitWidth_ = 1, hitHeight_ = 1;
  int32_t volumeType_ = 0;
  int32_t clickTime_ = 1;
  std::array<ButtonLook, kStates> looks_{};
  std::array<int32_t, kStates> counters_{};
  int32_t clickSound_ = 0, badSound_ = 0, enterSound_ = 0, exitSound_ = 0;
  int32_t enterWait_ = 0, exitWait_ = 0;
  int32_t printMode_ = kCrossFade;
  std::array<int32_t, kAccelKeys> accelKeys_{-1, -1, -1};
  CPicture* picture_ = nullptr;
  CPicture* background_ = nullptr;
  int32_t tateYoko_ = 0;
  int32_t state_ = kNormal;
  int32_t frames_ = 0;
  int32_t entered_ = 0, left_ = 0;
  int32_t value_ = 0;
  std::string fileName_;
  bool hasFileName_ = false;
  std::unique_ptr<CButtonSettings> settings_;
};
