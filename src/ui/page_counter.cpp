/*
 * Reads the layout of a page number, its maximum and a slash once, then redraws them on request.
 * In the constructor the order of reads matters, since later defaults are worked out from earlier
 * values: the step from the font width, the slash and maximum places from page place, digits and
 * step. Both number displays cut their cells from the one picture held here.
 */
#include "ui/page_counter.h"

#include <algorithm>
#include <string>

#include "text/config_file.h"
#include "ui/restore_rect.h"

namespace {
constexpr int32_t kSlashCell = 11;
// Digit counts beyond what a page number needs are held here, so that the
// background rectangles stay small.
constexpr int32_t kMaxDigits = 10;
}  // namespace

CPageCounter::CPageCounter(CTextTable* table, CPicture* background, const char* defaultFont)
    : background_(background) {
  CConfigFile config;
  config.SetTable(table);
  Layout& l = layout_;
  config.GetInt(&l.pageFlag, "pagePrintFlag");
  // Leaves page_ and max_ null, so Print has to make the same check before it uses them.
  if (!l.pageFlag) return;
  config.GetInt(&l.zeroFill, "pageUpZeroPrintFlag");
  config.GetInt(&l.digits, "pageKeta");
  l.digits = std::clamp(l.digits, 1, kMaxDigits);
  config.GetInt(&l.fontWidth, "pageFontSizeX");
  config.GetInt(&l.fontHeight, "pageFontSizeY");
  l.step = l.fontWidth;
  config.GetInt(&l.step, "pageFontNextX");
  config.GetInt(&l.pageX, "pagePrintX");
  config.GetInt(&l.pageY, "pagePrintY");
  std::string name = defaultFont ? defaultFont : "";
  const char* text = nullptr;
  if (config.GetString(&text, "fileNamePageFont") && text) name = text;
  LoadSystemPicture(&digits_, name.c_str());
  config.GetInt(&l.maxFlag, "pageMaxPrintFlag");
  l.maxZeroFill = l.zeroFill;
  config.GetInt(&l.maxZeroFill, "maxPageUpZeroPrintFlag");
  // Leaves one cell for the slash: with pageX 100, two digits and step 21, the page takes 100 and
  // 121, the slash 142 and the maximum starts at 163.
  l.maxX = int32_t(int64_t(l.pageX) + int64_t(l.digits + 1) * l.step);
  l.maxY = l.pageY;
  config.GetInt(&l.maxX, "pageMaxPrintX");
  config.GetInt(&l.maxY, "pageMaxPrintY");
  config.GetInt(&l.maxLeftAlign, "pageMaxLeftAlign");
  config.GetInt(&l.slashFlag, "slashPrintFlag");
  l.slashX = int32_t(int64_t(l.pageX) + int64_t(l.digits) * l.step);
  l.slashY = l.pageY;
  config.GetInt(&l.slashX, "slashPrintX");
  config.GetInt(&l.slashY, "slashPrintY");
  page_ = std::make_unique<CNumberDisplay>(&digits_, l.fontWidth, l.fontHeight, l.digits, l.step, l.zeroFill, 1, 0);
  max_ = std::make_unique<CNumberDisplay>(&digits_, l.fontWidth, l.fontHeight, l.digits, l.step, l.maxZeroFill, 1,
                                          l.maxLeftAlign);
}

void CPageCounter::Print(int32_t page, int32_t max) {
  const Layout& l = layout_;
  if (!l.pageFlag) return;
  const int32_t width = int32_t(int64_t(l.digits) * l.step);
  // The old digits must go first: without zero fill, page 9 after page 10 draws no tens cell, and
  // the old 1 would stay visible.
  if (background_) {
    RestoreRect(background_, l.pageX, l.pageY, width, l.fontHeight);
    if (l.maxFlag) RestoreRect(background_, l.maxX, l.maxY, width, l.fontHeight);
    if (l.slashFlag) RestoreRect(background_, l.slashX, l.slashY, l.fontWidth, l.fontHeight);
  }
  page_->Print(l.pageX, l.pageY, page, -1, 0);
  if (l.maxFlag) max_->Print(l.maxX, l.maxY, max, -1, 0);
  // The slash is cut like a digit, so at font width 21 it comes from x 231 of the top row.
  if (l.slashFlag) page_->PrintDigit(l.slashX, l.slashY, kSlashCell, 0);
}
