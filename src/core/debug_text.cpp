#include "core/debug_text.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/encoding.h"
#include "graphics/screen_buffer.h"
#include "host/glyph_rasterizer.h"

namespace {
// The cells of the window's plain font.
constexpr int kCellHeight = 16, kCellWidth = 8, kWeight = 400;
}  // namespace

CDebugText::CDebugText() = default;
CDebugText::~CDebugText() = default;

void CDebugText::AddLine(const char* text) {
  if (!text) return;
  if (int32_t(lines_.size()) >= kLineCount) lines_.pop_front();
  lines_.emplace_back(text, strnlen(text, kLineBytes - 1));
}

const char* CDebugText::GetLine(int32_t i) const {
  return i >= 0 && i < GetLineCount() ? lines_[size_t(i)].c_str() : nullptr;
}

void CDebugText::DrawText(const std::string& text, int32_t x, int32_t y, uint32_t pixel) {
  if (!fontTried_) {
    fontTried_ = true;
    font_ = host::GlyphFont::Open(enc::GothicFaceName(), kCellHeight, kCellWidth, kWeight);
  }
  uint32_t* screen = GetScreenPixels();
  if (!font_ || !screen) return;
  font_->DrawText(reinterpret_cast<const uint8_t*>(text.data()), text.size(), pixel, screen, GetScreenWidth(),
                  GetScreenHeight(), x, y);
}

void CDebugText::DrawShadowed(const std::string& text, int32_t x, int32_t y) {
  DrawText(text, x + 1, y + 1, 0x000000);
  DrawText(text, x, y, 0xFFFFFF);
}

void CDebugText::Print() {
  Unprint();
  if (title_.empty() && lines_.empty()) return;
  uint32_t* screen = GetScreenPixels();
  if (!screen) return;
  const int32_t bottom = lines_.empty() ? kTitleY + kCellHeight + 1
                                        : kFirstLineY + kLineStep * (GetLineCount() - 1) + kCellHeight + 1;
  savedRows_ = std::min(bottom, GetScreenHeight());
  const size_t pixels = size_t(savedRows_) * size_t(GetScreenWidth());
  saved_.assign(screen, screen + pixels);
  if (!title_.empty()) DrawShadowed(title_, kTitleX, kTitleY);
  for (int32_t i = 0; i < GetLineCount(); ++i)
    DrawShadowed(lines_[size_t(i)], kTitleX, kFirstLineY + kLineStep * i);
  AddUpdateRect(0, 0, GetScreenWidth(), savedRows_);
}

void CDebugText::Unprint() {
  uint32_t* screen = GetScreenPixels();
  if (screen && savedRows_ > 0 && size_t(savedRows_) * size_t(GetScreenWidth()) == saved_.size())
    std::copy(saved_.begin(), saved_.end(), screen);
  savedRows_ = 0;
}
