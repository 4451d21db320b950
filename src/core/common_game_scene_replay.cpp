// Scene replay for the scene gallery: the chosen scene's script runs on the
// level-1 machine one part after the other, each part from its label, and
// the driver returns to the gallery when the last part has ended.
#include <string>

#include "base/encoding.h"
#include "core/common_game.h"
#include "core/script_machine.h"
#include "host/message_box.h"
#include "sysdata/scene_table.h"

namespace {

constexpr int32_t kReplayLevel = 1;

}  // namespace

int CCommonGame::StartSceneReplay() {
  CScriptMachine* machine = GetScriptMachine(kReplayLevel);
  if (!machine || !sceneTable_) return 0;
  const int32_t chara = GetCurrentSceneChara(), scene = currentScene_;
  script_.replayBlock = 0;
  const int32_t script = sceneTable_->GetSceneScript(chara, scene);
  script_.scriptNumbers[kReplayLevel] = script;
  ResetOptionButton();
  ResetSceneButton();
  const bool inTable = scene >= 0 && scene < sceneTable_->GetSceneCount(chara);
  const char* name = inTable && tables_.project ? tables_.project->GetToken(script) : nullptr;
  const std::string path = std::string("spt\\") + (name ? name : "") + ".spt";
  if (!name || !machine->LoadScript(path.c_str()) ||
      !machine->StartAtLabel(sceneTable_->GetPartLabel(chara, scene, 0))) {
    host::ShowMessageBox(enc::GetBuiltInTexts().sceneNotFound, "ERROR", host::kMbOk);
    return 0;
  }
  scriptLevel_ = kReplayLevel;
  SetScriptRunFlag(1);
  RequestFullScreenUpdate();
  return 1;
}

int CCommonGame::NextReplayBlock() {
  CScriptMachine* machine = GetScriptMachine(kReplayLevel);
  if (!machine || !sceneTable_) return 0;
  const int32_t chara = GetCurrentSceneChara(), scene = currentScene_;
  ++script_.replayBlock;
  if (script_.replayBlock >= sceneTable_->GetPartCount(chara, scene)) return 0;
  return machine->StartAtLabel(sceneTable_->GetPartLabel(chara, scene, script_.replayBlock));
}
