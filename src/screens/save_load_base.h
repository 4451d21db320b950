// CSaveLoadBase: what the save screen (mode 6) and the load screen (mode 5)
// share: pages of save slots in a grid, the page and back buttons with the
// page counter, the slot under the pointer with its cursor, and the click
// that blinks the slot for clickTime frames before its action. The two
// screens differ in what a chosen slot does.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/common_general.h"
#include "ui/click_countdown.h"
#include "ui/hover_tracker.h"
#include "ui/paged_grid.h"

class CPageCounter;
class CSaveSlot;
class CWarningDialog;

class CSaveLoadBase : public CCommonGeneral {
 public:
  CSaveLoadBase(CCommonGame* game, const char* section, int32_t mode);
  ~CSaveLoadBase() override;

  void Init() override;
  int32_t Calc() override;
  int32_t Print() override;
  // Print alone, without asking for a full update.
  int32_t PrintForCapture() override;
  virtual void Release();
  virtual int32_t CalcDialog() { return -1; }
  virtual int32_t OnClickDone(int32_t slot) = 0;
  virtual int32_t OnSlotChosen(int32_t slot) = 0;
  virtual int32_t OnEmptySlotChosen(int32_t slot) = 0;

  int32_t GetPage() const { return page_; }
  int32_t GetPageCount() const { return pageCount_; }
  int32_t GetSlotCount() const { return int32_t(slots_.size()); }
  CSaveSlot* GetSlot(int32_t n) const;
  // The save file of slot n on the current page.
  int32_t FileNumberOf(int32_t slot) const { return grid_.ItemOf(page_, slot); }
  int32_t GetHovered() const { return hover_.GetCurrent(); }
  int IsClickRunning() const { return click_.IsRunning(); }
  int IsDialogOpen() const;

 protected:
  virtual int IsSaveScreen() const = 0;
  // The slots the pointer can pick: every slot of the save screen; in the
  // load screen only those with a loadable file.
  bool IsEligible(int32_t slot) const;
  void SetPage(int32_t page);
  void StartClick(int32_t slot, int32_t sound);
  void EndClick();
  // The page buttons idle again, every slot's cursor from its start, all redrawn.
  void ResetControls();
  // The clicked slot ends the screen at the click time (the load screen).
  virtual int32_t OnClickTime(int32_t slot) { return OnClickDone(slot); }

  const CConfigFile& ReadGridSettings(const char* section);
  std::string backgroundName_;
  int32_t pageCount_ = 10;
  int32_t page_ = 0;
  int32_t warningUpDownBackPrintFlag_ = 1;
  int32_t clickTime_ = 8;
  int32_t lastClicked_ = -1;
  CPagedGrid grid_;
  std::vector<std::unique_ptr<CSaveSlot>> slots_;
  std::unique_ptr<CPageCounter> pageCounter_;
  std::unique_ptr<CWarningDialog> dialog_;
  CHoverTracker hover_;
  CClickCountdown click_;
};
