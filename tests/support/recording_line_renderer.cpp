/*
 * Keeps the arguments of each call in place of drawing. BeginText fixes the glyph size, RenderLine
 * makes the current line and its cell width, and DrawLine cuts that line into cells, so a draw
 * refers to the line rendered last.
 */
#include "support/recording_line_renderer.h"

#include <algorithm>

namespace testsupport {

std::string CodeText(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) {
    // 0x8140 becomes the bytes 81 40, and 0x41 a single byte.
    if (c > 0xFF) s += char(c >> 8);
    s += char(c & 0xFF);
  }
  return s;
}

void RecordingLineRenderer::BeginText(int fontSize) {
  ++beginCount;
  // A begin inside an open text is counted but keeps the first size.
  if (open_) return;
  open_ = true;
  size_ = std::clamp(fontSize, 1, 64);
}

int32_t RecordingLineRenderer::RenderLine(const char* source, const uint8_t* glyphs, int count, int red,
                                          int green, int blue, int spacing, int32_t shadow,
                                          const uint32_t* colours) {
  Line line{source, {}, {}, colours != nullptr, shadow};
  const uint32_t lineColour = uint32_t(red & 0xFF) | uint32_t(green & 0xFF) << 8 | uint32_t(blue & 0xFF) << 16;
  for (int i = 0; i < count; ++i) {
    // Each glyph takes two bytes, the high one first, so glyphs must hold 2 x count bytes.
    line.codes.push_back(uint16_t(glyphs[2 * i] << 8 | glyphs[2 * i + 1]));
    line.colours.push_back(colours ? colours[i] : lineColour);
  }
  lines.push_back(line);
  cell_ = size_ + spacing;
  // The line has been recorded by now, even when 0 reports that nothing was rendered.
  if (!open_ || count == 0 || cell_ <= 0) return 0;
  const int width = std::min(count * cell_, maxWidth_);
  // Width in the low word, height in the high: three glyphs of size 16 with spacing 2 give 54 and
  // 16, or 0x100036.
  return width | size_ << 16;
}

void RecordingLineRenderer::DrawLine(int x, int y, int ox, int oy, int w, int h) {
  draws.push_back({x, y, ox, oy, w, h});
  if (lines.empty() || cell_ <= 0) return;
  const Line& line = lines.back();
  // A cell cut at the left is listed, one cut at the right is not. With cells of 18, ox 18 and w
  // 36 cover cells 1 and 2, placed 18 and 36 right of x.
  for (int c = std::max(0, ox / cell_); c < (ox + w) / cell_ && c < int(line.codes.size()); ++c)
    drawn.push_back({x + c * cell_, y, line.codes[size_t(c)], line.colours[size_t(c)], size_});
}

}  // namespace testsupport
