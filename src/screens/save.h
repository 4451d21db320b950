// CSave: the save screen (mode 6). A click on a slot writes the running game
// into its file, after the overwrite warning when the slot holds a save and
// warningPrintFlag asks for it; the screen stays open. A save that cannot be
// written is reported and leaves the previous file as it was.
#pragma once

#include "screens/save_load_base.h"

class CSave : public CSaveLoadBase {
 public:
  explicit CSave(CCommonGame* game);
  ~CSave() override;

  void Release() override;
  int32_t CalcDialog() override;
  int32_t OnClickDone(int32_t slot) override;
  int32_t OnSlotChosen(int32_t slot) override;
  int32_t OnEmptySlotChosen(int32_t slot) override;
  // The system file, then the slot's save file; the slot's view is read again.
  virtual int WriteSlot(int32_t slot);

 protected:
  int IsSaveScreen() const override { return 1; }

 private:
  int32_t warningPrintFlag_ = 0;
  int32_t saveSound_ = 1, warningSound_ = -1;
  int32_t dialogSlot_ = -1;
};
