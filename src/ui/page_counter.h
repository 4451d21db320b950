// CPageCounter: the page number of a paged screen, with the page count and a
// slash between them when configured, drawn with digit cells from one
// picture (digits 0-9, the slash in cell 11). Its keys are read from the
// owning screen's section.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/picture.h"
#include "ui/number_display.h"

class CTextTable;

class CPageCounter {
 public:
  // Without pagePrintFlag nothing else is read and nothing is drawn. The
  // digits come from fileNamePageFont, else from the default font.
  CPageCounter(CTextTable* table, CPicture* background, const char* defaultFont = "ta_font_sl3");
  CPageCounter(const CPageCounter&) = delete;
  CPageCounter& operator=(const CPageCounter&) = delete;

  void Print(int32_t page, int32_t max);

  struct Layout {
    int32_t pageFlag = 0, zeroFill = 0, digits = 2;
    int32_t fontWidth = 21, fontHeight = 27, step = 21;
    int32_t pageX = 0, pageY = 0;
    int32_t maxFlag = 0, maxZeroFill = 0, maxX = 0, maxY = 0, maxLeftAlign = 0;
    int32_t slashFlag = 0, slashX = 0, slashY = 0;
  };
  const Layout& GetLayout() const { return layout_; }
  CPicture* GetDigitPicture() { return &digits_; }

 private:
  Layout layout_;
  CPicture digits_;
  std::unique_ptr<CNumberDisplay> page_, max_;
  CPicture* background_;
};
