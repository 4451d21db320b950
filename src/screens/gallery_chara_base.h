// CGalleryCharaBase: the character screens of the two galleries (the CG
// lists and the scene characters), one button per character with its seen
// percentage, the total percentage, a pointed look by picture cell, colour
// blend or cursor picture, and a click that blinks the button for eight
// frames before it opens the character's grid. The twins differ in what
// they count, in the scene screen's heart and triangular layout, and in how
// much a back script draws; each says so through its Traits.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/common_general.h"
#include "ui/click_countdown.h"
#include "ui/hover_tracker.h"
#include "ui/point.h"

class CNumberDisplay;
class CPicture;

class CGalleryCharaBase : public CCommonGeneral {
 public:
  struct Traits {
    const char* section;
    int32_t mode;
    int32_t gridMode;  // the grid a chosen character opens
    const char* backgroundName;
    const char* buttonKey;  // the key of the character picture's file name
    const char* buttonName;
    const char* cursorName;  // default of filenameCursor ("" none)
    int32_t sizeX, sizeY;
    // The scene screen: a back script may draw the whole screen, the skip
    // mode goes on, and the percentages of plain buttons stand in the
    // background.
    bool sceneStyle;
  };
  static constexpr int32_t kClickTime = 8;
  static constexpr int32_t kPercentCell = 12;

  CGalleryCharaBase(CCommonGame* game, const Traits& traits, int32_t count);
  ~CGalleryCharaBase() override;

  void Init() override;
  int32_t Calc() override;
  int32_t Print() override;
  int32_t PrintForCapture() override { return Print(); }
  virtual void Release();

  int32_t GetCount() const { return count_; }
  Point GetButtonPosition(int32_t n) const;
  // Column and row of button n's normal cell in the character picture, in pixels.
  Point GetCellSource(int32_t n) const;
  int32_t GetHovered() const { return hover_.GetCurrent(); }
  int32_t GetChosen() const { return click_.IsRunning() ? click_.GetTarget() : -1; }
  // The first button under the point, or -1.
  int32_t HitTest(int32_t x, int32_t y) const;

 protected:
  virtual int32_t CharaPercent(int32_t n) = 0;
  virtual int32_t TotalPercent() = 0;
  // The chosen character becomes the game's current one.
  virtual void MakeCurrent(int32_t n) = 0;
  // Drawn on the button after its percent (the scene screen's heart).
  virtual void PrintDecoration(int32_t) {}
  // Button positions after the grid and the custom keys.
  std::vector<Point>& Positions() { return positions_; }
  void ReadCustomPositions(int32_t first, int32_t last);

  int32_t pictureMode_ = 0;
  int32_t sizeX_, sizeY_;
  int32_t baseX_ = 0, baseY_ = 0, baseNextX_, baseNextY_ = 0;
  int32_t numberX_;

 private:
  void PrintButton(int32_t n);
  void PrintButtonPointed(int32_t n);
  void PrintPercent(int32_t n);
  int32_t Choose();

  Traits traits_;
  int32_t count_;
  int32_t cursorMode_ = 1, checkOnByPicFlag_ = 0, picNumberX_, cursorPrintType_ = 1;
  int32_t cursorColor_[3] = {128, 0, 255}, cursorPercent_ = 50;
  std::string buttonName_;
  CPicture* cursorPicture_ = nullptr;
  struct PercentLayout {
    int32_t flag = 1, sign = 1, x = 0, y = 0, sizeX = 16, sizeY = 22, nextX = 16;
  };
  PercentLayout total_, chara_;
  std::unique_ptr<CNumberDisplay> totalDigits_, charaDigits_;
  std::vector<Point> positions_;
  CHoverTracker hover_;
  int32_t hoverChanged_ = 0;
  CClickCountdown click_;
};
