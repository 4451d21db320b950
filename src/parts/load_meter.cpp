/*
 * Shows a frame's duration as a marker and two digits cut from a font picture. SetStartTime and
 * EndFrame bracket the frame and leave the duration that Print uses when it is given -1; other
 * values are shown in its place.
 */
#include "parts/load_meter.h"

#include <algorithm>

#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "parts/system_picture_cache.h"
#include "text/config_file.h"

namespace {

constexpr int32_t kLargestCell = 1024;
constexpr int32_t kFarthest = 1 << 16;

}  // namespace

CLoadMeter::CLoadMeter(CTextTable* table) {
  CConfigFile settings;
  settings.SetTable(table);
  settings.GetInt(&cellWidth_, "fukaFontSizeX");
  // The key is spelled this way in the settings.
  settings.GetInt(&cellHeight_, "fukaFuntSizeY");
  settings.GetInt(&x_, "fukaPrintX");
  // The default place is the bottom edge, so the cell height must be read first; fukaPrintY then
  // replaces it if set.
  y_ = GetScreenHeight() - cellHeight_;
  settings.GetInt(&y_, "fukaPrintY");
  const char* name = "nekofont";
  settings.GetString(&name, "fukaFileName");
  font_ = FindSystemPicture(name);
  // Settings are outside input: sizes and places that could not be drawn
  // are held to what a screen can show.
  cellWidth_ = std::clamp(cellWidth_, 1, kLargestCell);
  cellHeight_ = std::clamp(cellHeight_, 1, kLargestCell);
  x_ = std::clamp(x_, -kFarthest, kFarthest);
  y_ = std::clamp(y_, -kFarthest, kFarthest);
}

// Cell 19 is column 3 of row 1, so with 16 by 16 cells it is cut from (48, 16).
void CLoadMeter::DrawCell(int32_t cell, int32_t x, int32_t y) {
  font_->BltRect(x, y, cell % kCellsPerRow * cellWidth_, cell / kCellsPerRow * cellHeight_, cellWidth_, cellHeight_,
                 0);
}

void CLoadMeter::Print(int32_t value) {
  // Held to two digits: 0 shows as 01 and 150 as 99.
  const int32_t v = std::clamp(value == -1 ? duration_ : value, 1, 99);
  // The marker changes its look every ten calls.
  blink_ = (blink_ + 1) % 20;
  if (!font_) return;
  const int32_t marker = IsFullUpdate() ? kFullUpdateCell : blink_ > 9 ? kBlinkOnCell : kBlinkOffCell;
  DrawCell(marker, x_, y_);
  DrawCell(kCellsPerRow + v / 10, x_ + kDigitStep, y_);
  DrawCell(kCellsPerRow + v % 10, x_ + 2 * kDigitStep, y_);
  AddUpdateRect(x_, y_, 3 * cellWidth_, cellHeight_);
}
