/*
 * Draws one page of the game's variables straight into the screen pixels, first copying what lies
 * beneath so that Unprint can put it back. Print calls Unprint before saving, so one copy is
 * enough. The cursor picks the page and the marked row, but moving it draws nothing until the next
 * Print. The panel is a separate rectangle that keeps no copy of the pixels under it.
 */
#include "core/variable_monitor.h"

#include <cstdio>
#include <cstring>

#include "base/encoding.h"
#include "core/common_game.h"
#include "graphics/primitives.h"
#include "graphics/screen_buffer.h"
#include "host/glyph_rasterizer.h"
#include "text/text_table.h"

namespace {

// The cells of the window's plain font.
constexpr int kCellHeight = 16, kCellWidth = 8, kWeight = 400;

}  // namespace

CVariableMonitor::CVariableMonitor(CCommonGame* game, const CTextTable* names) : game_(game), names_(names) {}

CVariableMonitor::~CVariableMonitor() = default;

void CVariableMonitor::FormatRow(const char* name, int32_t value, char* out, size_t size) {
  std::snprintf(out, size, enc::GetBuiltInTexts().monitorLine, name ? name : "", value);
}

uint32_t CVariableMonitor::ValueColour(int32_t value) {
  switch (value) {
    case 0:
      return 0x909090;
    case 1:
      return 0xFFFFFF;
    case 2:
      return 0xFF8000;
    default:
      return 0x0080FF;
  }
}

void CVariableMonitor::DrawText(const char* text, int32_t x, int32_t y, uint32_t pixel) {
  // The attempt is noted before opening, so a font that fails to open is not retried for every
  // string; later calls just draw nothing.
  if (!fontTried_) {
    fontTried_ = true;
    font_ = host::GlyphFont::Open(enc::GothicFaceName(), kCellHeight, kCellWidth, kWeight);
  }
  uint32_t* screen = GetScreenPixels();
  if (!font_ || !screen) return;
  font_->DrawText(reinterpret_cast<const uint8_t*>(text), std::strlen(text), pixel, screen, GetScreenWidth(),
                  GetScreenHeight(), x, y);
}

void CVariableMonitor::Print(int32_t v) {
  // An out-of-range number falls back to the cursor; a valid one is shown without moving it.
  if (v < 0 || v >= kVariables) v = cursor_;
  const int32_t first = v / kRowsPerPage * kRowsPerPage;
  const int32_t marked = v % kRowsPerPage;

  // Must come before the copy below, or the old list would be saved as background.
  Unprint();
  // Starts one pixel above the first row because the coloured text is drawn at rowY - 1.
  int32_t x = kMarkX, y = kFirstRowY - 1, w = GetScreenWidth() - kMarkX,
          h = kRowStep * kRowsPerPage + kCellHeight;
  uint32_t* screen = GetScreenPixels();
  if (!screen || !ClipToScreen(x, y, w, h)) return;
  const int32_t stride = GetScreenWidth();
  saved_.resize(size_t(w) * size_t(h));
  for (int32_t r = 0; r < h; ++r)
    std::memcpy(&saved_[size_t(r) * size_t(w)], screen + size_t(y + r) * size_t(stride) + size_t(x),
                size_t(w) * sizeof(uint32_t));
  savedX_ = x, savedY_ = y, savedW_ = w, savedH_ = h;

  char text[128];
  for (int32_t r = 0; r < kRowsPerPage; ++r) {
    const int32_t n = first + r;
    const int32_t rowY = kFirstRowY + kRowStep * r;
    const int32_t value = n < 100 ? game_->GetSpecialVariable(n) : game_->GetVariable(n);
    const uint32_t colour = ValueColour(value);
    FormatRow(names_ ? names_->GetToken(n) : nullptr, value, text, sizeof text);
    // The black copy, one pixel right and down, goes first so the coloured text covers it.
    DrawText(text, kRowX + 1, rowY, 0);
    DrawText(text, kRowX, rowY - 1, colour);
    if (r == marked) DrawText(enc::GetBuiltInTexts().monitorMark, kMarkX, rowY, colour);
  }
  AddUpdateRect(x, y, w, h);
}

void CVariableMonitor::Unprint() {
  uint32_t* screen = GetScreenPixels();
  // A copy that no longer fits the current screen size is dropped, not written back.
  if (screen && savedW_ > 0 && savedX_ + savedW_ <= GetScreenWidth() && savedY_ + savedH_ <= GetScreenHeight()) {
    const int32_t stride = GetScreenWidth();
    for (int32_t r = 0; r < savedH_; ++r)
      std::memcpy(screen + size_t(savedY_ + r) * size_t(stride) + size_t(savedX_), &saved_[size_t(r) * size_t(savedW_)],
                  size_t(savedW_) * sizeof(uint32_t));
  }
  // Zero sizes make a second call do nothing.
  savedW_ = savedH_ = 0;
}

void CVariableMonitor::PrintPanel() {
  if (!panelShown_) return;
  if (panelPercent_ == 100)
    FillRect(kPanelX, kPanelY, kPanelWidth, kPanelHeight, panelR_, panelG_, panelB_);
  else
    BlendRect(kPanelX, kPanelY, kPanelWidth, kPanelHeight, panelR_, panelG_, panelB_, panelPercent_);
  game_->RequestFullScreenUpdate();
}

void CVariableMonitor::MoveCursor(int32_t delta, int withinPage) {
  const int64_t d = delta;
  if (withinPage) {
    // The remainder keeps the sign in C++, so a page length is added: with 20 rows, row 0 moved by
    // -1 gives -1, then 19.
    const int64_t row = ((cursor_ % kRowsPerPage + d) % kRowsPerPage + kRowsPerPage) % kRowsPerPage;
    cursor_ = int32_t(row) + cursor_ / kRowsPerPage * kRowsPerPage;
  } else {
    cursor_ = int32_t(((cursor_ + d) % kVariables + kVariables) % kVariables);
  }
}

// From 0, four calls show the panel at 25, 50, 75 and 100 percent; the fifth hides it and returns
// to 0.
void CVariableMonitor::StepPanel() {
  panelShown_ = 1;
  panelPercent_ += 25;
  if (panelPercent_ > 100) {
    panelPercent_ = 0;
    panelShown_ = 0;
  }
}
