#include "graphics/primitives.h"
#include "graphics/manager_objects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "graphics/colour_effects_rows.h"
#include "graphics/screen_buffer.h"

namespace {

uint32_t Colour(int r, int g, int b) {
  return uint32_t(std::clamp(r, 0, 255)) << 16 | uint32_t(std::clamp(g, 0, 255)) << 8 | uint32_t(std::clamp(b, 0, 255));
}

// Each row of the rectangle's on-screen part, as (first pixel, length).
template <typename F>
void OnRect(int x, int y, int w, int h, F f) {
  uint32_t* pixels = GetScreenPixels();
  if (!pixels || !ClipToScreen(x, y, w, h)) return;
  const int width = GetScreenWidth();
  for (int row = y; row < y + h; ++row) f(pixels + size_t(row) * size_t(width) + size_t(x), w);
}

class CFillRectPrimitive {
 public:
  virtual ~CFillRectPrimitive() = default;
  virtual void Draw(int x, int y, int w, int h, int r, int g, int b) {
    OnRect(x, y, w, h, [c = Colour(r, g, b)](uint32_t* p, int n) { ActiveColourRows().fill(p, n, c); });
  }
};

class CBlendRectPrimitive {
 public:
  virtual ~CBlendRectPrimitive() = default;
  virtual void Draw(int x, int y, int w, int h, int r, int g, int b, int p) {
    const int k = std::clamp(p, 0, 100) * 256 / 100;
    OnRect(x, y, w, h, [c = Colour(r, g, b), k](uint32_t* px, int n) { ActiveColourRows().blendRect(px, n, c, k); });
  }
};

class CAddRectPrimitive {
 public:
  virtual ~CAddRectPrimitive() = default;
  virtual void Draw(int x, int y, int w, int h, int dR, int dG, int dB) {
    const uint32_t add = Colour(dR, dG, dB), sub = Colour(-dR, -dG, -dB);
    OnRect(x, y, w, h, [add, sub](uint32_t* p, int n) { ActiveColourRows().addSub(p, n, add, sub); });
  }
};

// The per-row table of the ellipse lives in the screen's line buffer: one
// {count, first column} pair of int32 per screen row.
class CAddEllipsePrimitive {
 public:
  CAddEllipsePrimitive() : rows_(GetScreenLineBuffer()) {}
  virtual ~CAddEllipsePrimitive() = default;
  virtual void Draw(int cx, int cy, int rx, int ry, int dR, int dG, int dB) {
    uint32_t* pixels = GetScreenPixels();
    if (rx < 1 || ry < 1 || !pixels || !rows_) return;
    const int width = GetScreenWidth(), height = GetScreenHeight();
    std::memset(rows_, 0, size_t(height) * 8);
    // 64-bit bounds: a centre and radius near the int range must not wrap.
    const int64_t top = std::max<int64_t>(int64_t(cy) - ry, 0);
    const int64_t bottom = std::min<int64_t>(int64_t(cy) + ry, height - 1);
    for (int64_t j = top; j <= bottom; ++j) {
      const double t = double(j - cy) / ry;
      const double v = std::max(1.0 - t * t, 0.0);
      const int64_t half = int64_t(std::sqrt(v) * rx + 0.5);
      const int64_t left = std::max<int64_t>(cx - half, 0);
      const int64_t right = std::min<int64_t>(int64_t(cx) + half, width - 1);
      if (right - left + 1 > 0) {
        const int32_t entry[2] = {int32_t(right - left + 1), int32_t(left)};
        std::memcpy(rows_ + size_t(j) * 8, entry, 8);
      }
    }
    const uint32_t add = Colour(dR, dG, dB), sub = Colour(-dR, -dG, -dB);
    for (int row = 0; row < height; ++row) {
      int32_t entry[2];
      std::memcpy(entry, rows_ + size_t(row) * 8, 8);
      if (entry[0] > 0)
        ActiveColourRows().addSub(pixels + size_t(row) * size_t(width) + size_t(entry[1]), entry[0], add, sub);
    }
  }

 private:
  uint8_t* rows_;
};

// x0 + i * d / q truncated towards zero, exact for any 32-bit ends (the
// product needs up to 65 bits).
__extension__ typedef __int128 Wide;
int64_t PointOnLine(int64_t start, int64_t i, int64_t d, int64_t q) { return start + int64_t(Wide(i) * d / q); }

// The first i in [lo, hi) for which a predicate that turns from false to true
// holds, or hi.
template <typename P>
int64_t FirstTrue(int64_t lo, int64_t hi, P holds) {
  while (lo < hi) {
    const int64_t mid = lo + (hi - lo) / 2;
    if (holds(mid))
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

// The points i in [first, last) whose coordinate lies in 0..limit - 1; the
// coordinate moves monotonically with i.
void OnScreenSpan(int64_t start, int64_t d, int64_t q, int64_t n, int64_t limit, int64_t& first, int64_t& last) {
  // Both ends inside: so is every point between them.
  if (start >= 0 && start < limit && start + d >= 0 && start + d < limit) {
    first = 0;
    last = n;
    return;
  }
  auto at = [&](int64_t i) { return PointOnLine(start, i, d, q); };
  if (d >= 0) {
    first = FirstTrue(0, n, [&](int64_t i) { return at(i) >= 0; });
    last = FirstTrue(0, n, [&](int64_t i) { return at(i) >= limit; });
  } else {
    first = FirstTrue(0, n, [&](int64_t i) { return at(i) < limit; });
    last = FirstTrue(0, n, [&](int64_t i) { return at(i) < 0; });
  }
}

class CLinePrimitive {
 public:
  virtual ~CLinePrimitive() = default;
  virtual void Draw(int x0, int y0, int x1, int y1, int r, int g, int b) {
    uint32_t* pixels = GetScreenPixels();
    if (!pixels) return;
    const int width = GetScreenWidth(), height = GetScreenHeight();
    const uint32_t c = Colour(r, g, b);
    const int64_t ddx = int64_t(x1) - x0, ddy = int64_t(y1) - y0;
    const int64_t n = std::max(std::abs(ddx), std::abs(ddy)) + 1;
    const int64_t q = n == 1 ? 1 : n - 1;
    // Points off the screen are skipped; only the run of points that can be
    // on it is walked, so a line with far ends costs no more than its visible part.
    int64_t fx, lx, fy, ly;
    OnScreenSpan(x0, ddx, q, n, width, fx, lx);
    OnScreenSpan(y0, ddy, q, n, height, fy, ly);
    const int64_t first = std::max(fx, fy), last = std::min(lx, ly);
    if (first >= last) return;
    LineWalk wx(x0, first, ddx, q), wy(y0, first, ddy, q);
    for (int64_t i = first; i < last; ++i, wx.Next(), wy.Next()) {
      const int64_t x = wx.At(), y = wy.At();
      if (x >= 0 && x < width && y >= 0 && y < height) pixels[y * width + x] = c;
    }
  }

 private:
  // start + i * d / q truncated towards zero for i = first, first + 1, ...:
  // the quotient and remainder of i * |d| / q, carried one step at a time.
  // |d| <= q, so each step carries at most once.
  class LineWalk {
   public:
    LineWalk(int64_t start, int64_t first, int64_t d, int64_t q)
        : start_(start), negative_(d < 0), step_(d < 0 ? -d : d), q_(q) {
      const Wide product = Wide(first) * step_;
      quotient_ = int64_t(product / q);
      remainder_ = int64_t(product % q);
    }
    int64_t At() const { return negative_ ? start_ - quotient_ : start_ + quotient_; }
    void Next() {
      remainder_ += step_;
      if (remainder_ >= q_) {
        remainder_ -= q_;
        ++quotient_;
      }
    }

   private:
    int64_t start_;
    bool negative_;
    int64_t step_, q_, quotient_ = 0, remainder_ = 0;
  };
};

CFillRectPrimitive* g_fill = nullptr;
CBlendRectPrimitive* g_blend = nullptr;
CAddRectPrimitive* g_add = nullptr;
CAddEllipsePrimitive* g_ellipse = nullptr;
CLinePrimitive* g_line = nullptr;

}  // namespace

void FillRect(int x, int y, int w, int h, int r, int g, int b) {
  if (g_fill) g_fill->Draw(x, y, w, h, r, g, b);
}
void BlendRect(int x, int y, int w, int h, int r, int g, int b, int p) {
  if (g_blend) g_blend->Draw(x, y, w, h, r, g, b, p);
}
void AddRectColor(int x, int y, int w, int h, int dR, int dG, int dB) {
  if (g_add) g_add->Draw(x, y, w, h, dR, dG, dB);
}
void AddEllipseColor(int cx, int cy, int rx, int ry, int dR, int dG, int dB) {
  if (g_ellipse) g_ellipse->Draw(cx, cy, rx, ry, dR, dG, dB);
}
void DrawLine(int x0, int y0, int x1, int y1, int r, int g, int b) {
  if (g_line) g_line->Draw(x0, y0, x1, y1, r, g, b);
}
void DrawAbsentPrimitive(int, int, int, int, int, int, int, int, int, int, int) {}

CPrimitiveManager::CPrimitiveManager() {
  graphics::InstallObject(g_fill);
  graphics::InstallObject(g_blend);
  graphics::InstallObject(g_add);
  graphics::InstallObject(g_ellipse);
  graphics::InstallObject(g_line);
}

CPrimitiveManager::~CPrimitiveManager() {
  graphics::DestroyObject(g_line);
  graphics::DestroyObject(g_ellipse);
  graphics::DestroyObject(g_add);
  graphics::DestroyObject(g_blend);
  graphics::DestroyObject(g_fill);
}
