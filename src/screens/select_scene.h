// The scene gallery's grid (mode 18, section "SelectScene"): the scenes of
// the current scene character as pages of thumbnails with their description
// lines. Resting the pointer on a seen scene plays its sample voice; a click
// replays the scene in the story screens, from which the system menu or the
// end of the scene comes back here, to the same page.
#pragma once

#include <vector>

#include "screens/gallery_grid_base.h"

class CSceneVoiceTable;

class CSelectScene : public CGalleryGridBase {
 public:
  // The flag sets hold this many scenes of one character.
  static constexpr int32_t kMaxScenes = 200;
  // Frames the pointer rests on a scene before its voice plays.
  static constexpr int32_t kVoiceDelay = 16;

  explicit CSelectScene(CCommonGame* game);

  void Init() override;
  void OnFinish() override;

  int32_t GetChara() const { return chara_; }
  int32_t GetSceneCount() const { return count_; }
  int IsReplayPending() const { return replayPending_; }
  // The scene waiting for its voice, or -1.
  int32_t GetVoiceEntry() const { return voiceEntry_; }

 protected:
  int32_t ItemCount() const override { return count_; }
  int32_t LoadCell(int32_t scene, CPicture* thumbnail) override;
  void PrintCellExtras(int32_t cell, Point at) override;
  int32_t TitleIndex() const override { return chara_; }
  int32_t OnCellChosen(int32_t cell) override;
  void OnHover(int32_t changed) override;

 private:
  CSceneVoiceTable* voices_ = nullptr;
  int32_t chara_ = 0, count_ = 0;
  std::vector<uint8_t> seen_;
  int32_t voiceEntry_ = -1, voiceDelay_ = 0;
  int32_t replayPending_ = 0, chosenCell_ = -1;
};
