// CStateButton: one control with several looks, each a button with its own
// settings ("<prefix>1", "<prefix>2", ...), of which the current one alone is
// shown and answers input. CMenuButton is the two-look kind (normal,
// selected) that menus are made of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/geometry.h"
#include "ui/button.h"
#include "ui/button_settings.h"

class CStateButton {
 public:
  // Look 1 starts from the first record (none: plain defaults) and stands at
  // the point when one is given; every further look starts from the look
  // before and stands where look 1 stands unless its own keys say otherwise.
  CStateButton(CTextTable* table, CPicture* background, const char* prefix, int32_t looks, const Point* position,
               const CButtonSettings* first);
  virtual ~CStateButton();
  CStateButton(const CStateButton&) = delete;
  CStateButton& operator=(const CStateButton&) = delete;

  virtual void Release();

  // Shows only this look; the look's button is not reset.
  void SetState(int32_t look);
  int32_t GetState() const { return current_; }
  // Every shown look takes the enabled flags and is reset.
  void Reset();
  // The current look's result, with the look as its index when it carries a
  // value; -1 when inactive or the look is not shown.
  int32_t Calc(const CInputState* input);
  void Print();

  int32_t GetLookCount() const { return int32_t(looks_.size()); }
  // Null for a look outside the count.
  CButton* GetButton(int32_t look) const;
  const CButtonSettings* GetSettings(int32_t look) const;
  CPicture* GetPicture(int32_t look) const;
  const char* GetFileName(int32_t look) const;
  Size GetSize(int32_t look) const;
  // Look -1: every look.
  void SetPicture(CPicture* picture, int32_t look);
  void SetPosition(int32_t x, int32_t y, int32_t look);
  // Every look is enabled when both the flag and its own enabled flag are set.
  void SetEnabled(int flag);
  void SetLookEnabled(int32_t look, int flag);
  void SetActive(int flag) { active_ = flag; }
  int IsActive() const { return active_; }

 private:
  bool Valid(int32_t look) const { return look >= 0 && look < GetLookCount(); }
  template <typename F>
  void ForLooks(int32_t look, F f);

  std::vector<std::unique_ptr<CButton>> looks_;
  std::vector<std::unique_ptr<CButtonSettings>> settings_;
  int32_t current_ = 0;
  std::vector<int32_t> shown_;
  std::vector<int32_t> lookEnabled_;
  int32_t active_ = 1;
  int32_t enabled_ = 1;
};

class CMenuButton : public CStateButton {
 public:
  static constexpr int32_t kNormalLook = 0, kSelectedLook = 1;
  CMenuButton(CTextTable* table, CPicture* background, const char* prefix, const Point* position,
              const CButtonSettings* previous)
      : CStateButton(table, background, prefix, 2, position, previous) {}
};
