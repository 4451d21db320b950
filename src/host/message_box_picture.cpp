/*
 * Turns a message into a finished pixel buffer and a list of button rectangles. Make splits the
 * text into lines, sizes the box around them, places the buttons and then calls Draw, which paints
 * from those stored results. After that only the pressed button can change: SetPressed stores its
 * answer and repaints the whole box. ButtonAt tests the same rectangles that Draw paints, so
 * clicks and picture agree.
 */
#include "host/message_box_picture.h"

#include <algorithm>

#include "base/encoding.h"
#include "host/message_box.h"

namespace host {
namespace {

// Half-width cell of the text; a full-width character is two cells wide.
constexpr int kCellWidth = 9, kCellHeight = 18, kLineGap = 5;
constexpr int kMargin = 18;
constexpr int kMaxCells = 64;  // a longer line is wrapped
constexpr size_t kMaxLines = 40;  // the rest of a longer text is left out
constexpr int kCaptionHeight = kCellHeight + 10;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 88, kButtonHeight = 28, kButtonGap = 10;
constexpr int kMinWidth = 240;

constexpr uint32_t kBackground = 0xF0F0F0, kInk = 0x000000, kCaptionStrip = 0x2F4F7F, kCaptionInk = 0xFFFFFF;
constexpr uint32_t kButtonFace = 0xE1E1E1, kButtonPressed = 0xC4D8EE, kButtonEdge = 0x8A8A8A,
                   kDefaultEdge = 0x1E64B4, kIconFace = 0xF2C01E;

// A lead byte that ends the string counts as one byte, so walking the text never steps past its
// end.
int CharBytes(std::string_view s, size_t at) {
  return enc::IsLeadByte(uint8_t(s[at])) && at + 1 < s.size() ? 2 : 1;
}

// Cells of text drawn on one line.
int Cells(std::string_view s) {
  // A character's byte count serves as its cell count too: one byte is one cell, two bytes are
  // two.
  int cells = 0;
  for (size_t i = 0; i < s.size(); i += size_t(CharBytes(s, i))) cells += CharBytes(s, i);
  return cells;
}

}  // namespace

std::unique_ptr<MessageBoxPicture> MessageBoxPicture::Make(std::string_view text, std::string_view caption,
                                                           int type) {
  std::unique_ptr<GlyphFont> font = GlyphFont::Open(enc::GothicFaceName(), kCellHeight, kCellWidth, 400);
  if (!font) return nullptr;
  std::unique_ptr<MessageBoxPicture> box(new MessageBoxPicture);
  box->font_ = std::move(font);
  // The lines are kept as offsets into this copy, so Draw can run again after the caller's text is
  // gone.
  box->text_ = std::string(text);
  box->caption_ = std::string(caption);
  box->warning_ = (type & 0xF0) == kMbIconWarning;

  // Lines at the text's own breaks ("\r\n" or "\n"), wrapped at whole characters.
  const std::string_view all = box->text_;
  int widest = 0;
  size_t at = 0;
  // Both loops test at their end, so an empty line or an empty text still yields an entry;
  // textHeight below relies on at least one. A closing line break adds a blank line: "A\n" gives
  // lines of 1 and 0 bytes.
  do {
    size_t end = all.find('\n', at);
    if (end == std::string_view::npos) end = all.size();
    size_t stop = end > at && all[end - 1] == '\r' ? end - 1 : end;
    size_t start = at;
    do {
      int cells = 0;
      size_t i = start;
      // A two-cell character that would straddle the limit moves whole to the next line: after 63
      // cells, 63 + 2 exceeds 64.
      while (i < stop && cells + CharBytes(all, i) <= kMaxCells) {
        cells += CharBytes(all, i);
        i += size_t(CharBytes(all, i));
      }
      box->lines_.push_back({0, start, i - start});
      widest = std::max(widest, cells);
      start = i;
    } while (start < stop && box->lines_.size() < kMaxLines);
    at = end + 1;
  } while (at <= all.size() && box->lines_.size() < kMaxLines);

  // Draw works out this left edge again, so the two must change together.
  const int textLeft = kMargin + (box->warning_ ? kIconSize + kMargin : 0);
  const int textTop = kCaptionHeight + kMargin;
  const int textHeight = int(box->lines_.size()) * (kCellHeight + kLineGap) - kLineGap;
  const int count = (type & 0xF) == kMbYesNo ? 2 : 1;
  const int rowWidth = count * kButtonWidth + (count - 1) * kButtonGap;
  // The widest need wins. With a short caption, ten cells of text need 18 + 90 + 18 = 126 and a
  // lone button 88 + 36 = 124, so the minimum of 240 holds.
  box->width_ = std::max({kMinWidth, textLeft + widest * kCellWidth + kMargin, rowWidth + 2 * kMargin,
                          Cells(caption) * kCellWidth + 2 * kMargin});
  const int buttonTop = textTop + std::max(textHeight, box->warning_ ? kIconSize : 0) + kMargin;
  box->height_ = buttonTop + kButtonHeight + kMargin;
  for (size_t i = 0; i < box->lines_.size(); ++i) box->lines_[i].y = textTop + int(i) * (kCellHeight + kLineGap);
  const int left = (box->width_ - rowWidth) / 2;
  if (count == 2) {
    // The order matters: EnterAnswer takes the first button and EscapeAnswer the last.
    box->buttons_ = {{kIdYes, left, buttonTop, kButtonWidth, kButtonHeight},
                     {kIdNo, left + kButtonWidth + kButtonGap, buttonTop, kButtonWidth, kButtonHeight}};
  } else {
    box->buttons_ = {{kIdOk, left, buttonTop, kButtonWidth, kButtonHeight}};
  }
  box->Draw();
  return box;
}

// Right and bottom edges lie outside a button, matching the pixels that fill covers.
int MessageBoxPicture::ButtonAt(int x, int y) const {
  for (const Button& b : buttons_)
    if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) return b.answer;
  return 0;
}

void MessageBoxPicture::SetPressed(int answer) {
  if (answer == pressed_) return;
  pressed_ = answer;
  Draw();
}

void MessageBoxPicture::Draw() {
  pixels_.assign(size_t(width_) * size_t(height_), kBackground);
  auto fill = [this](int x, int y, int w, int h, uint32_t colour) {
    for (int row = std::max(y, 0); row < std::min(y + h, height_); ++row)
      std::fill(pixels_.begin() + row * width_ + std::max(x, 0), pixels_.begin() + row * width_ + std::min(x + w, width_),
                colour);
  };
  auto frame = [&fill](int x, int y, int w, int h, int thickness, uint32_t colour) {
    fill(x, y, w, thickness, colour);
    fill(x, y + h - thickness, w, thickness, colour);
    fill(x, y, thickness, h, colour);
    fill(x + w - thickness, y, thickness, h, colour);
  };
  auto write = [this](std::string_view s, uint32_t colour, int x, int y) {
    font_->DrawText(reinterpret_cast<const uint8_t*>(s.data()), s.size(), colour, pixels_.data(), width_, height_, x, y);
  };

  fill(0, 0, width_, kCaptionHeight, kCaptionStrip);
  write(caption_, kCaptionInk, kMargin, (kCaptionHeight - kCellHeight) / 2);
  frame(0, 0, width_, height_, 1, kButtonEdge);

  const int textLeft = kMargin + (warning_ ? kIconSize + kMargin : 0);
  if (warning_) {
    // A warning triangle with an exclamation mark.
    const int top = kCaptionHeight + kMargin;
    for (int row = 0; row < kIconSize; ++row) {
      // Widens by two pixels every second row: row 0 is 2 pixels wide, row 31 is 34.
      const int half = (row + 1) / 2 + 1;
      fill(kMargin + kIconSize / 2 - half, top + row, 2 * half, 1, kIconFace);
    }
    write("!", kInk, kMargin + kIconSize / 2 - kCellWidth / 2, top + kIconSize - kCellHeight - 2);
  }
  for (const Line& line : lines_) write(std::string_view(text_).substr(line.start, line.length), kInk, textLeft, line.y);

  for (const Button& b : buttons_) {
    // With pressed_ at 0 no button matches, since the answers are non-zero.
    fill(b.x, b.y, b.w, b.h, b.answer == pressed_ ? kButtonPressed : kButtonFace);
    const bool isDefault = b.answer == EnterAnswer();
    frame(b.x, b.y, b.w, b.h, isDefault ? 2 : 1, isDefault ? kDefaultEdge : kButtonEdge);
    const std::string_view label = b.answer == kIdYes ? "Yes" : b.answer == kIdNo ? "No" : "OK";
    write(label, kInk, b.x + (b.w - Cells(label) * kCellWidth) / 2, b.y + (b.h - kCellHeight) / 2);
  }
}

}  // namespace host
