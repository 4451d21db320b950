/*
 * Loads the current CG as a grid of tiles and draws it at a scroll offset. LoadCG is the centre:
 * Init calls it on entry and Calc calls it again after paging, and it refreshes the tiles, the
 * total size, the mask flags and both scroll counters together. Calc then counts the scrolls down,
 * GetOffset turns a counter into a position, and PrintView draws from that. Print skips frames in
 * which nothing moves and no full update is asked for, so a new CG must come with a request for
 * one.
 */
#include "screens/print_cg.h"

#include <algorithm>

#include "core/common_game.h"
#include "core/mode_table.h"
#include "graphics/colour_effects.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "screens/gallery_layout.h"
#include "ui/mouse_state.h"

namespace {

// Frames of a scroll, held so that the offset's product stays in range.
constexpr int32_t kMaxScrollTime = 1 << 16;

// Expects at least two characters; LoadCG checks that before calling. Upper and lower case both
// match.
bool IsMaskedFolder(const char* name) {
  return (name[0] == 't' || name[0] == 'T') && (name[1] == 'a' || name[1] == 'A');
}

}  // namespace

CPrintCG::CPrintCG(CCommonGame* game) : CCommonGeneral(game) {
  ownMode_ = mode::kPrintCG;
  LoadSettings("PrintCG", 256);
  returnMode_ = mode::kSelectCG;
  GetSettingInt(&returnMode_, "backMode");
  const char* const keys[2][3] = {{"scrollDirectionX", "scrollTimeX", "scrollWaitX"},
                                  {"scrollDirectionY", "scrollTimeY", "scrollWaitY"}};
  for (int a = 0; a < 2; ++a) {
    Axis& axis = scroll_[size_t(a)];
    GetSettingInt(&axis.direction, keys[a][0]);
    GetSettingInt(&axis.time, keys[a][1]);
    GetSettingInt(&axis.wait, keys[a][2]);
    // A scroll of no frames would divide by zero in its offset.
    axis.time = std::clamp(axis.time, 1, kMaxScrollTime);
    axis.wait = std::clamp(axis.wait, 0, kMaxScrollTime);
  }
  GetSettingInt(&taBGFlag_, "taBGFlag");
  // The colour is used only when the flag is 0, so it is read only then.
  if (taBGFlag_ == 0) {
    const char* const rgb[3] = {"taBGColorR", "taBGColorG", "taBGColorB"};
    for (int c = 0; c < 3; ++c) GetSettingInt(&taBGColor_[c], rgb[c]);
  }
  gallery::ReadString(*this, "taBGFileName", &taBGFileName_);
  // One name for each CG list, in list order, since LoadCG indexes this vector by the list number.
  // The key counts from 1: list 0 reads "taBGCharaFileName1".
  for (int32_t list = 0; list < game->GetCGListCount(); ++list) {
    std::string name = "bg_cgcharaback";
    gallery::ReadString(*this, ("taBGCharaFileName" + std::to_string(list + 1)).c_str(), &name);
    charaBackNames_.push_back(name);
  }
  GetSettingInt(&nextSound_, "nextSound");
  GetSettingInt(&prevSound_, "prevSound");
  GetSettingInt(&backSound_, "backSound");
  LoadMusicSettings();
  LoadFadeSettings();
}

std::string CPrintCG::TilePath(const char* name, int32_t tile) {
  if (!name || !name[0] || !name[1]) return {};
  std::string path = std::string(name, 2) + "\\" + name;
  if (tile > 0) path += "_" + std::to_string(tile + 1);
  return path;
}

void CPrintCG::Init() { LoadCG(); }

void CPrintCG::LoadCG() {
  const int32_t list = game_->GetCurrentCGList(), index = game_->GetCurrentCG();
  // An override of -1 means the CG's name sets no scroll for that axis: the section's direction
  // then holds and the grid has one tile that way.
  scroll_[0].override = game_->ParseCGName(0, list, index);
  scroll_[1].override = game_->ParseCGName(1, list, index);
  columns_ = scroll_[0].override != -1 ? game_->ParseCGName(2, list, index) : 1;
  rows_ = scroll_[1].override != -1 ? game_->ParseCGName(3, list, index) : 1;
  // The tiles live in the 16 layer buffers: no CG has more.
  columns_ = std::clamp(columns_, 1, kMaxTiles);
  // The columns are settled first and limit the rows: 3 columns leave room for 16 / 3 = 5 rows.
  rows_ = std::clamp(rows_, 1, kMaxTiles / columns_);
  const char* name = game_->GetCGFileName(list, index, 1);
  masked_.fill(0);
  anyMasked_ = 0;
  const bool folderMasked = name && name[0] && name[1] && IsMaskedFolder(name);
  for (int32_t i = 0; i < columns_ * rows_; ++i) {
    CPicture* tile = game_->GetBufferPicture(i);
    const std::string path = TilePath(name, i);
    // A tile that cannot be loaded stays empty rather than showing a tile of
    // the CG viewed before.
    if (tile && (path.empty() || !tile->LoadDWQ(path.c_str()))) tile->Release();
    masked_[size_t(i)] = folderMasked ? 1 : 0;
    anyMasked_ |= masked_[size_t(i)];
  }
  auto size = [&](int32_t i, bool across) {
    const CPicture* tile = game_->GetBufferPicture(i);
    return tile ? (across ? tile->GetWidth() : tile->GetHeight()) : 0;
  };
  // The width is summed along the first row and the height down the first column; a tile without a
  // buffer picture adds 0.
  width_ = height_ = 0;
  for (int32_t j = 0; j < columns_; ++j) width_ += size(j, true);
  for (int32_t i = 0; i < rows_; ++i) height_ += size(i * columns_, false);
  const int32_t screen[2] = {GetScreenWidth(), GetScreenHeight()};
  const int32_t extent[2] = {width_, height_};
  for (int a = 0; a < 2; ++a) {
    Axis& axis = scroll_[size_t(a)];
    // An axis scrolls only when the CG is larger than the screen that way. The counter runs from
    // time + wait down to 0, so the wait comes before the movement.
    axis.on = extent[a] > screen[a] ? 1 : 0;
    axis.counter = axis.on ? axis.time + axis.wait : 0;
  }
  if (taBGFlag_ != 0 && anyMasked_) {
    const std::string& back = taBGFlag_ == 2 && list >= 0 && list < int32_t(charaBackNames_.size())
                                  ? charaBackNames_[size_t(list)]
                                  : taBGFileName_;
    backgroundPicture_->LoadDWQ(("bg\\" + back).c_str());
  }
}

// For a CG 1000 wide on a screen 800 wide, with time 30 and wait 10, the counter starts at 40.
// Down to 30 the offset rests at 200, then it falls to 0. A direction other than 0 mirrors this:
// it rests at 0 and ends at 200.
int32_t CPrintCG::GetOffset(int axis) const {
  const Axis& a = scroll_[size_t(axis & 1)];
  const int32_t extent = axis ? height_ : width_, screen = axis ? GetScreenHeight() : GetScreenWidth();
  // A scroll that has run out stays where it ended (its counter is 0).
  if (extent <= screen) return 0;
  int32_t e = std::min(a.counter, a.time);
  if ((a.override != -1 ? a.override : a.direction) != 0) e = a.time - e;
  return int32_t(int64_t(extent - screen) * e / a.time);
}

int32_t CPrintCG::Calc() {
  if (mouseState_->IsTriggered(CMouseState::kRight)) {
    game_->PlayClickSound(backSound_ - 1);
    return EndMode(returnMode_);
  }
  int32_t direction = 0;
  if (mouseState_->GetWheel() > 0) direction = -1;
  else if (mouseState_->GetWheel() < 0 || mouseState_->IsTriggered(CMouseState::kLeft) ||
           mouseState_->IsDown(CMouseState::kMiddle))
    direction = 1;
  if (direction != 0) {
    const int32_t before = game_->GetCurrentCG();
    const int32_t after = direction > 0 ? game_->NextCG() : game_->PreviousCG();
    // When paging lands on the same CG nothing is reloaded, so its scroll is not restarted.
    if (after != before) {
      game_->SetCurrentCG(after);
      PlaySoundSetting(direction > 0 ? nextSound_ : prevSound_);
      LoadCG();
      RequestFullUpdate();
    }
    return -1;
  }
  for (Axis& a : scroll_)
    if (a.on && --a.counter <= 0) a.on = 0;
  return -1;
}

void CPrintCG::PrintView() {
  // Something is drawn behind the tiles only when the CG is masked.
  if (anyMasked_) {
    if (taBGFlag_ != 0)
      backgroundPicture_->Blt(0, 0, 0);
    else
      FillScreen(taBGColor_[0], taBGColor_[1], taBGColor_[2]);
  }
  CPicture* first = game_->GetBufferPicture(0);
  if (!first) return;
  // Tiles are placed and cut on a grid of the first tile's size.
  const int32_t w = first->GetWidth(), h = first->GetHeight();
  const int32_t dx = GetOffset(0), dy = GetOffset(1);
  for (int32_t i = 0; i < rows_; ++i)
    for (int32_t j = 0; j < columns_; ++j)
      if (CPicture* tile = game_->GetBufferPicture(i * columns_ + j))
        tile->BltRect(j * w - dx, i * h - dy, 0, 0, w, h, masked_[size_t(i * columns_ + j)]);
}

int32_t CPrintCG::Print() {
  if (!IsFullUpdate() && !IsScrolling()) return -1;
  PrintView();
  // Calc clears the scroll flag on the step that reaches the end position; this earlier request
  // lets that position still be drawn.
  if (IsScrolling()) RequestFullUpdate();
  return -1;
}

void CPrintCG::CaptureEnterScreen() {
  game_->CaptureScreenPrintedBy(enterFadePicture_, [this] { PrintView(); });
  if (fade_.enterType == 1) FillPicture(exitFadePicture_, fade_.enterColor[0], fade_.enterColor[1], fade_.enterColor[2]);
}
