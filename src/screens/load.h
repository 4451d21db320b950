// CLoad: the load screen (mode 5). Only slots whose file this program can
// load answer the pointer; a click blinks the slot, the screen leaves, and
// at the end of that frame the game is loaded and resumed. A load that fails
// after all (the file changed meanwhile) is reported and the player goes
// back where the screen was opened from.
#pragma once

#include "screens/save_load_base.h"

class CLoad : public CSaveLoadBase {
 public:
  explicit CLoad(CCommonGame* game);

  void OnFinish() override;
  int32_t OnClickDone(int32_t) override { return -1; }
  int32_t OnSlotChosen(int32_t slot) override;
  int32_t OnEmptySlotChosen(int32_t) override { return -1; }

 protected:
  int IsSaveScreen() const override { return 0; }
  int32_t OnClickTime(int32_t slot) override;

 private:
  int32_t loadSound_ = 1;
  int32_t loadPending_ = 0;
};
