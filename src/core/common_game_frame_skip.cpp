// The game's frame-skip controller and load meter: the controller set up from
// the settings, the skip a screen or the back script asks for, and the load
// meter that the product hands over.
#include "core/common_game.h"
#include "core/frame_meter.h"

void CCommonGame::ConfigureFrameSkip() {
  frameSkip_.SetThreshold(frame_.frameTime);
  frameSkip_.SetMaxSkip(config_.maxSkipFrame);
  frameSkip_.SetAdjustStep(config_.skipAdjustFrame);
  if (IsFrameSkipOff()) frameSkip_.SetMaxSkip(1);
}

int32_t CCommonGame::SetFrameSkipLimit(int32_t n) {
  if (n < 0) {
    frameSkip_.Reset();
    return 0;
  }
  const int32_t skip = frameSkip_.GetSkip(n == 0 ? config_.maxSkipFrame : n);
  // The frames taken are paid back, so the lateness falls by their time.
  frameSkip_.Consume(skip);
  return skip;
}

void CCommonGame::SetLoadMeter(std::unique_ptr<CFrameMeter> meter) { loadMeter_ = std::move(meter); }
