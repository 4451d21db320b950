// Screen distortions: a rolling wave of three cosines that blends each row
// with itself shifted (22), the rows below an eased row repeating it (32), a
// shimmering mosaic (43), an eased box blur of a full-screen layer picture
// (77) and a shake of the layer picture or of the whole screen (100).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/random.h"
#include "effects/box_blur_rows.h"
#include "effects/effect_kernels.h"
#include "effects/effect_layer_manager.h"
#include "effects/effect_picture.h"
#include "effects/screen_effect.h"
#include "effects/screen_wave_rows.h"
#include "transitions/tween_value.h"
#include "graphics/picture.h"
#include "graphics/primitives.h"

namespace {

constexpr int32_t kDefaultDuration = 20;

using fx::Same;

// ---- 22: screen wave ----

class CEffectScreenWave : public CScreenEffect {
 public:
  explicit CEffectScreenWave(CEffectLayerManager* manager) : CScreenEffect(manager, 1, 1) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int) override {
    const int h = manager_->ScreenHeight();
    fx::StartWords w = fx::ReadStartWords(count, params, 17);
    fx::FillDefaults(w, {9999, 0, h, 0, 100, 100, 100, 9, 7, 11, 4, 17, -23, 6, 2, -5, 0});
    w.p[1] = std::clamp(w.p[1], 0, std::max(h - 1, 0));
    w.p[2] = std::clamp(w.p[2], 0, h - w.p[1]);
    return fx::BeginEffect(record, 22, w.p[0], w, 17);
  }
  // The wave's time never reaches the duration.
  void Step(EffectLayer& record, int) override {
    const int64_t ramp = record.params[3];
    if (record.counter >= ramp) record.counter = fx::ToInt(ramp + (record.counter - ramp) % 9000);
  }
  void Draw(EffectLayer& record, int) override {
    const fx::ScreenRows s = fx::Screen();
    if (!s) return;
    const int32_t* p = record.params;
    // The ramp is a fraction (an integer quotient would stay 0 through it).
    const double e = p[3] > 0 && record.counter < p[3] ? double(record.counter) / p[3] : 1.0;
    const int first = std::clamp(p[1], 0, s.height - 1);
    const int n = std::min(std::clamp(p[2], 1, s.height), s.height - first);
    const double k = 6.28318 / s.height, t = record.counter;
    const double a = p[4] / 100.0, f = p[5] / 100.0, v = p[6] / 100.0;
    // Each pixel mixed with the one o columns on: the high halves of
    // (v x 4) x 10240 and (v x 4) x 6144 of their bytes, 5/8 and 3/8 of them.
    const ScreenWaveRowKernel mix = FastestScreenWaveRow();
    for (int y = 0; y < s.height; ++y) {
      int64_t o = 0;
      if (y >= first && y < first + n) {
        const double wave = a * p[7] * std::cos(k * (f * p[8] * y + v * p[9] * t)) +
                            a * p[10] * std::cos(k * (f * p[11] * y - v * p[12] * t)) +
                            a * p[13] * std::cos(k * (f * p[14] * y - v * p[15] * t));
        // A shift as wide as the screen has nothing left to blend.
        o = std::clamp<int64_t>(fx::Trunc(e * wave + 0.5), 1 - s.width, s.width - 1);
      }
      mix(s.Row(y), s.width, int(o));
    }
  }
};

// ---- 32: row smear ----

class CEffectRowSmear : public CScreenEffect {
 public:
  explicit CEffectRowSmear(CEffectLayerManager* manager) : CScreenEffect(manager, 1, 1) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int) override {
    fx::StartWords w = fx::ReadStartWords(count, params, 3);
    fx::FillDefaults(w, {kDefaultDuration, 0, 0});
    return fx::BeginEffect(record, 32, w.p[0], w, 3);
  }
  void Draw(EffectLayer& record, int) override {
    const fx::ScreenRows s = fx::Screen();
    if (!s) return;
    const int32_t* p = record.params;
    const int r = TweenValue(record.counter, record.duration, 0, s.height - 1, p[2], p[1]);
    const int c = std::clamp(s.height - r - 1, 0, s.height - 1);
    for (int y = c + 1; y < s.height; ++y) std::memcpy(s.Row(y), s.Row(c), size_t(s.width) * 4);
  }
};

// ---- 43: mosaic ----

class CEffectMosaic : public CScreenEffect {
 public:
  explicit CEffectMosaic(CEffectLayerManager* manager) : CScreenEffect(manager, 1, 1) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int) override {
    fx::StartWords w = fx::ReadStartWords(count, params, 7);
    fx::FillDefaults(w, {10000, 16, 16});
    // The area is always the whole screen.
    w.p[3] = 0;
    w.p[4] = 0;
    w.p[5] = manager_->ScreenWidth();
    w.p[6] = manager_->ScreenHeight();
    return fx::BeginEffect(record, 43, w.p[0], w, 7);
  }
  void Draw(EffectLayer& record, int) override {
    const fx::ScreenRows s = fx::Screen();
    if (!s) return;
    const int32_t* p = record.params;
    const int x0 = std::clamp(p[3], 0, s.width), y0 = std::clamp(p[4], 0, s.height);
    const int x1 = std::clamp(p[5], 0, s.width), y1 = std::clamp(p[6], 0, s.height);
    const int64_t bw = std::max(p[1], 1), bh = std::max(p[2], 1);
    int64_t nx = std::max<int64_t>((x1 - x0) / bw, 0), ny = std::max<int64_t>((y1 - y0) / bh, 0);
    if (nx > 0 && x0 + nx * bw > s.width) --nx;
    if (ny > 0 && y0 + ny * bh > s.height) --ny;
    if (nx == 0 || ny == 0) return;
    // 101 sample offsets, each inside a block, drawn anew every frame.
    std::array<size_t, 101> samples;
    for (size_t& sample : samples) {
      const int g = base::Rand() % 16384;
      sample = size_t(s.width) * size_t((g >> 8) % bh) + size_t((g & 255) % bw);
    }
    size_t next = 0;
    for (int64_t by = 0; by < ny; ++by)
      for (int64_t bx = 0; bx < nx; ++bx) {
        uint32_t* corner = s.Row(int(y0 + by * bh)) + x0 + bx * bw;
        const uint32_t colour = corner[samples[next]];
        next = (next + 1) % samples.size();
        for (int64_t y = 0; y < bh; ++y) std::fill(corner + y * s.width, corner + y * s.width + bw, colour);
      }
  }
};

// ---- 77: box blur ----

// Keeps a running sum of the box's rows for every screen column, four bytes
// each, and the box's left column at every screen column.
class CEffectBlur : public CScreenEffect {
 public:
  explicit CEffectBlur(CEffectLayerManager* manager)
      : CScreenEffect(manager, 0, 0), columnSums_(size_t(std::max(manager->ScreenWidth(), 0)) * 4) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int) override {
    fx::StartWords w = fx::ReadStartWords(count, params, 16);
    fx::FillDefaults(w, {kDefaultDuration, 8, 8, 100, Same(3), 0, 0});
    w.p[1] = std::clamp(w.p[1], 1, 256);
    w.p[2] = std::clamp(w.p[2], 1, 256);
    if (w.p[1] * w.p[2] > 256) w.p[2] = 256 / w.p[1];
    w.p[3] = std::clamp(w.p[3], 0, 100);
    w.p[4] = std::clamp(w.p[4], 0, 100);
    w.p[6] = std::max(w.p[6], 0);
    return fx::BeginEffect(record, 77, w.p[0], w, 16);
  }
  void Draw(EffectLayer& record, int layer) override {
    const fx::ScreenRows s = fx::Screen();
    const int32_t* p = record.params;
    const int64_t b = TweenValue(record.counter, record.duration, p[4], p[3], p[6], p[5]);
    int bw = int(std::clamp<int64_t>(b * p[1] / 100, 1, 256));
    int bh = int(std::clamp<int64_t>(b * p[2] / 100, 1, 256));
    if (bw * bh > 256) bh = 256 / bw;
    CPicture* picture = manager_->GetLayerPicture(layer);
    const fx::PictureView view = fx::ViewPicture(picture);
    const EffectRect& d = record.destination;
    // The picture itself must cover the screen too, whatever the layer's
    // destination size says, and its rows are stepped by its own width.
    const int64_t needW = int64_t(s.width) - d.x, needH = int64_t(s.height) - d.y;
    if (!s || !view || d.x > 0 || d.y > 0 || needW > d.w || needH > d.h || needW > view.width || needH > view.height ||
        size_t(s.width) * 4 > columnSums_.size())
      return;
    if (bw == 1 && bh == 1) {
      picture->BltRect(d.x, d.y, 0, 0, view.width, view.height, 0);
      return;
    }
    // On a screen narrower or lower than the box, the box is the screen.
    bw = std::min(bw, s.width);
    bh = std::min(bh, s.height);
    const uint32_t* origin = view.pixels + size_t(-int64_t(d.y)) * size_t(view.width) + size_t(-int64_t(d.x));
    auto pictureRow = [&](int row) { return origin + size_t(row) * size_t(view.width); };
    const ColumnSumsKernel slide = FastestColumnSums();
    std::fill(columnSums_.begin(), columnSums_.end(), 0u);
    for (int row = 0; row < bh; ++row) slide(columnSums_.data(), pictureRow(row), nullptr, s.width);
    const int q = fx::BoxReciprocal(bw * bh);
    const BoxBlurRowKernel kernel = FastestBoxBlurRow();
    // The box's left column at each screen column, the same on every row.
    lefts_.resize(size_t(s.width));
    for (int x = 0; x < s.width; ++x) lefts_[size_t(x)] = int32_t(int64_t(x) * (s.width - bw + 1) / s.width);
    int top = 0;
    for (int y = 0; y < s.height; ++y) {
      for (const int wanted = int(int64_t(y) * (s.height - bh + 1) / s.height); top < wanted; ++top)
        slide(columnSums_.data(), pictureRow(top + bh), pictureRow(top), s.width);
      kernel({columnSums_.data(), lefts_.data(), s.width, bw, q}, s.Row(y));
    }
  }

 private:
  std::vector<uint32_t> columnSums_;
  std::vector<int32_t> lefts_;
};

// ---- 100: layer or screen shake ----

class CEffectLayerShake : public CScreenEffect {
 public:
  explicit CEffectLayerShake(CEffectLayerManager* manager) : CScreenEffect(manager, 1, 0) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int) override {
    fx::StartWords w = fx::ReadStartWords(count, params, 14);
    fx::FillDefaults(w, {kDefaultDuration, 20, 0, 25, 25, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    return fx::BeginEffect(record, 100, w.p[0], w, 14);
  }
  int Finish(EffectLayer& record, int) override { return EndToPlainDisplay(record); }
  int DrawsPicture(EffectLayer& record, int) override { return record.params[5] != 0 ? 1 : 0; }
  void Draw(EffectLayer& record, int layer) override {
    const fx::ScreenRows s = fx::Screen();
    if (!s) return;
    const int32_t* p = record.params;
    const int64_t k = p[11] != 0 ? TweenValue(record.counter, record.duration, 0, 100, p[13], p[12]) : 100;
    const int64_t dx = Swing(p[3], p[1] * k / 100, record.counter, p[6]);
    const int64_t dy = Swing(p[4], p[2] * k / 100, record.counter, p[6]);
    if (p[5] == 1) {
      MoveScreen(s, dx, dy);
      return;
    }
    if (p[5] == 0 && record.pictureIndex == -1) return;
    CPicture* picture = manager_->GetLayerPicture(layer);
    const int w = s.width, h = s.height;
    const int64_t cx = std::clamp<int64_t>(dx, -w, w), cy = std::clamp<int64_t>(dy, -h, h);
    picture->BltRect(int(cx), int(cy), 0, 0, w, h, 0);
    // The strips the move uncovered: rows first, then columns of the rest.
    const int rowsY = cy < 0 ? int(h + cy) : 0, rowsH = int(std::abs(cy));
    const int restY = cy > 0 ? int(cy) : 0, restH = h - rowsH;
    const int colsX = cx < 0 ? int(w + cx) : 0, colsW = int(std::abs(cx));
    const int strips[2][4] = {{0, rowsY, w, rowsH}, {colsX, restY, colsW, restH}};
    for (const auto& r : strips) {
      if (r[2] <= 0 || r[3] <= 0) continue;
      if (p[7] != 0)
        FillRect(r[0], r[1], r[2], r[3], p[8], p[9], p[10]);
      else
        picture->BltRect(r[0], r[1], r[0], r[1], r[2], r[3], 0);
    }
  }

 private:
  // -amplitude..amplitude along a triangle of period 100 in the phase.
  static int64_t Swing(int64_t speed, int64_t amplitude, int64_t t, int64_t phase) {
    int64_t ph = ((speed * t + phase + 75) % 100 + 75) % 100;
    if (ph > 50) ph = 100 - ph;
    return 2 * ph * amplitude / 50 - amplitude;
  }

  // The whole screen content moved by (dx, dy); the strip it leaves keeps its pixels.
  static void MoveScreen(const fx::ScreenRows& s, int64_t dx, int64_t dy) {
    if ((dx == 0 && dy == 0) || std::abs(dx) >= s.width || std::abs(dy) >= s.height) return;
    const int w = s.width - int(std::abs(dx)), h = s.height - int(std::abs(dy));
    const int srcX = dx < 0 ? int(-dx) : 0, dstX = dx > 0 ? int(dx) : 0;
    auto move = [&](int y) {
      std::memmove(s.Row(int(y + dy)) + dstX, s.Row(y) + srcX, size_t(w) * 4);
    };
    const int firstY = dy < 0 ? int(-dy) : 0;
    if (dy > 0) {
      for (int y = firstY + h - 1; y >= firstY; --y) move(y);
    } else {
      for (int y = firstY; y < firstY + h; ++y) move(y);
    }
  }
};

}  // namespace

std::unique_ptr<CEffect> MakeScreenDistortionEffect(int number, CEffectLayerManager* manager) {
  switch (number) {
    case 22: return std::make_unique<CEffectScreenWave>(manager);
    case 32: return std::make_unique<CEffectRowSmear>(manager);
    case 43: return std::make_unique<CEffectMosaic>(manager);
    case 77: return std::make_unique<CEffectBlur>(manager);
    case 100: return std::make_unique<CEffectLayerShake>(manager);
    default: return nullptr;
  }
}
