// The drawing of a save slot: its area restored from the back picture, the
// base, the file's thumbnail, extra picture, special number, save time,
// game date, comment and version mark, then the highlight.
#include <algorithm>
#include <climits>

#include "base/bytes.h"
#include "graphics/picture.h"
#include "graphics/primitives.h"
#include "graphics/screen_buffer.h"
#include "screens/save_slot.h"
#include "text/text_writer.h"
#include "ui/data_file.h"
#include "ui/number_display.h"

using namespace saverec;

namespace {

constexpr int32_t kColonCell = 10;
constexpr int32_t kSlashCell = 11;

int32_t Get(const uint8_t* record, size_t offset) { return base::LoadI32(record + offset); }

}  // namespace

void CSaveSlot::PrintCell(CPicture* font, int32_t x, int32_t y, int32_t cell, int32_t w, int32_t h) {
  // The cells lie side by side in one row: with w = 16 the colon, cell 10, starts at x = 160.
  // Without a font the separator is left out and the numbers still appear.
  if (font) font->BltRect(x, y, cell * w, 0, w, h, 1);
}

// Paints from back to front, so the order of the steps decides what covers what. Without settings
// there are no sizes or pictures to go by and nothing is drawn.
void CSaveSlot::Print(int32_t kind, int32_t phase) {
  if (!settings_) return;
  const CDataFile::Settings& s = settings_->GetSettings();
  // Source and target are the same coordinates: the back picture is laid out like the screen, and
  // the slot takes back its own part of it.
  if (back_) back_->BltRect(x_, y_, x_, y_, s.areaSizeX, s.areaSizeY, 0);
  if (s.basePrintFlag) {
    CPicture* base = saveScreen_ ? settings_->GetSaveBasePicture() : settings_->GetLoadBasePicture();
    if (base) base->Blt(x_, y_, 1);
  }
  if (hasData_) {
    // A damaged file shows only the base and the version mark, since its status fields were left
    // at zero.
    if (!damaged_) PrintContents();
    PrintVersionMark(x_, y_);
  }
  if (kind > 0) PrintHighlight(kind, phase);
  AddUpdateRect(x_, y_, s.areaSizeX, s.areaSizeY);
}

void CSaveSlot::PrintContents() {
  const CDataFile::Settings& s = settings_->GetSettings();
  if (thumbnail_) {
    const int32_t tx = x_ + s.picPrintX, ty = y_ + s.picPrintY;
    // Types other than 0 and 1 draw no thumbnail.
    if (picPrintType_ == 0) thumbnail_->BltRect(tx, ty, 0, 0, s.picSizeX, s.picSizeY, 0);
    if (picPrintType_ == 1) thumbnail_->BltLuminance(tx, ty, 0, 0, s.picSizeX, s.picSizeY, 0, 255);
  }
  const int32_t special = Get(gameStatus_.data(), kSpecialNumber);
  CPicture* add = settings_->GetAddPicture();
  // With addPicWithSpecialFlag set, a special number below the print limit hides this picture
  // along with the number itself.
  if (s.addPicPrintFlag && add && !(s.addPicWithSpecialFlag && special < s.specialNumberPrintLimit)) {
    // The cell comes from the file: one outside the picture draws nothing,
    // nor does a negative number pick one; a single cell is always (0, 0).
    int64_t column = 0, row = 0;
    const bool picked = !s.addPicMultiFlag || special >= 0;
    if (s.addPicMultiFlag && picked) {
      // At least one column, so the division below cannot be by zero. With 3 columns, special
      // number 7 picks column 1, row 2.
      const int64_t k = std::max(s.addPicMultiNumberX, 1);
      column = special % k;
      row = special / k;
    }
    // Computed in 64 bits because the number comes from the file and the product may exceed 32.
    // Once the start lies inside the picture, the casts to int lose nothing.
    const int64_t sx = column * s.addPicSizeX, sy = row * s.addPicSizeY;
    if (picked && sx >= 0 && sy >= 0 && sx < add->GetWidth() && sy < add->GetHeight())
      add->BltRect(x_ + s.addPicPrintX, y_ + s.addPicPrintY, int(sx), int(sy), s.addPicSizeX, s.addPicSizeY, 1);
  }
  if (s.specialNumberPrintFlag && special >= s.specialNumberPrintLimit && settings_->GetSpecialNumber())
    settings_->GetSpecialNumber()->Print(x_ + s.specialNumberPrintX, y_ + s.specialNumberPrintY, special, -1, 0);
  if (s.saveTimePrintFlag) PrintSaveTime(x_ + s.saveTimePrintX, y_ + s.saveTimePrintY);
  if (s.gameYearPrintFlag || s.gameDatePrintFlag) PrintGameDate(x_ + s.gameTimePrintX, y_ + s.gameTimePrintY);
  if (s.commentPrintFlag && writer_) {
    const char* comment = reinterpret_cast<const char*>(gameStatus_.data() + kComment);
    writer_->Print(x_ + s.commentPrintX, y_ + s.commentPrintY, comment, s.commentFontSize, s.commentColorR,
                   s.commentColorG, s.commentColorB, s.commentSpaceX, -1, s.commentColorShade);
  }
}

// Positions count in steps of n: year at 0, slash at 4, month at 5, slash at 7, day at 8, hour at
// 11, colon at 13, minute at 14. With n = 10 the colon stands at x + 130. The day of the week at
// +12 is passed over, and seconds and milliseconds are not shown.
void CSaveSlot::PrintSaveTime(int32_t x, int32_t y) {
  const CDataFile::Settings& s = settings_->GetSettings();
  CNumberDisplay* four = settings_->GetSaveTime4();
  CNumberDisplay* two = settings_->GetSaveTime2();
  CPicture* font = settings_->GetSaveTimeFont();
  if (!four || !two) return;
  const int32_t n = s.saveTimeFontNextX, w = s.saveTimeFontSizeX, h = s.saveTimeFontSizeY;
  const uint8_t* t = gameStatus_.data() + kSaveTime;
  four->Print(x, y, base::LoadI32(t), -1, 0);
  PrintCell(font, x + 4 * n, y, kSlashCell, w, h);
  two->Print(x + 5 * n, y, base::LoadI32(t + 4), -1, 0);
  PrintCell(font, x + 7 * n, y, kSlashCell, w, h);
  two->Print(x + 8 * n, y, base::LoadI32(t + 8), -1, 0);
  two->Print(x + 11 * n, y, base::LoadI32(t + 16), -1, 0);
  PrintCell(font, x + 13 * n, y, kColonCell, w, h);
  two->Print(x + 14 * n, y, base::LoadI32(t + 20), -1, 0);
}

void CSaveSlot::PrintGameDate(int32_t x, int32_t y) {
  const CDataFile::Settings& s = settings_->GetSettings();
  CNumberDisplay* year = settings_->GetGameYear();
  CNumberDisplay* date = settings_->GetGameDate();
  CPicture* font = settings_->GetGameTimeFont();
  if (!year || !date || gameDate_.empty()) return;
  auto variable = [&](int32_t k) {
    // A variable the game does not know has number -1 and reads as 0. The values start right
    // behind the record header, four bytes each.
    return k >= 0 && k < int32_t(kVariableCount) ? Get(gameDate_.data(), kHeaderBytes + size_t(k) * 4) : 0;
  };
  const int32_t w = s.gameTimeFontSizeX, h = s.gameTimeFontSizeY, n = s.gameTimeFontNextX;
  int32_t dateX = x;
  if (s.gameYearPrintFlag) {
    year->Print(x, y, variable(yearVar_), -1, 0);
    if (s.gameDatePrintFlag) {
      PrintCell(font, x + 4 * w, y, kSlashCell, w, h);
      // The part up to the date is measured in cell widths w, the date itself in steps of n. With
      // w = 12 the date starts at x + 60; without a year it starts at x.
      dateX = x + 5 * w;
    }
  }
  if (s.gameDatePrintFlag) {
    const int32_t d = variable(dateVar_);
    // Month and day share one variable: 1225 is printed as 12 and 25.
    date->Print(dateX, y, d / 100, -1, 0);
    PrintCell(font, dateX + 2 * n, y, kSlashCell, w, h);
    date->Print(dateX + 3 * n, y, d % 100, -1, 0);
  }
}

// Runs for damaged files too, where CheckVersion answers 2 or -1. A file from a newer program gets
// the bad mark if there is no error picture; result 0 draws nothing.
void CSaveSlot::PrintVersionMark(int32_t x, int32_t y) {
  const CDataFile::Settings& s = settings_->GetSettings();
  CPicture* error = settings_->GetErrorPicture();
  CPicture* bad = settings_->GetBadPicture();
  CPicture* old = settings_->GetOldPicture();
  switch (CheckVersion()) {
    case -1:
      if (error)
        error->Blt(x + s.errorPrintX, y + s.errorPrintY, 1);
      else if (bad)
        bad->Blt(x + s.badPrintX, y + s.badPrintY, 1);
      break;
    case 2:
      if (bad) bad->Blt(x + s.badPrintX, y + s.badPrintY, 1);
      break;
    case 1:
      if (old) old->Blt(x + s.oldPrintX, y + s.oldPrintY, 1);
      break;
    default:
      break;
  }
}

void CSaveSlot::PrintHighlight(int32_t kind, int32_t phase) {
  const CDataFile::Settings& s = settings_->GetSettings();
  const int32_t hx = x_ + s.selectPrintX, hy = y_ + s.selectPrintY;
  switch (s.selectPrintMode) {
    case 0:
      // Outside a click the phase is 0 and the highlight is steady. During a click it shows on
      // even phases only, which makes the slot blink.
      if (phase % 2 == 0)
        BlendRect(hx, hy, s.selectSizeX, s.selectSizeY, s.selectColorR, s.selectColorG, s.selectColorB,
                  s.selectPercent);
      break;
    case 1:
      if (phase % 2 == 0)
        if (CPicture* select = settings_->GetSelectPicture()) select->Blt(hx, hy, 1);
      break;
    case 2: {
      // A kind of 4 would give variant 3, the clicked animation of kind 1, so larger kinds are
      // turned away.
      if (kind > 3) break;
      // Variants 0 to 2 are the idle cursors of kinds 1 to 3, and 3 to 5 the clicked ones:
      // overwrite, kind 3, uses 2 and then 5.
      const int32_t variant = phase <= 0 ? kind - 1 : kind + 2;
      CPicture* picture = kind == 1   ? settings_->GetSaveCursorPicture()
                          : kind == 2 ? settings_->GetLoadCursorPicture()
                                      : settings_->GetOverwriteCursorPicture();
      UpdateCursorFrame(variant);
      // The cursor picture has two columns, idle on the left and clicked on the right, with the
      // frames stacked downwards.
      const int32_t x0 = phase <= 0 ? 0 : s.selectSizeX;
      const int32_t w = s.selectSizeX, h = s.selectSizeY;
      if (picture) {
        const int64_t current = int64_t(cursorFrame_) * h, next = int64_t(nextFrame_) * h;
        if (current <= INT_MAX && next <= INT_MAX) {
          // The percentage is the weight of the current frame: at 70 it is mixed with 30 of the
          // next. At either end a plain copy of one frame is enough.
          if (cursorPercent_ >= 100)
            picture->BltRect(hx, hy, x0, int(current), w, h, 1);
          else if (cursorPercent_ <= 0)
            picture->BltRect(hx, hy, x0, int(next), w, h, 1);
          else
            picture->BltCrossFade(hx, hy, x0, int(current), w, h, cursorPercent_, 100 - cursorPercent_, picture,
                                  x0, int(next));
        }
      }
      // Moves on only after the drawing, so each drawn highlight takes one step, even when the
      // picture is missing.
      AdvanceCursor(variant);
      break;
    }
    default:
      break;
  }
}

// Leaves its result in members shared by all variants, so it must be called just before they are
// used. A variant out of range keeps the previous values.
void CSaveSlot::UpdateCursorFrame(int32_t variant) {
  if (variant < 0 || variant >= int32_t(cursors_.size())) return;
  CCursorAnimation& cursor = cursors_[size_t(variant)];
  cursor.UpdateFrame();
  cursorFrame_ = cursor.GetFrame();
  nextFrame_ = cursor.GetNextFrame();
  cursorPercent_ = cursor.GetPercent();
}

void CSaveSlot::AdvanceCursor(int32_t variant) {
  if (variant >= 0 && variant < int32_t(cursors_.size())) cursors_[size_t(variant)].Advance();
}

void CSaveSlot::ResetAnimation() {
  for (CCursorAnimation& cursor : cursors_) cursor.ResetCounter();
}
