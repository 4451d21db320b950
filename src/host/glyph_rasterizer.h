// The system fonts of the text renderer: faces found by name through
// fontconfig and drawn by FreeType as on/off ink into a 32-bit surface, the way
// the renderer's double-size drawing expects a system font call to draw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace host {

class GlyphFont {
 public:
  // Opens the face `face` (a family name in the build's encoding) for cells of
  // cellHeight rows whose half-width characters are cellWidth pixels wide:
  // ascent plus descent fill the cell height, and a full-width character is
  // 2 x cellWidth wide. A weight of 600 and above is drawn bold (emboldened
  // when the face has no bold of its own). The build's own gothic and mincho
  // face names stand for the installed families of the build. Null when no
  // installed font has that family or the sizes are not positive.
  static std::unique_ptr<GlyphFont> Open(const char* face, int cellHeight, int cellWidth, int weight);
  ~GlyphFont();
  GlyphFont(const GlyphFont&) = delete;
  GlyphFont& operator=(const GlyphFont&) = delete;

  // Draws `length` bytes of text in the build's encoding as one line whose
  // first cell has its top-left corner at (x, y): full-width characters
  // advance 2 x cellWidth, one-byte ones cellWidth. Ink pixels become `pixel`,
  // every other pixel is left as it is, and nothing outside the width x height
  // surface is touched. Characters that do not decode or that the face lacks
  // draw nothing.
  void DrawText(const uint8_t* text, size_t length, uint32_t pixel, uint32_t* surface, int width,
                int height, int x, int y);

  // Draws UTF-8 text the way DrawText draws the build's encoding, for words
  // that are not in the build's encoding: a code point below 0x80 advances
  // cellWidth, every other one 2 x cellWidth. A malformed byte draws
  // nothing and advances as a full-width character.
  void DrawUtf8(std::string_view text, uint32_t pixel, uint32_t* surface, int width, int height, int x, int y);
  // The pixels DrawUtf8 advances over `text`.
  int Utf8Width(std::string_view text) const;

  // The family drawn (UTF-8).
  const std::string& Family() const;

  struct Impl;

 private:
  explicit GlyphFont(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
