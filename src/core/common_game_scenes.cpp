// The scene gallery's questions about the scene table and the system file:
// counts, the seen test over a scene's counted parts, the marks and the
// percentages; and the minigame areas other screens ask about every frame.
#include "core/common_game.h"
#include "core/common_general.h"
#include "core/minigame_areas.h"
#include "core/mode_table.h"
#include "sysdata/scene_table.h"
#include "sysdata/system_file.h"
#include "ui/mouse_state.h"

int32_t CCommonGame::GetSceneCount(int32_t chara) { return sceneTable_ ? sceneTable_->GetSceneCount(chara) : 1; }

int32_t CCommonGame::GetMarkedSceneCount(int32_t chara) {
  return sceneTable_ ? sceneTable_->GetMarkedSceneCount(chara) : 0;
}

int CCommonGame::IsSceneMarked(int32_t chara, int32_t scene) {
  return sceneTable_ ? sceneTable_->IsSceneMarked(chara, scene) : 0;
}

int CCommonGame::IsSceneSeen(int32_t chara, int32_t scene) {
  if (!sceneTable_ || !systemFile_) return 0;
  // A scene the table does not hold has no parts, and is not seen for that.
  if (scene < 0 || scene >= sceneTable_->GetSceneCount(chara)) return 0;
  const int32_t script = sceneTable_->GetSceneScript(chara, scene);
  const int32_t parts = sceneTable_->GetPartCount(chara, scene);
  for (int32_t k = 0; k < parts; ++k) {
    const int32_t label = sceneTable_->GetPartCheckLabel(chara, scene, k);
    if (label != -1 && !systemFile_->CheckFilmFlag(script, label)) return 0;
  }
  return 1;
}

int32_t CCommonGame::GetSceneCharaPercent(int32_t chara) {
  const int32_t total = sceneTable_ ? sceneTable_->GetSceneCount(chara) : 0;
  int32_t seen = 0;
  for (int32_t s = 0; s < total; ++s) seen += IsSceneSeen(chara, s) ? 1 : 0;
  return Percent(seen, total);
}

int32_t CCommonGame::GetScenePercent() {
  if (!sceneTable_) return 0;
  int64_t seen = 0, total = 0;
  for (int32_t chara = 0; chara < sceneTable_->GetGroupCount(); ++chara) {
    const int32_t count = sceneTable_->GetSceneCount(chara);
    total += count;
    for (int32_t s = 0; s < count; ++s) seen += IsSceneSeen(chara, s) ? 1 : 0;
  }
  return Percent(seen, total);
}

int CCommonGame::CheckMiniGameArea(int32_t fromMode) {
  auto* areas = dynamic_cast<MiniGameAreas*>(GetModeClass(mode::kMiniGame));
  if (!areas) return 0;
  const int32_t area = areas->HitCheckArea(fromMode);
  if (area == -1) return 0;
  frame_.miniGameHover = 1;
  if (!mouseState_->IsTriggered(CMouseState::kLeft)) return 0;
  miniGameArea_ = area;
  return 1;
}
