// The message screen's frame logic: the typing budget, the player's clicks,
// keys and wheel, the auto and skip modes, the script's message controls and
// the two frame-count waits. Every way out of a wait resumes the script
// through the game's run flag.
#include <algorithm>

#include "core/common_game.h"
#include "core/mode_table.h"
#include "core/script_codes.h"
#include "core/system_menu_screen.h"
#include "graphics/screen_buffer.h"
#include "screens/print_message.h"
#include "ui/button_result.h"
#include "ui/mouse_state.h"

namespace {

constexpr int32_t kAutoModeSetting = 6;
constexpr int32_t kKeyEnter = 13;
constexpr int32_t kKeySpace = 32;
constexpr int32_t kKeyAuto = 'A';
constexpr int32_t kClickSound = 0;
constexpr int32_t kRevealAll = 10000;

}  // namespace

// ---- Input and controls ----

bool CPrintMessage::LeftClicked() const {
  const CMouseState* m = game_->GetMouseState();
  return m && m->IsTriggered(CMouseState::kLeft);
}

bool CPrintMessage::RightClicked() const {
  const CMouseState* m = game_->GetMouseState();
  return m && m->IsTriggered(CMouseState::kRight);
}

bool CPrintMessage::LeftHeld() const {
  const CMouseState* m = game_->GetMouseState();
  return m && m->IsDown(CMouseState::kLeft);
}

bool CPrintMessage::RightHeld() const {
  const CMouseState* m = game_->GetMouseState();
  return m && m->IsDown(CMouseState::kRight);
}

bool CPrintMessage::WheelUp() const {
  const CMouseState* m = game_->GetMouseState();
  return m && m->GetWheel() > 0;
}

bool CPrintMessage::SpeedForced() const { return game_->GetForcedMessageSpeed() > 0; }
bool CPrintMessage::ClicksLocked() const { return game_->GetMessageLock2() || SpeedForced(); }
bool CPrintMessage::PlayerControlsOn() const { return !game_->GetMessageLock4() && !SpeedForced(); }

void CPrintMessage::SetAutoMode(int32_t on) { game_->SetSystemSetting(kAutoModeSetting, on); }

void CPrintMessage::MarkRead() {
  if (messageId_ != -1) game_->SetMessageRead(messageId_ & 0xFFFF, -1);
}

void CPrintMessage::Resume() { game_->SetScriptRunFlag(1); }

// ---- The frame ----

int32_t CPrintMessage::Calc() {
  // Frames to advance: the frames the frame skip lets this frame stand for
  // (a text lets it go up to its highest level), and at least this frame
  // itself: a wait must end on time, and the effect layers must go on behind
  // a text while it types and waits for its click.
  if (kind_ == kMessageCountDownWait) {
    framesToAdvance_ = std::max(game_->SetFrameSkipLimit(std::max(countDown_, 1)), 1);
    countDown_ -= framesToAdvance_;
  } else if (kind_ == kMessageCountUpWait) {
    framesToAdvance_ = std::max(game_->SetFrameSkipLimit(std::max(countUpTarget_ - countUpCurrent_, 1)), 1);
    countUpPrevious_ = countUpCurrent_;
    countUpCurrent_ = std::min(countUpCurrent_ + framesToAdvance_, std::max(countUpTarget_, 0));
  } else {
    framesToAdvance_ = std::max(game_->SetFrameSkipLimit(0), 1);
  }

  // The typing budget; a forced speed outside the speed table takes its nearest end.
  const int32_t index =
      SpeedForced() ? std::clamp(game_->GetForcedMessageSpeed() - 1, 0, kSpeedCount - 1) : speedIndex_;
  const int64_t acc =
      int64_t(settings_.messageSpeed[size_t(index)]) * game_->GetFrameElapsed() + speedRemainder_;
  speedRemainder_ = int32_t(acc % 1000);
  charactersThisFrame_ = int32_t(std::min<int64_t>(acc / 1000, kRevealAll));

  game_->StepLayers();
  previousSkip_ = skip_;
  skip_ = game_->GetMessageLock3() || SpeedForced() ? 0 : game_->GetControlSkip();

  if (game_->IsWaitWindowHidden()) return CalcWhileHidden();

  int32_t result = kButtonNothing;
  if (PlayerControlsOn() && IsTextKind() && !typing_)
    result = game_->IsSceneReplayMode() || !windowHidden_ ? game_->CalcOptionButton() : kButtonNothing;

  if (LeftClicked() || RightHeld() || WheelUp()) {
    SetAutoMode(0);
    game_->SetControlSkip(0);
  }

  if (kind_ == kMessageCountDownWait) return CalcCountDownWait(result);
  if (kind_ == kMessageCountUpWait) return CalcCountUpWait(result);
  return CalcMessage(result);
}

int32_t CPrintMessage::CalcWhileHidden() {
  return LeftHeld() || RightHeld() ? mode::kTitle : -1;
}

int32_t CPrintMessage::CalcMessage(int32_t result) {
  const int32_t code = GetButtonResultCode(result);
  if (result != kButtonNothing) {
    if (code == kButtonDecided && GetButtonResultValue(result) == 0)
      return game_->PrepareSystemScreens(mode::kSystemMenu, mode::kPrintMessage);
    if (code == kButtonClicked || code == kButtonAnimating) return -1;
  }
  const bool read = messageId_ == -1 || game_->IsMessageRead(messageId_ & 0xFFFF, -1);

  if (typing_) {
    if (skip_ && (skipUnread_ || read)) {
      charactersThisFrame_ = kRevealAll;
      MarkRead();
      Resume();
      typing_ = 0;
    } else if (!SpeedForced() && !ClicksLocked() && (LeftClicked() || game_->CheckKey(kKeyEnter))) {
      SetAutoMode(0);
      charactersThisFrame_ = kRevealAll;
      typing_ = 0;
    }
    return -1;
  }

  if (windowHidden_) {
    if (LeftClicked() || RightClicked() || game_->CheckKey(kKeySpace)) {
      SetAutoMode(0);
      windowHidden_ = 0;
      RequestFullUpdate();
    }
    return -1;
  }

  if ((RightClicked() || game_->CheckKey(kKeySpace)) && game_->GetAutoMode() == 0 && PlayerControlsOn()) {
    windowHidden_ = 1;
    RequestFullUpdate();
    return -1;
  }

  if (WheelUp() && PlayerControlsOn()) {
    game_->TakeSavePoint();
    if (settings_.backlogSound > 0) game_->PlaySystemSound(settings_.backlogSound - 1, 0);
    game_->SetReturnModeOf(mode::kBackLog, mode::kPrintMessage);
    return EndMode(mode::kBackLog);
  }

  bool runOut = false;
  if (game_->GetSystemSetting(kAutoModeSetting)) {
    autoCountdown_ -= game_->GetFrameElapsed();
    runOut = autoCountdown_ <= 0;
  } else {
    autoCountdown_ = 1;
  }
  bool advance = !ClicksLocked() && (LeftClicked() || game_->CheckKey(kKeyEnter));
  if (SpeedForced()) {
    runOut = false;
    advance = forcedAccumulator_ >= settings_.autoMessageLastWait;
    forcedAccumulator_ += game_->GetFrameElapsed();
  }
  if (advance || runOut) {
    if (!runOut) SetAutoMode(0);
    MarkRead();
    Resume();
    return -1;
  }

  // A skip that starts at this message, or that may pass it, goes on; an
  // unread message stops a read-only skip.
  if (skip_ && (!previousSkip_ || skipUnread_ || read)) {
    MarkRead();
    Resume();
    return -1;
  }

  if (game_->CheckKey(kKeyAuto) && PlayerControlsOn()) SetAutoMode(1);

  if (result == kButtonNothing && PlayerControlsOn()) {
    const int32_t next = game_->CheckShortcutKeys(mode::kPrintMessage);
    if (next != -1) {
      SetAutoMode(0);
      // From a replayed scene the menu offers no save or load and its
      // "title" goes back to the scene gallery.
      if (next == mode::kSystemMenu && game_->IsSceneReplayMode())
        if (auto* menu = dynamic_cast<CSystemMenuScreen*>(game_->GetModeClass(mode::kSystemMenu))) menu->SetSceneMode(1);
      return EndMode(next);
    }
  }
  return -1;
}

int32_t CPrintMessage::CalcCountDownWait(int32_t result) {
  if (game_->IsSceneReplayMode() && GetButtonResultCode(result) == kButtonDecided &&
      GetButtonResultValue(result) == 0) {
    game_->PlayClickSound(kClickSound);
    CaptureExitScreen();
    return EndMode(mode::kSelectScene);
  }
  if (result == kButtonNothing && (skip_ || (!ClicksLocked() && (LeftClicked() || game_->CheckKey(kKeyEnter)))))
    countDown_ = 0;
  if (countDown_ <= 0) Resume();
  return -1;
}

int32_t CPrintMessage::CalcCountUpWait(int32_t result) {
  if (game_->IsSceneReplayMode() && GetButtonResultCode(result) == kButtonDecided &&
      GetButtonResultValue(result) == 0) {
    game_->PlayClickSound(kClickSound);
    CaptureExitScreen();
    return EndMode(mode::kSelectScene);
  }
  if (result == kButtonNothing && (skip_ || (!ClicksLocked() && (LeftClicked() || game_->CheckKey(kKeyEnter)))))
    countUpCurrent_ = countUpTarget_;
  if (IsCountUpDone()) Resume();
  return -1;
}
