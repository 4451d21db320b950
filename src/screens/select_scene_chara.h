// The scene gallery's character screen (mode 20, section "SelectSceneChara"):
// one button per scene character with its seen percentage and, as
// configured, a heart that tells how many of its marked scenes were seen;
// the buttons may stand in a triangle. A click opens the character's scenes
// (mode 18).
#pragma once

#include <vector>

#include "graphics/picture.h"
#include "screens/gallery_chara_base.h"

class CSelectSceneChara : public CGalleryCharaBase {
 public:
  // The heart of a character: no marked scenes, none of them seen, some, all.
  enum Heart : int32_t { kNoMarks = 0, kNoneSeen = 1, kSomeSeen = 2, kAllSeen = 3 };

  explicit CSelectSceneChara(CCommonGame* game);

  void Init() override;
  int32_t GetHeart(int32_t n) const { return n >= 0 && n < int32_t(hearts_.size()) ? hearts_[size_t(n)] : kNoMarks; }
  // The cell of the heart picture a character shows, or -1 for none.
  int32_t HeartCell(int32_t n);

 protected:
  int32_t CharaPercent(int32_t n) override;
  int32_t TotalPercent() override;
  void MakeCurrent(int32_t n) override;
  void PrintDecoration(int32_t n) override;

 private:
  int32_t heartFlag_ = 0, heartX_ = 0, heartY_ = 0, heartW_ = 16, heartH_ = 16;
  std::string heartName_ = "ta_heart";
  CPicture heart_;
  std::vector<int32_t> hearts_;
};
