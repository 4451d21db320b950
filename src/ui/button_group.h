// CButtonGroup: a row of independent buttons of which one at a time can be
// held: once a button is clicked the group passes input to it alone, and it
// keeps returning its decided result until the owner resets the group.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/button.h"
#include "ui/button_settings.h"

class CButtonGroup {
 public:
  // Button j reads the keys of names[j], else of prefix followed by j + 1,
  // else of "button" followed by j + 1; each record starts from the one
  // before it, so by default a button stands one size right of and one size
  // below the previous one.
  CButtonGroup(CTextTable* table, int32_t count, CPicture* background, const char* prefix,
               const char* const* names);
  virtual ~CButtonGroup();
  CButtonGroup(const CButtonGroup&) = delete;
  CButtonGroup& operator=(const CButtonGroup&) = delete;

  virtual void Release();
  // Lets the held button go and resets every button.
  virtual void Reset();
  virtual int32_t CalcIfEnabled(const CInputState* input);
  // A result word carrying the index of the button it came from, or -1.
  virtual int32_t Calc(const CInputState* input);
  // Prints every active button.
  virtual void Print();

  int32_t GetCount() const { return int32_t(buttons_.size()); }
  // Null for an index outside the group (so are the accessors' answers).
  CButton* GetButton(int32_t index) const;
  const CButtonSettings* GetSettings(int32_t index) const;
  void SetPicture(int32_t index, CPicture* picture);
  CPicture* GetPicture(int32_t index) const;
  const char* GetFileName(int32_t index) const;
  Point GetPosition(int32_t index) const;
  void SetPosition(int32_t index, int32_t x, int32_t y);
  void SetCancelButton(int32_t index, int flag);
  void SetShown(int32_t index, int flag);
  void SetEnabled(int32_t index, int flag);
  // While 0, CalcIfEnabled returns -1.
  void SetGroupEnabled(int flag) { enabled_ = flag; }
  int IsHeld() const { return held_; }
  int32_t GetHeldIndex() const { return heldIndex_; }

 private:
  std::vector<std::unique_ptr<CButtonSettings>> settings_;
  std::vector<std::unique_ptr<CButton>> buttons_;
  int32_t held_ = 0, heldIndex_ = -1;
  int32_t enabled_ = 1;
};
