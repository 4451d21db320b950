/*
 * Renders a line of two-byte glyphs into a strip of pixels and coverages, and keeps finished lines
 * in a cache. System-font and special glyphs are drawn on a surface of twice the size, which
 * Reduce brings down to the strip; bitmap glyphs go straight into the strip. BeginText has to
 * choose the size before RenderLine can draw a new line. RenderLine leaves the line's cache entry
 * in current_, and DrawLine copies that entry to the screen position it is given.
 */
#include "text/font_renderer.h"

#include <algorithm>
#include <cstring>

#include "base/encoding.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "host/glyph_rasterizer.h"
#include "text/bitmap_font.h"
#include "text/coverage_rows.h"
#include "text/glyph_codes.h"

namespace {

char g_configuredFace[256] = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";  // "ＭＳ ゴシック"
bool g_useConfiguredFace = false;
bool g_minchoChoice = false;

constexpr int kFontWeight = 700;
constexpr int kPreparedSizes[] = {10, 14, 16, 18, 20, 22, 24};
// The special-glyph picture: glyph n in columns 50(n-1) .. 50n-1, rows 0..47.
constexpr int kSpecialCellWidth = 50;
constexpr int kSpecialCellHeight = 48;

void CopyFace(char* out, const char* face) {
  const size_t n = strnlen(face, 255);
  std::memcpy(out, face, n);
  out[n] = 0;
}

// Windows colour value (red in the low byte) to the pixel order (red in bits 16-23).
uint32_t ToPixel(uint32_t colour) {
  // Red and blue change places and green stays: 0x332211 becomes 0x112233.
  return (colour & 0xFF) << 16 | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

uint32_t WindowsColour(int red, int green, int blue) {
  return uint32_t(red & 0xFF) | uint32_t(green & 0xFF) << 8 | uint32_t(blue & 0xFF) << 16;
}

}  // namespace

// One drawing pass over the line's glyphs: the shadow pass one step right and
// down in the shadow colour, or the main pass in the line's colours.
struct CFontRenderer::Pass {
  const uint8_t* glyphs;
  int shown;          // glyphs that start inside the strip
  int cell;           // strip pixels per glyph
  int offset;         // 1 for the shadow pass (2 on the surface), else 0
  uint32_t fontPixel;     // colour of system-font ink
  uint32_t glyphPixel;    // colour of special and bitmap glyphs
  const uint32_t* colours;  // per-glyph Windows colours, or null
  bool bitmap;
  int bitmapExtent;   // glyph pixels drawn in each direction
  int stripWidth;
};

void CFontRenderer::SetConfiguredFace(const char* face) { CopyFace(g_configuredFace, face ? face : ""); }
const char* CFontRenderer::GetConfiguredFace() { return g_configuredFace; }
void CFontRenderer::UseConfiguredFace(bool on) { g_useConfiguredFace = on; }
void CFontRenderer::SetMinchoChoice(bool on) { g_minchoChoice = on; }

CFontRenderer::CFontRenderer(const char* face)
    : width_(GetScreenWidth()),
      height_(GetScreenHeight()),
      strip_(std::make_unique<CPicture>(width_, kStripRows, 1)),
      specialGlyphs_(std::make_unique<CPicture>()),
      cache_(width_, height_) {
  const size_t surfacePixels = size_t(2 * width_) * kSurfaceRows;
  if (surfaceBlock_.Allocate(surfacePixels * 4)) {
    surface_ = reinterpret_cast<uint32_t*>(surfaceBlock_.Data());
    std::fill_n(surface_, surfacePixels, kKeyColour);
  }
  CopyFace(fallbackFace_, g_minchoChoice ? enc::MinchoFaceName() : enc::GothicFaceName());
  // A face given by the caller comes first, then the configured one if it is switched on, then the
  // fallback, which must therefore be filled in before this line.
  CopyFace(primaryFace_, face ? face : g_useConfiguredFace ? g_configuredFace : fallbackFace_);
  for (int size : kPreparedSizes) FontOf(size);
  specialGlyphs_->LoadDWQ("sys\\spfont24");
}

CFontRenderer::~CFontRenderer() = default;

host::GlyphFont* CFontRenderer::FontOf(int size) {
  // Fonts are opened on first use and kept by size. When neither face opens, the entry stays null
  // and the next call tries again. The size indexes the array unchecked, so callers clamp it
  // first.
  if (!fonts_[size]) {
    fonts_[size] = host::GlyphFont::Open(primaryFace_, 2 * size, size, kFontWeight);
    if (!fonts_[size]) fonts_[size] = host::GlyphFont::Open(fallbackFace_, 2 * size, size, kFontWeight);
  }
  return fonts_[size].get();
}

const char* CFontRenderer::GetFontFamily(int size) const {
  size = std::clamp(size, 1, kMaxFontSize);
  return fonts_[size] ? fonts_[size]->Family().c_str() : "";
}

const uint32_t* CFontRenderer::GetStripPixels() const { return strip_->GetPixels(); }
const uint8_t* CFontRenderer::GetStripAlpha() const { return strip_->GetMask(); }

void CFontRenderer::BeginText(int fontSize) {
  // While a text is open its size is fixed; a second call changes nothing.
  if (textOpen_) return;
  const int size = std::clamp(fontSize, 1, kMaxFontSize);
  if (size != size_) {
    size_ = size;
    // A size without a font keeps the font selected before.
    if (host::GlyphFont* font = FontOf(size)) selected_ = font;
  }
  textOpen_ = true;
}

int CFontRenderer::LoadBitmapFont(const char* name) {
  bitmapFont_ = std::make_unique<CBitmapFont>(name);
  // A font that could not be read has size 0, which no text size matches because BeginText clamps
  // to at least 1, so such text stays with the system font.
  bitmapSize_ = bitmapFont_->GetSize();
  return 1;
}

void CFontRenderer::ClearSurface(int width, int rows) {
  const size_t stride = size_t(2 * width_);
  for (int y = 0; y < rows; ++y) std::fill_n(&surface_[size_t(y) * stride], size_t(width), kKeyColour);
}

void CFontRenderer::Reduce(int w, int h, bool inkOnly) {
  const size_t stride = size_t(2 * width_);
  uint32_t* pixels = strip_->GetPixels();
  uint8_t* alpha = strip_->GetMask();
  for (int y = 0; y < h; ++y) {
    const uint32_t* top = &surface_[size_t(2 * y) * stride];
    text_rows::ReduceRow(top, top + stride, w, kKeyColour, inkOnly, pixels + size_t(y) * size_t(width_),
                         alpha + size_t(y) * size_t(width_));
  }
}

void CFontRenderer::DrawSpecial(int n, int x, int y, uint32_t pixel) {
  const CPicture& pic = *specialGlyphs_;
  // The picture must reach to the end of column 50n - 1, or the reads below would leave its rows.
  if (n < 1 || n > glyphs::kLastSpecialGlyph || !pic.IsLoaded() || pic.IsPaletteKept() ||
      pic.GetWidth() < kSpecialCellWidth * n || pic.GetHeight() < kSpecialCellHeight)
    return;
  // The 50 x 48 cell of size 24, scaled by nearest neighbour to other sizes.
  const int w = 2 * size_ + 2, h = 2 * size_;
  const size_t stride = size_t(2 * width_);
  const uint32_t* src = pic.GetPixels() + kSpecialCellWidth * (n - 1);
  for (int row = 0; row < h; ++row) {
    const int sy = y + row;
    if (sy < 0 || sy >= kSurfaceRows) continue;
    // At size 24 the target is 50 x 48 and maps one to one. At size 10 it is 22 x 20, so row 10
    // reads source row 10 * 48 / 20 = 24 and column 11 reads 11 * 50 / 22 = 25.
    const uint32_t* srcRow = src + size_t(row * kSpecialCellHeight / h) * size_t(pic.GetWidth());
    uint32_t* dst = &surface_[size_t(sy) * stride];
    for (int col = 0; col < w; ++col) {
      const int sx = x + col;
      // The picture serves only as a shape: a source pixel that is not black sets the target to
      // the pass's colour.
      if (sx >= 0 && sx < 2 * width_ && (srcRow[col * kSpecialCellWidth / w] & 0xFFFFFF)) dst[sx] = pixel;
    }
  }
}

void CFontRenderer::DrawBitmapGlyph(uint16_t code, int x, int y, int clipW, int clipH, int limitW, uint32_t pixel) {
  const uint8_t* glyph = bitmapFont_->GetGlyph(code);
  uint32_t* pixels = strip_->GetPixels();
  uint8_t* alpha = strip_->GetMask();
  // The clip extents must not exceed the bitmap font's size, since they index the glyph directly;
  // RenderLine ensures it by using bitmap mode only when both sizes are equal.
  for (int gy = 0; gy < clipH; ++gy) {
    const int ty = y + gy;
    if (ty < 0 || ty >= size_) continue;
    for (int gx = 0; gx < clipW; ++gx) {
      const int tx = x + gx;
      const uint8_t coverage = glyph[size_t(gy) * size_t(bitmapSize_) + size_t(gx)];
      if (tx < 0 || tx >= limitW || coverage == 0) continue;
      // Coverage replaces what the strip held and is not blended with it. Pixels of coverage 0
      // were skipped above, so the shadow shows through there.
      alpha[size_t(ty) * size_t(width_) + size_t(tx)] = coverage;
      pixels[size_t(ty) * size_t(width_) + size_t(tx)] = pixel;
    }
  }
}

void CFontRenderer::RunPass(const Pass& p) {
  uint32_t lastColour = 0;
  uint32_t fontPixel = p.fontPixel, glyphPixel = p.glyphPixel;
  for (int i = 0; i < p.shown; ++i) {
    const uint8_t* g = p.glyphs + 2 * i;
    // The test for glyph 0 is needed because lastColour starts at 0, which is also the value of
    // black.
    if (p.colours && (i == 0 || p.colours[i] != lastColour)) {
      lastColour = p.colours[i];
      fontPixel = glyphPixel = ToPixel(lastColour);
    }
    const int x = i * p.cell;
    if (g[0] == glyphs::kSpecialLead) {
      DrawSpecial(g[1], 2 * (x + p.offset), 2 * p.offset, glyphPixel);
    } else if (p.bitmap) {
      DrawBitmapGlyph(uint16_t(g[0] << 8 | g[1]), x + p.offset, p.offset, p.bitmapExtent, p.bitmapExtent,
                      p.stripWidth, glyphPixel);
    } else if (selected_) {
      selected_->DrawText(g, 2, fontPixel, surface_, 2 * width_, kSurfaceRows, 2 * (x + p.offset),
                          2 * p.offset);
    }
  }
}

int32_t CFontRenderer::RenderLine(const char* source, const uint8_t* glyphs, int count, int red, int green, int blue,
                                  int spacing, int32_t shadow, const uint32_t* colours) {
  // Missing channels follow the one before: -1, -1, -1 gives white, and 128, -1, -1 gives the grey
  // 128, 128, 128.
  if (red == -1) red = 255;
  if (green == -1) green = red;
  if (blue == -1) blue = green;
  if (colours && count > 0) {
    red = int(colours[0] & 0xFF);
    green = int((colours[0] >> 8) & 0xFF);
    blue = int((colours[0] >> 16) & 0xFF);
  }
  // The key holds the source text and the first colour, but not the glyph codes, the count or the
  // later colours. Lines that differ only in those share an entry, so source has to tell them
  // apart.
  const LineKey key{source ? source : "", size_, red, green, blue, spacing, shadow};
  current_ = cache_.Find(key);
  if (current_ >= 0) {
    int w, h;
    cache_.GetSize(current_, w, h);
    return w | h << 16;
  }
  // The cache is asked first, so a line already stored is returned even when no text is open. On
  // the early returns from here on, current_ is negative and DrawLine draws nothing.
  if (!textOpen_ || count <= 0 || !surface_) return 0;
  const int cell = size_ + spacing;
  // Negative spacing can use up the whole cell, and the width is divided by it below.
  if (cell <= 0) return 0;
  const int w = int(std::min<int64_t>(int64_t(count) * cell, width_));
  const int h = size_;
  // Rounded up, so a glyph that is cut by the right edge still counts: with w = 640 and a cell of
  // 26, (640 + 25) / 26 = 25 glyphs, the last starting at 624.
  const int shown = std::min(count, (w + cell - 1) / cell);  // glyphs past the line's width are not drawn
  const bool bitmap = bitmapFont_ && size_ == bitmapSize_;
  bool special = false;
  for (int i = 0; i < shown; ++i) special |= glyphs[2 * i] == glyphs::kSpecialLead;

  uint8_t* alpha = strip_->GetMask();
  // Bitmap glyphs write only where they have coverage, so the line before has to be wiped here. In
  // the other mode the first Reduce sets every coverage of the line.
  if (bitmap) {
    for (int y = 0; y < h; ++y) std::fill_n(alpha + size_t(y) * size_t(width_), size_t(w), uint8_t(0));
  }
  // Special glyphs are drawn on the double-size surface in both modes.
  const bool surfaceUsed = !bitmap || special;
  if (surfaceUsed) ClearSurface(2 * w, 2 * h);

  // -1 means no shadow. Its bitmap glyphs lose their last row and column (h - 1), so that after
  // the step of one pixel they still end inside the size.
  if (shadow != -1) {
    // The shadow is a pixel value (red in bits 16-23), as the message screen
    // builds it, for the system font's ink as for special and bitmap glyphs.
    RunPass({glyphs, shown, cell, 1, uint32_t(shadow), uint32_t(shadow), nullptr, bitmap, h - 1, w});
  }
  if (!bitmap) {
    uint32_t* pixels = strip_->GetPixels();
    for (int y = 0; y < h; ++y) std::fill_n(pixels + size_t(y) * size_t(width_), size_t(w), kStripFill);
    Reduce(w, h, false);
  } else if (special) {
    // Ink only, because the bitmap glyphs' shadows are already in the strip and blank surface
    // blocks must not erase them.
    Reduce(w, h, true);
  }
  // Shadow ink left on the surface would be averaged into the main pass's pixels; the shadow
  // itself is already in the strip.
  if (surfaceUsed) ClearSurface(2 * w, 2 * h);
  const uint32_t pixel = ToPixel(WindowsColour(red, green, blue));
  RunPass({glyphs, shown, cell, 0, pixel, pixel, colours, bitmap, h, w});
  // Adding ink only keeps the shadow wherever the main pass drew nothing.
  if (surfaceUsed) Reduce(w, h, true);

  current_ = cache_.Store(key, strip_->GetPixels(), alpha, width_, w, h);
  // Width in the low 16 bits, height above: 240 x 24 gives 0x1800F0.
  return w | h << 16;
}

void CFontRenderer::DrawLine(int x, int y, int ox, int oy, int w, int h) {
  if (current_ < 0) return;
  cache_.Blit(current_, x, y, ox, oy, w, h);
}
