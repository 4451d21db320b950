// The screen pictures the game shares with its screens: the full-update
// request, screen captures and the fades between the two fade pictures.
#include "core/common_game.h"
#include "effects/effect_facade.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"

void CCommonGame::RequestFullScreenUpdate() { RequestFullUpdate(); }

void CCommonGame::CaptureScreenInto(CPicture* picture) {
  if (picture) picture->CaptureScreen();
}

void CCommonGame::CaptureScreenPrintedBy(CPicture* picture, const std::function<void()>& print) {
  // The picture keeps the screen while the print draws over it, then the two
  // trade: no memory beyond the picture's. A picture that cannot hold the
  // screen takes nothing, and the print stays, for the next frame to draw over.
  const bool kept = picture && picture->CaptureScreen();
  print();
  if (kept) picture->TradeWithScreen();
}

int CCommonGame::CaptureExitPicture() {
  // The screen without the parts drawn over it last frame.
  RestoreWorkPictures();
  CaptureScreenInto(exitFadePicture_.get());
  return 1;
}

void CCommonGame::CrossFadeScreen(int32_t percent) {
  if (exitFadePicture_ && enterFadePicture_) exitFadePicture_->CrossFadeToScreen(enterFadePicture_.get(), percent);
}

void CCommonGame::DrawTransition(int32_t step, int32_t total, int32_t pattern) {
  if (effects_) effects_->DrawTransition(pattern, exitFadePicture_.get(), enterFadePicture_.get(), step, total);
}

void CCommonGame::DrawStoredTransition(int32_t step) {
  if (effects_)
    effects_->DrawTransition(storedTransitionPattern_, exitFadePicture_.get(), enterFadePicture_.get(), step,
                             storedTransitionLength_);
}
