// CSave: the save screen (mode 6). A click on a slot writes the running game
// into its file, after the overwrite warning when the slot holds a save and
// warningPrintFlag asks for it; the screen stays open. The file goes to the
// queued writes behind the system file: the screen goes on drawing, taking
// no input, until the answer comes, and then shows the slot as it is on
// disk (on a virtual clock, the answer is awaited in the frame of the save).
// A save that cannot be written is reported and leaves the previous file as
// it was.
#pragma once

#include <memory>

#include "host/write_answer.h"
#include "screens/save_load_base.h"

class CSave : public CSaveLoadBase {
 public:
  explicit CSave(CCommonGame* game);
  ~CSave() override;

  void Release() override;
  int32_t Calc() override;
  int32_t CalcDialog() override;
  int32_t OnClickDone(int32_t slot) override;
  int32_t OnSlotChosen(int32_t slot) override;
  int32_t OnEmptySlotChosen(int32_t slot) override;
  // Hands over the system file, then the slot's save file; 0 when both are
  // on their way or written (the answer ends the click), -1 when the save
  // file could not be made or written (said).
  virtual int WriteSlot(int32_t slot);
  // A save waits for its answer.
  int IsSaving() const { return answer_ != nullptr; }

 protected:
  int IsSaveScreen() const override { return 1; }

 private:
  int32_t warningPrintFlag_ = 0;
  int32_t saveSound_ = 1, warningSound_ = -1;
  int32_t dialogSlot_ = -1;
  // The save under way: its answer, its slot and file.
  std::shared_ptr<const host::WriteAnswer> answer_;
  int32_t savingSlot_ = -1, savingFile_ = -1;
  // The slot is read again, a failure said, the click and the warning end.
  void FinishSave(bool written);
};
