#include "core/back_script.h"

#include <algorithm>
#include <new>
#include <string>

#include "core/common_game.h"
#include "core/script_codes.h"
#include "core/script_machine.h"
#include "text/text_table.h"

CBackScript::CBackScript(CCommonGame* game)
    : game_(game), machine_(new (std::nothrow) CScriptMachine(game, kCapacity)) {}

CBackScript::~CBackScript() = default;

int CBackScript::Load(int32_t n) {
  if (n == scriptNumber_ || !machine_) return 1;
  const CTextTable* project = game_->GetProjectTable();
  const char* name = project ? project->GetToken(n) : nullptr;
  if (!name) return 1;
  // A script that does not load leaves the machine empty: every run answers
  // at once and the runner never reports an end. The number stays unset so
  // that a later request tries again.
  scriptNumber_ = machine_->LoadScript(("spt\\" + std::string(name) + ".spt").c_str()) ? n : -1;
  machine_->SetPC(0);
  machine_->SetCallDepth(0);
  return 1;
}

int CBackScript::IsWaiting() const {
  return waitKind_ == kCountUp ? countUp_ < countUpTarget_ : countDown_ > 0;
}

int CBackScript::Step(int forced, int loop) {
  if (!machine_ || (IsWaiting() && !forced)) return 0;
  if (machine_->Run(-1) != kControlEndSubScript) return 0;
  // Without the loop flag the PC stays on the end record, so every later
  // step ends again at once.
  if (!loop) return 1;
  Reset();
  machine_->Run(0);
  return 0;
}

void CBackScript::CountFrames() {
  game_->StepLayers();
  // At least one frame a frame, however early the frame-skip controller
  // says the game is.
  if (waitKind_ == kCountDown) {
    const int32_t n = std::max(1, game_->SetFrameSkipLimit(std::max(1, countDown_)));
    framesAdvanced_ = n;
    countDown_ = std::max(0, countDown_ - n);
  } else {
    const int32_t n = std::max(1, game_->SetFrameSkipLimit(std::max(1, countUpTarget_ - countUp_)));
    framesAdvanced_ = n;
    countUp_ = countUp_ > countUpTarget_ - n ? countUpTarget_ : countUp_ + n;
  }
}

void CBackScript::Print() {
  game_->RequestFullScreenUpdate();
  if (waitKind_ == kCountDown) {
    game_->DrawLayers(0);
    game_->DrawLayers(1);
    game_->AdvanceLayerTime(framesAdvanced_);
  } else {
    game_->DrawStoredTransition(countUp_);
  }
}

void CBackScript::Reset() {
  if (machine_) {
    machine_->SetPC(0);
    machine_->SetCallDepth(0);
  }
  countDown_ = 0;
  countUp_ = countUpTarget_;
}

void CBackScript::SetCountDown(int32_t frames) {
  waitKind_ = kCountDown;
  countDown_ = frames;
}

void CBackScript::StartCountUp() {
  waitKind_ = kCountUp;
  countUp_ = 0;
  countUpTarget_ = game_->GetStoredTransitionLength();
}
