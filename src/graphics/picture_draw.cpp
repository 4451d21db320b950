// CPicture's drawing operations: validate and clip the rectangle once, then
// hand the pixel work to a blitter; the row-shifted and edge-bounded drawing
// of the effects, the captures and the hit test work the pixels here.
#include <algorithm>
#include <cstring>

#include "graphics/blitters.h"
#include "graphics/blitters_rows.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"

namespace {

// Guards the narrowing back to int before ClipRect, which takes int references.
bool FitsInt(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

}  // namespace

// Null unless the storage really covers width x height 32-bit pixels. GetPixels also writes out a
// pending FillLater, so whoever draws from this pointer sees the filled colour.
const uint32_t* CPicture::DrawPixels() const {
  if (is8bit_ || width_ <= 0 || height_ <= 0) return nullptr;
  return pixels_.Size() >= size_t(width_) * size_t(height_) * 4 ? GetPixels() : nullptr;
}

const uint8_t* CPicture::DrawIndices() const {
  if (!is8bit_ || width_ <= 0 || height_ <= 0) return nullptr;
  return pixels_.Size() >= size_t(width_) * size_t(height_) ? GetIndexPixels() : nullptr;
}

// hasMask_ decides, not the storage alone: a capture clears the flag but leaves the plane
// allocated.
const uint8_t* CPicture::DrawMask() const {
  if (!hasMask_ || width_ <= 0 || height_ <= 0) return nullptr;
  return mask_.Size() >= size_t(width_) * size_t(height_) ? GetMask() : nullptr;
}

// Cuts the source to the trim box first, then the destination to the clip rectangle, working on
// copies. On failure w and h become 0 and the four positions keep the caller's values.
int CPicture::ClipRect(int& dx, int& dy, int& sx, int& sy, int& w, int& h) const {
  // 64-bit throughout, so that no argument can overflow; the trim box is kept
  // inside the picture, since a box from a file may reach past it.
  const int64_t left = std::clamp(trimLeft_, 0, width_), right = std::clamp(trimRight_, 0, width_);
  const int64_t top = std::clamp(trimTop_, 0, height_), bottom = std::clamp(trimBottom_, 0, height_);
  int64_t x = dx, y = dy, s = sx, t = sy, cw = w, ch = h;
  auto fail = [&] {
    w = h = 0;
    return 0;
  };
  // Source and destination move together, so the pixels that remain keep their place on screen.
  // With sx 0, dx 10, w 50 and a trim box starting at 8, the result is sx 8, dx 18, w 42.
  if (s < left) {
    x += left - s;
    cw -= left - s;
    s = left;
    if (cw <= 0) return fail();
  }
  if (t < top) {
    y += top - t;
    ch -= top - t;
    t = top;
    if (ch <= 0) return fail();
  }
  // The assignment inside the condition shortens the width only when it passes the right edge; a
  // source starting at or beyond that edge leaves nothing and fails.
  if (s + cw > right && (cw = right - s) <= 0) return fail();
  if (t + ch > bottom && (ch = bottom - t) <= 0) return fail();

  const int64_t cl = GetClipLeft(), ct = GetClipTop(), cr = GetClipRight(), cb = GetClipBottom();
  // The right and bottom cuts need the edges as they were before the left and top cuts. For x -10,
  // width 700 and a clip from 0 to 640, the left cut leaves 690 and the right one takes 50 more,
  // giving 640.
  const int64_t x0 = x, y0 = y, w0 = cw, h0 = ch;
  if (!(cl < x0 + w0 && ct < y0 + h0 && x0 <= cr && y0 <= cb)) return fail();
  if (x0 < cl) {
    cw -= cl - x0;
    s += cl - x0;
    x = cl;
  }
  if (y0 < ct) {
    ch -= ct - y0;
    t += ct - y0;
    y = ct;
  }
  if (x0 + w0 > cr) cw -= x0 + w0 - cr;
  if (y0 + h0 > cb) ch -= y0 + h0 - cb;
  if (s + cw > width_) cw = width_ - s;
  if (t + ch > height_) ch = height_ - t;
  // Catches what the tests above let through: a zero or negative size from the caller, or a
  // rectangle that starts exactly on the clip's right or bottom edge and was cut to nothing.
  if (cw <= 0 || ch <= 0 || s < 0 || t < 0 || s >= width_ || t >= height_) return fail();
  dx = int(x);
  dy = int(y);
  sx = int(s);
  sy = int(t);
  w = int(cw);
  h = int(ch);
  return 1;
}

int CPicture::Blt(int dx, int dy, int useMask) {
  if (!loaded_) return 0;
  return BltRect(dx, dy, 0, 0, width_, height_, useMask);
}

int CPicture::BltRect(int dx, int dy, int sx, int sy, int w, int h, int useMask) {
  // ClipRect changes the arguments in place, so the blitters below receive the cut rectangle.
  if (!loaded_ || !ClipRect(dx, dy, sx, sy, w, h)) return 0;
  // 8-bit pictures draw through their palette; only 32-bit ones use the mask.
  if (is8bit_) {
    if (useMask)
      BlitPaletteKeyed(dx, dy, sx, sy, w, h, DrawIndices(), width_, height_, GetPalette());
    else
      BlitPalette(dx, dy, sx, sy, w, h, DrawIndices(), width_, height_, GetPalette());
  } else if (useMask && DrawMask()) {
    BlitMaskAlpha(dx, dy, sx, sy, w, h, DrawPixels(), DrawMask(), width_, height_);
  } else if (useMask) {
    // Without a usable mask plane, useMask falls back to the colour key.
    BlitCopyKeyed(dx, dy, sx, sy, w, h, DrawPixels(), width_, height_);
  } else {
    BlitCopy(dx, dy, sx, sy, w, h, DrawPixels(), width_, height_);
  }
  return 1;
}

void CPicture::BltMasked(int dx, int dy, int sx, int sy, int w, int h) {
  // The mask plane stands in for the loaded_ test, since Release clears hasMask_.
  if (!DrawMask() || !ClipRect(dx, dy, sx, sy, w, h)) return;
  BlitMaskAlpha(dx, dy, sx, sy, w, h, DrawPixels(), DrawMask(), width_, height_);
}

void CPicture::BltTranslucent(int dx, int dy, int sx, int sy, int w, int h, int percent) {
  if (!loaded_ || !ClipRect(dx, dy, sx, sy, w, h)) return;
  BlitTranslucent(dx, dy, sx, sy, w, h, DrawPixels(), width_, height_, percent);
}

void CPicture::BltTranslucentTwin(int dx, int dy, int sx, int sy, int w, int h, int percent) {
  BltTranslucent(dx, dy, sx, sy, w, h, percent);
}

void CPicture::BltTranslucentKeyed(int dx, int dy, int sx, int sy, int w, int h, int percent) {
  if (DrawMask()) {
    // The rectangle is passed on uncut because BltTranslucentMasked does its own clipping.
    BltTranslucentMasked(dx, dy, sx, sy, w, h, percent);
    return;
  }
  if (!loaded_ || !ClipRect(dx, dy, sx, sy, w, h)) return;
  BlitTranslucentKeyed(dx, dy, sx, sy, w, h, DrawPixels(), width_, height_, percent);
}

void CPicture::BltTranslucentMasked(int dx, int dy, int sx, int sy, int w, int h, int percent) {
  if (!DrawMask() || !loaded_ || !ClipRect(dx, dy, sx, sy, w, h)) return;
  BlitTranslucentMasked(dx, dy, sx, sy, w, h, DrawPixels(), DrawMask(), width_, height_, percent);
}

void CPicture::BltGray(int dx, int dy, int sx, int sy, int w, int h, int useKey) {
  if (!loaded_ || !ClipRect(dx, dy, sx, sy, w, h)) return;
  // Indices go with the palette and no mask; 32-bit pixels go with their mask, if there is one,
  // and no palette.
  if (is8bit_)
    BlitGray(dx, dy, sx, sy, w, h, DrawIndices(), nullptr, width_, height_, useKey, GetPalette());
  else
    BlitGray(dx, dy, sx, sy, w, h, DrawPixels(), DrawMask(), width_, height_, useKey, nullptr);
}

void CPicture::BltSilhouette(int dx, int dy, int sx, int sy, int w, int h, int r, int g, int b) {
  // Only the mask shapes the result and the colour is given, so the picture's own pixels are not
  // needed.
  if (!DrawMask() || !ClipRect(dx, dy, sx, sy, w, h)) return;
  BlitSilhouette(dx, dy, sx, sy, w, h, DrawMask(), width_, height_, r, g, b);
}

void CPicture::BltAdd(int dx, int dy, int sx, int sy, int w, int h) {
  if (!loaded_ || is8bit_ || !ClipRect(dx, dy, sx, sy, w, h)) return;
  BlitAdd(dx, dy, sx, sy, w, h, DrawPixels(), width_, height_);
}

void CPicture::BltZoom(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh, int percent, int useMask) {
  if (is8bit_) return;
  // ClipRect moves source and destination by equal amounts, which is wrong for a scaled copy, so
  // both rectangles go to the blitter uncut.
  BlitZoom(dx, dy, dw, dh, sx, sy, sw, sh, DrawPixels(), DrawMask(), width_, height_, useMask, percent);
}

void CPicture::BltColorShift(int dx, int dy, int sx, int sy, int w, int h, int modeFlag, int dR, int dG, int dB) {
  if (!loaded_ || is8bit_ || !ClipRect(dx, dy, sx, sy, w, h)) return;
  BlitColorShift(dx, dy, sx, sy, w, h, DrawPixels(), DrawMask(), width_, height_, modeFlag, dR, dG, dB);
}

void CPicture::BltLuminance(int dx, int dy, int sx, int sy, int w, int h, int swap, int alpha) {
  if (!loaded_ || is8bit_ || !ClipRect(dx, dy, sx, sy, w, h)) return;
  BlitLuminance(dx, dy, sx, sy, w, h, DrawPixels(), DrawMask(), width_, height_, swap, alpha);
}

int CPicture::BltCrossFade(int dx, int dy, int sx, int sy, int w, int h, int percent, int otherPercent,
                           const CPicture* other, int otherSx, int otherSy) {
  if (!other) return 0;
  // dx and dy stay as given so that the distance the first clip moved the rectangle can be
  // measured. If dx -20 is cut to 0, an otherSx of 5 becomes 25.
  int x = dx, y = dy;
  if (!ClipRect(x, y, sx, sy, w, h)) return 0;
  // The other picture's source moves with the destination.
  const int64_t osx = int64_t(otherSx) + (int64_t(x) - dx), osy = int64_t(otherSy) + (int64_t(y) - dy);
  if (!FitsInt(osx) || !FitsInt(osy)) return 0;
  int ox = int(osx), oy = int(osy), x2 = x, y2 = y;
  // The second clip starts from the first one's result and can only shrink it further, so w and h
  // end up fitting both pictures.
  if (!other->ClipRect(x2, y2, ox, oy, w, h)) return 0;
  // This picture's source catches up with whatever the other picture's trim box cut from the left
  // and top.
  sx += x2 - x;
  sy += y2 - y;
  if (!DrawPixels() || !DrawMask() || !other->DrawPixels() || !other->DrawMask()) return 0;
  BlitCrossFadeMasked(x2, y2, sx, sy, w, h, DrawPixels(), DrawMask(), width_, height_, other->DrawPixels(),
                      other->DrawMask(), other->width_, other->height_, ox, oy, percent, otherPercent);
  return 1;
}

void CPicture::BltRowShift(int dx, int dy, int sx, int sy, int w, int h, int useMask,
                           std::span<const int32_t> rowOffsets) {
  const uint32_t* pixels = DrawPixels();
  const uint8_t* mask = useMask ? DrawMask() : nullptr;
  uint32_t* screen = GetScreenPixels();
  // A requested mask that is missing draws nothing here; there is no fallback to the colour key.
  if (w <= 0 || h <= 0 || !pixels || (useMask && !mask) || !screen) return;
  const int64_t screenW = GetScreenWidth(), screenH = GetScreenHeight();
  int64_t y = dy, row = sy, rows = h, first = 0;
  // first counts the rows lost above the screen, so that the remaining rows still use their own
  // offsets. With dy -3 and h 10, drawing starts at source row sy + 3 and rowOffsets[3], with 7
  // rows left.
  if (y < 0) {
    row -= y;
    first = -y;
    rows += y;
    y = 0;
  }
  if (rows <= 0 || y >= screenH) return;
  // Rows below the screen, rows without an offset and (unlike the loops this
  // replaces) rows and columns outside the picture are not drawn.
  rows = std::min({rows, screenH - y, int64_t(rowOffsets.size()) - first});
  for (int64_t i = 0; i < rows; ++i, ++row) {
    if (row < 0 || row >= height_) continue;
    // Each row has its own left edge, so the columns are cut row by row rather than once for the
    // rectangle.
    int64_t x = int64_t(dx) + rowOffsets[size_t(first + i)], col = sx, n = w;
    if (x >= screenW) continue;
    // One cut serves both left edges, the larger overhang winning: x -5 and col -2 give a cut of
    // 5, so x is 0 and col 3.
    const int64_t cut = std::max({int64_t(0), -x, -col});
    x += cut;
    col += cut;
    n = std::min({n - cut, screenW - x, int64_t(width_) - col});
    if (n <= 0) continue;
    uint32_t* d = screen + size_t(y + i) * size_t(screenW) + size_t(x);
    const size_t s = size_t(row) * size_t(width_) + size_t(col);
    if (!mask) {
      std::memcpy(d, pixels + s, size_t(n) * 4);
      continue;
    }
    for (int64_t k = 0; k < n; ++k) {
      const uint32_t m = mask[s + size_t(k)];
      if (m == 0) continue;
      // Full opacity is copied because the blend would darken it: 255 x 255 >> 8 is 254. Otherwise
      // both shares are rounded down separately; a mask of 128 over source 200 and screen 100
      // gives 100 + 49 = 149.
      d[k] = m == 255 ? pixels[s + size_t(k)]
                      : PerByte(pixels[s + size_t(k)], d[k],
                                [m](uint32_t sb, uint32_t db) { return ((sb * m) >> 8) + ((db * (255 - m)) >> 8); });
    }
  }
}

namespace {

// Draws, row by row, the columns [begin, end) that pick(e, w) gives for the
// row's edge e relative to the rectangle's left side.
template <typename Pick>
void DrawEdgeBounded(int dx, int dy, int sx, int sy, int w, int h, int firstEdge, const uint32_t* pixels,
                     const uint8_t* mask, int pw, std::span<const int32_t> edges, Pick pick) {
  uint32_t* screen = GetScreenPixels();
  if (!screen || !pixels || !mask) return;
  const size_t screenW = size_t(GetScreenWidth());
  for (int i = 0; i < h; ++i) {
    // firstEdge is the number of rows clipped off the top, which keeps edges lined up with the
    // rows the caller described. Rows past the end of the list are not drawn.
    const size_t index = size_t(firstEdge) + size_t(i);
    if (index >= edges.size()) break;
    int64_t begin = 0, end = 0;
    // Subtracting the clipped sx turns a picture column into a distance from the rectangle's left
    // side, and pick returns false when the row has nothing to draw.
    if (!pick(int64_t(edges[index]) - sx, int64_t(w), begin, end)) continue;
    const size_t s = size_t(sy + i) * size_t(pw) + size_t(sx) + size_t(begin);
    ActiveBlitRows().maskAlpha(screen + size_t(dy + i) * screenW + size_t(dx) + size_t(begin), pixels + s, mask + s,
                               int(end - begin));
  }
}

}  // namespace

void CPicture::BltLeftOfEdges(int dx, int dy, int sx, int sy, int w, int h, int useMask,
                              std::span<const int32_t> rowEdges) {
  // Saved before ClipRect moves sy; the difference afterwards is the index of the first edge to
  // use. If sy goes from 0 to 4, drawing starts with rowEdges[4].
  const int firstRow = sy;
  if (!loaded_ || !useMask || !DrawMask() || !ClipRect(dx, dy, sx, sy, w, h)) return;
  DrawEdgeBounded(dx, dy, sx, sy, w, h, sy - firstRow, DrawPixels(), DrawMask(), width_, rowEdges,
                  [](int64_t e, int64_t width, int64_t& begin, int64_t& end) {
                    begin = 0;
                    // For an edge at column 30 with sx 10 and w 50, e is 20 and columns 0 to 19
                    // are drawn. An edge beyond the right side draws the whole row.
                    end = std::min(e, width);
                    return e >= 1;
                  });
}

void CPicture::BltRightOfEdges(int dx, int dy, int sx, int sy, int w, int h, int useMask,
                               std::span<const int32_t> rowEdges) {
  const int firstRow = sy;
  if (!loaded_ || !useMask || !DrawMask() || !ClipRect(dx, dy, sx, sy, w, h)) return;
  DrawEdgeBounded(dx, dy, sx, sy, w, h, sy - firstRow, DrawPixels(), DrawMask(), width_, rowEdges,
                  [](int64_t e, int64_t width, int64_t& begin, int64_t& end) {
                    // The same edge gives columns 20 to 49 here, so the two functions split a row
                    // without overlap. An edge left of the rectangle draws the whole row.
                    begin = std::max<int64_t>(e, 0);
                    end = width;
                    return e < width;
                  });
}

void CPicture::BlendOntoScreen(int percent, int offsetX, int offsetY) {
  const int p = std::clamp(percent, 0, 100);
  // The screen keeps 100 - p and the picture adds p, so the weights sum to 100 for any argument.
  BlendScreenWithPicture(DrawPixels(), width_, height_, offsetX, offsetY, 100 - p, p);
}

void CPicture::CrossFadeToScreen(const CPicture* other, int percent, int offsetX, int offsetY, int otherX,
                                 int otherY) {
  if (!other) return;
  const int p = std::clamp(percent, 0, 100);
  // This picture is the one fading out: at 30 percent it weighs 70 and the other 30.
  BlendScreenWithTwoPictures(DrawPixels(), width_, height_, offsetX, offsetY, other->DrawPixels(), other->width_,
                             other->height_, otherX, otherY, 100 - p, p);
}

int CPicture::CaptureScreenRect(int x, int y, int w, int h) {
  if (w == -1) w = width_;
  if (h == -1) h = height_;
  // DrawPixels writes out a pending fill first, which matters because the capture may cover only
  // part of the picture.
  uint32_t* pixels = const_cast<uint32_t*>(DrawPixels());
  const uint32_t* screen = GetScreenPixels();
  // The area must fit the picture's rows, not only its pixel count.
  if (w <= 0 || h <= 0 || !pixels || !screen || w > width_ || h > height_) return 0;
  int cx = x, cy = y, cw = w, ch = h;
  if (ClipToScreen(cx, cy, cw, ch)) {
    // When the area starts left of or above the screen, the copy starts that far into the picture.
    // For x -10 and w 100, screen column 0 lands in picture column 10, and columns 0 to 9 keep
    // their old pixels.
    const size_t px = size_t(std::max<int64_t>(-int64_t(x), 0)), py = size_t(std::max<int64_t>(-int64_t(y), 0));
    const size_t screenW = size_t(GetScreenWidth());
    for (int r = 0; r < ch; ++r)
      std::memcpy(pixels + (py + size_t(r)) * size_t(width_) + px, screen + size_t(cy + r) * screenW + size_t(cx),
                  size_t(cw) * 4);
  }
  // The old mask does not belong to the captured pixels, and without the name the next LoadDWQ
  // reads its file again instead of taking the picture as already loaded.
  hasMask_ = 0;
  ForgetName();
  return 1;
}

int CPicture::CaptureScreen() {
  const uint32_t* screen = GetScreenPixels();
  const int screenW = GetScreenWidth(), screenH = GetScreenHeight();
  if (!screen) return 0;
  // A capture of the whole picture writes every pixel: a pending fill is not needed.
  if (fillPending_ && width_ == screenW && height_ == screenH) fillPending_ = false;
  auto holdsScreen = [&] { return DrawPixels() && width_ >= screenW && height_ >= screenH; };
  // A picture larger than the screen keeps its size and takes the capture in its top-left corner.
  // The check is repeated after Resize because an 8-bit picture still has no 32-bit pixels then,
  // and fails.
  if (!holdsScreen() && (!Resize(screenW, screenH) || !holdsScreen())) return 0;
  uint32_t* pixels = GetPixels();
  for (int y = 0; y < screenH; ++y)
    std::memcpy(pixels + size_t(y) * size_t(width_), screen + size_t(y) * size_t(screenW), size_t(screenW) * 4);
  ForgetName();
  return 1;
}

int CPicture::TradeWithScreen() {
  uint32_t* screen = GetScreenPixels();
  const int screenW = GetScreenWidth(), screenH = GetScreenHeight();
  // Unlike CaptureScreen this does not resize: the picture must already cover the screen with
  // 32-bit pixels, or nothing is traded.
  if (!screen || !DrawPixels() || width_ < screenW || height_ < screenH) return 0;
  uint32_t* pixels = GetPixels();
  for (int y = 0; y < screenH; ++y) {
    uint32_t* row = screen + size_t(y) * size_t(screenW);
    // Rows are swapped one at a time because the picture may be wider than the screen; its extra
    // columns and rows keep their pixels.
    std::swap_ranges(row, row + screenW, pixels + size_t(y) * size_t(width_));
  }
  ForgetName();
  return 1;
}

int CPicture::HitTest(int x, int y, int x2, int y2) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const size_t at = size_t(y) * size_t(width_) + size_t(x);
  // A background position outside the picture gives nothing to compare with.
  const bool background = x2 >= 0 && y2 >= 0 && x2 < width_ && y2 < height_;
  const size_t bg = background ? size_t(y2) * size_t(width_) + size_t(x2) : 0;
  // Kept 8-bit pictures compare palette indices, not colours, and count as absent when there is no
  // background position to compare with.
  if (const uint8_t* indices = DrawIndices()) return background && indices[at] != indices[bg];
  const uint32_t* pixels = DrawPixels();
  if (!pixels) return 0;
  // A mask part settles the answer alone: any value but 0 is a hit, and the background position is
  // not looked at.
  if (hasMaskPart_ && mask_.Size() >= size_t(width_) * size_t(height_)) return GetMask()[at] != 0;
  return background && pixels[at] != pixels[bg];
}
