// Row remaps and stretches: a band of the screen showing a picture that
// scrolls with perspective, its lower rows faster and fainter (91), a rippled
// mirror of the screen below a water line (24) and a full-screen picture
// collapsing into a smeared strip at one of its edges (76).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "effects/box_blur_rows.h"
#include "effects/effect_kernels.h"
#include "effects/effect_layer_manager.h"
#include "effects/effect_picture.h"
#include "effects/screen_effect.h"
#include "transitions/tween_value.h"
#include "graphics/picture.h"

namespace {

constexpr int32_t kDefaultDuration = 20;

using fx::Same;

// ---- 91: perspective scroll ----

class CEffectPerspectiveScroll : public CScreenEffect {
 public:
  explicit CEffectPerspectiveScroll(CEffectLayerManager* manager) : CScreenEffect(manager, 0, 0) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int) override {
    fx::StartWords w = fx::ReadStartWords(count, params, 8);
    fx::FillDefaults(w, {kDefaultDuration, 0, 0, 24, -1, 100, 20, 2});
    return fx::BeginEffect(record, 91, w.p[0], w, 8);
  }
  // The scroll offset stays within one picture height.
  void Step(EffectLayer& record, int layer) override {
    const int64_t speed = record.params[5];
    const fx::PictureView view = Source(record, layer);
    if (!view || speed <= 0) return;
    const int64_t scrolled = int64_t(record.counter) * speed / 100;
    if (scrolled >= view.height) record.counter = fx::ToInt(scrolled % view.height * 100 / speed);
  }
  void Draw(EffectLayer& record, int layer) override {
    const int32_t* p = record.params;
    const fx::PictureView view = Source(record, layer);
    const fx::ScreenRows s = fx::Screen();
    // Without a mask the mode falls back to 1, which draws nothing.
    if (!s || !view || !view.mask || p[7] != 2 || p[1] >= s.width || p[2] >= s.height) return;
    const int64_t bandW = std::min<int64_t>(view.width, int64_t(s.width) - p[1]);
    const int64_t bandH = std::min<int64_t>(p[3], int64_t(s.height) - p[2]);
    if (bandW < 1 || bandH < 1) return;
    const double v = p[5] * 0.01, a = p[6] * 0.01;
    // A band left of or above the screen is cut to its part on the screen.
    const int64_t firstCol = std::max<int64_t>(0, -int64_t(p[1]));
    for (int64_t k = std::max<int64_t>(0, -int64_t(p[2])); k < bandH; ++k) {
      // Rows run faster downwards: B is the time a point starting at speed v
      // with acceleration a needs for k rows.
      const double speed = std::sqrt(v * v + 2 * a * double(k));
      const double time = a != 0 ? (speed - v) / a : v != 0 ? double(k) / v : 0.0;
      const int c = int(std::clamp<int64_t>(speed == 0 ? 256 : fx::Trunc(v / speed * 256 + 0.5), 0, 256));
      const int64_t d = fx::FloorMod(fx::Trunc(v * time - v * record.counter + 0.5), view.height);
      const size_t first = size_t(d) * size_t(view.width) + size_t(firstCol);
      const uint32_t* src = view.pixels + first;
      const uint8_t* mask = view.mask + first;
      uint32_t* dst = s.Row(int(p[2] + k)) + (p[1] + firstCol);
      for (int64_t x = 0; x < bandW - firstCol; ++x) {
        const int m = mask[x];
        if (m == 0) continue;
        if (m == 255) {
          dst[x] = fx::SumBlend(src[x], dst[x], c);
        } else {
          const int e = (c * m) >> 8;
          dst[x] = fx::EachByte(src[x], dst[x], [e](int pb, int sb) { return (pb * e + sb * (255 - e)) >> 8; });
        }
      }
    }
  }

 private:
  fx::PictureView Source(const EffectLayer& record, int layer) {
    const int32_t source = record.params[4];
    return fx::ViewPicture(manager_->GetLayerPicture(source == -1 ? layer : fx::ClampLayerArg(source)));
  }
};

// ---- 24: water reflection ----

// Keeps the source row of every screen row and the ripple's frame count,
// shared by the layers that run it.
class CEffectWaterReflection : public CScreenEffect {
 public:
  explicit CEffectWaterReflection(CEffectLayerManager* manager)
      : CScreenEffect(manager, 1, 1), sourceRows_(size_t(std::max(manager->ScreenHeight(), 0))) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int) override {
    const int h = manager_->ScreenHeight();
    fx::StartWords w = fx::ReadStartWords(count, params, 4);
    fx::FillDefaults(w, {kDefaultDuration, h / 2, 100, 0});
    w.p[1] = std::clamp(w.p[1], 0, std::max(h - 1, 0));
    return fx::BeginEffect(record, 24, kStandsUntilReplaced, w, 4);
  }
  void Restart(EffectLayer& record, int layer) override { RestartWithParams(record, layer, 4); }
  void Draw(EffectLayer& record, int) override {
    const fx::ScreenRows s = fx::Screen();
    if (!s || sourceRows_.size() < size_t(s.height)) return;
    if (++frames_ > 1000000) frames_ = 0;
    const int line = std::clamp(record.params[1], 0, s.height - 1);
    const int b = std::max(s.height - line, 1);
    for (int i = line; i < s.height; ++i) {
      const int k = i - line;
      // The ripple's phase in whole units: (b - k)^2 / b in integers.
      const int phase = (b - k) * (b - k) / b * 4 - 3 * frames_;
      const int64_t row =
          fx::Trunc(std::cos(phase * 6.28318 * 0.01) * (k + b) * 8 / (2 * b) + 0.5) + line - k - 10;
      sourceRows_[size_t(i)] = int32_t(std::max<int64_t>(std::min<int64_t>(row, line - 1), 0));
    }
    for (int i = line; i < s.height; ++i)
      std::memmove(s.Row(i), s.Row(sourceRows_[size_t(i)]), size_t(s.width) * 4);
  }

 private:
  static constexpr int32_t kStandsUntilReplaced = 99999;
  std::vector<int32_t> sourceRows_;
  int frames_ = 0;
};

// ---- 76: smear collapse ----

// Keeps the running byte sums of the window for every screen column, the
// window's steps and the bytes of a row.
class CEffectSmearCollapse : public CScreenEffect {
 public:
  explicit CEffectSmearCollapse(CEffectLayerManager* manager)
      : CScreenEffect(manager, 1, 0), columnSums_(size_t(std::max(manager->ScreenWidth(), 0)) * 4) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int) override {
    fx::StartWords w = fx::ReadStartWords(count, params, 6);
    fx::FillDefaults(w, {kDefaultDuration, 0, 0, 0, 32});
    w.p[4] = std::clamp(w.p[4], 1, 255);
    w.p[5] = std::max(w.count > 5 ? w.p[5] : w.p[4] + 4, w.p[4] + 4);
    return fx::BeginEffect(record, 76, w.p[0], w, 6);
  }
  void Draw(EffectLayer& record, int layer) override {
    const int32_t* p = record.params;
    const fx::ScreenRows s = fx::Screen();
    const int b = std::clamp(TweenValue(record.counter, record.duration, 0, 100, p[3], p[2]), 0, 100);
    if (!s || record.pictureIndex == -1) return;
    CPicture* picture = manager_->GetLayerPicture(layer);
    const fx::PictureView view = fx::ViewPicture(picture);
    const int64_t x = record.destination.x, y = record.destination.y;
    if (!view || x > 0 || y > 0 || view.width < s.width - x || view.height < s.height - y) return;
    const int edge = p[1];
    const bool across = edge != 0 && edge != 1;  // the window runs along the rows
    const int64_t axis = across ? s.width : s.height;
    // The record's words are held again: a save may hold any value.
    const int64_t smear = std::clamp(p[4], 1, 255);
    const int64_t strip = std::max<int64_t>(p[5], smear + 4);
    const int64_t travel = std::max<int64_t>(axis - strip, 0);
    const int64_t m = std::clamp<int64_t>(b * travel / 100, 0, travel);
    // A window longer than the screen has nothing to slide over.
    const int t = int(std::min<int64_t>(b * smear / 100, axis));
    if (t <= 1) {
      picture->BltRect(int(x), int(y), 0, 0, view.width, view.height, 0);
      return;
    }
    int64_t start = 0, end = 0;
    switch (edge) {
      case 0: start = m, end = s.height - t; break;
      case 1: end = s.height - t - m; break;
      case 2: start = m, end = s.width - t; break;
      case 3: end = s.width - t - m; break;
      default: break;  // column 0 only
    }
    // Screen-aligned picture: its point (0, 0) lies at the screen's.
    const uint32_t* origin = view.pixels + size_t(-y) * size_t(view.width) + size_t(-x);
    const size_t stride = size_t(view.width);
    const int q = fx::BoxReciprocal(t);
    const int64_t n = across ? s.width : s.height;
    // Output k averages the window from start + lefts_[k]: the window moves
    // on by one after each output whose mapped place differs from the one
    // before it (and not after the last).
    lefts_.resize(size_t(n));
    int32_t moved = 0;
    for (int64_t k = 0; k < n; ++k) {
      lefts_[size_t(k)] = moved;
      if (k != n - 1 && start + k * (end - start) / n != start + std::max<int64_t>(k - 1, 0) * (end - start) / n) ++moved;
    }
    const ColumnSumsKernel slide = FastestColumnSums();
    const BoxBlurRowKernel average = FastestBoxBlurRow();
    if (!across) {
      // Each output row is the blur's row of one-column boxes over the sums
      // of the window's rows.
      uint32_t* sums = columnSums_.data();
      std::fill(columnSums_.begin(), columnSums_.end(), 0u);
      for (int64_t r = start; r < start + t; ++r) slide(sums, origin + size_t(r) * stride, nullptr, s.width);
      columns_.resize(size_t(s.width));
      for (int c = 0; c < s.width; ++c) columns_[size_t(c)] = c;
      for (int k = 0; k < s.height; ++k) {
        average({sums, columns_.data(), s.width, 1, q}, s.Row(k));
        if (k + 1 < s.height && lefts_[size_t(k) + 1] != lefts_[size_t(k)]) {
          const int64_t top = start + lefts_[size_t(k)];
          slide(sums, origin + size_t(top + t) * stride, origin + size_t(top) * stride, s.width);
        }
      }
      return;
    }
    // Along the rows, each row is the blur's row of t-wide boxes over its
    // own bytes, one "column sum" a pixel: the pixels the windows meet,
    // widened into rowBytes_ by sliding the previous row's bytes out and
    // this row's in.
    const int64_t reach = t + moved;
    rowBytes_.assign(size_t(reach) * 4, 0u);
    const uint32_t* previous = nullptr;
    for (int row = 0; row < s.height; ++row) {
      const uint32_t* src = origin + size_t(row) * stride + size_t(start);
      slide(rowBytes_.data(), src, previous, int(reach));
      previous = src;
      average({rowBytes_.data(), lefts_.data(), s.width, t, q}, s.Row(row));
    }
  }

 private:
  std::vector<uint32_t> columnSums_, rowBytes_;
  std::vector<int32_t> lefts_, columns_;
};

}  // namespace

std::unique_ptr<CEffect> MakeRowRemapEffect(int number, CEffectLayerManager* manager) {
  switch (number) {
    case 24: return std::make_unique<CEffectWaterReflection>(manager);
    case 76: return std::make_unique<CEffectSmearCollapse>(manager);
    case 91: return std::make_unique<CEffectPerspectiveScroll>(manager);
    default: return nullptr;
  }
}
