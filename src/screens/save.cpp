#include "screens/save.h"

#include <string>

#include "base/encoding.h"
#include "core/common_game.h"
#include "core/mode_table.h"
#include "graphics/screen_buffer.h"
#include "host/message_box.h"
#include "screens/save_file.h"
#include "screens/save_slot.h"
#include "ui/warning_dialog.h"

namespace {

constexpr char kErrorCaption[] = "Error";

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

void CSave::Release() { dialog_.reset(); }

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
  EndClick();
  ResetControls();
  return -1;
}

int32_t CSave::CalcDialog() {
  const int32_t r = dialog_->Calc(inputState_);
  if (r == -1) return -1;
  const int32_t d = DecodeButtonResult2(r);
  if (d == CWarningDialog::kOk) {
    WriteSlot(dialogSlot_);
    dialog_->Close();
    EndClick();
  } else if (d == CWarningDialog::kCancel) {
    dialog_->Close();
  } else {
    return -1;
  }
  ResetControls();
  return -1;
}

int CSave::WriteSlot(int32_t slot) {
  CSaveSlot* s = GetSlot(slot);
  if (!s) return -1;
  game_->SaveSystemFile();
  const int32_t file = FileNumberOf(slot);
  const int written = s->Write(file);
  s->ReadHeader(file);
  if (written != 0)
    host::ShowMessageBox(savefile::FileName(file) + enc::GetBuiltInTexts().cannotSave, kErrorCaption, host::kMbOk);
  return written;
}
