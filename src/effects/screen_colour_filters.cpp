// Screen colour filters: they recolour whatever the layers below them drew
// (a picture on their own layer is drawn first and recoloured too): fades
// from (10) and into (11) a flat colour, colour flashes (17), an eased colour
// offset (20), a contrast change (31), an added vertical gradient (50), bars
// at the top and bottom (68), colour outside a closing or opening circle (28),
// an added ellipse of light (87) and the values handed to the unset primitive
// slot (89).
#include <algorithm>
#include <array>
#include <cmath>

#include "effects/effect_kernels.h"
#include "effects/effect_layer_manager.h"
#include "effects/effect_picture.h"
#include "effects/screen_effect.h"
#include "transitions/tween_value.h"
#include "graphics/colour_effects.h"
#include "graphics/primitives.h"

namespace {

constexpr int32_t kDefaultDuration = 20;

using fx::Same;
using fx::SpilledColour;

// A colour offset beyond +-255 changes no byte more than +-255 does.
int ClampOffset(int64_t v) { return int(std::clamp<int64_t>(v, -255, 255)); }

int Eased(const EffectLayer& r, int32_t from, int32_t to, int32_t period, int32_t curve) {
  return TweenValue(r.counter, r.duration, from, to, period, curve);
}

// Fills screen rows [first, last) with one pixel value.
void FillRows(const fx::ScreenRows& s, int64_t first, int64_t last, uint32_t colour) {
  first = std::max<int64_t>(first, 0);
  last = std::min<int64_t>(last, s.height);
  if (first < last) std::fill(s.Row(int(first)), s.Row(int(last)), colour);
}

// Fills columns [first, last) of one screen row.
void FillColumns(const fx::ScreenRows& s, int y, int64_t first, int64_t last, uint32_t colour) {
  first = std::max<int64_t>(first, 0);
  last = std::min<int64_t>(last, s.width);
  if (first < last) std::fill(s.Row(y) + first, s.Row(y) + last, colour);
}

// ---- 10 and 11: fade from and into a flat colour ----

class CColorFade : public CScreenEffect {
 public:
  CColorFade(CEffectLayerManager* manager, int number) : CScreenEffect(manager, 1, 1), number_(number) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int) override {
    fx::StartWords w = fx::ReadStartWords(count, params, 6);
    fx::FillDefaults(w, {kDefaultDuration, 0, Same(1), Same(2), 0, 0});
    return fx::BeginEffect(record, number_, w.p[0], w, 6);
  }
  void Draw(EffectLayer& record, int) override {
    const int32_t* p = record.params;
    const int d = Eased(record, 0, 100, p[5], p[4]);
    if (number_ == 10)
      BlendScreenWithColor(d, p[1], p[2], p[3], 100 - d);
    else
      BlendScreenWithColor(100 - d, p[1], p[2], p[3], d);
  }

 private:
  int number_;
};

class CEffectColorFadeIn : public CColorFade {
 public:
  explicit CEffectColorFadeIn(CEffectLayerManager* manager) : CColorFade(manager, 10) {}
  int Finish(EffectLayer& record, int layer) override {
    EndToPlainDisplay(record);
    if (record.pictureIndex == -1) record.opaque = CEffectLayerManager::IsOpaqueLayer(layer);
    return 1;
  }
};

// Ends as the colour background, which reads the same words p1..p3.
class CEffectColorFadeOut : public CColorFade {
 public:
  explicit CEffectColorFadeOut(CEffectLayerManager* manager) : CColorFade(manager, 11) {}
  int Finish(EffectLayer& record, int) override {
    record.effect = 54;
    return 1;
  }
};

// ---- 17: colour flashes ----

class CEffectColorFlash : public CScreenEffect {
 public:
  explicit CEffectColorFlash(CEffectLayerManager* manager) : CScreenEffect(manager, 1, 1) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int) override {
    fx::StartWords w = fx::ReadStartWords(count, params, 6);
    fx::FillDefaults(w, {kDefaultDuration, 1, Same(1), 255, Same(3), Same(4)});
    return fx::BeginEffect(record, 17, w.p[0], w, 6);
  }
  // The colour moves to p1..p3 and the colour background keeps showing it.
  int Finish(EffectLayer& record, int) override {
    int32_t* p = record.params;
    p[1] = p[3];
    p[2] = p[4];
    p[3] = p[5];
    record.effect = 54;
    return 1;
  }
  void Draw(EffectLayer& record, int) override {
    const int32_t* p = record.params;
    const int64_t period = std::max<int64_t>(int64_t(p[1]) + p[2], 1);
    if (record.counter % period < p[1]) FillScreen(p[3], p[4], p[5]);
  }
};

// ---- 20: eased colour offset ----

class CEffectColorAdd : public CScreenEffect {
 public:
  explicit CEffectColorAdd(CEffectLayerManager* manager) : CScreenEffect(manager, 1, 1) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int) override {
    fx::StartWords w = fx::ReadStartWords(count, params, 6);
    fx::FillDefaults(w, {kDefaultDuration, 64, Same(1), Same(2), 0, 0});
    return fx::BeginEffect(record, 20, w.p[0], w, 6);
  }
  void Draw(EffectLayer& record, int) override {
    const fx::ScreenRows s = fx::Screen();
    if (!s) return;
    const int32_t* p = record.params;
    // One table per channel: byte -> byte + offset, held to 0..255.
    std::array<std::array<uint8_t, 256>, 3> add;  // blue, green, red
    for (int c = 0; c < 3; ++c) {
      const int offset = ClampOffset(Eased(record, 0, p[3 - c], p[5], p[4]));
      for (int v = 0; v < 256; ++v) add[size_t(c)][size_t(v)] = uint8_t(std::clamp(v + offset, 0, 255));
    }
    // Whole groups of four pixels; a remainder of the count stays as it is.
    const size_t n = size_t(s.width) * size_t(s.height) / 4 * 4;
    for (size_t i = 0; i < n; ++i) {
      const uint32_t v = s.pixels[i];
      s.pixels[i] = (v & 0xFF000000u) | uint32_t(add[2][(v >> 16) & 0xFF]) << 16 |
                    uint32_t(add[1][(v >> 8) & 0xFF]) << 8 | add[0][v & 0xFF];
    }
  }
};

// ---- 31: contrast ----

class CEffectContrast : public CScreenEffect {
 public:
  explicit CEffectContrast(CEffectLayerManager* manager) : CScreenEffect(manager, 1, 1) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int) override {
    fx::StartWords w = fx::ReadStartWords(count, params, 5);
    fx::FillDefaults(w, {kDefaultDuration, 0, 0, 100, 0});
    return fx::BeginEffect(record, 31, w.p[0], w, 5);
  }
  void Draw(EffectLayer& record, int) override {
    const fx::ScreenRows s = fx::Screen();
    if (!s) return;
    const int32_t* p = record.params;
    const int c = std::clamp(Eased(record, FactorWord(p[4]), FactorWord(p[3]), p[2], p[1]), -254, 254);
    // Every byte, the spare one too: high half of ((x - 128) * 4) * (c * 64), plus 128.
    std::array<uint8_t, 256> map;
    for (int x = 0; x < 256; ++x)
      map[size_t(x)] = uint8_t(std::clamp(fx::MulHi16(int16_t((x - 128) * 4), int16_t(c * 64)) + 128, 0, 255));
    uint32_t* px = s.pixels;
    const size_t n = size_t(s.width) * size_t(s.height);
    for (size_t i = 0; i < n; ++i) {
      const uint32_t v = px[i];
      px[i] = uint32_t(map[v >> 24]) << 24 | uint32_t(map[(v >> 16) & 0xFF]) << 16 |
              uint32_t(map[(v >> 8) & 0xFF]) << 8 | map[v & 0xFF];
    }
  }

 private:
  // A percent as its factor word: 0 -> 254, 50 -> 0, 100 -> -254.
  static int32_t FactorWord(int32_t percent) { return fx::ToInt(254 - int64_t(percent) * 508 / 100); }
};

// ---- 50: added vertical gradient ----

class CEffectGradientAdd : public CScreenEffect {
 public:
  explicit CEffectGradientAdd(CEffectLayerManager* manager) : CScreenEffect(manager, 1, 1) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int) override {
    fx::StartWords w = fx::ReadStartWords(count, params, 16);
    fx::FillDefaults(w, {kDefaultDuration, 0, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0});
    return fx::BeginEffect(record, 50, w.p[0], w, 16);
  }
  void Draw(EffectLayer& record, int) override {
    const fx::ScreenRows s = fx::Screen();
    if (!s) return;
    const int32_t* p = record.params;
    int64_t top[3], bottom[3];  // red, green, blue
    for (int c = 0; c < 3; ++c) {
      top[c] = Eased(record, p[9 + c], p[1 + c], p[8], p[7]);
      bottom[c] = Eased(record, p[12 + c], p[4 + c], p[8], p[7]);
    }
    const int64_t last = std::max(s.height - 1, 1);
    for (int y = 0; y < s.height; ++y) {
      int offset[3];
      for (int c = 0; c < 3; ++c) offset[c] = ClampOffset(top[c] + (bottom[c] - top[c]) * y / last);
      uint32_t* row = s.Row(y);
      // The spare byte becomes 0.
      for (int x = 0; x < s.width; ++x) {
        const uint32_t v = row[x];
        uint32_t out = 0;
        for (int c = 0; c < 3; ++c) {
          const int shift = 16 - 8 * c;
          out |= uint32_t(std::clamp(int((v >> shift) & 0xFF) + offset[c], 0, 255)) << shift;
        }
        row[x] = out;
      }
    }
  }
};

// ---- 68: bars at the top and bottom ----

class CEffectLetterbox : public CScreenEffect {
 public:
  explicit CEffectLetterbox(CEffectLayerManager* manager) : CScreenEffect(manager, 0, 1) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int) override {
    fx::StartWords w = fx::ReadStartWords(count, params, 16);
    fx::FillDefaults(w, {kDefaultDuration, 100, Same(1), 0, Same(3), Same(4), 0, 0, Same(3), Same(4), Same(5), 0, 0});
    return fx::BeginEffect(record, 68, w.p[0], w, 16);
  }
  void Draw(EffectLayer& record, int) override {
    const fx::ScreenRows s = fx::Screen();
    if (!s) return;
    const int32_t* p = record.params;
    // Both heights stay within the screen: the top bar may not run past it.
    const int64_t top = std::clamp<int64_t>(Eased(record, 0, p[1], p[7], p[6]), 0, s.height);
    int64_t bottom = Eased(record, 0, p[2], p[7], p[6]);
    if (top + bottom > s.height) bottom = s.height - top;
    bottom = std::max<int64_t>(bottom, 0);
    const uint32_t colour = SpilledColour(Eased(record, p[8], p[3], p[12], p[11]),
                                          Eased(record, p[9], p[4], p[12], p[11]),
                                          Eased(record, p[10], p[5], p[12], p[11]));
    FillRows(s, 0, top, colour);
    FillRows(s, s.height - bottom, s.height, colour);
  }
};

// ---- 28: colour outside a circle ----

class CEffectIrisColor : public CScreenEffect {
 public:
  explicit CEffectIrisColor(CEffectLayerManager* manager) : CScreenEffect(manager, 1, 1) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int) override {
    const int w = manager_->ScreenWidth(), h = manager_->ScreenHeight();
    fx::StartWords words = fx::ReadStartWords(count, params, 8);
    const int64_t wide = int64_t(std::sqrt(double(int64_t(w) * w + int64_t(h) * h / 4)));
    fx::FillDefaults(words, {kDefaultDuration, w / 2, h / 2, 60, wide, 0, Same(5), Same(6)});
    return fx::BeginEffect(record, 28, words.p[0], words, 8);
  }
  // Closed: the colour background keeps the iris colour. Wide open: plain
  // display. In between the layer stays as it is.
  int Finish(EffectLayer& record, int) override {
    int32_t* p = record.params;
    const int64_t w = manager_->ScreenWidth(), h = manager_->ScreenHeight();
    if (p[3] <= 1) {
      p[1] = p[5];
      p[2] = p[6];
      p[3] = p[7];
      record.effect = 54;
    } else if (p[3] >= int64_t(std::sqrt(double(w * w + h * h / 4)) + 0.5)) {
      EndToPlainDisplay(record);
    }
    return 1;
  }
  void Draw(EffectLayer& record, int) override {
    const fx::ScreenRows s = fx::Screen();
    if (!s) return;
    const int32_t* p = record.params;
    int64_t total = record.duration, t = record.counter;
    if (total < 1) total = t = 1;
    // A counter from a save is held to the run, so the radius stays between its ends.
    t = std::clamp<int64_t>(t, 0, total);
    const int64_t r = std::max<int64_t>(p[4] + ((int64_t(p[3]) - p[4]) * t + total / 2) / total, 1);
    const int64_t cx = p[1], cy = p[2];
    const uint32_t colour = SpilledColour(p[5], p[6], p[7]);
    if (cy - r >= 0) FillRows(s, 0, cy - r + 1, colour);
    if (cy + r < s.height) FillRows(s, cy + r, s.height, colour);
    const int64_t firstRow = std::max<int64_t>(cy - r, 0), lastRow = std::min<int64_t>(cy + r, s.height - 1);
    for (int64_t y = firstRow; y <= lastRow; ++y) {
      const int64_t j = y - cy;
      const int64_t half = int64_t(std::sqrt(double(std::max<int64_t>(r * r - j * j, 0))) + 0.5);
      if (cx - half >= 0) FillColumns(s, int(y), 0, cx - half + 1, colour);
      if (cx + half < s.width) FillColumns(s, int(y), cx + half, s.width, colour);
    }
  }
};

// ---- 87 and 89: values moved from start to end during a window of frames ----

// p1 frames before, p2 frames after; each value goes from one word to another
// in a straight line over the frames between.
class CWindowedValues : public CScreenEffect {
 public:
  CWindowedValues(CEffectLayerManager* manager, int number, int stored)
      : CScreenEffect(manager, 0, 1), number_(number), stored_(stored) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int) override {
    fx::StartWords w = fx::ReadStartWords(count, params, stored_);
    const int sw = manager_->ScreenWidth(), sh = manager_->ScreenHeight();
    fx::FillDefaults(w, {kDefaultDuration, 0, 0, 100, 100, Same(3), Same(4), 128, 128, 128, Same(7), Same(8),
                         Same(9), sw / 2, sh / 2, Same(13), Same(14), 50, 50, Same(17), Same(18), Same(13),
                         Same(14), Same(15), Same(16)});
    return fx::BeginEffect(record, number_, w.p[0], w, stored_);
  }
  void Draw(EffectLayer& record, int) override {
    const int64_t before = record.params[1], after = record.params[2];
    const int64_t span = int64_t(record.duration) - after - before;
    if (record.counter < before || record.counter >= int64_t(record.duration) - after || span < 1) return;
    Use(Mover{record, record.counter - before, span});
  }

 protected:
  // at(from, to): the value between parameter words `from` and `to` at the
  // current frame of the window.
  struct Mover {
    EffectLayer& record;
    int64_t u, span;
    int operator()(int from, int to) const {
      const int64_t a = EffectParam(record, from), b = EffectParam(record, to);
      return fx::ToInt(fx::Lerp(a, b, u, span));
    }
  };
  virtual void Use(const Mover& at) = 0;

 private:
  int number_, stored_;
};

class CEffectEllipseLight : public CWindowedValues {
 public:
  explicit CEffectEllipseLight(CEffectLayerManager* manager) : CWindowedValues(manager, 87, 24) {}

 private:
  void Use(const Mover& at) override {
    AddEllipseColor(at(13, 15), at(14, 16), at(3, 5), at(4, 6), ClampOffset(at(7, 10)), ClampOffset(at(8, 11)),
                    ClampOffset(at(9, 12)));
  }
};

// The slot draws nothing in this program: the values only go through it.
class CEffectPrimitiveHook : public CWindowedValues {
 public:
  explicit CEffectPrimitiveHook(CEffectLayerManager* manager) : CWindowedValues(manager, 89, 25) {}

 private:
  void Use(const Mover& at) override {
    DrawAbsentPrimitive(at(13, 15), at(14, 16), at(3, 5), at(4, 6), at(21, 23), at(22, 24), at(17, 19), at(18, 20),
                        at(7, 10), at(8, 11), at(9, 12));
  }
};

}  // namespace

std::unique_ptr<CEffect> MakeScreenColourEffect(int number, CEffectLayerManager* manager) {
  switch (number) {
    case 10: return std::make_unique<CEffectColorFadeIn>(manager);
    case 11: return std::make_unique<CEffectColorFadeOut>(manager);
    case 17: return std::make_unique<CEffectColorFlash>(manager);
    case 20: return std::make_unique<CEffectColorAdd>(manager);
    case 28: return std::make_unique<CEffectIrisColor>(manager);
    case 31: return std::make_unique<CEffectContrast>(manager);
    case 50: return std::make_unique<CEffectGradientAdd>(manager);
    case 68: return std::make_unique<CEffectLetterbox>(manager);
    case 87: return std::make_unique<CEffectEllipseLight>(manager);
    case 89: return std::make_unique<CEffectPrimitiveHook>(manager);
    default: return nullptr;
  }
}
