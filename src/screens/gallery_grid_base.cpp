/*
 * Runs a paged grid of thumbnails in which seen items can be pointed at and clicked. Without a
 * back script, LoadPage draws a page's cells, percentage, title and page number once and captures
 * them as the background, so Print merely restores touched cells and adds the highlight; with one,
 * Print draws them all itself. Calc leads a click through its countdown to the derived class's
 * OnCellChosen, and a page button to ShowPage. states_ and thumbnails_ run in parallel, one entry
 * per cell, and are refilled for every page. A derived Init has to set the pages and the
 * percentage before it calls FinishInit.
 */
#include "screens/gallery_grid_base.h"

#include <algorithm>

#include "core/common_game.h"
#include "graphics/primitives.h"
#include "graphics/screen_buffer.h"
#include "screens/gallery_layout.h"
#include "ui/button_result.h"
#include "ui/mouse_state.h"
#include "ui/number_display.h"
#include "ui/page_control.h"
#include "ui/page_counter.h"
#include "ui/restore_rect.h"
#include "ui/up_down_buttons.h"

namespace {

constexpr CPagedGrid::Defaults kGridDefaults = {
    .columns = 4, .rows = 3, .printX = 85, .printY = 113, .nextX = 166, .nextY = 124};

}  // namespace

// Runs inside the constructor's initializer list, because grid_ is built from the loaded settings.
// grid_ is the first member of this class, so traits_ and s_ don't exist yet: use the parameter
// and base class members only.
const CConfigFile& CGalleryGridBase::ReadSettings(const Traits& traits) {
  LoadSettings(traits.section, 256);
  LoadBackScriptSettings();
  ReadMustAllPrintFlag();
  return settings_;
}

CGalleryGridBase::CGalleryGridBase(CCommonGame* game, const Traits& traits, int32_t titleCount)
    : CCommonGeneral(game), grid_(ReadSettings(traits), CPagedGrid::Keys{}, kGridDefaults), traits_(traits),
      titleCount_(titleCount) {
  ownMode_ = traits.mode;
  Settings& s = s_;
  GetSettingInt(&s.pianoFlag, traits.pianoKey);
  backgroundFileName_ = traits.backgroundName;
  gallery::ReadString(*this, "filenameBG", &backgroundFileName_);
  GetSettingInt(&picMustPrintPercent_, "picMustPrintPercent");
  gallery::HoldPercent(&picMustPrintPercent_);
  GetSettingInt(&s.addPicFlag, "addPicFlag");
  s.addName = traits.addName;
  gallery::ReadString(*this, "filenameAdd", &s.addName);
  GetSettingInt(&s.addPercent, "addPicPrintPercent");
  GetSettingInt(&s.addX, "addPicPrintX");
  GetSettingInt(&s.addY, "addPicPrintY");
  GetSettingInt(&s.addW, "addPicSizeX");
  GetSettingInt(&s.addH, "addPicSizeY");
  GetSettingInt(&s.addColumns, "addPicSrcNumX");
  s.addRows = std::max(titleCount, 1);
  GetSettingInt(&s.addRows, "addPicSrcNumY");
  // PrintListTitle divides by the column count, so it must not be 0.
  s.addColumns = std::clamp(s.addColumns, 1, gallery::kMaxButtons);
  GetSettingInt(&miniPicTransFlag_, "miniPicTransFlag");
  GetSettingInt(&s.sizeX, "sizeX");
  GetSettingInt(&s.sizeY, "sizeY");
  GetSettingInt(&s.picX, "picPrintX");
  GetSettingInt(&s.picY, "picPrintY");
  // Defaults pass down from cell to picture to highlight, so each group must be read before the
  // next copies it. With a sizeX of 150 and no other keys, picW and cursorW become 150 too.
  s.picW = s.sizeX, s.picH = s.sizeY;
  GetSettingInt(&s.picW, "picSizeX");
  GetSettingInt(&s.picH, "picSizeY");
  s.cursorX = s.picX, s.cursorY = s.picY;
  GetSettingInt(&s.cursorX, "cursorPrintX");
  GetSettingInt(&s.cursorY, "cursorPrintY");
  s.cursorW = s.picW, s.cursorH = s.picH;
  // The keys of the highlight's size are spelled so in every section.
  GetSettingInt(&s.cursorW, "cursprSizeX");
  GetSettingInt(&s.cursorH, "cursprSizeY");
  std::string name = "ta_futa1";
  gallery::ReadString(*this, "fileNameFuta", &name);
  futa_ = game->GetCachedPicture(name.c_str(), 0);
  GetSettingInt(&s.futaFlag, "futaPrintFlag");
  GetSettingInt(&s.selectMode, "selectPrintMode");
  GetSettingInt(&s.selectPercent, "selectPercent");
  const char* const rgb[3] = {"cursorColorR", "cursorColorG", "cursorColorB"};
  for (int c = 0; c < 3; ++c) GetSettingInt(&s.color[c], rgb[c]);
  name = "ta_cg_cur";
  gallery::ReadString(*this, "fileNameCursor", &name);
  cursor_ = game->GetCachedPicture(name.c_str(), 0);
  GetSettingInt(&s.cursorType, "cursorPrintType");
  GetSettingInt(&s.percentFlag, "totalPercentPrintFlag");
  // This name is used further down, when percentDigits_ is built; don't reuse the variable for
  // another picture in between.
  name = "ta_font_cg1";
  gallery::ReadString(*this, "fileNameTotalPercent", &name);
  GetSettingInt(&s.percentW, "totalPercentFontSizeX");
  GetSettingInt(&s.percentH, "totalPercentFontSizeY");
  s.percentNext = s.percentW;
  GetSettingInt(&s.percentNext, "totalPercentFontNextX");
  GetSettingInt(&s.percentX, "totalPercentPrintX");
  GetSettingInt(&s.percentY, "totalPercentPrintY");
  GetSettingInt(&s.selectSound, "selectSound");
  // Held only now, after all defaults are copied, so that the copied values are limited as well.
  for (int32_t* v : {&s.addX, &s.addY, &s.picX, &s.picY, &s.cursorX, &s.cursorY, &s.percentNext, &s.percentX,
                     &s.percentY})
    gallery::HoldPosition(v);
  for (int32_t* v : {&s.addW, &s.addH, &s.sizeX, &s.sizeY, &s.picW, &s.picH, &s.cursorW, &s.cursorH, &s.percentW,
                     &s.percentH})
    gallery::HoldSize(v);
  percentDigits_ = std::make_unique<CNumberDisplay>(game->GetCachedPicture(name.c_str(), 0), s.percentW, s.percentH,
                                                    3, s.percentNext, 0, 1, 0);
  CPicture* under = backScript_.flag ? nullptr : backgroundPicture_;
  pageCounter_ = std::make_unique<CPageCounter>(settings_.GetTable(), under, traits.pageFontName);
  for (int32_t n = 0; n < grid_.GetCellsPerPage(); ++n) thumbnails_.push_back(std::make_unique<CPicture>());
  states_.assign(size_t(grid_.GetCellsPerPage()), kNoItem);
  SetUpPagedScreenControls();
}

CGalleryGridBase::~CGalleryGridBase() { CGalleryGridBase::Release(); }

// Afterwards GetCellState, GetThumbnail and HitTest answer as for an empty grid, but LoadPage and
// Print index the vectors unchecked and must not run.
void CGalleryGridBase::Release() {
  thumbnails_.clear();
  states_.clear();
  percentDigits_.reset();
  pageCounter_.reset();
}

int32_t CGalleryGridBase::GetCellState(int32_t n) const {
  return n >= 0 && n < int32_t(states_.size()) ? states_[size_t(n)] : kNoItem;
}

const CPicture* CGalleryGridBase::GetThumbnail(int32_t n) const {
  return n >= 0 && n < int32_t(thumbnails_.size()) ? thumbnails_[size_t(n)].get() : nullptr;
}

// No check of n is needed: GetCellState turns a number out of range into kNoItem, which is not
// kSeen.
int32_t CGalleryGridBase::HitTest(int32_t x, int32_t y) const {
  const int32_t n = grid_.HitTest({x, y}, s_.sizeX, s_.sizeY);
  return GetCellState(n) == kSeen ? n : -1;
}

// Pages count from 0: with 3 pages, a request for page 5 becomes 2. The clamp relies on pageCount_
// being at least 1.
void CGalleryGridBase::SetPages(int32_t page) {
  pageCount_ = std::min(grid_.PageCount(ItemCount()), CUpDownButtons::kMaxPages);
  page_ = std::clamp(page, 0, pageCount_ - 1);
  if (CPageControl* control = GetButtonHandler()) {
    control->SetPageMax(pageCount_);
    control->SetPage(page_);
  }
}

void CGalleryGridBase::FinishInit() {
  // The title picture has to be loaded before LoadPage, which prints from it.
  if (s_.addPicFlag) LoadSystemPicture(&addPicture_, s_.addName.c_str());
  LoadPage();
  ReloadUpDownButtonPictures();
  ReloadBackButtonPicture();
  hover_.Reset();
  hoverChanged_ = 0;
  if (CPageControl* control = GetButtonHandler()) control->Reset();
  PlaceBackButton();
  click_.Stop();
  pianoMute_ = kPianoMute;
}

void CGalleryGridBase::LoadPage() {
  const bool backScript = backScript_.flag != 0;
  if (!backScript) {
    // The picture is loaded afresh for each page because the capture below has put the previous
    // page's cells into it.
    LoadBackgroundPicture();
    backgroundPicture_->Blt(0, 0, 0);
  }
  for (int32_t n = 0; n < grid_.GetCellsPerPage(); ++n) {
    const int32_t item = ItemOfCell(n);
    // Cells past the last item keep their old thumbnail, but kNoItem stops PrintCell from drawing
    // it.
    states_[size_t(n)] = item < ItemCount() ? LoadCell(item, thumbnails_[size_t(n)].get()) : kNoItem;
  }
  if (backScript) return;
  PrintCells();
  PrintOverlays();
  backgroundPicture_->CaptureScreen();
}

void CGalleryGridBase::PrintOverlays() {
  PrintPercent();
  PrintListTitle();
  pageCounter_->Print(page_ + 1, pageCount_);
}

void CGalleryGridBase::PrintCells() {
  for (int32_t n = 0; n < grid_.GetCellsPerPage(); ++n) PrintCell(n);
}

// Draws from bottom to top: lid, thumbnail, extras. A hidden item shows its lid without a
// thumbnail; a cell without an item draws nothing at all.
void CGalleryGridBase::PrintCell(int32_t n) {
  const int32_t state = states_[size_t(n)];
  if (state == kNoItem) return;
  const Point c = grid_.GetCellPosition(n);
  if (futa_ && s_.futaFlag) futa_->Blt(c.x, c.y, traits_.sceneStyle || s_.futaFlag == 1);
  CPicture* thumb = thumbnails_[size_t(n)].get();
  const int32_t x = c.x + s_.picX, y = c.y + s_.picY;
  if (state == kSeen) {
    thumb->BltRect(x, y, 0, 0, s_.picW, s_.picH, miniPicTransFlag_);
  } else if (state == kUnseenShown) {
    // The sign of the setting picks the look of unseen items: -1 gives grey, 40 gives translucent
    // at 40 percent.
    if (picMustPrintPercent_ < 0)
      thumb->BltGray(x, y, 0, 0, s_.picW, s_.picH, traits_.sceneStyle ? 0 : miniPicTransFlag_);
    else if (miniPicTransFlag_)
      thumb->BltTranslucentKeyed(x, y, 0, 0, s_.picW, s_.picH, picMustPrintPercent_);
    else
      thumb->BltTranslucentTwin(x, y, 0, 0, s_.picW, s_.picH, picMustPrintPercent_);
  }
  PrintCellExtras(n, c);
}

void CGalleryGridBase::PrintPercent() {
  if (!s_.percentFlag) return;
  percentDigits_->Print(s_.percentX, s_.percentY, percent_, -1, 0);
  percentDigits_->PrintDigit(s_.percentX + 3 * s_.percentNext, s_.percentY, kPercentCell, 0);
}

void CGalleryGridBase::PrintListTitle() {
  if (!s_.addPicFlag) return;
  const int32_t n = TitleIndex();
  // Finds the title's cell row by row. With the default single column and height of 22, title 2 is
  // cut from (0, 44).
  const int32_t sx = (n % s_.addColumns) * s_.addW, sy = (n / s_.addColumns) * s_.addH;
  // 0 does not hide the title: it is copied without its mask, 100 copies it with the mask, and
  // other values blend it.
  if (s_.addPercent == 0)
    addPicture_.BltRect(s_.addX, s_.addY, sx, sy, s_.addW, s_.addH, 0);
  else if (s_.addPercent == 100)
    addPicture_.BltRect(s_.addX, s_.addY, sx, sy, s_.addW, s_.addH, 1);
  else
    addPicture_.BltTranslucent(s_.addX, s_.addY, sx, sy, s_.addW, s_.addH, s_.addPercent);
}

void CGalleryGridBase::PrintHighlight(Point cell) {
  const int32_t x = cell.x + s_.cursorX, y = cell.y + s_.cursorY;
  if (s_.selectMode == 1)
    BlendRect(x, y, s_.cursorW, s_.cursorH, s_.color[0], s_.color[1], s_.color[2], s_.selectPercent);
  else if (s_.selectMode == 2)
    gallery::PrintCursorPicture(cursor_, s_.cursorType, x, y, s_.cursorW, s_.cursorH, s_.selectPercent);
}

// Sets page_ directly, without telling the page control, which reported the change itself. The
// full update is needed because every cell has changed.
void CGalleryGridBase::ShowPage(int32_t page) {
  page_ = std::clamp(page, 0, pageCount_ - 1);
  click_.Stop();
  pianoMute_ = kPianoMute;
  LoadPage();
  RequestFullUpdate();
}

int32_t CGalleryGridBase::Calc() {
  CPageControl* control = GetButtonHandler();
  if (click_.IsRunning() && click_.GetTarget() >= 0) {
    if (control) control->Calc(nullptr);
    if (!click_.Tick(kClickTime)) return -1;
    const int32_t cell = click_.GetTarget();
    // Stopped before the action, so that the cell doesn't go on blinking if OnCellChosen stays on
    // this screen.
    click_.Stop();
    return OnCellChosen(cell);
  }
  const int32_t r = control ? control->Calc(inputState_) : kButtonNothing;
  const int32_t d = DecodeButtonResult(r);
  if (IsPageControlBack(d)) return EndMode(returnMode_);
  if (d > 0) {
    ShowPage(PageOfPageControl(d));
    return -1;
  }
  if (r != kButtonNothing && GetButtonResultCode(r) == kButtonClicked) click_.Start(CClickCountdown::kPageButtons);
  if (click_.IsRunning()) return -1;
  const Point at = mouseState_ ? mouseState_->GetPosition() : Point{-1, -1};
  const int32_t changed = hover_.Update(HitTest(at.x, at.y));
  // Collected until Print clears it, so a change isn't lost if Calc runs twice between two prints.
  // The piano and OnHover use this call's change alone.
  hoverChanged_ |= changed;
  const int32_t hovered = hover_.GetCurrent();
  if (hovered >= 0 && mouseState_->IsTriggered(CMouseState::kLeft)) {
    click_.Start(hovered);
    PlaySoundSetting(s_.selectSound);
  }
  // After a page is loaded, three passes through here stay silent, so a cell that happens to lie
  // under the pointer plays no note. A change during that time is not made up for later.
  if (pianoMute_ > 0)
    --pianoMute_;
  else if (changed && hovered >= 0 && s_.pianoFlag)
    game_->PlayPianoNote(hovered);
  OnHover(changed);
  return -1;
}

int32_t CGalleryGridBase::Print() {
  PrintBackground();
  const bool backScript = backScript_.flag != 0;
  const bool full = IsFullUpdate() != 0;
  if (backScript) {
    PrintCells();
    PrintOverlays();
  }
  if (CPageControl* control = GetButtonHandler()) control->Print(1);
  const int32_t clicked = GetClicked();
  // The clicked cell blinks: highlighted while the frames left are odd.
  const bool lit = clicked < 0 || (kClickTime - click_.GetCounter()) % 2 == 1;
  for (int32_t n = 0; n < grid_.GetCellsPerPage(); ++n) {
    if (!full && !(hoverChanged_ && hover_.IsTouched(n)) && n != clicked) continue;
    const Point c = grid_.GetCellPosition(n);
    // Without a back script this removes the old highlight before a new one is drawn. Just sizeX
    // by sizeY is restored, so the highlight has to lie within the cell.
    if (!full) {
      if (backScript)
        AddUpdateRect(c.x, c.y, s_.sizeX, s_.sizeY);
      else
        RestoreRect(backgroundPicture_, c.x, c.y, s_.sizeX, s_.sizeY);
    }
    // Calc leaves the hover alone during a click, so the hovered cell blinks along with the
    // clicked one.
    if (states_[size_t(n)] == kSeen && (n == hover_.GetCurrent() || n == clicked) && lit) PrintHighlight(c);
  }
  hoverChanged_ = 0;
  return -1;
}
