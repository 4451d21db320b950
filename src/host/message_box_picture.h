// The look of a message box that the program draws itself: the caption in a
// strip at the top, the text (its own line breaks kept, long lines wrapped)
// and a row of buttons, drawn with the game's glyph rasterizer in the build's
// gothic face, so that every text the game can show is readable whatever
// fonts the window system has.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/glyph_rasterizer.h"

namespace host {

class MessageBoxPicture {
 public:
  struct Button {
    int answer;  // kIdOk, kIdYes or kIdNo
    int x, y, w, h;
  };

  // Lays the box out and draws it; null when the gothic face cannot be opened.
  // Text and caption are in the build's encoding; type is kMbOk or kMbYesNo,
  // with or without the warning icon.
  static std::unique_ptr<MessageBoxPicture> Make(std::string_view text, std::string_view caption, int type);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Rows of Width() pixels, red in bits 16-23.
  const std::vector<uint32_t>& Pixels() const { return pixels_; }
  const std::vector<Button>& Buttons() const { return buttons_; }

  // The answer of the button under (x, y), or 0.
  int ButtonAt(int x, int y) const;
  // Enter's answer (OK, Yes) and that of Esc and the close box (OK, No).
  int EnterAnswer() const { return buttons_.front().answer; }
  int EscapeAnswer() const { return buttons_.back().answer; }
  // Draws the button of that answer pressed (or none with 0).
  void SetPressed(int answer);

 private:
  MessageBoxPicture() = default;
  void Draw();

  int width_ = 0, height_ = 0;
  std::vector<uint32_t> pixels_;
  std::vector<Button> buttons_;
  int pressed_ = 0;
  bool warning_ = false;
  struct Line {
    int y;
    size_t start, length;  // bytes of text_
  };
  std::string text_, caption_;
  std::vector<Line> lines_;
  std::unique_ptr<GlyphFont> font_;
};

}  // namespace host
