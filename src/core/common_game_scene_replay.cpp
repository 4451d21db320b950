// Scene replay for the scene gallery: the chosen scene's script runs on the
// level-1 machine one part after the other, each part from its label, and
// the driver returns to the gallery when the last part has ended.
#include <string>

#include "core/common_game.h"
#include "core/script_machine.h"
#include "host/message_box.h"
#include "sysdata/scene_table.h"

namespace {

constexpr int32_t kReplayLevel = 1;

// "シーン番号が変か、もしくは、コンパイルしたscrivoが古いみたいですにゃ"
constexpr char kSceneNotFound[] =
    "\x83V\x81[\x83\x93\x94\xD4\x8D\x86\x82\xAA\x95\xCF\x82\xA9\x81"
    "A\x82\xE0\x82\xB5\x82\xAD\x82\xCD\x81"
    "A\x83R\x83\x93\x83p\x83"
    "C\x83\x8B\x82\xB5\x82\xBDscrivo\x82\xAA\x8C\xC3\x82\xA2\x82\xDD\x82\xBD\x82\xA2\x82\xC5\x82\xB7\x82\xC9\x82\xE1";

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
    host::ShowMessageBox(kSceneNotFound, "ERROR", host::kMbOk);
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
