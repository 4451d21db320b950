/*
 * Works six colour effects on the visible screen. A free function forwards to its effect object if
 * that exists; the object resolves repeated and out-of-range arguments, turns them into channel
 * bytes or integer weights, and passes the screen as one span to the loops of ActiveColourRows.
 * The object pointers are shared state of this file, set up and taken down by CColorEffectManager,
 * so effects work only during its lifetime.
 */
#include "graphics/colour_effects.h"
#include "graphics/manager_objects.h"

#include <algorithm>
#include <cstdint>

#include "graphics/colour_effects_rows.h"
#include "graphics/screen_buffer.h"

namespace {

// The visible screen as one span (rows have no padding).
template <typename F>
void OnScreen(F f) {
  uint32_t* pixels = GetScreenPixels();
  if (!pixels) return;
  f(pixels, GetScreenWidth() * GetScreenHeight());
}

// Clamps each channel before packing, so none spills into its neighbour: (300, -5, 16) gives
// 0xFF0010.
uint32_t Colour(int r, int g, int b) {
  return uint32_t(std::clamp(r, 0, 255)) << 16 | uint32_t(std::clamp(g, 0, 255)) << 8 | uint32_t(std::clamp(b, 0, 255));
}

class CScreenColorBlend {
 public:
  virtual ~CScreenColorBlend() = default;
  virtual void Apply(int p1, int r, int g, int b, int p2) {
    // Green is settled before blue, so that a lone red value reaches both.
    if (g == -1) g = r;
    if (b == -1) b = g;
    // Taken from p1 before the clamp: 120 gives -20, which then becomes 0.
    if (p2 == -1) p2 = 100 - p1;
    p1 = std::clamp(p1, 0, 100);
    p2 = std::clamp(p2, 0, 100);
    // Full weight is 32767, which still fits a signed 16-bit lane; 50 percent gives 16383. As the
    // loops shift 2 * d * w right by 16, full weight turns 255 into 254.
    const int w1 = p1 * 32767 / 100, w2 = p2 * 32767 / 100;
    const uint32_t colour = Colour(r, g, b);
    uint32_t t = 0;
    // The colour's share is the same for every pixel, so it is worked out once. A channel of 200
    // at 50 percent adds 99.
    for (int shift = 0; shift < 24; shift += 8) t |= ((2 * ((colour >> shift) & 0xFF) * uint32_t(w2)) >> 16) << shift;
    OnScreen([&](uint32_t* p, int n) { ActiveColourRows().blendColour(p, n, w1, t); });
  }
};

class CScreenFill {
 public:
  virtual ~CScreenFill() = default;
  virtual void Apply(int r, int g, int b) {
    if (g == -1) g = r;
    if (b == -1) b = g;
    OnScreen([&](uint32_t* p, int n) { ActiveColourRows().fill(p, n, Colour(r, g, b)); });
  }
};

class CScreenScale {
 public:
  virtual ~CScreenScale() = default;
  virtual void Apply(int pR, int pG, int pB) {
    if (pG == -1) pG = pR;
    if (pB == -1) pB = pG;
    // 100 percent becomes 256, so the loop's shift by 8 returns the channel unchanged; 50 becomes
    // 128.
    auto k = [](int p) { return std::clamp(p, 0, 100) * 256 / 100; };
    OnScreen([&](uint32_t* p, int n) { ActiveColourRows().scale(p, n, k(pR), k(pG), k(pB)); });
  }
};

class CScreenAdd {
 public:
  virtual ~CScreenAdd() = default;
  virtual void Apply(int dR, int dG, int dB) {
    // The marker is -9999 because -1 is an ordinary offset here.
    if (dG == -9999) dG = dR;
    if (dB == -9999) dB = dG;
    // Splits the offsets by sign, as Colour clamps negatives to 0: -40 gives addend 0 and
    // subtrahend 40. One of the two is always 0 in a channel, so a saturated addition is never
    // followed by a subtraction.
    const uint32_t addend = Colour(dR, dG, dB), subtrahend = Colour(-dR, -dG, -dB);
    OnScreen([&](uint32_t* p, int n) { ActiveColourRows().addSub(p, n, addend, subtrahend); });
  }
};

class CScreenGray {
 public:
  virtual ~CScreenGray() = default;
  virtual void Apply() {
    OnScreen([](uint32_t* p, int n) { ActiveColourRows().gray(p, n); });
  }
};

class CScreenNegate {
 public:
  virtual ~CScreenNegate() = default;
  virtual void Apply() {
    OnScreen([](uint32_t* p, int n) { ActiveColourRows().negate(p, n); });
  }
};

// Null outside the manager's lifetime, which the free functions test before each call.
CScreenColorBlend* g_blend = nullptr;
CScreenFill* g_fill = nullptr;
CScreenScale* g_scale = nullptr;
CScreenAdd* g_add = nullptr;
CScreenGray* g_gray = nullptr;
CScreenNegate* g_negate = nullptr;

}  // namespace

void BlendScreenWithColor(int p1, int r, int g, int b, int p2) {
  if (g_blend) g_blend->Apply(p1, r, g, b, p2);
}
void FillScreen(int r, int g, int b) {
  if (g_fill) g_fill->Apply(r, g, b);
}
void ScaleScreenColor(int pR, int pG, int pB) {
  if (g_scale) g_scale->Apply(pR, pG, pB);
}
void AddScreenColor(int dR, int dG, int dB) {
  if (g_add) g_add->Apply(dR, dG, dB);
}
void GrayScreen() {
  if (g_gray) g_gray->Apply();
}
void NegateScreen() {
  if (g_negate) g_negate->Apply();
}

CColorEffectManager::CColorEffectManager() {
  graphics::InstallObject(g_blend);
  graphics::InstallObject(g_fill);
  graphics::InstallObject(g_scale);
  graphics::InstallObject(g_add);
  graphics::InstallObject(g_gray);
  graphics::InstallObject(g_negate);
}

CColorEffectManager::~CColorEffectManager() {
  graphics::DestroyObject(g_negate);
  graphics::DestroyObject(g_gray);
  graphics::DestroyObject(g_add);
  graphics::DestroyObject(g_scale);
  graphics::DestroyObject(g_fill);
  graphics::DestroyObject(g_blend);
}
