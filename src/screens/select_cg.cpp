/*
 * Groups each CG list into entries, counts what the player has seen of them and supplies the cells
 * of a paged thumbnail grid. The constructor builds starts_ for every list once; Init then picks
 * the current list, refills seen_ for it and opens the page with the current CG. The cell methods
 * translate an entry through starts_ into a range of CG indices and look those up in seen_, so
 * they depend on Init having run for list_. Choosing a cell stores a CG index in the game and
 * switches to the viewer.
 */
#include "screens/select_cg.h"

#include <algorithm>
#include <string>

#include "core/common_game.h"
#include "core/mode_table.h"
#include "screens/gallery_layout.h"
#include "ui/number_display.h"

namespace {

const CGalleryGridBase::Traits kTraits = {.section = "SelectCG",
                                          .mode = mode::kSelectCG,
                                          .backgroundName = "cg_bg",
                                          .addName = "cgbg_title",
                                          .pianoKey = "cgPianoSoundFlag",
                                          .pageFontName = "ta_font_sl3",
                                          .sceneStyle = false};

// A lone end mark means zero entries. It must not be empty, because Init calls back() and takes
// end() - 1 on whatever GetEntryStarts returns.
const std::vector<int32_t> kNoEntries = {0};

}  // namespace

CSelectCG::CSelectCG(CCommonGame* game) : CGalleryGridBase(game, kTraits, game->GetCGListCount()) {
  for (int32_t list = 0; list < game->GetCGListCount(); ++list) {
    std::vector<int32_t> starts;
    const int32_t count = game->GetCGCount(list);
    for (int32_t k = 0; k < count; ++k) {
      const char* name = game->GetCGFileName(list, k, 0);
      // The first CG opens an entry even if its name begins with "@", and a CG without a name
      // stands alone. Names a, @b, c, @d give starts 0, 2 and, with the count added below, 4: two
      // entries of two CGs.
      if (k == 0 || !name || name[0] != '@') starts.push_back(k);
    }
    starts.push_back(count);
    starts_.push_back(std::move(starts));
  }
  Difference& d = difference_;
  GetSettingInt(&d.flag, "differencePrintFlag");
  GetSettingInt(&d.byGet, "differencePrintByGetFlag");
  GetSettingInt(&d.sizeX, "differenceFontSizeX");
  GetSettingInt(&d.sizeY, "differenceFontSizeY");
  // The digit width just read serves as the step unless the next key gives another, so this has to
  // stay between the two reads.
  d.nextX = d.sizeX;
  GetSettingInt(&d.nextX, "differenceFontNextX");
  GetSettingInt(&d.x, "differencePrintX");
  GetSettingInt(&d.y, "differencePrintY");
  for (int32_t* v : {&d.nextX, &d.x, &d.y}) gallery::HoldPosition(v);
  for (int32_t* v : {&d.sizeX, &d.sizeY}) gallery::HoldSize(v);
  std::string name = "ta_sl_font3";
  gallery::ReadString(*this, "fileNameDifferenceFont", &name);
  differenceDigits_ =
      std::make_unique<CNumberDisplay>(game->GetCachedPicture(name.c_str(), 0), d.sizeX, d.sizeY, 2, d.nextX, 0, 1, 0);
}

CSelectCG::~CSelectCG() = default;

const std::vector<int32_t>& CSelectCG::GetEntryStarts(int32_t list) const {
  return list >= 0 && list < int32_t(starts_.size()) ? starts_[size_t(list)] : kNoEntries;
}

int32_t CSelectCG::GetSeenVariants(int32_t entry) const {
  const std::vector<int32_t>& starts = GetEntryStarts(list_);
  // The last element of starts is the end mark and not an entry, hence the test on entry + 1.
  if (entry < 0 || entry + 1 >= int32_t(starts.size())) return 0;
  int32_t seen = 0;
  for (int32_t k = starts[size_t(entry)]; k < starts[size_t(entry) + 1]; ++k) seen += seen_[size_t(k)];
  return seen;
}

int32_t CSelectCG::FirstSeen(int32_t entry) const {
  const std::vector<int32_t>& starts = GetEntryStarts(list_);
  if (entry < 0 || entry + 1 >= int32_t(starts.size())) return -1;
  for (int32_t k = starts[size_t(entry)]; k < starts[size_t(entry) + 1]; ++k)
    if (seen_[size_t(k)]) return k;
  return -1;
}

void CSelectCG::Init() {
  // Without lists the upper bound is 0 instead of -1, which keeps the clamp valid, and list 0 then
  // resolves to kNoEntries.
  list_ = std::clamp(game_->GetCurrentCGList(), 0, std::max(int32_t(starts_.size()) - 1, 0));
  game_->ResetFrameTime();
  const std::vector<int32_t>& starts = GetEntryStarts(list_);
  const int32_t count = starts.back();
  seen_.assign(size_t(count), 0);
  int32_t seen = 0;
  for (int32_t k = 0; k < count; ++k) seen += seen_[size_t(k)] = game_->IsCGSeen(list_, k) ? 1 : 0;
  // An empty list divides by 1 and not by 0.
  percent_ = CCommonGame::Percent(seen, std::max(count, 1));
  // The page that holds the current CG.
  const int32_t cg = game_->GetCurrentCG();
  // The search leaves out the end mark, so a CG index past the list falls to the last entry. With
  // starts 0, 2, 4 and CG 3 it stops after the 2, giving entry 1; a negative index gives entry 0.
  const auto after = std::upper_bound(starts.begin(), starts.end() - 1, cg);
  const int32_t entry = after == starts.begin() ? 0 : int32_t(after - starts.begin()) - 1;
  SetPages(entry / grid_.GetCellsPerPage());
  FinishInit();
}

int32_t CSelectCG::LoadCell(int32_t entry, CPicture* thumbnail) {
  const int32_t first = FirstSeen(entry);
  // An entry with nothing seen stays hidden unless picMustPrintPercent_ is set; then its first CG
  // is shown and reported as kUnseenShown.
  const int32_t shown = first >= 0 ? first : picMustPrintPercent_ != 0 ? GetEntryStarts(list_)[size_t(entry)] : -1;
  if (shown < 0) return kHidden;
  const char* name = game_->GetCGFileName(list_, shown, 1);
  // A thumbnail that cannot be loaded leaves its cell empty, never showing
  // the picture the cell had on another page.
  if (!thumbnail->LoadDWQ((std::string("sys\\sm\\sm") + (name ? name : "")).c_str())) thumbnail->Release();
  return first >= 0 ? kSeen : kUnseenShown;
}

void CSelectCG::PrintCellExtras(int32_t cell, Point at) {
  const int32_t entry = ItemOfCell(cell);
  const std::vector<int32_t>& starts = GetEntryStarts(list_);
  const int32_t n = starts[size_t(entry) + 1] - starts[size_t(entry)], s = GetSeenVariants(entry);
  const Difference& d = difference_;
  // Bit 1 of the flag turns the counts on, bit 2 extends them to entries of a single CG, and byGet
  // to entries with none seen. With the defaults 1 and 0, an entry of three CGs shows its counts
  // once one is seen.
  if (!(d.flag & 1) || !((d.flag & 2) || n >= 2) || !(d.byGet || s > 0)) return;
  // With a step of 21 the slash stands at x + 42; a total of 5 is printed from x + 42, a total of
  // 12 from x + 63.
  const int32_t x = at.x + d.x, y = at.y + d.y, step = d.nextX;
  differenceDigits_->Print(x, y, s, -1, 0);
  differenceDigits_->PrintDigit(x + 2 * step, y, kSlashCell, 0);
  // A one-digit total lands on the same cell as the last digit of two.
  differenceDigits_->Print(n < 10 ? x + 2 * step : x + 3 * step, y, n, -1, 0);
}

int32_t CSelectCG::OnCellChosen(int32_t cell) {
  game_->SetCurrentCG(FirstSeen(ItemOfCell(cell)));
  game_->ResetFrameTime();
  return EndMode(mode::kPrintCG);
}
