// A screen's life: enter, the frame calc and print with their fades, leaving
// through EndMode and the finish at the end of the frame.
#include "core/common_general.h"

#include "core/common_game.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "host/debug_log.h"
#include "ui/mouse_state.h"
#include "ui/back_button.h"
#include "ui/page_control.h"
#include "ui/up_down_buttons.h"

// The pictures and input states are borrowed from the game and not freed here, so they must
// outlive the screen. Fade picture 0 is for the screen being left and 1 for the one being entered.
CCommonGeneral::CCommonGeneral(CCommonGame* game)
    : backgroundPicture_(game->GetBackgroundPicture()),
      sparePicture_(game->GetSparePicture()),
      game_(game),
      mouseState_(game->GetMouseState()),
      inputState_(game->GetInputState()),
      exitFadePicture_(game->GetFadePicture(0)),
      enterFadePicture_(game->GetFadePicture(1)) {}

// Defined here, where the button and page classes are complete: their unique_ptr members could not
// be destroyed with only the header's forward declarations.
CCommonGeneral::~CCommonGeneral() = default;

void CCommonGeneral::Enter() {
  finishFlag_ = 0;
  // A click that left the previous screen does not count in this one.
  if (mouseState_) mouseState_->Reset(0);
  // With the voice flag on, a wait of 20 plays the voice in the 20th FrameCalc; a wait of 0 plays
  // none, as the countdown acts only above 0.
  enterVoiceCountdown_ = voice_.enterWait;
  exitVoiceCountdown_ = 0;
  game_->HookModeEnter(ownMode_);
  enterFadeCounter_ = exitFadeCounter_ = 0;
  fadeState_ = kFadeNone;
  exitCaptured_ = 0;
  BeforeInit();
  if (backScript_.flag) {
    backScript_.ended = 0;
    game_->SetBackScriptFlag(1);
    game_->LoadBackScript(backScript_.name.c_str());
  } else {
    game_->SetBackScriptFlag(0);
  }
  Init();
  AfterInit();
  // The capture prints the screen, so it has to come after Init and AfterInit.
  if (fade_.enterType != 0) {
    enterFadeCounter_ = fade_.enterTime;
    CaptureEnterScreen();
  }
  StartModeMusic();
}

bool CCommonGeneral::SpecialExitApplies() const {
  return fade_.specialExitMode >= 0 && fade_.specialExitMode == exitNextMode_;
}

bool CCommonGeneral::MouseClicked() const { return mouseState_ && mouseState_->IsClicked(); }

int32_t CCommonGeneral::FrameCalc() {
  fadeState_ = kFadeNone;
  if (voice_.enterExitFlag) {
    if (enterVoiceCountdown_ > 0 && --enterVoiceCountdown_ == 0)
      game_->PlaySystemSoundFile(voice_.enterName.c_str());
    if (exitVoiceCountdown_ > 0 && --exitVoiceCountdown_ == 0)
      game_->PlaySystemSoundFile(voice_.exitName.c_str());
  }
  // An enterTime of 10 gives ten frames of fade, in which Calc does not run. A click zeroes the
  // counter, but this frame still prints as fading.
  if (fade_.enterType != 0 && enterFadeCounter_ > 0) {
    fadeState_ = kFadeEntering;
    --enterFadeCounter_;
    if (fade_.enterClickSkip && MouseClicked()) enterFadeCounter_ = 0;
    return -1;
  }
  // With an exitTime of 10 and no click, nine frames return -1 and the tenth requests the finish
  // and returns the mode that EndMode stored.
  if (ExitType() != 0 && exitFadeCounter_ > 0) {
    fadeState_ = kFadeLeaving;
    --exitFadeCounter_;
    if (ExitClickSkip() && MouseClicked()) exitFadeCounter_ = 0;
    if (exitFadeCounter_ > 0) return -1;
    if (SpecialExitApplies() ? fade_.fillExitScreenSpecial : fade_.fillExitScreen) FillExitScreen();
    RequestFinish();
    return exitNextMode_;
  }
  if (hasMiniGameAreas_ && game_->CheckMiniGameArea(ownMode_)) {
    game_->SetReturnModeOf(40, ownMode_);
    return EndMode(40);
  }
  BeforeCalc();
  if (backScript_.flag && game_->RunBackScript(backScript_.loop)) backScript_.ended = 1;
  const int32_t next = Calc();
  AfterCalc();
  return next;
}

// Depends on the fadeState_ that FrameCalc set for this frame; in the last frame of a fade it is
// still set although the counter is already 0.
int32_t CCommonGeneral::FramePrint() {
  if (fadeState_ == kFadeEntering) {
    game_->RequestFullScreenUpdate();
    return PrintEnterFade();
  }
  if (fadeState_ == kFadeLeaving) {
    game_->RequestFullScreenUpdate();
    return PrintExitFade();
  }
  if (mustAllPrint_) game_->RequestFullScreenUpdate();
  BeforePrint();
  const int32_t r = Print();
  AfterPrint();
  return r;
}

int32_t CCommonGeneral::OverlayCalc(int32_t force) {
  const bool fading =
      (fade_.enterType != 0 && enterFadeCounter_ > 0) || (ExitType() != 0 && exitFadeCounter_ > 0);
  if (!force && fading) return -1;
  return Calc();
}

int32_t CCommonGeneral::OverlayPrint(int32_t force) {
  if (!force && (fadeState_ == kFadeEntering || fadeState_ == kFadeLeaving)) return -1;
  return Print();
}

void CCommonGeneral::FinishAtFrameEnd() {
  if (!finishFlag_) return;
  OnFinish();
  finishFlag_ = 0;
}

int32_t CCommonGeneral::EndMode(int32_t nextMode) {
  game_->RequestFullScreenUpdate();
  game_->HookModeEnd(nextMode);
  // Stored before the exit settings are read: SpecialExitApplies compares it, and ExitType,
  // ExitTime and ExitColor all depend on the answer.
  exitNextMode_ = nextMode;
  const bool special = SpecialExitApplies();
  const bool capture = special ? (fade_.createExitScreenSpecial || fade_.specialExitType)
                               : (fade_.createExitScreen || fade_.exitType);
  if (capture) CaptureExitScreen();
  // With a fade the mode is not left yet: -1 keeps the screen, and FrameCalc returns the next mode
  // when the counter runs out.
  if (ExitType() != 0) {
    exitFadeCounter_ = ExitTime();
    return -1;
  }
  RequestFinish();
  if (capture) exitCaptured_ = 1;
  game_->SetBackScriptFlag(0);
  return nextMode;
}

void CCommonGeneral::CaptureExitScreen() {
  game_->RestoreWorkPictures();
  BeforeCaptureExitScreen();
  host::DebugLog("exitscreen::getscreen\n");
  game_->CaptureScreenInto(exitFadePicture_);
  const int32_t type = ExitType();
  // A transition pattern leads from the captured screen to the exit colour, so the colour goes
  // into the enter picture. A colour fade (-1) leaves that picture alone.
  if (type >= 1) {
    const int32_t* c = ExitColor();
    FillPicture(enterFadePicture_, c[0], c[1], c[2]);
  }
}

void CCommonGeneral::CaptureEnterScreen() {
  game_->CaptureScreenPrintedBy(enterFadePicture_, [this] {
    PrintForCapture();
    host::DebugLog("enterscreen::getscreen\n");
  });
  // A colour fade starts from the colour, which therefore replaces the exit picture; a pattern
  // fade keeps what that picture holds.
  if (fade_.enterType == kColorFade)
    FillPicture(exitFadePicture_, fade_.enterColor[0], fade_.enterColor[1], fade_.enterColor[2]);
}

int32_t CCommonGeneral::PrintForCapture() {
  game_->RequestFullScreenUpdate();
  return Print();
}

void CCommonGeneral::FillExitScreen() {
  const int32_t* c = ExitColor();
  FillPicture(exitFadePicture_, c[0], c[1], c[2]);
}

void CCommonGeneral::StartModeMusic() {
  if (music_.restart) game_->StopMusic(-1);
  // The setting counts from 1: number 3 plays music 2, and the default -1 starts nothing. Music
  // that is already playing is not started again.
  if (music_.number >= 1 && game_->GetPlayingMusic() != music_.number - 1)
    game_->PlayMusic(music_.number - 1, music_.loop, music_.volume, music_.fadeIn, -1);
}

int CCommonGeneral::IsMiniGameAreaHit() { return hasMiniGameAreas_ ? game_->CheckMiniGameArea(ownMode_) : 0; }

void CCommonGeneral::PrintBackground() {
  if (backScript_.flag) {
    game_->RequestFullScreenUpdate();
    game_->PrintBackScript();
  } else if (IsFullUpdate() && backgroundPicture_) {
    backgroundPicture_->Blt(0, 0, 0);
  }
}

// 0 tests the left button and any other number the right.
int CCommonGeneral::CheckMouseButton(int32_t n) const {
  return mouseState_ && mouseState_->IsTriggered(n == 0 ? 0 : 1);
}
