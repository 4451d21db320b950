// CGalleryGridBase: the thumbnail grids of the two galleries (the CGs of a
// list and the scenes of a character): pages of bx x by cells with lids,
// thumbnails of what was seen and, as configured, of what was not (dimmed or
// grey), the percentage of the list, its title cell and page numbers, the
// page and back buttons, the highlight of the pointed cell with its piano
// note, and the click that blinks a cell for eight frames before the cell's
// action. Only seen cells answer the pointer. The twins differ in what a
// cell holds, what is printed over it and what a click does.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/common_general.h"
#include "graphics/picture.h"
#include "ui/click_countdown.h"
#include "ui/hover_tracker.h"
#include "ui/paged_grid.h"

class CNumberDisplay;
class CPageCounter;

class CGalleryGridBase : public CCommonGeneral {
 public:
  enum CellState : int32_t { kNoItem = -1, kHidden = 0, kUnseenShown = 1, kSeen = 2 };
  struct Traits {
    const char* section;
    int32_t mode;
    const char* backgroundName;
    const char* addName;
    const char* pianoKey;
    const char* pageFontName;
    // The scene grid draws every lid with its mask and the grey thumbnails without.
    bool sceneStyle;
  };
  static constexpr int32_t kClickTime = 8;
  static constexpr int32_t kPianoMute = 3;
  static constexpr int32_t kPercentCell = 12, kSlashCell = 11;

  CGalleryGridBase(CCommonGame* game, const Traits& traits, int32_t titleCount);
  ~CGalleryGridBase() override;

  int32_t Calc() override;
  int32_t Print() override;
  int32_t PrintForCapture() override { return Print(); }
  virtual void Release();

  int32_t GetPage() const { return page_; }
  int32_t GetPageCount() const { return pageCount_; }
  int32_t GetPercent() const { return percent_; }
  int32_t GetCellCount() const { return grid_.GetCellsPerPage(); }
  int32_t GetCellState(int32_t n) const;
  Point GetCellPosition(int32_t n) const { return grid_.GetCellPosition(n); }
  int32_t GetHovered() const { return hover_.GetCurrent(); }
  int32_t GetClicked() const { return click_.IsRunning() ? click_.GetTarget() : -1; }
  // The cell under the point that answers it (one seen), or -1.
  int32_t HitTest(int32_t x, int32_t y) const;
  const CPicture* GetThumbnail(int32_t n) const;

 protected:
  // The items of the list: CG entries or scenes.
  virtual int32_t ItemCount() const = 0;
  // The state of the cell that shows the item; a thumbnail goes into the picture.
  virtual int32_t LoadCell(int32_t item, CPicture* thumbnail) = 0;
  // What the twin prints over a cell after its thumbnail.
  virtual void PrintCellExtras(int32_t, Point) {}
  // The row of the title picture: the list or the character.
  virtual int32_t TitleIndex() const = 0;
  // The click time of the cell has run out.
  virtual int32_t OnCellChosen(int32_t cell) = 0;
  // After the hover was brought up to date (changed: 1 when it moved).
  virtual void OnHover(int32_t) {}

  // The page shown, its count from the items, given to the page buttons.
  void SetPages(int32_t page);
  // The common end of Init: pictures, hover, page buttons, no click.
  void FinishInit();
  void LoadPage();
  void PrintCells();
  int32_t ItemOfCell(int32_t n) const { return grid_.ItemOf(page_, n); }

  CPagedGrid grid_;
  int32_t page_ = 0, pageCount_ = 1;
  int32_t percent_ = 0;
  int32_t picMustPrintPercent_ = 0, miniPicTransFlag_ = 0;
  int32_t pianoMute_ = 0;
  CHoverTracker hover_;
  int32_t hoverChanged_ = 0;
  CClickCountdown click_;

 private:
  const CConfigFile& ReadSettings(const Traits& traits);
  void PrintCell(int32_t n);
  void PrintHighlight(Point cell);
  void PrintPercent();
  void PrintListTitle();
  void PrintOverlays();
  void ShowPage(int32_t page);

  Traits traits_;
  int32_t titleCount_;
  struct Settings {
    int32_t pianoFlag = 0;
    int32_t addPicFlag = 0, addPercent = 0, addX = 217, addY = 26, addW = 355, addH = 22, addColumns = 1, addRows = 1;
    std::string addName;
    int32_t sizeX = 133, sizeY = 100, picX = 0, picY = 0, picW = 0, picH = 0;
    int32_t cursorX = 0, cursorY = 0, cursorW = 0, cursorH = 0;
    int32_t futaFlag = 1;
    int32_t selectMode = 1, selectPercent = 50, color[3] = {230, 0, 50}, cursorType = 0;
    int32_t percentFlag = 1, percentW = 16, percentH = 22, percentNext = 16, percentX = 688, percentY = 25;
    int32_t selectSound = 1;
  } s_;
  CPicture* futa_ = nullptr;
  CPicture* cursor_ = nullptr;
  CPicture addPicture_;
  std::unique_ptr<CNumberDisplay> percentDigits_;
  std::unique_ptr<CPageCounter> pageCounter_;
  std::vector<std::unique_ptr<CPicture>> thumbnails_;
  std::vector<int32_t> states_;
};
