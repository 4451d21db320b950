// The font renderer: turns a line of glyph codes into a strip of pixels with
// alpha and draws parts of it into the screen buffer. System fonts are drawn
// as on/off ink at twice the size and reduced 2x2 into coverage levels; a
// loaded bitmap font of the line's size is drawn as it stands. Rendered lines
// are kept in a line cache.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/aligned_buffer.h"
#include "text/line_cache.h"
#include "text/line_renderer.h"

class CBitmapFont;
class CPicture;
namespace host {
class GlyphFont;
}

class CFontRenderer : public CLineRenderer {
 public:
  static constexpr int kMaxFontSize = 64;
  static constexpr uint32_t kKeyColour = 0x505050;    // the background of the drawing surface
  static constexpr uint32_t kStripFill = 0xC0E080;    // the colour of the strip's clear pixels
  static constexpr int kSurfaceRows = 128;
  static constexpr int kStripRows = 64;

  // The game's font choices, set before the renderer is made: the configured
  // face (256 bytes, initially the build's gothic face) and whether it is
  // used, and the mincho choice that makes the mincho face the fall-back.
  static void SetConfiguredFace(const char* face);
  static const char* GetConfiguredFace();
  static void UseConfiguredFace(bool on);
  static void SetMinchoChoice(bool on);

  // For the screen buffer's size; `face` null takes the configured choices.
  explicit CFontRenderer(const char* face = nullptr);
  ~CFontRenderer() override;
  CFontRenderer(const CFontRenderer&) = delete;
  CFontRenderer& operator=(const CFontRenderer&) = delete;

  void BeginText(int fontSize) override;
  void EndText() override { textOpen_ = false; }
  int32_t RenderLine(const char* source, const uint8_t* glyphs, int count, int red, int green, int blue,
                     int spacing, int32_t shadow, const uint32_t* colours) override;
  void DrawLine(int x, int y, int ox, int oy, int w, int h) override;

  // Reads kel\<name>.mft; it becomes the font of lines of its glyph size. 1.
  int LoadBitmapFont(const char* name);

  // The strip of the last line rendered (pixels and alpha, rows of the
  // screen width), for inspection.
  const uint32_t* GetStripPixels() const;
  const uint8_t* GetStripAlpha() const;
  int GetStripStride() const { return width_; }
  const CLineCache& GetLineCache() const { return cache_; }
  const char* GetPrimaryFace() const { return primaryFace_; }
  const char* GetFallbackFace() const { return fallbackFace_; }
  // The family of the font drawn at a size (UTF-8), empty when none.
  const char* GetFontFamily(int size) const;

 private:
  struct Pass;
  host::GlyphFont* FontOf(int size);
  void ClearSurface(int width, int rows);
  // Reduces the surface's 2x2 blocks into the strip's w x h pixels; with
  // inkOnly, blocks without ink leave their strip pixel as it is.
  void Reduce(int w, int h, bool inkOnly);
  void DrawSpecial(int n, int x, int y, uint32_t pixel);
  void DrawBitmapGlyph(uint16_t code, int x, int y, int clipW, int clipH, int limitW, uint32_t pixel);
  void RunPass(const Pass& pass);

  int width_, height_;
  // 2 x width by kSurfaceRows, in whole pages (a page block); null when
  // there was no memory for it, and then no line is drawn.
  host::AlignedBuffer surfaceBlock_;
  uint32_t* surface_ = nullptr;
  std::unique_ptr<CPicture> strip_;
  std::unique_ptr<CPicture> specialGlyphs_;
  std::unique_ptr<host::GlyphFont> fonts_[kMaxFontSize + 1];
  host::GlyphFont* selected_ = nullptr;
  bool textOpen_ = false;
  int size_ = 0;
  std::unique_ptr<CBitmapFont> bitmapFont_;
  int bitmapSize_ = 0;
  char primaryFace_[256] = {};
  char fallbackFace_[256] = {};
  CLineCache cache_;
  int current_ = -1;
};
