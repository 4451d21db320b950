// Screen filters and bars over whatever the layers below drew (a picture on
// their own layer is drawn first and filtered too): an emboss faded in over
// the duration (33), television static in a rectangle (29) and four bars that
// move in from the screen's edges to frame a rectangle (103).
#include <algorithm>
#include <vector>

#include "base/random.h"
#include "effects/effect_kernels.h"
#include "effects/effect_layer_manager.h"
#include "effects/effect_picture.h"
#include "effects/screen_effect.h"
#include "transitions/tween_value.h"
#include "graphics/primitives.h"

namespace {

constexpr int32_t kDefaultDuration = 20;

int32_t Shl8(int32_t v) { return fx::ToInt(int64_t(v) * 256); }

// ---- 33: emboss ----

class CEffectEmboss : public CScreenEffect {
 public:
  explicit CEffectEmboss(CEffectLayerManager* manager) : CScreenEffect(manager, 1, 1) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int) override {
    fx::StartWords w = fx::ReadStartWords(count, params, 5);
    fx::FillDefaults(w, {kDefaultDuration, 0, 100, 0, 0});
    return fx::BeginEffect(record, 33, w.p[0], w, 5);
  }
  void Draw(EffectLayer& record, int) override {
    const fx::ScreenRows s = fx::Screen();
    if (!s || s.width < 2) return;
    const int32_t* p = record.params;
    const int c = std::clamp(TweenValue(record.counter, record.duration, Shl8(p[3]), Shl8(p[2]), p[4], p[1]) / 100, 0, 256);
    // The screen is one run of pixels: each is compared with the value its
    // right neighbour had before the pass (the pass runs forwards, so that
    // neighbour is not changed yet); the last two pixels are left out.
    uint32_t* px = s.pixels;
    const size_t n = size_t(s.width) * size_t(s.height);
    for (size_t k = 0; k + 2 < n; ++k) {
      px[k] = fx::EachByte(px[k], px[k + 1], [c](int pb, int qb) {
        const int x = ((pb - qb) >> 1) + 128;
        return ((x * c) >> 8) + ((pb * (256 - c)) >> 8);
      });
    }
    // The last pixel of a row was compared with the next row's first.
    for (int y = 0; y < s.height; ++y) s.Row(y)[s.width - 1] = s.Row(y)[s.width - 2];
  }
};

// ---- 29: television static ----

// Keeps a noise buffer of one word per 2 x 8 pixels of the screen and which
// half of it changes next, shared by every layer that runs it.
class CEffectTvNoise : public CScreenEffect {
 public:
  explicit CEffectTvNoise(CEffectLayerManager* manager)
      : CScreenEffect(manager, 1, 1),
        noise_(size_t(std::max(manager->ScreenWidth(), 0)) * size_t(std::max(manager->ScreenHeight(), 0)) / 16) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int) override {
    const int sw = manager_->ScreenWidth(), sh = manager_->ScreenHeight();
    fx::StartWords w = fx::ReadStartWords(count, params, 10);
    // Without a start opacity the fade runs in from nothing.
    fx::FillDefaults(w, {0, 0, 100, 0, 0, 0, 0, 0, sw, sh});
    w.p[6] = std::clamp(w.p[6], 0, std::max(sw - 1, 0));
    w.p[7] = std::clamp(w.p[7], 0, std::max(sh - 1, 0));
    w.p[8] = std::min(w.p[8], sw - w.p[6]);
    w.p[9] = std::min(w.p[9], sh - w.p[7]);
    parity_ = 0;
    for (uint32_t& word : noise_) word = NoiseWord();
    return fx::BeginEffect(record, 29, w.p[0], w, 10);
  }
  void Step(EffectLayer& record, int) override { record.counter = std::min(record.counter, record.duration); }
  void Restart(EffectLayer& record, int layer) override { RestartWithParams(record, layer, 16); }
  void Draw(EffectLayer& record, int) override {
    const fx::ScreenRows s = fx::Screen();
    if (!s || noise_.empty()) return;
    const int32_t* p = record.params;
    parity_ ^= 1;
    // Left and width to multiples of 8, top and height to multiples of 2.
    fx::ScreenArea area;
    if (!fx::ClipAreaToScreen(p[6] & ~7, p[7] & ~1, p[8] & ~7, p[9] & ~1, area)) return;
    const int w = area.w & ~7, h = area.h & ~1;
    if (w <= 0 || h <= 0) return;
    const size_t changed = size_t(w) * size_t(h) / 32;
    for (size_t i = 0; i < changed; ++i) noise_[size_t(parity_) + 2 * i] ^= NoiseWord();

    int a = 256;
    if (p[1] != 0) {
      const int q = std::max(p[0], 1);
      const int frame = std::min(q, std::max(record.counter, 0));
      a = std::min(TweenValue(frame, q, fx::ToInt(int64_t(p[3]) * 256 / 100), fx::ToInt(int64_t(p[2]) * 256 / 100),
                              p[5], p[4]),
                   256);
      if (a <= 0) return;
    }
    // Each word paints eight pixels of a band of two rows: its value doubled
    // gives four grey levels, lowest byte first, one per 2 x 2 block.
    const uint32_t* word = noise_.data();
    for (int band = 0; band < h; band += 2) {
      uint32_t* rows[2] = {s.Row(area.y + band) + area.x, s.Row(area.y + band + 1) + area.x};
      for (int x = 0; x < w; x += 8, ++word) {
        const uint32_t value = *word << 1;
        for (int b = 0; b < 4; ++b) {
          const uint32_t g = (value >> (8 * b)) & 0xFF;
          for (uint32_t* row : rows)
            for (int i = 0; i < 2; ++i) {
              uint32_t& px = row[x + 2 * b + i];
              px = a == 256 ? g << 16 | g << 8 | g : fx::SplitBlend(g * 0x01010101u, px, a);
            }
        }
      }
    }
  }

 private:
  // A first value in bits 16..30, a second in bits 0..14.
  static uint32_t NoiseWord() {
    const uint32_t high = uint32_t(base::Rand()) << 16;
    return high | uint32_t(base::Rand());
  }

  std::vector<uint32_t> noise_;
  int parity_ = 0;
};

// ---- 103: closing bars ----

class CEffectClosingBars : public CScreenEffect {
 public:
  explicit CEffectClosingBars(CEffectLayerManager* manager) : CScreenEffect(manager, 0, 1) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int) override {
    const int sw = manager_->ScreenWidth(), sh = manager_->ScreenHeight();
    fx::StartWords w = fx::ReadStartWords(count, params, 16);
    fx::FillDefaults(w, {kDefaultDuration, sw / 4, sh / 4, sw / 2, sh / 2, 1, 255, 255, 255, 0, 0, 0, 0, 50});
    w.p[1] = std::clamp(w.p[1], 0, std::max(sw - 1, 0));
    w.p[2] = std::clamp(w.p[2], 0, std::max(sh - 1, 0));
    w.p[3] = std::max(std::min(w.p[3], sw - w.p[1]), 1);
    w.p[4] = std::max(std::min(w.p[4], sh - w.p[2]), 1);
    w.p[5] = std::clamp(w.p[5], 1, std::max(std::min(sw, sh), 1));
    return fx::BeginEffect(record, 103, w.p[0], w, 16);
  }
  void Draw(EffectLayer& record, int) override {
    const int32_t* p = record.params;
    const int64_t sw = manager_->ScreenWidth(), sh = manager_->ScreenHeight();
    const int64_t d = TweenValue(record.counter, record.duration, fx::ToInt(int64_t(p[12]) * 100), 10000, p[11], p[10]);
    const int64_t t = p[5];
    const int64_t bars[4][4] = {
        {d * p[1] / 10000, 0, t, sh},
        {sw + fx::MulDiv(int64_t(p[3]) + p[1] - sw, d, 10000) - t, 0, t, sh},
        {0, d * p[2] / 10000, sw, t},
        {0, sh + fx::MulDiv(int64_t(p[4]) + p[2] - sh, d, 10000) - t, sw, t},
    };
    // An offset beyond +-255 adds no more than +-255 does.
    const int r = std::clamp(p[6], -255, 255), g = std::clamp(p[7], -255, 255), b = std::clamp(p[8], -255, 255);
    for (const auto& bar : bars) {
      const int x = fx::ToInt(bar[0]), y = fx::ToInt(bar[1]), w = fx::ToInt(bar[2]), h = fx::ToInt(bar[3]);
      if (p[9] == 0)
        FillRect(x, y, w, h, r, g, b);
      else if (p[9] == 1)
        BlendRect(x, y, w, h, r, g, b, p[13]);
      else
        AddRectColor(x, y, w, h, r, g, b);
    }
  }
};

}  // namespace

std::unique_ptr<CEffect> MakeScreenFilterEffect(int number, CEffectLayerManager* manager) {
  switch (number) {
    case 29: return std::make_unique<CEffectTvNoise>(manager);
    case 33: return std::make_unique<CEffectEmboss>(manager);
    case 103: return std::make_unique<CEffectClosingBars>(manager);
    default: return nullptr;
  }
}
