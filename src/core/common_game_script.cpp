// The script driver: the three script machines (the start script, a called
// script and one called from that), run from the frame while the run flag is
// set; the skip modes that run through messages; and the operations that
// start, restart and resume the scenario and reset the per-game state.
#include <algorithm>
#include <string>

#include "base/encoding.h"
#include "core/common_game.h"
#include "core/common_general.h"
#include "core/message_screen.h"
#include "core/script_machine.h"
#include "effects/effect_facade.h"
#include "host/debug_log.h"
#include "host/message_box.h"
#include "sysdata/system_file.h"

namespace {

constexpr int32_t kTitleMode = 4;
constexpr int32_t kSceneGalleryMode = 18;
// Runs of the machine in one frame; a script that keeps yielding without
// waiting (or restarts itself) goes on in the next frame.
constexpr int kMaxRunsPerFrame = 10000;

constexpr char kScriptErrorCaption[] = "Script error";

}  // namespace

int32_t CCommonGame::GetScriptNumber(int32_t level) const {
  return level >= 0 && level < kScriptLevels ? script_.scriptNumbers[size_t(level)] : 0;
}

void CCommonGame::RunScriptDriver() {
  for (int runs = 0; scriptRunFlag_ && runs < kMaxRunsPerFrame; ++runs) {
    const int32_t r = RunScript(-1);
    switch (r) {
      case kControlEndReplayedScene:
        if (!sceneReplayMode_ || NextReplayBlock()) continue;
        if (CMessageScreen* screen = GetMessageScreen()) screen->PrepareLeave();
        scriptRunFlag_ = 0;
        SetNextMode(kSceneGalleryMode);
        return;
      case kControlYield:
      case kControlYield2:
      case kControlCallScript:
      case kControlCallScript2:
      case kControlJumpToScript:
        continue;
      case kControlEndSubScript:
        if (scriptLevel_ > 0) {
          --scriptLevel_;
          continue;
        }
        // The start script has nothing to return to; the machine stays on
        // the record, so running on would meet it again and again.
        skipFlag_ = 0;
        script_.fastSkip = 0;
        break;
      case kControlRestart:
        scriptLevel_ = 0;
        if (CScriptMachine* m = GetScriptMachine(0)) {
          m->SetPC(0);
          m->SetCallDepth(0);
        }
        continue;
      case kControlEndGame:
        RestoreWorkPictures();
        if (CPicture* exit = GetFadePicture(0)) CaptureScreenInto(exit);
        StoreSystemVariables();
        SaveSystemFile();
        StopSkip();
        SetNextMode(kTitleMode);
        scriptRunFlag_ = 0;
        return;
      case kRunAfterUserCommand:
        OnScriptYield();
        break;
      case kRunEndOfScript:
      case kRunError:
        if (r == kRunError) ReportScriptError(GetScriptMachine(scriptLevel_));
        // Nothing more to run: a skip would only meet the same end again.
        skipFlag_ = 0;
        script_.fastSkip = 0;
        break;
      default:
        break;
    }
    if (!skipFlag_) scriptRunFlag_ = 0;
  }
}

void CCommonGame::ReportScriptError(const CScriptMachine* machine) {
  if (!machine) return;
  std::string text = machine->GetErrorCount() > 0 ? machine->GetError(0) : "";
  if (text.empty()) text = "the script cannot run";
  const std::string name = machine->GetScriptName();
  if (!name.empty() && text.find(name) == std::string::npos) text = name + ": " + text;
  if (text == reportedScriptError_) return;
  reportedScriptError_ = text;
  host::DebugLog("[script] %s", text.c_str());
  host::ShowMessageBox(text, kScriptErrorCaption, host::kMbOk);
}

void CCommonGame::CallOrJumpScript(int32_t code, const char* name) {
  // The name lies in the running machine's words, which the load replaces.
  const std::string script(name);
  if (code != kControlJumpToScript) {
    if (scriptLevel_ < kScriptLevels - 1) {
      ++scriptLevel_;
    } else {
      host::ShowMessageBox("spt\\" + script + ".spt", enc::GetBuiltInTexts().scriptCallTooDeep, host::kMbOk);
    }
  }
  int32_t number = 0;
  if (const CTextTable* project = GetProjectTable()) number = std::max(project->Find(script.c_str(), -1, 0), 0);
  script_.scriptNumbers[size_t(scriptLevel_)] = number;
  if (CScriptMachine* machine = GetCurrentMachine()) {
    machine->LoadScript(("spt\\" + script + ".spt").c_str());
    machine->SetPC(0);
  }
}

void CCommonGame::JumpToCase(int32_t value) {
  CScriptMachine* machine = GetCurrentMachine();
  if (!machine) return;
  const int32_t at = machine->FindCase(-1, value);
  if (at > 0) machine->SetPC(at);
}

void CCommonGame::StartSkip(int32_t unreadOnly) {
  SetMessageRead(script_.currentMessage & 0xFFFF, -1);
  script_.skipUnreadOnly = unreadOnly ? 1 : 0;
  script_.skipAll = unreadOnly ? 0 : 1;
  skipFlag_ = 1;
  script_.fastSkip = 1;
  // Skipping everything starts from empty layers.
  if (!unreadOnly && effects_) effects_->ResetAllLayers(0);
  SetScriptRunFlag(1);
}

void CCommonGame::ClearPlayVariables() {
  std::fill(variables_.begin() + 100, variables_.begin() + 200, 0);
  std::fill(variables_.begin() + 300, variables_.end(), 0);
}

int32_t CCommonGame::NewGame(int32_t, int32_t stopMusic, int32_t variable, int32_t value) {
  // Without script machines there is no scenario to start.
  CScriptMachine* start = GetScriptMachine(0);
  if (!start) return -1;
  ClearPlayVariables();
  if (variable != -1) SetVariable(variable, value);
  script_.messageWindowShown = 0;
  backScriptFlag_ = 0;
  SetAutoMode(0);
  SetLayerVisibility(0);
  SetVoiceSuppress(stopMusic);
  if (effects_) effects_->ResetAllLayers(0);
  skipFlag_ = 0;
  script_.fastSkip = 0;
  sceneReplayMode_ = 0;
  OnNewGame(0, 0);
  start->SetPC(0);
  start->SetCallDepth(0);
  scriptLevel_ = 0;
  if (stopMusic != 0) StopMusic(-1);
  SetFrameSkipLimit(-1);
  SetScriptRunFlag(1);
  return -1;
}

void CCommonGame::RestartScript(int32_t variable, int32_t value) {
  ClearPlayVariables();
  SetWaitWindowHidden(1);
  if (variable != -1) SetVariable(variable, value);
  script_.messageWindowShown = 0;
  if (effects_) effects_->ResetAllLayers(0);
  skipFlag_ = 0;
  script_.fastSkip = 0;
  sceneReplayMode_ = 0;
  OnNewGame(0, 0);
  if (CScriptMachine* start = GetScriptMachine(0)) {
    start->SetPC(0);
    start->SetCallDepth(0);
    if (CScriptMachine* called = GetScriptMachine(1)) called->SetPC(0);
    scriptLevel_ = 0;
    start->Run(-1);
  }
  SetFrameSkipLimit(-1);
}

int32_t CCommonGame::ResumeLoadedGame() {
  SetVoiceSuppress(0);
  SetSceneReplayMode(0);
  backScriptFlag_ = 0;
  skipFlag_ = 0;
  script_.fastSkip = 0;
  if (CCommonGeneral* screen = GetModeClass(GetCurrentMode())) {
    screen->Reset();
    if (GetCurrentMode() == mode::kPrintMessage) {
      if (CMessageScreen* message = GetMessageScreen()) message->SetLineCount(script_.lineCount);
      backScriptFlag_ = 0;
    }
    screen->Enter();
  }
  if (config_.useExtClass) InitOverlays();
  if (effects_) effects_->RestartAll();
  RestartLoopingSounds();
  return HookAfterResume();
}

void CCommonGame::ResetGameState() {
  SetAutoMode(0);
  script_.configMask = 0;
  controlSkip_ = 0;
  StopSkip();
  waitWindowHidden_ = 0;
  script_.windowNumber = 0;
  startValueA_ = startValueB_ = 0;
  forcedMessageSpeed_ = messageLock2_ = messageLock3_ = messageLock4_ = 0;
  ClearSoundLoopFlags();
}
