/*
 * Runs a paged grid of save slots from settings to screen: the constructor builds one slot object
 * per cell, Init reads the files of the current page into them, Calc handles one frame of input
 * and Print draws. Slot objects belong to cells, not to files, so turning the page keeps them and
 * has them read other files. Calc settles one matter per call, in the order dialog, running click,
 * page buttons, pointer. hover_, click_ and lastClicked_ carry its findings to Print, which on a
 * partial update redraws just the slots they name.
 */
#include "screens/save_load_base.h"

#include <algorithm>

#include "core/common_game.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "screens/save_slot.h"
#include "ui/button_result.h"
#include "ui/mouse_state.h"
#include "ui/page_control.h"
#include "ui/page_counter.h"
#include "ui/warning_dialog.h"

namespace {

constexpr CPagedGrid::Keys kGridKeys = {.customFlag = "dataPrintCustomFlag",
                                         .customX = "dataPrintX%d",
                                         .customY = "dataPrintY%d"};
constexpr CPagedGrid::Defaults kGridDefaults = {
    .columns = 4, .rows = 3, .printX = 85, .printY = 113, .nextX = 166, .nextY = 124};
// More pages than this would number files beyond what a player can reach.
constexpr int32_t kMaxPages = 1000;

}  // namespace

// Runs inside the constructor's initializer list because grid_ is built from the loaded settings.
// At that moment grid_ and the members declared after it do not exist yet, so only the base class
// and members declared above grid_ may be set here; pageCount_ moved below it would fall back to
// 10.
const CConfigFile& CSaveLoadBase::ReadGridSettings(const char* section) {
  LoadSettings(section, 32);
  LoadBackScriptSettings();
  ReadMustAllPrintFlag();
  backgroundFileName_ = std::string(section) + "_bg";
  const char* text = nullptr;
  if (GetSettingString(&text, "fileNameBG") && text) backgroundFileName_ = text;
  GetSettingInt(&pageCount_, "page");
  // At least one page, or the clamp in SetPage would get an upper bound of -1 below its lower
  // bound of 0.
  pageCount_ = std::clamp(pageCount_, 1, kMaxPages);
  GetSettingInt(&warningUpDownBackPrintFlag_, "warningUpDownBackPrintFlag");
  return settings_;
}

CSaveLoadBase::CSaveLoadBase(CCommonGame* game, const char* section, int32_t mode)
    : CCommonGeneral(game), grid_(ReadGridSettings(section), kGridKeys, kGridDefaults) {
  ownMode_ = mode;
  // With a back script or mustAllPrint_ the slots get no back picture and CSaveSlot::Print leaves
  // out its restore step.
  CPicture* back = backScript_.flag || mustAllPrint_ ? nullptr : backgroundPicture_;
  for (int32_t n = 0; n < grid_.GetCellsPerPage(); ++n) {
    const Point p = grid_.GetCellPosition(n);
    slots_.push_back(std::make_unique<CSaveSlot>(game_, p.x, p.y, back));
  }
  pageCounter_ = std::make_unique<CPageCounter>(settings_.GetTable(), back);
  GetSettingInt(&clickTime_, "clickTime");
  SetUpPagedScreenControls();
  LoadDialogVoiceSettings();
}

CSaveLoadBase::~CSaveLoadBase() { CSaveLoadBase::Release(); }

void CSaveLoadBase::Release() {
  slots_.clear();
  pageCounter_.reset();
}

// Answers null for a number outside the grid, so Calc can pass the tracker's previous slot without
// testing it first.
CSaveSlot* CSaveLoadBase::GetSlot(int32_t n) const {
  return n >= 0 && n < int32_t(slots_.size()) ? slots_[size_t(n)].get() : nullptr;
}

int CSaveLoadBase::IsDialogOpen() const { return dialog_ && dialog_->IsOpen(); }

bool CSaveLoadBase::IsEligible(int32_t slot) const {
  const CSaveSlot* s = GetSlot(slot);
  return s && (IsSaveScreen() || (s->HasData() && s->IsLoadable()));
}

void CSaveLoadBase::Init() {
  game_->StopVoicesAndSounds();
  LoadBackgroundPicture();
  if (dialog_) dialog_->LoadPictures();
  if (CPageControl* control = GetButtonHandler()) {
    control->SetPage(page_);
    control->SetPageMax(pageCount_);
    control->Reset();
  }
  for (size_t n = 0; n < slots_.size(); ++n) {
    // Every Init reads the page's files from disk again, so the slots show what is there now.
    slots_[n]->ReadHeader(FileNumberOf(int32_t(n)));
    slots_[n]->ResetAnimation();
  }
  ReloadUpDownButtonPictures();
  ReloadBackButtonPicture();
  click_.Stop();
  hover_.Reset();
  lastClicked_ = -1;
  if (dialog_) dialog_->Close();
}

void CSaveLoadBase::SetPage(int32_t page) {
  // page_ must be set before Init, which derives the file numbers from it. With 10 pages a request
  // for page 12 becomes 9, the last one.
  page_ = std::clamp(page, 0, pageCount_ - 1);
  RequestFullUpdate();
  Init();
}

void CSaveLoadBase::StartClick(int32_t slot, int32_t sound) {
  click_.Start(slot);
  lastClicked_ = slot;
  PlaySoundSetting(sound);
}

void CSaveLoadBase::EndClick() { click_.Stop(); }

// Lighter than Init: no file is read, and a running click and an open dialog stay as they are.
void CSaveLoadBase::ResetControls() {
  if (CPageControl* control = GetButtonHandler()) control->Reset();
  for (auto& slot : slots_) slot->ResetAnimation();
  RequestFullUpdate();
}

int32_t CSaveLoadBase::Calc() {
  CPageControl* control = GetButtonHandler();
  if (IsDialogOpen()) {
    RequestFullUpdate();
    return CalcDialog();
  }
  if (click_.IsRunning()) {
    // A page button's click is not counted down here: the control is polled until its result names
    // a page or the way back. SetPage then ends the click through Init.
    if (click_.GetTarget() == CClickCountdown::kPageButtons) {
      const int32_t r = control ? control->Calc(inputState_) : kButtonNothing;
      const int32_t d = DecodeButtonResult(r);
      if (IsPageControlBack(d)) {
        click_.Stop();
        game_->RequestSavePointRestore();
        return EndMode(returnMode_);
      }
      if (d > 0) SetPage(PageOfPageControl(d));
      return -1;
    }
    if (control) control->Calc(nullptr);
    if (!click_.Tick(clickTime_)) return -1;
    return OnClickTime(click_.GetTarget());
  }
  const int32_t r = control ? control->Calc(inputState_) : kButtonNothing;
  const int32_t d = DecodeButtonResult(r);
  if (IsPageControlBack(d)) {
    game_->RequestSavePointRestore();
    return EndMode(returnMode_);
  }
  if (d > 0) {
    SetPage(PageOfPageControl(d));
    return -1;
  }
  if (r != kButtonNothing && GetButtonResultCode(r) == kButtonClicked) {
    click_.Start(CClickCountdown::kPageButtons);
    return -1;
  }
  const Point at = mouseState_ ? mouseState_->GetPosition() : Point{-1, -1};
  int32_t hovered = CHoverTracker::kNone;
  for (int32_t n = 0; n < GetSlotCount(); ++n) {
    // The first match wins, so of two overlapping slots the lower number is picked, but one that
    // is not eligible does not hide the other.
    if (slots_[size_t(n)]->Contains(at.x, at.y) && IsEligible(n)) {
      hovered = n;
      break;
    }
  }
  if (hover_.Update(hovered)) {
    if (CSaveSlot* old = GetSlot(hover_.GetPrevious())) old->ResetAnimation();
    if (CSaveSlot* now = GetSlot(hovered)) now->ResetAnimation();
  }
  if (hovered >= 0 && mouseState_ && mouseState_->IsTriggered(CMouseState::kLeft)) {
    const CSaveSlot* slot = GetSlot(hovered);
    // On the load screen an eligible slot has a loadable file, so OnEmptySlotChosen is reached
    // from the save screen only.
    return slot->HasData() && (IsSaveScreen() || slot->IsLoadable()) ? OnSlotChosen(hovered)
                                                                      : OnEmptySlotChosen(hovered);
  }
  return -1;
}

int32_t CSaveLoadBase::Print() {
  PrintBackground();
  const bool full = IsFullUpdate() != 0;
  const bool backScript = backScript_.flag != 0;
  if (full && !backScript) backgroundPicture_->Blt(0, 0, 0);
  const bool dialogOpen = IsDialogOpen() != 0;
  if (dialogOpen && !full && !backScript) dialog_->RestoreUnder();
  // Under an open dialog the slots are left alone on a partial update, unless a back script or
  // mustAllPrint_ calls for them.
  if (!(dialogOpen && !full && !backScript && !mustAllPrint_)) {
    for (int32_t n = 0; n < GetSlotCount(); ++n) {
      const bool clicked = click_.IsRunning() && click_.GetTarget() == n;
      // lastClicked_ outlives the click, so its slot is still redrawn once the blinking has ended
      // and loses its highlight.
      if (!full && !backScript && !hover_.IsTouched(n) && n != lastClicked_ && !clicked) continue;
      CSaveSlot& slot = *slots_[size_t(n)];
      int32_t kind = 0;
      if (n == hover_.GetCurrent() || clicked) {
        if (!IsSaveScreen())
          kind = slot.HasData() ? 2 : 0;
        else
          kind = slot.HasData() ? 3 : 1;
      }
      slot.Print(kind, click_.PhaseOf(n));
    }
  }
  CPageControl* control = GetButtonHandler();
  if (dialogOpen) {
    dialog_->Print(1);
    if (warningUpDownBackPrintFlag_ && control) control->Print(1);
  } else if (control) {
    control->Print(1);
  }
  pageCounter_->Print(page_ + 1, pageCount_);
  return -1;
}

int32_t CSaveLoadBase::PrintForCapture() { return Print(); }
