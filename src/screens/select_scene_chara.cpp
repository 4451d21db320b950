/*
 * Places one button per scene character and decides which heart each one carries. The constructor
 * settles the layout once: a triangle over the base grid if asked for, then any custom positions.
 * Init counts the hearts afresh on each entry, and PrintDecoration turns a character's heart into
 * a cell of the heart picture.
 */
#include "screens/select_scene_chara.h"

#include <algorithm>
#include <string>

#include "core/common_game.h"
#include "core/mode_table.h"
#include "screens/gallery_layout.h"

namespace {

const CGalleryCharaBase::Traits kTraits = {.section = "SelectSceneChara",
                                           .mode = mode::kSelectSceneChara,
                                           .gridMode = mode::kSelectScene,
                                           .backgroundName = "scenem_bg",
                                           .buttonKey = "filenameButton",
                                           .buttonName = "ta_scenem_bt",
                                           .cursorName = "ta_cgm_cur",
                                           .sizeX = 127,
                                           .sizeY = 127,
                                           .sceneStyle = true};

}  // namespace

CSelectSceneChara::CSelectSceneChara(CCommonGame* game)
    : CGalleryCharaBase(game, kTraits, game->GetSceneCharaCount()) {
  int32_t combine = 0, type = 0, rows = 1;
  GetSettingInt(&combine, "combineFlag");
  GetSettingInt(&type, "combineType");
  GetSettingInt(&rows, "combineNumber");
  rows = std::clamp(rows, 1, gallery::kMaxButtons);
  std::vector<Point>& positions = Positions();
  if (combine) {
    // The buttons take the triangle's cells row by row; those beyond it keep
    // their grid places.
    size_t n = 0;
    // With three rows, type 0 fills columns 0-2, then 1-2, then 2; other types fill 0, then 0-1,
    // then 0-2. Either way six buttons are placed, and the tests on n end the walk early when
    // there are fewer.
    for (int32_t r = 0; r < rows && n < positions.size(); ++r) {
      const int32_t first = type == 0 ? r : 0, last = type == 0 ? rows - 1 : r;
      for (int32_t j = first; j <= last && n < positions.size(); ++j, ++n)
        positions[n] = {baseX_ + j * baseNextX_, baseY_ + r * baseNextY_};
    }
  }
  int32_t custom = 0, start = 1, end = GetCount();
  GetSettingInt(&custom, "customPrintFlag");
  GetSettingInt(&start, "customStart");
  GetSettingInt(&end, "customEnd");
  if (custom) ReadCustomPositions(start, end);
  GetSettingInt(&heartFlag_, "heartPrintFlag");
  GetSettingInt(&heartX_, "heartPrintX");
  GetSettingInt(&heartY_, "heartPrintY");
  GetSettingInt(&heartW_, "heartSizeX");
  GetSettingInt(&heartH_, "heartSizeY");
  gallery::HoldPosition(&heartX_);
  gallery::HoldPosition(&heartY_);
  gallery::HoldSize(&heartW_);
  gallery::HoldSize(&heartH_);
  gallery::ReadString(*this, "filenameHeart", &heartName_);
}

void CSelectSceneChara::Init() {
  if (heartFlag_) LoadSystemPicture(&heart_, heartName_.c_str());
  // Characters without marked scenes keep kNoMarks, since the loop skips them.
  hearts_.assign(size_t(GetCount()), kNoMarks);
  for (int32_t n = 0; n < GetCount(); ++n) {
    const int32_t marked = game_->GetMarkedSceneCount(n);
    if (marked <= 0) continue;
    int32_t seen = 0;
    for (int32_t s = 0; s < game_->GetSceneCount(n); ++s)
      seen += game_->IsSceneMarked(n, s) && game_->IsSceneSeen(n, s) ? 1 : 0;
    // With three marked scenes, none seen gives kNoneSeen, one or two give kSomeSeen and three
    // give kAllSeen. Seen scenes that are not marked do not count.
    hearts_[size_t(n)] = seen == 0 ? kNoneSeen : seen < marked ? kSomeSeen : kAllSeen;
  }
  CGalleryCharaBase::Init();
}

// The picture's cells do not follow the enum's order. Cell 2 belongs to a character without marked
// scenes whose percentage is 100; below 100 such a character shows no heart.
int32_t CSelectSceneChara::HeartCell(int32_t n) {
  switch (GetHeart(n)) {
    case kNoneSeen: return 0;
    case kSomeSeen: return 1;
    case kAllSeen: return 3;
    default: return CharaPercent(n) == 100 ? 2 : -1;
  }
}

void CSelectSceneChara::PrintDecoration(int32_t n) {
  if (!heartFlag_) return;
  const int32_t cell = HeartCell(n);
  if (cell < 0) return;
  const Point p = GetButtonPosition(n);
  // The cells lie side by side, so at the default width of 16 cell 3 starts at x = 48.
  heart_.BltRect(p.x + heartX_, p.y + heartY_, cell * heartW_, 0, heartW_, heartH_, 1);
}

int32_t CSelectSceneChara::CharaPercent(int32_t n) { return game_->GetSceneCharaPercent(n); }
int32_t CSelectSceneChara::TotalPercent() { return game_->GetScenePercent(); }

void CSelectSceneChara::MakeCurrent(int32_t n) {
  game_->SetCurrentSceneChara(n);
  // Scene numbers count within one character, so a new character starts again at scene 0.
  game_->SetCurrentScene(0);
}
