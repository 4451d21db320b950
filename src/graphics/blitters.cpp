/*
 * Draws 32-bit pictures, 8-bit palette pictures and masks onto the screen's pixel buffer. Each
 * free function at the end forwards to one blitter object held in a file-level pointer, and
 * CBlitterManager installs and destroys those objects. Apart from the zoom and the whole-screen
 * blends, a blitter tests its rectangle with Fits, turns percentages or colour shifts into row
 * parameters, and lets EachRow hand it one row at a time. The pixel work then happens in a local
 * loop or in a row function from ActiveBlitRows(). Unusable arguments make a call draw nothing; no
 * error is reported.
 */
#include "graphics/blitters.h"
#include "graphics/manager_objects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/blitters_rows.h"
#include "graphics/screen_buffer.h"

namespace {

// The free functions fill this by position from six ints, so the field order must stay as it is: a
// swapped pair would still compile and draw from the wrong place.
struct BlitRect {
  // dx, dy is the top left corner on the screen, sx, sy the one in the picture. Both sides share w
  // and h, as nothing is scaled here.
  int dx, dy, sx, sy, w, h;
};

// The rectangle lies wholly inside the screen and inside a pw x ph picture.
bool Fits(const BlitRect& r, int pw, int ph, const void* source) {
  // Clipping is left to the caller: a rectangle that sticks out by one pixel is refused as a
  // whole, not trimmed. The row loops index without further checks and rely on this.
  if (!GetScreenPixels() || !source || r.w <= 0 || r.h <= 0 || pw <= 0 || ph <= 0) return false;
  // The sums are taken in 64 bits because dx + w or sx + w could overflow an int and then pass the
  // comparison.
  return r.dx >= 0 && r.dy >= 0 && int64_t(r.dx) + r.w <= GetScreenWidth() && int64_t(r.dy) + r.h <= GetScreenHeight() &&
         r.sx >= 0 && r.sy >= 0 && int64_t(r.sx) + r.w <= pw && int64_t(r.sy) + r.h <= ph;
}

// f(screen row, index of the row's first source pixel or mask byte).
template <typename F>
void EachRow(const BlitRect& r, int pw, F f) {
  // Performs no checks itself, so Fits must have accepted r first. Rows come strictly from top to
  // bottom with one call each, which the cross-fade relies on to count its second picture's rows.
  uint32_t* screen = GetScreenPixels();
  const size_t width = size_t(GetScreenWidth());
  // Both strides are in elements, not bytes: the screen's width for the destination and pw for the
  // source. The one index serves pixels and mask alike, so a mask must have the same pw x ph
  // layout as its picture.
  for (int i = 0; i < r.h; ++i) f(screen + size_t(r.dy + i) * width + size_t(r.dx), size_t(r.sy + i) * size_t(pw) + size_t(r.sx));
}

// Maps a percentage to 0..256, so that a later >> 8 divides by the full weight exactly. 50 gives
// 128, 100 gives 256, and 33 gives 84 because 84.48 is cut. Values outside 0..100 are clamped.
int Weight(int percent) { return std::clamp(percent, 0, 100) * 256 / 100; }

// Packs red into bits 16-23, green into 8-15 and blue into 0-7, leaving the top byte 0. Negative
// parts become 0, which the colour shift uses to split a signed shift into two colours.
uint32_t Colour(int r, int g, int b) {
  return uint32_t(std::clamp(r, 0, 255)) << 16 | uint32_t(std::clamp(g, 0, 255)) << 8 | uint32_t(std::clamp(b, 0, 255));
}

// Each byte (s * a + d * (255 - a)) >> 8, one truncation.
uint32_t Blend255(uint32_t s, uint32_t d, uint32_t a) {
  // The weights add up to 255 but the shift divides by 256, so the ends are not exact: s = 200
  // with a = 255 gives 51000 >> 8 = 199. Callers therefore handle a = 0 and a = 255 themselves. In
  // between, s = 200, d = 100, a = 128 gives 38300 >> 8 = 149.
  return PerByte(s, d, [a](uint32_t sb, uint32_t db) { return (sb * a + db * (255 - a)) >> 8; });
}

// Takes the type of its source from the palette argument: with a palette the pixels are bytes,
// without one they are 32-bit values. A palette also means the mask is ignored, and a mask means
// useKey is ignored.
class CGrayBlitter {
 public:
  virtual ~CGrayBlitter() = default;
  void Blit(const BlitRect& r, const void* pixels, const uint8_t* mask, int pw, int ph, int useKey,
            const uint32_t* palette) {
    if (!Fits(r, pw, ph, pixels)) return;
    // The grey level is the green byte alone, copied to the three colour bytes: 0x123456 becomes
    // 0x343434. The top byte comes out as 0.
    auto grey = [](uint32_t p) { return ((p >> 8) & 0xFF) * 0x010101u; };
    if (palette) {
      const auto* idx = static_cast<const uint8_t*>(pixels);
      // The key is the index of the picture's first pixel, not the colour it stands for. Another
      // index with the same colour in the palette is still drawn.
      const uint8_t key = idx[0];
      EachRow(r, pw, [&](uint32_t* d, size_t s) {
        for (int i = 0; i < r.w; ++i)
          if (!useKey || idx[s + size_t(i)] != key) d[i] = grey(palette[idx[s + size_t(i)]]);
      });
      return;
    }
    const auto* src = static_cast<const uint32_t*>(pixels);
    if (mask) {
      EachRow(r, pw, [&](uint32_t* d, size_t s) {
        for (int i = 0; i < r.w; ++i) {
          const uint32_t m = mask[s + size_t(i)];
          // Leaving the pixel alone keeps the screen exact; Blend255 with m = 0 would lower every
          // non-zero byte by one.
          if (m == 0) continue;
          const uint32_t g = grey(src[s + size_t(i)]);
          // The spare byte blends with the grey value too.
          d[i] = m == 255 ? g : Blend255(g | (g << 24), d[i], m);
        }
      });
      return;
    }
    // The key comes from the picture's top left pixel even when the rectangle starts elsewhere.
    // All 32 bits are compared, so a pixel that differs only in its top byte counts as a different
    // colour.
    const uint32_t key = src[0];
    EachRow(r, pw, [&](uint32_t* d, size_t s) {
      for (int i = 0; i < r.w; ++i)
        if (!useKey || src[s + size_t(i)] != key) d[i] = grey(src[s + size_t(i)]);
    });
  }
};

class CTranslucentBlitter {
 public:
  virtual ~CTranslucentBlitter() = default;
  void Blit(const BlitRect& r, const uint32_t* pixels, int pw, int ph, int percent) {
    if (!Fits(r, pw, ph, pixels)) return;
    // The percentage is converted once per call, and each row function gets the same 0..256
    // weight.
    const int k = Weight(percent);
    EachRow(r, pw, [&](uint32_t* d, size_t s) { ActiveBlitRows().translucent(d, pixels + s, r.w, k); });
  }
};

class CTranslucentKeyedBlitter {
 public:
  virtual ~CTranslucentKeyedBlitter() = default;
  void Blit(const BlitRect& r, const uint32_t* pixels, int pw, int ph, int percent) {
    if (!Fits(r, pw, ph, pixels)) return;
    const int k = Weight(percent);
    // pixels[0] is the top left pixel of the whole picture, not of this row or rectangle, so every
    // part cut from one picture shares one key colour.
    EachRow(r, pw, [&](uint32_t* d, size_t s) { ActiveBlitRows().translucentKeyed(d, pixels + s, r.w, k, pixels[0]); });
  }
};

class CTranslucentMaskedBlitter {
 public:
  virtual ~CTranslucentMaskedBlitter() = default;
  void Blit(const BlitRect& r, const uint32_t* pixels, const uint8_t* mask, int pw, int ph, int percent) {
    // Fits looks at one source pointer only, so the mask needs its own null test before mask + s
    // is formed.
    if (!mask || !Fits(r, pw, ph, pixels)) return;
    const int k = Weight(percent);
    EachRow(r, pw, [&](uint32_t* d, size_t s) { ActiveBlitRows().translucentMasked(d, pixels + s, mask + s, r.w, k); });
  }
};

class CMaskAlphaBlitter {
 public:
  virtual ~CMaskAlphaBlitter() = default;
  void Blit(const BlitRect& r, const uint32_t* pixels, const uint8_t* mask, int pw, int ph) {
    if (!mask || !Fits(r, pw, ph, pixels)) return;
    EachRow(r, pw, [&](uint32_t* d, size_t s) { ActiveBlitRows().maskAlpha(d, pixels + s, mask + s, r.w); });
  }
};

class CCopyKeyedBlitter {
 public:
  virtual ~CCopyKeyedBlitter() = default;
  void Blit(const BlitRect& r, const uint32_t* pixels, int pw, int ph) {
    if (!Fits(r, pw, ph, pixels)) return;
    EachRow(r, pw, [&](uint32_t* d, size_t s) { ActiveBlitRows().copyKeyed(d, pixels + s, r.w, pixels[0]); });
  }
};

class CCopyBlitter {
 public:
  virtual ~CCopyBlitter() = default;
  void Blit(const BlitRect& r, const uint32_t* pixels, int pw, int ph) {
    if (!Fits(r, pw, ph, pixels)) return;
    // Rows are copied one by one because the screen and the picture usually differ in width. The
    // top byte of each pixel is copied too.
    EachRow(r, pw, [&](uint32_t* d, size_t s) { std::memcpy(d, pixels + s, size_t(r.w) * 4); });
  }
};

class CPaletteKeyedBlitter {
 public:
  virtual ~CPaletteKeyedBlitter() = default;
  void Blit(const BlitRect& r, const uint8_t* indices, int pw, int ph, const uint32_t* palette) {
    if (!palette || !Fits(r, pw, ph, indices)) return;
    // Compared as an index before the palette is consulted, so changing the palette's colours
    // never changes which pixels are left out.
    const uint8_t key = indices[0];
    EachRow(r, pw, [&](uint32_t* d, size_t s) {
      for (int i = 0; i < r.w; ++i)
        if (indices[s + size_t(i)] != key) d[i] = palette[indices[s + size_t(i)]];
    });
  }
};

class CPaletteBlitter {
 public:
  virtual ~CPaletteBlitter() = default;
  void Blit(const BlitRect& r, const uint8_t* indices, int pw, int ph, const uint32_t* palette) {
    if (!palette || !Fits(r, pw, ph, indices)) return;
    EachRow(r, pw, [&](uint32_t* d, size_t s) {
      // The palette's length is not passed in, so it must have an entry for every index in the
      // rectangle, up to 256 of them.
      for (int i = 0; i < r.w; ++i) d[i] = palette[indices[s + size_t(i)]];
    });
  }
};

class CSilhouetteBlitter {
 public:
  virtual ~CSilhouetteBlitter() = default;
  void Blit(const BlitRect& r, const uint8_t* mask, int pw, int ph, uint32_t colour) {
    if (!Fits(r, pw, ph, mask)) return;
    // The background is the mask byte at the rectangle's own top left corner, not at the picture's
    // as with the key colours. It may be read only after Fits has put sx, sy inside the mask.
    // Every other value gets the full colour, with no blending by mask strength.
    const uint8_t background = mask[size_t(r.sy) * size_t(pw) + size_t(r.sx)];
    EachRow(r, pw, [&](uint32_t* d, size_t s) {
      for (int i = 0; i < r.w; ++i)
        if (mask[s + size_t(i)] != background) d[i] = colour;
    });
  }
};

class CAddBlitter {
 public:
  virtual ~CAddBlitter() = default;
  void Blit(const BlitRect& r, const uint32_t* pixels, int pw, int ph) {
    if (!Fits(r, pw, ph, pixels)) return;
    EachRow(r, pw, [&](uint32_t* d, size_t s) { ActiveBlitRows().add(d, pixels + s, r.w); });
  }
};

// A 16.16 fixed-point value of v; only the low 16 bits of its whole part
// survive, as in 32-bit arithmetic.
uint32_t Fixed16(double v) {
  // Rounding down keeps the fraction positive for negative v, and the reduction modulo 65536
  // avoids converting a negative double to unsigned, which is undefined. -0.5 has whole -1 and
  // fraction 32768, giving 0xFFFF8000, the two's complement form of -0.5.
  const double whole = std::floor(v);
  const auto fraction = uint32_t((v - whole) * 65536.0);
  const double low = whole - 65536.0 * std::floor(whole / 65536.0);
  // Added, not OR-ed, since a tiny negative v can round its fraction up to 65536, and the carry
  // must then reach the whole part.
  return (uint32_t(low) << 16) + fraction;
}

// Nearest-neighbour zoom. The source column of every destination column is
// worked out once per call; an unmasked copy draws each source row once and
// copies that destination row to the rows below that show the same source row,
// a masked one is blended by the row loop.
class CZoomBlitter {
 public:
  virtual ~CZoomBlitter() = default;
  void Blit(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh, const uint32_t* pixels,
            const uint8_t* mask, int pw, int ph, int useMask, int percent) {
    // The destination may hang over the screen's edge, unlike in the other blitters, while the
    // source rectangle must lie in the picture. A negative sw or sh walks the source backwards
    // from sx or sy and so mirrors the image.
    uint32_t* screen = GetScreenPixels();
    if (!screen || !pixels || pw <= 0 || ph <= 0 || sx < 0 || sx >= pw || sy < 0 || sy >= ph || sw == 0 || sh == 0 ||
        dw <= 0 || dh <= 0)
      return;
    const int64_t sxEnd = int64_t(sx) + sw, syEnd = int64_t(sy) + sh;
    if (sw > 0 ? sxEnd > pw : sxEnd < 0) return;
    if (sh > 0 ? syEnd > ph : syEnd < 0) return;
    // Clipping works on copies because the scale and the start offsets below still need the
    // unclipped position and size.
    int cx = dx, cy = dy, cw = dw, ch = dh;
    if (!ClipToScreen(cx, cy, cw, ch)) return;
    const double a = double(sw) / dw, b = double(sh) / dh;
    const uint32_t stepX = Fixed16(a), stepY = Fixed16(b);
    // Skips the source columns that belong to clipped destination columns. With a = 0.5, dx = -10
    // and cx = 0 the start moves by 5 columns. Mirrored, with a = -1, sx = 99 and 10 columns
    // clipped, the unsigned sum wraps to 89 as intended.
    const uint32_t startX = (uint32_t(sx) << 16) + Fixed16(a * (double(cx) - dx));
    const uint32_t startRow = (uint32_t(sy) << 16) + Fixed16(b * (double(cy) - dy));
    const uint32_t k = uint32_t(Weight(percent)), key = pixels[0];
    const size_t width = size_t(GetScreenWidth());
    // The source column of each destination column, kOutside where it falls
    // outside the picture, and the span [first, last] of the inside ones.
    columns_.resize(size_t(cw));
    // Starting with first = cw and last = -1 lets the first inside column set both ends.
    int first = cw, last = -1, inside = 0;
    uint32_t colAcc = startX;
    for (int i = 0; i < cw; ++i, colAcc += stepX) {
      const uint32_t col = colAcc >> 16;
      // A position left of the picture has wrapped to a large unsigned number, so one comparison
      // catches both sides.
      columns_[size_t(i)] = col < uint32_t(pw) ? col : kOutside;
      if (col >= uint32_t(pw)) continue;
      first = std::min(first, i);
      last = i;
      ++inside;
    }
    // Needed before the run test and the loops, which count on first and last naming real columns.
    if (inside == 0) return;
    const uint32_t* columns = columns_.data();
    // True when no outside column lies between the inside ones: columns 3 to 5 give 3 == 5 - 3 +
    // 1. Loops can then drop the kOutside test.
    const bool oneRun = inside == last - first + 1;
    auto walk = [&](auto sample) {
      uint32_t rowAcc = startRow;
      for (int row = 0; row < ch; ++row, rowAcc += stepY) {
        // Rows are read as signed, so a position above the picture is negative and is skipped.
        // Rows outside the picture leave the screen as it was.
        const int32_t srcRow = int32_t(rowAcc) >> 16;
        if (srcRow < 0 || srcRow >= ph) continue;
        const size_t rowStart = size_t(srcRow) * size_t(pw);
        uint32_t* d = screen + size_t(cy + row) * width + size_t(cx);
        // Only the two key colour modes reach this with a single run; the plain and masked modes
        // have their own row loops for that case.
        if (oneRun) {
          for (int i = first; i <= last; ++i) d[i] = sample(rowStart + columns[i], d[i]);
          continue;
        }
        for (int i = first; i <= last; ++i)
          if (columns[i] != kOutside) d[i] = sample(rowStart + columns[i], d[i]);
      }
    };
    if (!useMask && oneRun) {
      // One run of inside columns: rows that show the same source row are
      // the same pixels.
      uint32_t rowAcc = startRow;
      const uint32_t* drawn = nullptr;
      int32_t drawnRow = -1;
      for (int row = 0; row < ch; ++row, rowAcc += stepY) {
        const int32_t srcRow = int32_t(rowAcc) >> 16;
        if (srcRow < 0 || srcRow >= ph) continue;
        uint32_t* out = screen + size_t(cy + row) * width + size_t(cx) + size_t(first);
        // At double height stepY is half a row, so destination rows 0 and 1 both show source row 0
        // and the second is copied from the first. This holds only for unmasked drawing, where the
        // result does not depend on what the screen held.
        if (drawn && srcRow == drawnRow) {
          std::memcpy(out, drawn, size_t(inside) * 4);
          continue;
        }
        const uint32_t* src = pixels + size_t(srcRow) * size_t(pw);
        const uint32_t* col = columns + first;
        for (int i = 0; i < inside; ++i) out[i] = src[col[i]];
        drawn = out;
        drawnRow = srcRow;
      }
    } else if (!useMask) {
      walk([&](size_t at, uint32_t) { return pixels[at]; });
    } else if (mask && oneRun) {
      uint32_t rowAcc = startRow;
      for (int row = 0; row < ch; ++row, rowAcc += stepY) {
        const int32_t srcRow = int32_t(rowAcc) >> 16;
        if (srcRow < 0 || srcRow >= ph) continue;
        const size_t at = size_t(srcRow) * size_t(pw);
        // Picture and mask are passed from the start of the source row, not offset by a column,
        // because the column table holds offsets from there.
        ActiveBlitRows().zoomMasked(screen + size_t(cy + row) * width + size_t(cx + first), pixels + at, mask + at,
                                    columns + first, inside, int(k));
      }
    } else if (mask && percent >= 100) {
      walk([&](size_t at, uint32_t d) {
        const uint32_t m = mask[at];
        return m == 0 ? d : m == 255 ? pixels[at] : Blend255Split(pixels[at], d, m);
      });
    } else if (mask) {
      // Mask and percentage combine into one alpha: a mask byte of 200 at 50 percent gives 200 *
      // 128 >> 8 = 100.
      walk([&](size_t at, uint32_t d) { return mask[at] == 0 ? d : Blend255Split(pixels[at], d, (mask[at] * k) >> 8); });
    } else if (percent >= 100) {
      walk([&](size_t at, uint32_t d) { return pixels[at] == key ? d : pixels[at]; });
    } else {
      // Reached when useMask is set but there is no mask. Full strength was handled above, so k is
      // at most 253 (99 percent) and stays within a byte.
      walk([&](size_t at, uint32_t d) { return pixels[at] == key ? d : Blend255Split(pixels[at], d, k); });
    }
  }

 private:
  static constexpr uint32_t kOutside = 0xFFFFFFFFu;
  // Kept between calls so that its memory is reused. Each call overwrites it, so two calls on this
  // object must not overlap.
  std::vector<uint32_t> columns_;
};

class CColorShiftBlitter {
 public:
  virtual ~CColorShiftBlitter() = default;
  // modeFlag 0 shifts every pixel; 1 draws through the mask, or without one
  // skips the pixels of the top left pixel's colour.
  void Blit(const BlitRect& r, const uint32_t* pixels, const uint8_t* mask, int pw, int ph, int modeFlag, int dR,
            int dG, int dB) {
    if (!Fits(r, pw, ph, pixels)) return;
    // A signed shift becomes two unsigned colours, one to add and one to subtract. dR = -40 gives
    // red 0 in add and 40 in sub, so no channel is non-zero in both.
    const uint32_t add = Colour(dR, dG, dB), sub = Colour(-dR, -dG, -dB);
    const uint8_t* drawMask = modeFlag ? mask : nullptr;
    const int useKey = modeFlag && !mask ? 1 : 0;
    const uint32_t key = pixels[0];
    EachRow(r, pw, [&](uint32_t* d, size_t s) {
      // The null mask is passed on as null, since adding s to it would make a pointer that no
      // longer tests as missing.
      ActiveBlitRows().colourShift(d, pixels + s, drawMask ? drawMask + s : nullptr, r.w, add, sub, useKey, key);
    });
  }
};

class CCrossFadeMaskedBlitter {
 public:
  virtual ~CCrossFadeMaskedBlitter() = default;
  void Blit(const BlitRect& r, const uint32_t* pixels, const uint8_t* mask, int pw, int ph, const uint32_t* pixels2,
            const uint8_t* mask2, int pw2, int ph2, int sx2, int sy2, int p1, int p2) {
    // The second picture goes to the same screen area at the same size, but from its own corner
    // and with its own stride, so it is checked separately.
    const BlitRect r2{r.dx, r.dy, sx2, sy2, r.w, r.h};
    if (!mask || !mask2 || !Fits(r, pw, ph, pixels) || !Fits(r2, pw2, ph2, pixels2)) return;
    // Rounded to the nearest 1/256, unlike the other percentages.
    auto weight = [](int p) { return std::min((std::clamp(p, 0, 100) * 256 + 50) / 100, 256); };
    const int w1 = weight(p1), w2 = weight(p2);
    int row = 0;
    EachRow(r, pw, [&](uint32_t* d, size_t s) {
      // EachRow supplies an index for the first picture only, so the second one's is counted here,
      // one step per call.
      const size_t s2 = size_t(sy2 + row++) * size_t(pw2) + size_t(sx2);
      ActiveBlitRows().crossFadeMasked(d, pixels + s, mask + s, pixels2 + s2, mask2 + s2, r.w, w1, w2);
    });
  }
};

// A picture area of the screen's size at (ox, oy) inside the picture.
bool HoldsScreenAt(const uint32_t* pixels, int pw, int ph, int ox, int oy) {
  // Only the screen-sized part has to exist, so the picture may be larger than the screen and ox,
  // oy choose which part is shown.
  return pixels && ox >= 0 && oy >= 0 && int64_t(ox) + GetScreenWidth() <= pw && int64_t(oy) + GetScreenHeight() <= ph;
}

class CScreenBlender {
 public:
  virtual ~CScreenBlender() = default;
  void WithPicture(const uint32_t* pixels, int pw, int ph, int ox, int oy, int q1, int q2) {
    uint32_t* screen = GetScreenPixels();
    if (!screen || !HoldsScreenAt(pixels, pw, ph, ox, oy)) return;
    const int k1 = Weight(q1), k2 = Weight(q2), width = GetScreenWidth();
    for (int y = 0; y < GetScreenHeight(); ++y) {
      uint32_t* d = screen + size_t(y) * size_t(width);
      // The screen row is both destination and first source, so blendTwo has to work in place. The
      // two weights are independent and need not add up to 100 percent.
      ActiveBlitRows().blendTwo(d, d, pixels + size_t(oy + y) * size_t(pw) + size_t(ox), width, k1, k2);
    }
  }
  void WithTwoPictures(const uint32_t* pixels1, int pw1, int ph1, int ox1, int oy1, const uint32_t* pixels2, int pw2,
                       int ph2, int ox2, int oy2, int q1, int q2) {
    uint32_t* screen = GetScreenPixels();
    if (!screen || !HoldsScreenAt(pixels1, pw1, ph1, ox1, oy1) || !HoldsScreenAt(pixels2, pw2, ph2, ox2, oy2)) return;
    const int k1 = Weight(q1), k2 = Weight(q2), width = GetScreenWidth();
    for (int y = 0; y < GetScreenHeight(); ++y)
      ActiveBlitRows().blendTwo(screen + size_t(y) * size_t(width),
                                pixels1 + size_t(oy1 + y) * size_t(pw1) + size_t(ox1),
                                pixels2 + size_t(oy2 + y) * size_t(pw2) + size_t(ox2), width, k1, k2);
  }
};

class CLuminanceBlitter {
 public:
  CLuminanceBlitter() {
    // Entry 0 repeats the value of entry 1, so a black pixel needs no division by zero and no
    // branch in Pixel.
    reciprocal_[0] = 32767;
    for (int i = 1; i < 256; ++i) reciprocal_[i] = 32767 / i;
  }
  virtual ~CLuminanceBlitter() = default;
  void Blit(const BlitRect& r, const uint32_t* pixels, const uint8_t* mask, int pw, int ph, int swap, int alpha) {
    if (!Fits(r, pw, ph, pixels)) return;
    const uint32_t constant = uint32_t(std::clamp(alpha, 0, 255));
    EachRow(r, pw, [&](uint32_t* d, size_t s) {
      for (int i = 0; i < r.w; ++i) {
        // With a mask, its byte is the strength of each pixel and the alpha argument is not used.
        const uint32_t a = mask ? mask[s + size_t(i)] : constant;
        if (a != 0) d[i] = Pixel(pixels[s + size_t(i)], d[i], swap != 0, a);
      }
    });
  }

 private:
  // The three factors add up to 65536, so white gives exactly 255 and the result is always a valid
  // index into reciprocal_.
  static uint32_t Luma(uint32_t p) { return (7472 * (p & 0xFF) + 38468 * ((p >> 8) & 0xFF) + 19596 * ((p >> 16) & 0xFF)) >> 16; }

  // Takes the colour of q and scales it to the brightness of the other pixel. Without swap the
  // screen's colour gets the picture's brightness; with swap the picture's colour gets the
  // screen's.
  uint32_t Pixel(uint32_t src, uint32_t d, bool swap, uint32_t a) const {
    const uint32_t y1 = Luma(swap ? d : src), y2 = Luma(swap ? src : d), q = swap ? src : d;
    // y1 / y2 in units of 1/128, without a division per pixel. y1 = 200 and y2 = 100 give 200 *
    // 327 >> 8 = 255, about 2.0, and a channel of 80 then becomes 255 * 80 >> 7 = 159.
    const uint32_t ratio = (y1 * reciprocal_[y2]) >> 8;
    uint32_t stored = 0, blended = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      // The spare byte's value is 0.
      const uint32_t v = shift < 24 ? (ratio * ((q >> shift) & 0xFF)) >> 7 : 0;
      const uint32_t packed = v <= 255 ? v : (v < 32768 ? 255 : 0);
      const uint32_t db = (d >> shift) & 0xFF;
      // Blends from v before it is limited to 255, with the product cut to 16 bits. v = 159, a =
      // 128 and db = 100 give (159 + 99) >> 1 = 129.
      const uint32_t mixed = std::min(((((v * a) & 0xFFFF) >> 7) + ((db * (255 - a)) >> 7)) >> 1, 255u);
      stored |= packed << shift;
      blended |= mixed << shift;
    }
    // Full strength needs the unblended value: the blend formula at a = 255 would turn 159 into
    // 158.
    return a == 255 ? stored : blended;
  }

  int32_t reciprocal_[256];
};

// Null until the manager's constructor has run. The free functions test their pointer each time,
// so a blit requested before that draws nothing.
CGrayBlitter* g_gray = nullptr;
CTranslucentBlitter* g_translucent = nullptr;
CTranslucentKeyedBlitter* g_translucentKeyed = nullptr;
CTranslucentMaskedBlitter* g_translucentMasked = nullptr;
CMaskAlphaBlitter* g_maskAlpha = nullptr;
CCopyKeyedBlitter* g_copyKeyed = nullptr;
CCopyBlitter* g_copy = nullptr;
CPaletteKeyedBlitter* g_paletteKeyed = nullptr;
CPaletteBlitter* g_palette = nullptr;
CSilhouetteBlitter* g_silhouette = nullptr;
CAddBlitter* g_add = nullptr;
CZoomBlitter* g_zoom = nullptr;
CColorShiftBlitter* g_colorShift = nullptr;
CCrossFadeMaskedBlitter* g_crossFade = nullptr;
CScreenBlender* g_screenBlender = nullptr;
CLuminanceBlitter* g_luminance = nullptr;

}  // namespace

void BlitGray(int dx, int dy, int sx, int sy, int w, int h, const void* pixels, const uint8_t* mask, int pw, int ph,
              int useKey, const uint32_t* palette) {
  if (g_gray) g_gray->Blit({dx, dy, sx, sy, w, h}, pixels, mask, pw, ph, useKey, palette);
}
void BlitTranslucent(int dx, int dy, int sx, int sy, int w, int h, const uint32_t* pixels, int pw, int ph,
                     int percent) {
  if (g_translucent) g_translucent->Blit({dx, dy, sx, sy, w, h}, pixels, pw, ph, percent);
}
void BlitTranslucentKeyed(int dx, int dy, int sx, int sy, int w, int h, const uint32_t* pixels, int pw, int ph,
                          int percent) {
  if (g_translucentKeyed) g_translucentKeyed->Blit({dx, dy, sx, sy, w, h}, pixels, pw, ph, percent);
}
void BlitTranslucentMasked(int dx, int dy, int sx, int sy, int w, int h, const uint32_t* pixels, const uint8_t* mask,
                           int pw, int ph, int percent) {
  if (g_translucentMasked) g_translucentMasked->Blit({dx, dy, sx, sy, w, h}, pixels, mask, pw, ph, percent);
}
void BlitMaskAlpha(int dx, int dy, int sx, int sy, int w, int h, const uint32_t* pixels, const uint8_t* mask, int pw,
                   int ph) {
  if (g_maskAlpha) g_maskAlpha->Blit({dx, dy, sx, sy, w, h}, pixels, mask, pw, ph);
}
void BlitCopyKeyed(int dx, int dy, int sx, int sy, int w, int h, const uint32_t* pixels, int pw, int ph) {
  if (g_copyKeyed) g_copyKeyed->Blit({dx, dy, sx, sy, w, h}, pixels, pw, ph);
}
void BlitCopy(int dx, int dy, int sx, int sy, int w, int h, const uint32_t* pixels, int pw, int ph) {
  if (g_copy) g_copy->Blit({dx, dy, sx, sy, w, h}, pixels, pw, ph);
}
void BlitPaletteKeyed(int dx, int dy, int sx, int sy, int w, int h, const uint8_t* indices, int pw, int ph,
                      const uint32_t* palette) {
  if (g_paletteKeyed) g_paletteKeyed->Blit({dx, dy, sx, sy, w, h}, indices, pw, ph, palette);
}
void BlitPalette(int dx, int dy, int sx, int sy, int w, int h, const uint8_t* indices, int pw, int ph,
                 const uint32_t* palette) {
  if (g_palette) g_palette->Blit({dx, dy, sx, sy, w, h}, indices, pw, ph, palette);
}
void BlitSilhouette(int dx, int dy, int sx, int sy, int w, int h, const uint8_t* mask, int pw, int ph, int r, int g,
                    int b) {
  // The colour parts are clamped here to 0..255, so the blitter receives a ready pixel value.
  if (g_silhouette) g_silhouette->Blit({dx, dy, sx, sy, w, h}, mask, pw, ph, Colour(r, g, b));
}
void BlitAdd(int dx, int dy, int sx, int sy, int w, int h, const uint32_t* pixels, int pw, int ph) {
  if (g_add) g_add->Blit({dx, dy, sx, sy, w, h}, pixels, pw, ph);
}
void BlitZoom(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh, const uint32_t* pixels,
              const uint8_t* mask, int pw, int ph, int useMask, int percent) {
  if (g_zoom) g_zoom->Blit(dx, dy, dw, dh, sx, sy, sw, sh, pixels, mask, pw, ph, useMask, percent);
}
void BlitColorShift(int dx, int dy, int sx, int sy, int w, int h, const uint32_t* pixels, const uint8_t* mask, int pw,
                    int ph, int modeFlag, int dR, int dG, int dB) {
  if (g_colorShift) g_colorShift->Blit({dx, dy, sx, sy, w, h}, pixels, mask, pw, ph, modeFlag, dR, dG, dB);
}
void BlitCrossFadeMasked(int dx, int dy, int sx, int sy, int w, int h, const uint32_t* pixels, const uint8_t* mask,
                         int pw, int ph, const uint32_t* pixels2, const uint8_t* mask2, int pw2, int ph2, int sx2,
                         int sy2, int p1, int p2) {
  if (g_crossFade)
    g_crossFade->Blit({dx, dy, sx, sy, w, h}, pixels, mask, pw, ph, pixels2, mask2, pw2, ph2, sx2, sy2, p1, p2);
}
void BlendScreenWithPicture(const uint32_t* pixels, int pw, int ph, int ox, int oy, int q1, int q2) {
  if (g_screenBlender) g_screenBlender->WithPicture(pixels, pw, ph, ox, oy, q1, q2);
}
void BlendScreenWithTwoPictures(const uint32_t* pixels1, int pw1, int ph1, int ox1, int oy1, const uint32_t* pixels2,
                                int pw2, int ph2, int ox2, int oy2, int q1, int q2) {
  if (g_screenBlender) g_screenBlender->WithTwoPictures(pixels1, pw1, ph1, ox1, oy1, pixels2, pw2, ph2, ox2, oy2, q1, q2);
}
void BlitLuminance(int dx, int dy, int sx, int sy, int w, int h, const uint32_t* pixels, const uint8_t* mask, int pw,
                   int ph, int swap, int alpha) {
  if (g_luminance) g_luminance->Blit({dx, dy, sx, sy, w, h}, pixels, mask, pw, ph, swap, alpha);
}

// One manager should exist at a time, because the objects live in file-level pointers that all
// managers would share.
CBlitterManager::CBlitterManager() {
  graphics::InstallObject(g_gray);
  graphics::InstallObject(g_translucent);
  graphics::InstallObject(g_translucentKeyed);
  graphics::InstallObject(g_translucentMasked);
  graphics::InstallObject(g_maskAlpha);
  graphics::InstallObject(g_copyKeyed);
  graphics::InstallObject(g_copy);
  graphics::InstallObject(g_paletteKeyed);
  graphics::InstallObject(g_palette);
  graphics::InstallObject(g_silhouette);
  graphics::InstallObject(g_add);
  graphics::InstallObject(g_zoom);
  graphics::InstallObject(g_colorShift);
  graphics::InstallObject(g_crossFade);
  graphics::InstallObject(g_screenBlender);
  graphics::InstallObject(g_luminance);
}

// Destroys in the reverse order of construction; a blitter added to the constructor needs its
// matching line here.
CBlitterManager::~CBlitterManager() {
  graphics::DestroyObject(g_luminance);
  graphics::DestroyObject(g_screenBlender);
  graphics::DestroyObject(g_crossFade);
  graphics::DestroyObject(g_colorShift);
  graphics::DestroyObject(g_zoom);
  graphics::DestroyObject(g_add);
  graphics::DestroyObject(g_silhouette);
  graphics::DestroyObject(g_palette);
  graphics::DestroyObject(g_paletteKeyed);
  graphics::DestroyObject(g_copy);
  graphics::DestroyObject(g_copyKeyed);
  graphics::DestroyObject(g_maskAlpha);
  graphics::DestroyObject(g_translucentMasked);
  graphics::DestroyObject(g_translucentKeyed);
  graphics::DestroyObject(g_translucent);
  graphics::DestroyObject(g_gray);
}
