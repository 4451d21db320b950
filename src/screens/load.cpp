/*
 * Carries out a load in two steps: the click sets loadPending_ and ends the mode, and OnFinish
 * does the loading once it finds that flag. Either the loaded game resumes or the player returns
 * to returnMode_.
 */
#include "screens/load.h"

#include "base/encoding.h"
#include "core/common_game.h"
#include "core/mode_table.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "host/message_box.h"
#include "screens/save_file.h"
#include "screens/save_slot.h"

namespace {

constexpr char kErrorCaption[] = "Error";

}  // namespace

CLoad::CLoad(CCommonGame* game) : CSaveLoadBase(game, "load", mode::kLoad) {
  GetSettingInt(&loadSound_, "loadSound");
}

int32_t CLoad::OnSlotChosen(int32_t slot) {
  StartClick(slot, loadSound_);
  return -1;
}

int32_t CLoad::OnClickTime(int32_t) {
  loadPending_ = 1;
  return EndMode(-1);
}

void CLoad::OnFinish() {
  if (!loadPending_) return;
  loadPending_ = 0;
  CaptureExitScreen();
  // The file number and the slot both come from the click's target, so they are fetched before the
  // click is stopped.
  const int32_t file = FileNumberOf(click_.GetTarget());
  CSaveSlot* slot = GetSlot(click_.GetTarget());
  click_.Stop();
  // A missing slot is handled like a failed load.
  if (!slot || slot->Load(file) == -1) {
    // Nothing was restored: back to where the screen was opened from.
    host::ShowMessageBox(savefile::FileName(file) + enc::GetBuiltInTexts().cannotLoad, kErrorCaption, host::kMbOk);
    game_->RequestSavePointRestore();
    game_->SetNextMode(returnMode_);
    return;
  }
  game_->ResumeLoadedGame();
  if (exitFadePicture_) exitFadePicture_->Blt(0, 0, 0);
  RequestFullUpdate();
}
