// CMenu: a row of menu entries (two-look buttons: normal and selected) with
// one selected entry, like a row of tabs. Entry i reads the keys
// "<prefix><i+1>Button1" and "<prefix><i+1>Button2"; without position keys
// each entry stands i entry widths right of the one before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/state_button.h"

class CMenu {
 public:
  CMenu(CTextTable* table, const char* prefix, CPicture* background, int32_t count, const CButtonSettings* first);
  virtual ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  virtual void Release();

  // The best result of the entries that may be clicked (neither the selected
  // one nor, while one is pressed, any other): a decision, carrying the
  // entry's index, before a click before any other result. A decided entry
  // becomes the selected one.
  int32_t Calc(const CInputState* input);
  void Print();
  void SetEnabled(int flag);

  int32_t GetCount() const { return int32_t(entries_.size()); }
  // Null for an index outside the menu (so are the accessors' answers).
  CMenuButton* GetEntry(int32_t index) const;
  void SetItemEnabled(int32_t index, int flag);
  void SetItemActive(int32_t index, int flag);
  CPicture* GetPicture(int32_t index, int32_t look) const;
  // Entry -1: every entry; look -1: both looks.
  void SetPicture(CPicture* picture, int32_t entry, int32_t look);
  // Look -1: the selected look for the selected entry, the normal one for the others.
  const char* GetFileName(int32_t index, int32_t look) const;
  int32_t GetSelected() const { return selected_; }
  int32_t GetPressed() const { return pressed_; }
  // Shows the entry as selected and the others as normal, resets them all and
  // ends any pressed state.
  void SetSelected(int32_t index);

 private:
  int32_t selected_ = 0;
  int32_t pressed_ = -1;
  std::vector<std::unique_ptr<CMenuButton>> entries_;
};
