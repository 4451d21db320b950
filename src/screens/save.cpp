#include "screens/save.h"

#include <string>

#include "base/encoding.h"
#include "core/common_game.h"
#include "core/mode_table.h"
#include "graphics/screen_buffer.h"
#include "host/game_folder.h"
#include "host/message_box.h"
#include "host/window.h"
#include "screens/save_file.h"
#include "screens/save_slot.h"
#include "ui/warning_dialog.h"

namespace {

constexpr char kErrorCaption[] = "Error";

void SayNotSaved(int32_t file) {
  host::ShowMessageBox(savefile::FileName(file) + enc::GetBuiltInTexts().cannotSave, kErrorCaption, host::kMbOk);
}

}  // namespace

CSave::CSave(CCommonGame* game) : CSaveLoadBase(game, "save", mode::kSave) {
  GetSettingInt(&warningPrintFlag_, "warningPrintFlag");
  GetSettingInt(&saveSound_, "saveSound");
  GetSettingInt(&warningSound_, "warningSound");
  if (warningPrintFlag_)
    dialog_ = std::make_unique<CWarningDialog>(settings_.GetTable(), backgroundPicture_, sparePicture_,
                                               CWarningDialog::Defaults{});
  for (auto& slot : slots_) slot->SetSaveScreen(1);
}

CSave::~CSave() { CSave::Release(); }

void CSave::Release() {
  // A game closed while its save is on the way to the disk: the save is
  // written before the program ends, and one that did not land is said, as
  // it is while the screen is open.
  if (answer_) {
    host::WaitForQueuedWrites();
    if (answer_->State() != host::WriteState::kWritten) SayNotSaved(savingFile_);
    answer_.reset();
  }
  dialog_.reset();
}

int32_t CSave::OnSlotChosen(int32_t slot) {
  if (!warningPrintFlag_ || !dialog_) return OnEmptySlotChosen(slot);
  dialogSlot_ = slot;
  lastClicked_ = slot;
  dialog_->Open();
  PlaySoundSetting(warningSound_);
  RequestFullUpdate();
  return -1;
}

int32_t CSave::OnEmptySlotChosen(int32_t slot) {
  StartClick(slot, saveSound_);
  return -1;
}

int32_t CSave::OnClickDone(int32_t slot) {
  WriteSlot(slot);
  return -1;
}

int32_t CSave::Calc() {
  if (!answer_) return CSaveLoadBase::Calc();
  const host::WriteState state = answer_->State();
  if (state != host::WriteState::kWaiting) FinishSave(state == host::WriteState::kWritten);
  return -1;
}

int32_t CSave::CalcDialog() {
  const int32_t r = dialog_->Calc(inputState_);
  if (r == -1) return -1;
  const int32_t d = DecodeButtonResult2(r);
  if (d == CWarningDialog::kOk) {
    // The warning stays until the answer.
    WriteSlot(dialogSlot_);
    return -1;
  }
  if (d != CWarningDialog::kCancel) return -1;
  dialog_->Close();
  ResetControls();
  return -1;
}

int CSave::WriteSlot(int32_t slot) {
  CSaveSlot* s = GetSlot(slot);
  if (!s) return -1;
  game_->SaveSystemFile();
  savingSlot_ = slot;
  savingFile_ = FileNumberOf(slot);
  answer_ = s->Write(savingFile_);
  // On a virtual clock (a scripted run) time stands still while the disk
  // writes, so that every frame is the same on any machine: the answer is
  // there in this frame.
  const host::Window* window = game_->GetWindow();
  if (answer_ && window && window->HasVirtualTime()) host::WaitForQueuedWrites();
  if (answer_ && answer_->State() == host::WriteState::kWaiting) return 0;
  const bool written = answer_ && answer_->State() == host::WriteState::kWritten;
  FinishSave(written);
  return written ? 0 : -1;
}

void CSave::FinishSave(bool written) {
  answer_.reset();
  if (CSaveSlot* s = GetSlot(savingSlot_)) s->ReadHeader(savingFile_);
  if (!written) SayNotSaved(savingFile_);
  if (dialog_) dialog_->Close();
  EndClick();
  ResetControls();
}
