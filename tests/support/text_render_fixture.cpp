/*
 * Sets up text rendering over a temporary game folder and gives tests ways to check the result.
 * Render() passes a line through a real CTextWriter to the fixture's renderer and keeps the
 * answer; StripChecksum() then reads the strip left by that rendering, so it must follow the
 * Render() it is to judge.
 */
#include "support/text_render_fixture.h"

#include <cstdlib>
#include <vector>

#include "support/dwq_writer.h"
#include "support/png_writer.h"

namespace testsupport {

// Each cell has its own ink height, so a test can tell them apart: cell 1 inks 46 rows, cell 20
// only rows 20 to 27.
void WriteSpecialGlyphPicture(const TempGameFolder& dir) {
  DwqPicture p;
  p.width = 1000;
  p.height = 48;
  p.pixels.assign(size_t(p.width * p.height), 0);
  for (int n = 1; n <= 20; ++n)
    for (int y = n; y < 48 - n; ++y)
      for (int x = 2; x < 48; ++x) p.pixels[size_t(y * p.width + 50 * (n - 1) + x)] = 0xFFFFFF;
  dir.Write("dwq/sys/spfont24.dwq", WriteDwq(p));
}

// The picture is written first so that it is in the folder when the renderer is made.
TextRenderFixture::TextRenderFixture(const char* face) {
  WriteSpecialGlyphPicture(dir);
  renderer = std::make_unique<CFontRenderer>(face);
  writer = std::make_unique<CTextWriter>(renderer.get());
}

int32_t TextRenderFixture::Render(const std::string& text, int size, int red, int green, int blue, int spacing,
                                  int32_t shadow) {
  // Lay the text out as the writer does, but capture the renderer's answer.
  struct Capture : CLineRenderer {
    CFontRenderer* r;
    // Stays 0 if Print() renders no line; with several lines the last answer remains.
    int32_t result = 0;
    void BeginText(int s) override { r->BeginText(s); }
    void EndText() override { r->EndText(); }
    int32_t RenderLine(const char* source, const uint8_t* glyphs, int count, int red, int green, int blue,
                       int spacing, int32_t shadow, const uint32_t* colours) override {
      return result = r->RenderLine(source, glyphs, count, red, green, blue, spacing, shadow, colours);
    }
    void DrawLine(int, int, int, int, int, int) override {}
  } capture;
  capture.r = renderer.get();
  CTextWriter(&capture).Print(0, 0, text.c_str(), size, red, green, blue, spacing, -1, shadow);
  return capture.result;
}

uint64_t TextRenderFixture::StripChecksum(int w, int h) const {
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&](uint8_t b) {
    hash ^= b;
    hash *= 1099511628211ull;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * size_t(renderer->GetStripStride()) + size_t(x);
      const uint8_t a = renderer->GetStripAlpha()[i];
      mix(a);
      // Colour counts only where alpha is not 0, so leftover colour under transparent pixels
      // cannot change the checksum.
      if (a != 0)
        for (int s = 0; s < 32; s += 8) mix(uint8_t(renderer->GetStripPixels()[i] >> s));
    }
  return hash;
}

void TextRenderFixture::WriteSampleIfAsked(const char* variable, const char* fileName, int w, int h) const {
  const char* folder = std::getenv(variable);
  // An unset or empty variable means that no file is written.
  if (folder && *folder) WritePng(std::string(folder) + "/" + fileName, GetScreenPixels(), w, h, GetScreenWidth());
}

}  // namespace testsupport
