// The back-script runner and the variable monitor, made with the game; the
// game's share of the back script: the runner's wrappers that the screens
// call, and the waits of a back script that the script callbacks hand over.
#include <new>

#include "core/back_script.h"
#include "core/common_game.h"
#include "core/variable_monitor.h"
#include "host/message_box.h"

void CCommonGame::CreateBackScriptAndMonitor() {
  backScript_.reset(new (std::nothrow) CBackScript(this));
  monitor_.reset(new (std::nothrow) CVariableMonitor(this, tables_.var.get()));
  if (monitor_) monitor_->MoveCursor(300, 0);
}

int CCommonGame::LoadBackScript(const char* name) {
  const CTextTable* project = GetProjectTable();
  const int32_t n = project && name ? project->Find(name, 0, 0) : -1;
  if (n < 0) {
    host::ShowMessageBox(name ? name : "", "LOAD BACK SCRIPT ERROR", host::kMbOk);
    return 0;
  }
  if (!backScript_) return 0;
  const int loaded = backScript_->Load(n);
  backScript_->Step(1, 1);
  backScript_->CountFrames();
  return loaded;
}

int CCommonGame::RunBackScript(int32_t loop) {
  if (!backScript_) return 0;
  const int ended = backScript_->Step(0, loop);
  backScript_->CountFrames();
  return ended;
}

void CCommonGame::PrintBackScript() {
  if (backScript_) backScript_->Print();
}

void CCommonGame::ResetBackScript() {
  if (backScript_) backScript_->Reset();
}

void CCommonGame::BackScriptCountDownWait(int32_t frames) {
  if (!backScript_) return;
  backScript_->SetCountDown(frames);
  if (frames == 0) backScript_->Print();
}

void CCommonGame::StartBackScriptCountUp() {
  if (backScript_) backScript_->StartCountUp();
}
