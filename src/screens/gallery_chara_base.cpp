/*
 * Shows one button per character with its seen percentage and turns a click on a button into a
 * change to that character's grid. The constructor reads the layout from the settings; Init then
 * loads the pictures and, unless a scene back script draws the screen, captures the fixed parts
 * into the background picture. After that, Calc moves the hover or the click countdown, and Print
 * redraws the buttons these two touched, restoring them from that background. The two meet in
 * hover_, click_ and hoverChanged_, which Calc sets and Print clears. Init has to come first, as
 * hit tests and drawing may use the button picture it loads.
 */
#include "screens/gallery_chara_base.h"

#include <algorithm>
#include <string>

#include "core/common_game.h"
#include "core/mode_table.h"
#include "graphics/picture.h"
#include "graphics/primitives.h"
#include "graphics/screen_buffer.h"
#include "screens/gallery_layout.h"
#include "ui/button_result.h"
#include "ui/mouse_state.h"
#include "ui/number_display.h"
#include "ui/page_control.h"
#include "ui/paged_grid.h"

CGalleryCharaBase::CGalleryCharaBase(CCommonGame* game, const Traits& traits, int32_t count)
    : CCommonGeneral(game), traits_(traits), count_(std::clamp(count, 0, gallery::kMaxButtons)) {
  ownMode_ = traits.mode;
  LoadSettings(traits.section, 256);
  LoadBackScriptSettings();
  ReadMustAllPrintFlag();
  backgroundFileName_ = traits.backgroundName;
  gallery::ReadString(*this, "filenameBG", &backgroundFileName_);
  GetSettingInt(&pictureMode_, "pictureMode");
  GetSettingInt(&cursorMode_, "cursorMode");
  GetSettingInt(&checkOnByPicFlag_, "checkOnByPicFlag");
  buttonName_ = traits.buttonName;
  if (pictureMode_ != 0) gallery::ReadString(*this, traits.buttonKey, &buttonName_);
  std::string cursorName = traits.cursorName;
  gallery::ReadString(*this, "filenameCursor", &cursorName);
  if (!cursorName.empty()) cursorPicture_ = game->GetCachedPicture(cursorName.c_str(), 0);
  // The default is one row holding every cell. The lower bound of 1, applied again after the key
  // is read, matters because GetCellSource divides by this number.
  picNumberX_ = std::max(count_, 1);
  GetSettingInt(&picNumberX_, "picNumberX");
  picNumberX_ = std::clamp(picNumberX_, 1, gallery::kMaxButtons);
  GetSettingInt(&cursorPrintType_, "cursorPrintType");
  const char* const rgb[3] = {"cursorColorR", "cursorColorG", "cursorColorB"};
  for (int c = 0; c < 3; ++c) GetSettingInt(&cursorColor_[c], rgb[c]);
  GetSettingInt(&cursorPercent_, "cursorPercent");
  sizeX_ = traits.sizeX, sizeY_ = traits.sizeY;
  GetSettingInt(&sizeX_, "sizeX");
  GetSettingInt(&sizeY_, "sizeY");
  // The sizes are held before baseNextX_ takes sizeX_ as its default, so the default step is
  // already within limits.
  gallery::HoldSize(&sizeX_);
  gallery::HoldSize(&sizeY_);
  numberX_ = std::max(count_, 1);
  GetSettingInt(&numberX_, "numberX");
  numberX_ = std::clamp(numberX_, 1, gallery::kMaxButtons);
  GetSettingInt(&baseX_, "baseX");
  GetSettingInt(&baseY_, "baseY");
  baseNextX_ = sizeX_;
  GetSettingInt(&baseNextX_, "baseNextX");
  GetSettingInt(&baseNextY_, "baseNextY");
  // With steps held to 2^20 and at most 1024 buttons, the largest coordinate is 1023 * 2^20 + 2^20
  // = 2^30, which still fits int32.
  for (int32_t* v : {&baseX_, &baseY_, &baseNextX_, &baseNextY_}) gallery::HoldPosition(v);
  // Fills row by row: with numberX_ 4, button 5 gets column 1 and row 1, one step right of and one
  // step below the base.
  for (int32_t n = 0; n < count_; ++n)
    positions_.push_back({baseX_ + (n % numberX_) * baseNextX_, baseY_ + (n / numberX_) * baseNextY_});

  // Reads one percentage's layout. The flag and sign keys are passed whole because their names
  // don't follow the prefix. nextX starts as the digit width, and is held as a position, so a key
  // may make it negative.
  auto readPercent = [&](PercentLayout* p, const char* prefix, const char* flagKey, const char* signKey,
                         const char* pictureKey, CPicture** picture) {
    const std::string pre = prefix;
    GetSettingInt(&p->flag, flagKey);
    GetSettingInt(&p->sign, signKey);
    std::string name = "ta_font_cgm1";
    gallery::ReadString(*this, pictureKey, &name);
    *picture = game->GetCachedPicture(name.c_str(), 0);
    GetSettingInt(&p->x, (pre + "PrintX").c_str());
    GetSettingInt(&p->y, (pre + "PrintY").c_str());
    GetSettingInt(&p->sizeX, (pre + "SizeX").c_str());
    GetSettingInt(&p->sizeY, (pre + "SizeY").c_str());
    p->nextX = p->sizeX;
    GetSettingInt(&p->nextX, (pre + "NextX").c_str());
    for (int32_t* v : {&p->x, &p->y, &p->nextX}) gallery::HoldPosition(v);
    for (int32_t* v : {&p->sizeX, &p->sizeY}) gallery::HoldSize(v);
  };
  // One variable serves both calls: each display has to be built before the next readPercent
  // overwrites the pointer.
  CPicture* digits = nullptr;
  readPercent(&total_, "totalPercent", "totalPercentPrintFlag", "totalPercentPercentFlag", "fileNameTotalPercentPic",
              &digits);
  totalDigits_ = std::make_unique<CNumberDisplay>(digits, total_.sizeX, total_.sizeY, 3, total_.nextX, 0, 1, 0);
  readPercent(&chara_, "percent", "charaPercentPrintFlag", "percentPercentFlag", "fileNamePercentPic", &digits);
  charaDigits_ = std::make_unique<CNumberDisplay>(digits, chara_.sizeX, chara_.sizeY, 3, chara_.nextX, 0, 1, 0);

  int32_t custom = 0;
  GetSettingInt(&custom, "customPrintFlag");
  // The scene style skips this step; a derived class can still call ReadCustomPositions itself for
  // the range it wants.
  if (custom && !traits.sceneStyle) ReadCustomPositions(1, count_);

  CreateBackButton();
  CreateButtonHandler();
  PlaceBackButton();
  LoadMusicSettings();
  LoadFadeSettings();
  LoadEnterExitVoiceSettings();
}

// The qualified call runs this class's own Release; the derived part is already gone here, so an
// override could not be reached.
CGalleryCharaBase::~CGalleryCharaBase() { CGalleryCharaBase::Release(); }

// Calling it twice does no harm, since resetting an empty pointer does nothing. The pictures from
// the game's cache are not freed here.
void CGalleryCharaBase::Release() {
  totalDigits_.reset();
  charaDigits_.reset();
}

// Keys count from 1 and buttons from 0, so printX1 belongs to positions_[0]. The range is cut to
// the existing buttons, and the grid position serves as the default for each key.
void CGalleryCharaBase::ReadCustomPositions(int32_t first, int32_t last) {
  for (int32_t k = std::max(first, 1); k <= std::min(last, count_); ++k) {
    Point& p = positions_[size_t(k - 1)];
    GetSettingInt(&p.x, ("printX" + std::to_string(k)).c_str());
    GetSettingInt(&p.y, ("printY" + std::to_string(k)).c_str());
    gallery::HoldPosition(&p.x);
    gallery::HoldPosition(&p.y);
  }
}

// A number out of range gives (0, 0), which a real button may have too, so the result can't serve
// as a validity check.
Point CGalleryCharaBase::GetButtonPosition(int32_t n) const {
  return n >= 0 && n < count_ ? positions_[size_t(n)] : Point{0, 0};
}

// In mode 3 each row of cells is a pair, normal above pointed, so rows lie two heights apart. With
// 4 columns and cells of 100 x 50, button 5 is at (100, 50), or at (100, 100) in mode 3.
Point CGalleryCharaBase::GetCellSource(int32_t n) const {
  const int32_t row = n / picNumberX_;
  return {(n % picNumberX_) * sizeX_, row * sizeY_ * (pictureMode_ == 3 ? 2 : 1)};
}

int32_t CGalleryCharaBase::HitTest(int32_t x, int32_t y) const {
  for (int32_t n = 0; n < count_; ++n) {
    const Point p = positions_[size_t(n)];
    // Right and bottom edges are excluded, so buttons that touch don't share a pixel.
    if (x < p.x || y < p.y || x >= p.x + sizeX_ || y >= p.y + sizeY_) continue;
    // Tests the picture at the matching pixel of the pointed cell. A miss goes on with the loop
    // instead of ending it, so an overlapped button with a higher number can still answer.
    if (checkOnByPicFlag_ && (pictureMode_ == 2 || pictureMode_ == 3)) {
      Point cell = GetCellSource(n);
      if (pictureMode_ == 3) cell.y += sizeY_;
      if (!sparePicture_->HitTest(cell.x + x - p.x, cell.y + y - p.y, -1, -1)) continue;
    }
    return n;
  }
  return -1;
}

void CGalleryCharaBase::Init() {
  game_->ResetFrameTime();
  if (CPageControl* control = GetButtonHandler()) control->Reset();
  PlaceBackButton();
  const bool scene = traits_.sceneStyle, backScript = backScript_.flag != 0;
  LoadBackgroundPicture();
  if (pictureMode_ != 0) LoadSystemPicture(sparePicture_, buttonName_.c_str());
  click_.Stop();
  hover_.Reset();
  hoverChanged_ = 0;
  if (!scene || !backScript) {
    backgroundPicture_->Blt(0, 0, 0);
    if (pictureMode_ == 1)
      for (int32_t n = 0; n < count_; ++n) {
        const Point p = positions_[size_t(n)], cell = GetCellSource(n);
        sparePicture_->BltRect(p.x, p.y, cell.x, cell.y, sizeX_, sizeY_, 1);
      }
    // PrintButton draws no decoration, so in modes 0 and 1 it has to be in the background before
    // the capture. From mode 2 on, PrintButtonPointed draws it instead.
    if (scene && pictureMode_ <= 1)
      for (int32_t n = 0; n < count_; ++n) {
        PrintPercent(n);
        PrintDecoration(n);
      }
  }
  // Print doesn't draw the total; without a scene back script it stays visible because it is
  // printed here, ahead of the capture.
  if (total_.flag) {
    totalDigits_->Print(total_.x, total_.y, TotalPercent(), -1, 0);
    if (total_.sign && (!scene || !backScript))
      totalDigits_->PrintDigit(total_.x + 3 * total_.nextX, total_.y, kPercentCell, 0);
  }
  if (!scene || !backScript) backgroundPicture_->CaptureScreen();
  if (!scene) game_->StopSkip();
  ReloadBackButtonPicture();
}

// The target is read before the countdown stops, and the character is made current before the mode
// ends. This screen is also set as the grid's return mode.
int32_t CGalleryCharaBase::Choose() {
  const int32_t chosen = click_.GetTarget();
  click_.Stop();
  game_->ResetFrameTime();
  MakeCurrent(chosen);
  game_->SetReturnModeOf(traits_.gridMode, traits_.mode);
  return EndMode(traits_.gridMode);
}

int32_t CGalleryCharaBase::Calc() {
  if (traits_.sceneStyle && backScript_.flag) game_->RunBackScript(1);
  CPageControl* control = GetButtonHandler();
  // While a button blinks, the page control runs without input, so nothing else can be chosen. A
  // running click without a button target passes on to the control's normal Calc, and the check
  // further down then keeps the hover still.
  if (click_.IsRunning() && click_.GetTarget() >= 0) {
    if (control) control->Calc(nullptr);
    return click_.Tick(kClickTime) ? Choose() : -1;
  }
  const int32_t r = control ? control->Calc(inputState_) : kButtonNothing;
  if (IsPageControlBack(DecodeButtonResult(r))) return EndMode(mode::kOmake);
  if (r != kButtonNothing && GetButtonResultCode(r) == kButtonClicked) click_.Start(CClickCountdown::kPageButtons);
  if (click_.IsRunning()) return -1;
  const Point at = mouseState_ ? mouseState_->GetPosition() : Point{-1, -1};
  hoverChanged_ = hover_.Update(HitTest(at.x, at.y));
  if (hover_.GetCurrent() >= 0 && mouseState_->IsTriggered(CMouseState::kLeft)) {
    click_.Start(hover_.GetCurrent());
    game_->PlayClickSound(3);
  }
  return -1;
}

int32_t CGalleryCharaBase::Print() {
  PrintBackground();
  const bool full = IsFullUpdate() != 0 || backScript_.flag;
  if (CPageControl* control = GetButtonHandler()) control->Print(1);
  // For example, a counter of 3 leaves 5 frames and the plain look, a counter of 4 leaves 4 and
  // the pointed one.
  const int32_t chosen = GetChosen();
  // The chosen button blinks: pointed while the frames left are even.
  const bool chosenPointed = chosen >= 0 && (kClickTime - click_.GetCounter()) % 2 == 0;
  for (int32_t n = 0; n < count_; ++n) {
    if (!full && !(hoverChanged_ && hover_.IsTouched(n)) && n != chosen) continue;
    PrintButton(n);
    // During a click the hover is ignored, so the chosen button alone can look pointed.
    if (chosen >= 0 ? n == chosen && chosenPointed : n == hover_.GetCurrent()) PrintButtonPointed(n);
    if (!full) AddUpdateRect(positions_[size_t(n)].x, positions_[size_t(n)].y, sizeX_, sizeY_);
  }
  hoverChanged_ = 0;
  return -1;
}

void CGalleryCharaBase::PrintButton(int32_t n) {
  const Point p = positions_[size_t(n)];
  if (!traits_.sceneStyle || !backScript_.flag) backgroundPicture_->BltRect(p.x, p.y, p.x, p.y, sizeX_, sizeY_, 0);
  // Mode 2 has pictures for the pointed look only, so an unpointed button there is bare background
  // with its percent.
  if (pictureMode_ == 1 || pictureMode_ == 3) {
    const Point cell = GetCellSource(n);
    sparePicture_->BltRect(p.x, p.y, cell.x, cell.y, sizeX_, sizeY_, 1);
  }
  PrintPercent(n);
}

void CGalleryCharaBase::PrintButtonPointed(int32_t n) {
  const Point p = positions_[size_t(n)];
  // Wipes what PrintButton has just drawn; the pointed cell is drawn with its mask, and the normal
  // cell would show through the gaps.
  if (!traits_.sceneStyle || !backScript_.flag) backgroundPicture_->BltRect(p.x, p.y, p.x, p.y, sizeX_, sizeY_, 0);
  if (pictureMode_ >= 1 && pictureMode_ <= 3) {
    Point cell = GetCellSource(n);
    if (pictureMode_ == 3) cell.y += sizeY_;
    sparePicture_->BltRect(p.x, p.y, cell.x, cell.y, sizeX_, sizeY_, 1);
  }
  if (traits_.sceneStyle && pictureMode_ >= 2) PrintDecoration(n);
  PrintPercent(n);
  // The highlight comes last and so also covers the percent.
  if (cursorMode_ == 1) {
    BlendRect(p.x, p.y, sizeX_, sizeY_, cursorColor_[0], cursorColor_[1], cursorColor_[2], cursorPercent_);
  } else if (cursorMode_ == 2 && cursorPicture_) {
    gallery::PrintCursorPicture(cursorPicture_, cursorPrintType_, p.x, p.y, sizeX_, sizeY_, cursorPercent_);
  }
}

void CGalleryCharaBase::PrintPercent(int32_t n) {
  if (!chara_.flag) return;
  const Point p = positions_[size_t(n)];
  charaDigits_->Print(p.x + chara_.x, p.y + chara_.y, CharaPercent(n), -1, 0);
  // The sign takes the place after three digits: a nextX of 16 puts it 48 pixels right of the
  // number's start.
  if (chara_.sign) charaDigits_->PrintDigit(p.x + chara_.x + 3 * chara_.nextX, p.y + chara_.y, kPercentCell, 0);
}
