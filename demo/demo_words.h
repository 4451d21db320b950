// Words drawn into the demo's pictures when the demo is generated: a line of
// UTF-8 text in the face the program itself shows the language in (IPA Gothic
// for Japanese, WenQuanYi Zen Hei for Chinese), found through the host
// layer's glyph rasterizer, at a place, a pixel size and a colour.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "demo/demo_text.h"
#include "support/dwq_writer.h"

namespace host {
class GlyphFont;
}

namespace demo {

// The installed family the words of `language` are drawn in.
const char* WordsFamily(Language language);

class Words {
 public:
  // The face of `language` for lines `size` pixels high (8..200), bold or
  // regular. Null when the family is not installed, with the reason on
  // stderr: the demo's pictures are never drawn without their words.
  static std::unique_ptr<Words> Open(Language language, int size, bool bold = false);
  ~Words();
  Words(const Words&) = delete;
  Words& operator=(const Words&) = delete;

  int Size() const { return size_; }
  // The width of the line in pixels: a character below 0x80 is half the
  // size wide, every other one the size.
  int Width(std::string_view utf8) const;
  // Draws the line with the top-left corner of its first character at (x, y).
  // Ink pixels take `colour` and, where the picture has a mask, full opacity;
  // everything outside the picture is left alone.
  void Draw(testsupport::DwqPicture& p, std::string_view utf8, int x, int y, uint32_t colour);
  // Draws the line centred in the box x0..x1-1 by y0..y1-1.
  void DrawCentred(testsupport::DwqPicture& p, std::string_view utf8, int x0, int y0, int x1, int y1,
                   uint32_t colour);

 private:
  Words(std::unique_ptr<host::GlyphFont> font, int size);
  std::unique_ptr<host::GlyphFont> font_;
  int size_;
};

}  // namespace demo
