/*
 * Fills the shared thumbnail grid with one character's scenes and starts the replay of the scene
 * that is clicked. Init copies the scene count and seen flags, and the cell hooks then work from
 * that copy; names, texts and voices come from voices_, which may be null. A click just notes its
 * cell and ends the mode, and OnFinish does the actual start.
 */
#include "screens/select_scene.h"

#include <algorithm>
#include <string>

#include "core/common_game.h"
#include "core/mode_table.h"
#include "sysdata/scene_voice_table.h"
#include "text/text_writer.h"

namespace {

const CGalleryGridBase::Traits kTraits = {.section = "SelectScene",
                                          .mode = mode::kSelectScene,
                                          .backgroundName = "scene_bg",
                                          .addName = "scene_bg_title",
                                          .pianoKey = "scenePianoSoundFlag",
                                          .pageFontName = "ta_font_cg1",
                                          .sceneStyle = true};

// Description lines: white, 16 pixels, one line every 16 pixels from 2 in.
constexpr int32_t kLineSize = 16, kLineInset = 2, kLineSpacing = 1;
// The entry's first two tokens are its name and its voice.
constexpr int32_t kTokensBeforeLines = 2;

}  // namespace

CSelectScene::CSelectScene(CCommonGame* game)
    : CGalleryGridBase(game, kTraits, game->GetSceneCharaCount()), voices_(game->GetSceneVoiceTable()) {}

void CSelectScene::Init() {
  game_->SetLayerVisibility(0);
  game_->StopVoicesAndSounds();
  game_->ResetGameState();
  game_->ResetFrameTime();
  replayPending_ = 0;
  chara_ = game_->GetCurrentSceneChara();
  // A count of 250 is cut to 200 and a negative one becomes 0, so seen_ gets a valid size and may
  // be empty.
  count_ = std::clamp(game_->GetSceneCount(chara_), 0, kMaxScenes);
  SetPages(page_);
  seen_.assign(size_t(count_), 0);
  for (int32_t s = 0; s < count_; ++s) seen_[size_t(s)] = game_->IsSceneSeen(chara_, s) ? 1 : 0;
  percent_ = game_->GetSceneCharaPercent(chara_);
  FinishInit();
  voiceEntry_ = -1, voiceDelay_ = 0;
  chosenCell_ = -1;
}

// The scene must be below count_, because seen_ is indexed without a check. A failed load releases
// the thumbnail, so no earlier picture stays in the cell, but the returned state still depends on
// the seen flag alone.
int32_t CSelectScene::LoadCell(int32_t scene, CPicture* thumbnail) {
  const bool seen = seen_[size_t(scene)] != 0;
  if (!seen && picMustPrintPercent_ == 0) return kHidden;
  const char* name = voices_ ? voices_->GetEntryName(chara_, scene) : nullptr;
  if (!thumbnail->LoadDWQ((std::string("sys\\sc\\") + (name ? name : "")).c_str())) thumbnail->Release();
  return seen ? kSeen : kUnseenShown;
}

void CSelectScene::PrintCellExtras(int32_t cell, Point at) {
  CTextWriter* writer = game_->GetMessagePrinter();
  if (!voices_ || !writer || GetCellState(cell) != kSeen) return;
  const int32_t scene = ItemOfCell(cell);
  // Five tokens leave three lines; two or fewer give zero or less, and the loop does not run.
  const int32_t lines = voices_->GetEntryLineCount(chara_, scene) - kTokensBeforeLines;
  for (int32_t k = 0; k < lines; ++k) {
    const char* text = voices_->GetEntryText(chara_, scene, k);
    if (text)
      writer->Print(at.x + kLineInset, at.y + kLineSize * k + kLineInset, text, kLineSize, 255, 255, 255,
                    kLineSpacing, kLineSize, -1);
  }
}

// A change of cell starts the countdown at 16, and the sixteenth unchanged call after it plays the
// voice. Clearing voiceEntry_ then keeps the voice from repeating while the pointer stays.
void CSelectScene::OnHover(int32_t changed) {
  const int32_t hovered = hover_.GetCurrent();
  if (hovered < 0) {
    voiceEntry_ = -1;
    return;
  }
  if (changed) {
    voiceEntry_ = pianoMute_ == 0 ? ItemOfCell(hovered) : -1;
    voiceDelay_ = kVoiceDelay;
    return;
  }
  if (voiceEntry_ < 0 || --voiceDelay_ > 0) return;
  const char* voice = voices_ ? voices_->GetEntryVoice(chara_, voiceEntry_) : nullptr;
  if (voice && !game_->IsVoiceCut(voice)) game_->PlayVoiceFile(voice);
  voiceEntry_ = -1;
}

int32_t CSelectScene::OnCellChosen(int32_t cell) {
  replayPending_ = 1;
  chosenCell_ = cell;
  return EndMode(-1);
}

void CSelectScene::OnFinish() {
  if (!replayPending_) return;
  replayPending_ = 0;
  const int32_t scene = ItemOfCell(chosenCell_);
  game_->SetCurrentScene(scene);
  game_->ResetFrameTime();
  game_->SetBackScriptFlag(0);
  game_->SetSceneReplayMode(1);
  game_->SetLayerVisibility(voices_ ? uint32_t(voices_->GetEntryFlags(chara_, scene)) : 0u);
  // The music goes on if the replay could not be started.
  if (game_->StartSceneReplay()) game_->StopMusic(-1);
}
