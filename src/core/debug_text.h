// The debug mode's text over the game picture: the title line (script name
// and the script's two debug titles) and the last debug lines. They are drawn
// into the screen buffer just before the presentation and taken out right
// after it, so that they show in a window, in full screen and headless alike
// and no capture of the screen ever holds them.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace host {
class GlyphFont;
}

class CDebugText {
 public:
  static constexpr int32_t kLineCount = 20;
  static constexpr int32_t kLineBytes = 256;  // with the terminator
  // Where the title and the first line stand; each line is 26 pixels below the
  // last.
  static constexpr int32_t kTitleX = 16, kTitleY = 8, kFirstLineY = 32, kLineStep = 26;

  CDebugText();
  ~CDebugText();
  CDebugText(const CDebugText&) = delete;
  CDebugText& operator=(const CDebugText&) = delete;

  // Keeps at most 255 bytes of the text; past 20 lines the oldest goes.
  void AddLine(const char* text);
  int32_t GetLineCount() const { return int32_t(lines_.size()); }
  const char* GetLine(int32_t i) const;
  // The title of the next Print; empty draws none.
  void SetTitle(std::string title) { title_ = std::move(title); }
  const std::string& GetTitle() const { return title_; }

  // Draws the title and the lines, each in white over a black copy one pixel
  // right and down, first keeping the rows under them.
  void Print();
  // Puts back the rows that the last Print covered.
  void Unprint();
  // The text in the window's plain font into the screen buffer, at its top
  // left.
  void DrawText(const std::string& text, int32_t x, int32_t y, uint32_t pixel);

 private:
  void DrawShadowed(const std::string& text, int32_t x, int32_t y);

  std::deque<std::string> lines_;
  std::string title_;
  std::unique_ptr<host::GlyphFont> font_;
  bool fontTried_ = false;
  int32_t savedRows_ = 0;
  std::vector<uint32_t> saved_;
};
