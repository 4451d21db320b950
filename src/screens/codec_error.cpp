/*
 * Lets the player choose between skipping movies, playing them and quitting. The constructor reads
 * the settings and creates three buttons; Init loads the pictures, runs the codec check and
 * enables the play button by its result. Calc turns a click into a run mode and the next mode, and
 * Print draws what Init prepared. Release drops the buttons, and the methods that use them test
 * for that.
 */
#include "screens/codec_error.h"

#include <algorithm>

#include "core/common_game.h"
#include "core/mode_table.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "ui/button_group.h"
#include "ui/picture_pool.h"

namespace {

const char* const kButtonNames[] = {"notButton", "canButton", "exitButton"};
constexpr int32_t kFirstPoolPicture = 3;
// Positions from the settings are held where the centring and drawing
// arithmetic stays defined.
constexpr int32_t kPositionLimit = 1 << 20;

}  // namespace

CCodecError::CCodecError(CCommonGame* game) : CCommonGeneral(game) {
  ownMode_ = mode::kCodecError;
  LoadSettings("CodecError", 32);
  LoadBackScriptSettings();
  ReadMustAllPrintFlag();
  LoadFadeSettings();
  LoadEnterExitVoiceSettings();
  LoadDialogVoiceSettings();
  GetSettingMode("nextMode", &nextMode_);
  backgroundFileName_ = "CodecError";
  const char* text = nullptr;
  if (GetSettingString(&text, "filenameBG") && text) backgroundFileName_ = text;
  if (GetSettingString(&text, "filenameDialog") && text) dialogFileName_ = text;
  GetSettingInt(&dialogFlag_, "dialogFlag");
  GetSettingInt(&dialogX_, "dialogPrintX");
  GetSettingInt(&dialogY_, "dialogPrintY");
  // With the centring value dialogY_ needs no limit, because Init replaces both coordinates before
  // they are used.
  if (dialogX_ != kCentred) {
    dialogX_ = std::clamp(dialogX_, -kPositionLimit, kPositionLimit);
    dialogY_ = std::clamp(dialogY_, -kPositionLimit, kPositionLimit);
  }
  buttons_ = std::make_unique<CButtonGroup>(settings_.GetTable(), 3, backgroundPicture_, nullptr, kButtonNames);
  for (int32_t i = 0; i < 3; ++i) buttons_->SetPicture(i, GetPoolPicture(kFirstPoolPicture + i));
}

CCodecError::~CCodecError() { Release(); }

void CCodecError::Release() { buttons_.reset(); }

void CCodecError::Init() {
  if (dialogFlag_) {
    LoadSystemPicture(sparePicture_, dialogFileName_.c_str());
    // A screen 800 pixels wide and a dialog of 400 give 200. The result replaces the centring
    // value, so a later Init keeps the position.
    if (dialogX_ == kCentred) {
      dialogX_ = (GetScreenWidth() - sparePicture_->GetWidth()) / 2;
      dialogY_ = (GetScreenHeight() - sparePicture_->GetHeight()) / 2;
    }
  }
  if (!backScript_.flag) {
    LoadSystemPicture(backgroundPicture_, backgroundFileName_.c_str());
    // Without a back script the dialog is drawn into the background picture once. With a script
    // there is no such picture, so Print draws the dialog itself.
    backgroundPicture_->Blt(0, 0, 0);
    if (dialogFlag_) sparePicture_->Blt(dialogX_, dialogY_, 1);
    backgroundPicture_->CaptureScreen();
  }
  if (!buttons_) return;
  for (int32_t i = 0; i < buttons_->GetCount(); ++i) LoadSystemPicture(buttons_->GetPicture(i), buttons_->GetFileName(i));
  probe_ = game_->CheckCodec();
  buttons_->SetEnabled(kPlayMovies, probe_ != 0);
  buttons_->Reset();
}

int32_t CCodecError::Calc() {
  if (!buttons_) return -1;
  switch (DecodeButtonResult2(buttons_->CalcIfEnabled(inputState_))) {
    case kSkipMovies:
      game_->SetCodecErrorRunMode(0);
      return EndMode(nextMode_);
    case kPlayMovies:
      game_->SetCodecErrorRunMode(1);
      return EndMode(nextMode_);
    case kQuit:
      // No mode follows here, so the result is -1.
      game_->Quit();
      return -1;
    default:
      return -1;
  }
}

int32_t CCodecError::Print() {
  RequestFullUpdate();
  PrintBackground();
  if (!backScript_.flag) backgroundPicture_->Blt(0, 0, 0);
  if (backScript_.flag && dialogFlag_) sparePicture_->Blt(dialogX_, dialogY_, 1);
  if (buttons_) buttons_->Print();
  return 0;
}
