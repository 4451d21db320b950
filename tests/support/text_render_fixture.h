// A screen buffer, a game folder holding the special-glyph picture and a font
// renderer over them, for tests of text rendering in either build.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/screen_buffer.h"
#include "support/game_folder_fixture.h"
#include "text/font_renderer.h"
#include "text/text_writer.h"

namespace testsupport {

// dwq\sys\spfont24.dwq with 20 cells of 50 x 48: cell n is ink (white) in
// its rows n .. 47 - n and columns 2 .. 47, the rest black.
void WriteSpecialGlyphPicture(const TempGameFolder& dir);

struct TextRenderFixture {
  TempGameFolder dir;
  RecordedBoxes boxes;
  CScreenBuffer screen{800, 600};
  std::unique_ptr<CFontRenderer> renderer;
  std::unique_ptr<CTextWriter> writer;

  explicit TextRenderFixture(const char* face = nullptr);
  // Renders one line of text (the writer's layout) and returns the renderer's
  // answer (width | height << 16).
  int32_t Render(const std::string& text, int size, int red = 255, int green = 255, int blue = 255,
                 int spacing = 0, int32_t shadow = -1);
  // FNV-1a over the last strip's w x h pixels and alpha.
  uint64_t StripChecksum(int w, int h) const;
  // Writes the screen's top-left w x h to a PNG when the variable names a folder.
  void WriteSampleIfAsked(const char* variable, const char* fileName, int w, int h) const;
};

}  // namespace testsupport
