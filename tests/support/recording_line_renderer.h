// A line renderer for tests that draws nothing and records what the text
// writer asks of it: each rendered line's glyphs and colours, and each drawn
// part, resolved to the glyph cells it covers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "text/line_renderer.h"

namespace testsupport {

// Builds text bytes from character codes: values above 0xFF are two-byte
// codes (lead byte first), the others single bytes.
std::string CodeText(std::initializer_list<int> codes);

struct DrawnGlyph {
  int x, y;
  uint16_t code;
  uint32_t colour;  // Windows colour value (red in the low byte)
  int size;
  bool operator==(const DrawnGlyph&) const = default;
};

class RecordingLineRenderer : public CLineRenderer {
 public:
  // Lines render cell x count pixels wide (at most maxWidth) and size high.
  explicit RecordingLineRenderer(int maxWidth = 800) : maxWidth_(maxWidth) {}

  void BeginText(int fontSize) override;
  void EndText() override {
    open_ = false;
    ++endCount;
  }
  int32_t RenderLine(const char* source, const uint8_t* glyphs, int count, int red, int green, int blue,
                     int spacing, int32_t shadow, const uint32_t* colours) override;
  void DrawLine(int x, int y, int ox, int oy, int w, int h) override;

  struct Line {
    std::string source;
    std::vector<uint16_t> codes;
    std::vector<uint32_t> colours;  // one per glyph
    bool perGlyphColours;
    int32_t shadow;
  };
  struct Draw {
    int x, y, ox, oy, w, h;
  };
  std::vector<Line> lines;
  std::vector<Draw> draws;
  std::vector<DrawnGlyph> drawn;  // the glyph cells of every draw, in order
  int beginCount = 0;
  int endCount = 0;

 private:
  int maxWidth_;
  int size_ = 0;
  int cell_ = 0;
  bool open_ = false;
};

}  // namespace testsupport
