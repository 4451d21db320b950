// Row shifts: the layer picture drawn with its rows moved sideways by a
// cosine wave (107), by random glitch bands (106) or like a sheet swinging
// from one edge (92), and the screen's rows moved by a cosine wave (23) or
// the whole screen shaken (18).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/random.h"
#include "effects/effect_kernels.h"
#include "effects/effect_layer_manager.h"
#include "effects/effect_picture.h"
#include "effects/masked_rows.h"
#include "effects/screen_effect.h"
#include "transitions/tween_value.h"

namespace {

// Turns the counter, parameter words and private words of an effect record into pixel
// displacements for one frame. Start fills in defaults and begins the record, Step (where a class
// has one) moves the running state on, and Draw works out the displacement and applies it. The
// picture effects pass a per-row offset function to DrawShiftedRows, which does the clipping for
// them; the two screen effects move pixels that are already on the screen, in place. Running state
// stays in the record; the one buffer kept in an object, offsets_, is rebuilt by Draw.
// MakeRowShiftEffect picks the class from the effect number.
constexpr int32_t kDefaultDuration = 20;

using fx::Same;

// The product is formed in 64 bits, so a large parameter cannot overflow before ToInt narrows it.
int32_t Shl8(int32_t v) { return fx::ToInt(int64_t(v) * 256); }

// The opacity of 107 and 106 in 1/256: full unless its two ends say otherwise.
int EasedOpacity(const EffectLayer& r, int32_t from, int32_t to, int32_t period, int32_t curve) {
  // Constant full opacity skips the tween. Otherwise the percentages are tweened scaled by 256 and
  // divided by 100 afterwards, which keeps the fraction: 50 becomes 12800 and then 128.
  if (from == 100 && to == from) return 256;
  return std::clamp(TweenValue(r.counter, r.duration, Shl8(from), Shl8(to), period, curve) / 100, 0, 256);
}

// Draws the picture at (x, y) through its mask, each row that lands on the
// screen moved sideways by offset(j, screen row), j counting the drawn rows
// from 0, and drawn by draw(screen pixels, picture pixels, mask bytes, n).
template <typename Offset, typename RowDraw>
void DrawShiftedRows(const fx::PictureView& v, int64_t x, int64_t y, Offset offset, RowDraw draw) {
  // A missing screen, picture or mask draws nothing, so callers may pass an empty view. Rows are
  // clipped to the screen before offset is called, so j = 0 is the first visible row, not the
  // picture's first row when y is negative.
  const fx::ScreenRows s = fx::Screen();
  if (!s || !v || !v.mask) return;
  const int64_t top = std::max<int64_t>(y, 0), bottom = std::min<int64_t>(y + v.height, s.height);
  for (int64_t row = top; row < bottom; ++row) {
    const int64_t rx = x + offset(int(row - top), int(row));
    // Picture columns c0 to c1 - 1 land on the screen. With rx = -30, a picture 100 wide and a
    // screen 80 wide, c0 is 30 and c1 is min(100, 110) = 100, so 70 pixels are drawn from screen
    // column 0. A row moved fully off gives c0 >= c1 and is skipped.
    const int64_t c0 = std::max<int64_t>(0, -rx), c1 = std::min<int64_t>(v.width, s.width - rx);
    if (c0 >= c1) continue;
    const size_t first = size_t(row - y) * size_t(v.width) + size_t(c0);
    draw(s.Row(int(row)) + (rx + c0), v.pixels + first, v.mask + first, int(c1 - c0));
  }
}

// The rows of 107 and 106 at opacity u: a pixel is copied where u * m
// reaches 65280, else sum blended with the weight (u * m) >> 8.
auto AtOpacity(int u) {
  // Captures u by value, so the drawer stays valid after this function returns. Only u = 256 with
  // m = 255 reaches 65280; u = 128 with m = 255 gives 32640 and so a weight of 127.
  return [u](uint32_t* dst, const uint32_t* src, const uint8_t* mask, int n) {
    FastestMaskedRows().levelled(dst, src, mask, n, u);
  };
}

// ---- 107: picture wave ----

class CEffectPictureWave : public CScreenEffect {
 public:
  explicit CEffectPictureWave(CEffectLayerManager* manager) : CScreenEffect(manager, 0, 0) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int) override {
    fx::StartWords w = fx::ReadStartWords(count, params, 16);
    fx::FillDefaults(w, {kDefaultDuration, 32, 10, 100, 0, 0, 100, Same(6), 0, 0});
    return fx::BeginEffect(record, 107, w.p[0], w, 16);
  }
  void Draw(EffectLayer& record, int layer) override {
    const int32_t* p = record.params;
    const fx::PictureView view = fx::ViewPicture(manager_->GetLayerPicture(layer));
    const int sw = manager_->ScreenWidth(), sh = std::max(manager_->ScreenHeight(), 1);
    // The amplitude grows from 0 to p[1] pixels, held in hundredths so that the tween moves in
    // steps finer than a pixel; the 0.01 in the offset takes the scale out again.
    const double a = TweenValue(record.counter, record.duration, 0, fx::ToInt(int64_t(p[1]) * 100), p[5], p[4]);
    // p[7] is the opacity at the start and p[6] the one at the end.
    const int u = EasedOpacity(record, p[7], p[6], p[9], p[8]);
    int x, y;
    manager_->GetLayerPosition(layer, x, y);
    const int64_t cut = std::max(-int64_t(y), int64_t(0));  // picture rows above the screen
    // At p[3] = 100 the angle grows by 18.84954, three full turns, over one screen height; 50
    // gives half as many waves.
    const double k = (1.0 / sh) * 18.84954 * p[3] * 0.01;
    // The counter moves the wave by p[2] rows a frame. Adding cut ties the wave to picture rows:
    // at y = -40 the first drawn row has j = 0 but takes the phase of picture row 40, so clipping
    // does not shift the pattern.
    const int64_t phase = int64_t(record.counter) * p[2] + cut;
    DrawShiftedRows(
        view, x, y,
        [&](int j, int) {
          const int64_t o = fx::Trunc((a * 0.01) * std::cos(k * double(phase + j)) + 0.5);
          // Holds the offset to 1 - sw .. sw - 2, for example -799 .. 798 on a screen 800 wide.
          return o <= -sw ? 1 - sw : o >= sw - 1 ? sw - 2 : o;
        },
        AtOpacity(u));
  }
};

// ---- 106: random glitch bands ----

// Band i lives in the record's private words 8i..8i+3: life in frames, top
// row, height and strength.
class CEffectRandomBands : public CScreenEffect {
 public:
  // offsets_ gets one entry per screen row here and is not resized later; Draw gives up if the
  // screen turns out taller than that.
  explicit CEffectRandomBands(CEffectLayerManager* manager)
      : CScreenEffect(manager, 0, 0), offsets_(size_t(std::max(manager->ScreenHeight(), 0))) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override {
    fx::StartWords w = fx::ReadStartWords(count, params, 16);
    fx::FillDefaults(w, {kDefaultDuration, 2, 32, 2, 40, 50, 50, 0, 0, 100, Same(9), 0, 0});
    // Limited before the words are stored, since each band takes eight private words and the loop
    // below writes one set per band.
    w.p[1] = std::clamp(w.p[1], 0, kMaxBands);
    // Must come before the NewBand calls, which read their settings from record.params.
    fx::BeginEffect(record, 106, w.p[0], w, 16);
    const int64_t ph = PictureHeight(layer);
    for (int i = 0; i < w.p[1]; ++i) NewBand(record, i, ph);
    return 1;
  }
  void Step(EffectLayer& record, int layer) override {
    const int32_t* p = record.params;
    const int64_t ph = PictureHeight(layer);
    for (int i = 0; i < BandCount(record); ++i) {
      int32_t* band = Band(record, i);
      // A band on its last frame is replaced, not counted down to 0. The replacement still goes
      // through the drift and strength steps below in the same call.
      if (band[kLife] <= 1)
        NewBand(record, i, ph);
      else
        --band[kLife];
      band[kTop] = fx::ToInt(int64_t(band[kTop]) + p[7]);
      // A band that has drifted wholly above the top or past the picture's height is replaced at
      // once, whatever life it has left.
      if (band[kTop] < -int64_t(band[kHeight]) || band[kTop] >= ph) NewBand(record, i, ph);
      // With a non-negative Rand the change lies in -6 .. 3, so strength tends to sink. The 2 in
      // 100 chance below adds -40 .. 119 to kick it up again, and the clamp keeps the result in 30
      // .. 100.
      int64_t strength = int64_t(band[kStrength]) + base::Rand() % 10 - 6;
      if (base::Rand() % 100 < 2) strength += base::Rand() % 160 - 40;
      band[kStrength] = int32_t(std::clamp<int64_t>(strength, 30, 100));
    }
  }
  void Draw(EffectLayer& record, int layer) override {
    const int32_t* p = record.params;
    const fx::PictureView view = fx::ViewPicture(manager_->GetLayerPicture(layer));
    const fx::ScreenRows s = fx::Screen();
    // The size test protects the writes to offsets_, which is indexed by screen row.
    if (!s || !view || !view.mask || offsets_.size() < size_t(s.height)) return;
    const int u = EasedOpacity(record, p[10], p[9], p[12], p[11]);
    for (int row = 0; row < s.height; ++row) {
      int64_t o = 0;
      if (p[8] > 0) {
        // p[8] is the jitter in hundredths of a pixel, rounded: 300 gives 0 to 3 pixels, with a
        // random sign. It is drawn afresh on each call, so drawing the same frame twice gives
        // different rows.
        o = (base::Rand() % p[8] + 50) / 100;
        if (base::Rand() % 2 == 0) o = -o;
      }
      // Assigns rather than adds, which clears the previous frame's offsets before the bands are
      // summed on top. Overlapping bands add up.
      offsets_[size_t(row)] = o;
    }
    // A sub-period, band height and amplitude a script or save pushes past
    // any screen are held where the products below fit 64 bits.
    const int64_t t = std::clamp(p[3], 1, kMaxBandHeight);
    const int64_t amplitude = std::clamp(p[2], -kMaxAmplitude, kMaxAmplitude);
    for (int i = 0; i < BandCount(record); ++i) {
      const int32_t* band = Band(record, i);
      const int64_t height = std::clamp(band[kHeight], 1, kMaxBandHeight), top = band[kTop];
      const int64_t e = std::max<int64_t>(height / 2, 1);
      // The floor of 1 also catches a zero or negative amplitude; at level 1 the quotient below is
      // always under one pixel and truncates to 0, so such bands do not move anything.
      const int64_t level = std::max<int64_t>(amplitude * std::clamp(band[kStrength], 30, 100) / 100, 1);
      int64_t f = 0;
      for (int64_t j = 0; j < height; ++j) {
        const int64_t g = j % t;
        // A new random factor of 30 .. 99 for each run of t rows. It is set at j = 0, and is drawn
        // before the off-screen test, so clipped rows still use up random numbers.
        if (g == 0) f = base::Rand() % 70 + 30;
        const int64_t row = top + j;
        if (row < 0 || row >= s.height) continue;
        // A triangle over the band's height that fades the shift out at both edges: height 5 gives
        // e = 2 and the values 0, 1, 2, 1, 0.
        const int64_t tri = j < e ? j % e : j < 2 * e ? e - j % e : 0;
        const int64_t sign = j % (2 * t) < t ? 1 : -1;
        // t - 2g falls through a run and the sign flips for the next, which makes a zigzag: t = 4
        // gives 4, 2, 0, -2, then -4, -2, 0, 2. With t = 4, e = 16, j = 16, f = 50 and level = 20
        // the shift is 4 * 16 * 50 * 20 / 6400 = 10 pixels.
        offsets_[size_t(row)] += sign * ((t - 2 * g) * tri * f * level) / (t * e * 100);
      }
    }
    DrawShiftedRows(
        view, record.destination.x, record.destination.y, [&](int, int row) { return offsets_[size_t(row)]; },
        AtOpacity(u));
  }

 private:
  static constexpr int kMaxBands = 16;
  static constexpr int32_t kMaxBandHeight = 1 << 16;
  // With these limits the product in Draw stays below 2^58: 2^16 for the zigzag, 2^15 for the
  // triangle, 2^7 for the factor and 2^20 for the level.
  static constexpr int32_t kMaxAmplitude = 1 << 20;
  enum { kLife, kTop, kHeight, kStrength };

  static int BandCount(const EffectLayer& record) { return std::clamp(record.params[1], 0, kMaxBands); }
  static int32_t* Band(EffectLayer& record, int i) { return record.privateWords + 8 * i; }
  static const int32_t* Band(const EffectLayer& record, int i) { return record.privateWords + 8 * i; }

  // The layer picture's height, or the screen's without a picture.
  int64_t PictureHeight(int layer) {
    const fx::PictureView view = fx::ViewPicture(manager_->GetLayerPicture(layer));
    return view ? view.height : manager_->ScreenHeight();
  }

  static void NewBand(EffectLayer& record, int i, int64_t ph) {
    const int32_t* p = record.params;
    int32_t* band = Band(record, i);
    int64_t life = p[6];
    // Varies the life by a fifth either way: 50 gives 40 .. 59. Below 5 the fifth is 0, and the
    // test avoids a modulo by zero.
    if (p[6] / 5 > 0) life += base::Rand() % (2 * (p[6] / 5)) - p[6] / 5;
    int64_t height = p[4];
    const int64_t e = int64_t(p[4]) * p[5] / 100;
    if (e > 0) height += base::Rand() % (2 * e) - e;
    band[kLife] = fx::ToInt(std::max<int64_t>(life, 1));
    band[kHeight] = int32_t(std::clamp<int64_t>(height, 1, kMaxBandHeight));
    // A band as tall as the picture or taller starts at row 0.
    band[kTop] = fx::ToInt(base::Rand() % std::max<int64_t>(ph - band[kHeight], 1));
    band[kStrength] = base::Rand() % 60 + 20;
  }

  std::vector<int64_t> offsets_;
};

// ---- 92: swinging sheet ----

class CEffectSwing : public CScreenEffect {
 public:
  explicit CEffectSwing(CEffectLayerManager* manager) : CScreenEffect(manager, 0, 0) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int) override {
    fx::StartWords w = fx::ReadStartWords(count, params, 13);
    fx::FillDefaults(w, {kDefaultDuration, 20, 10, 10, 50, 2, 1, -1, 0, 0, 1, 1, 0});
    return fx::BeginEffect(record, 92, w.p[0], w, 13);
  }
  void Step(EffectLayer& record, int) override {
    int32_t* p = record.params;
    // With p[6] set the counter stays below p[1], so the swing repeats.
    if (p[6] != 0 && p[1] > 0) record.counter %= p[1];
    // p[12] is the running phase of the ripple, kept in the parameter words and moved by p[11]
    // each step; a period below 1 counts as 1.
    p[12] = int32_t((int64_t(p[12]) + p[11]) % std::max(p[10], 1));
  }
  void Draw(EffectLayer& record, int layer) override {
    const int32_t* p = record.params;
    if (p[5] != 2) return;
    // -1 takes the picture of the effect's own layer, other values that of another layer.
    const fx::PictureView view = fx::ViewPicture(manager_->GetLayerPicture(p[7] == -1 ? layer : fx::ClampLayerArg(p[7])));
    const int64_t x = record.destination.x, y = record.destination.y;
    const int64_t top = std::max<int64_t>(y, 0);
    const int64_t count = std::min<int64_t>(y + view.height, manager_->ScreenHeight()) - top;
    // Also guards the division by count below.
    if (!view || count <= 0) return;
    int64_t b = record.counter;
    if (p[1] > 0) b %= p[1];
    b = std::clamp<int64_t>(b, 0, std::max<int64_t>(int64_t(record.duration) - 1, 0));
    // The swing over the cycle: to the left for the first share, then back.
    const int64_t share = int64_t(p[4]) * p[1] / 100;
    // The full distance between the two ends of the swing, -p[3] and p[2].
    const double reach = double(p[3]) + p[2];
    double swing;
    if (b < share) {
      // Eases with half a cosine from -p[3] to p[2]; the other branch eases back. With the
      // defaults the share is 10 frames, and b = 0, 5, 10, 15 gives -10, 0, 10, 0.
      swing = (1 - std::cos(double(b) / std::max<int64_t>(share, 1) * 3.14159)) * 0.5 * reach - p[3];
    } else {
      const int64_t rest = std::max<int64_t>(int64_t(p[1]) - share, 1);
      swing = p[2] - (1 - std::cos(double(b - share) / rest * 3.14159)) * 0.5 * reach;
    }
    const int64_t q = std::max(p[10], 1);
    std::vector<int32_t> offsets(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
      // Weights the swing by 1 - k: with p[8] = 0 the top row moves fully and the movement dies
      // away towards the bottom; otherwise the bottom swings and the top is held.
      const double k = std::sin(3.14159 / double(count) * 0.5 * double(p[8] != 0 ? count - i : i));
      const double c = p[9] > 0 ? p[9] * std::cos(double((p[12] + i) % q) * 6.28318 / double(q)) : 0.0;
      offsets[size_t(i)] = fx::ToInt(fx::Trunc((1 - k) * (swing + c) + 0.5));
    }
    // Drawn through the mask as the picture's shifted rows are: 0 keeps the
    // screen, 255 takes the picture, else ((s x m) >> 8) + ((d x (255 - m)) >> 8);
    // no row past the offsets.
    fx::PictureView rows = view;
    // Ends the picture at the last row that has an offset: y = -10 with count = 50 gives height
    // 60, so picture rows 10 .. 59 are drawn with j = 0 .. 49.
    rows.height = int(top - y + count);
    DrawShiftedRows(
        rows, x, y, [&](int j, int) { return offsets[size_t(j)]; },
        [](uint32_t* dst, const uint32_t* src, const uint8_t* mask, int n) { FastestMaskedRows().over(dst, src, mask, n); });
  }
};

// ---- 23: screen rows on a cosine wave ----

class CEffectRowWave : public CScreenEffect {
 public:
  explicit CEffectRowWave(CEffectLayerManager* manager) : CScreenEffect(manager, 1, 1) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int) override {
    fx::StartWords w = fx::ReadStartWords(count, params, 5);
    fx::FillDefaults(w, {60, 0, 64, 0, 0});
    const int most = manager_->ScreenWidth() / 2 - 1;
    // Both amplitudes are capped just under half the screen width; there is no lower limit here.
    w.p[1] = std::min(w.p[1], most);
    w.p[2] = std::min(w.p[2], most);
    return fx::BeginEffect(record, 23, w.p[0], w, 5);
  }
  void Draw(EffectLayer& record, int) override {
    const fx::ScreenRows s = fx::Screen();
    if (!s) return;
    const int32_t* p = record.params;
    const int a = TweenValue(record.counter, record.duration, fx::ToInt(int64_t(p[1]) * 100),
                             fx::ToInt(int64_t(p[2]) * 100), p[4], p[3]);
    // The amplitude is in hundredths, so anything under one pixel, negative values included,
    // leaves the screen untouched.
    if (a < 100) return;
    const bool rising = p[1] < p[2];
    // A growing wave counts its phase down by row and a shrinking one counts it up. As cosine is
    // even, both run the pattern up the screen by ten rows a frame.
    int64_t v = 10 * int64_t(rising ? int64_t(record.duration) - record.counter : record.counter);
    const int step = rising ? -1 : 1;
    for (int y = 0; y < s.height; ++y, v += step) {
      // Three full waves fit the screen height. The clamp leaves at least one pixel of the row to
      // move, so n cannot reach 0.
      const int64_t o = std::clamp<int64_t>(fx::Trunc(a * 0.01 * std::cos(6.28318 / s.height * 3 * double(v)) + 0.5),
                                            1 - s.width, s.width - 2);
      uint32_t* row = s.Row(y);
      const size_t n = size_t(s.width - std::abs(o));
      // The row moves by o; the end it leaves turns black.
      if (o < 0) {
        // Source and target overlap, hence memmove. With width 10 and o = -3, pixels 3 .. 9 go to
        // 0 .. 6 and 7 .. 9 are cleared.
        std::memmove(row, row - o, n * 4);
        std::fill(row + n, row + s.width, 0u);
      } else if (o > 0) {
        std::memmove(row + o, row, n * 4);
        std::fill(row, row + o, 0u);
      }
    }
  }
};

// ---- 18: screen shake ----

class CEffectScreenShake : public CScreenEffect {
 public:
  explicit CEffectScreenShake(CEffectLayerManager* manager) : CScreenEffect(manager, 1, 1) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int) override {
    fx::StartWords w = fx::ReadStartWords(count, params, 3);
    fx::FillDefaults(w, {kDefaultDuration, 0, 0});
    return fx::BeginEffect(record, 18, w.p[0], w, 3);
  }
  // Looping: the counter runs round the duration again.
  void Step(EffectLayer& record, int) override {
    // Subtracting keeps the overshoot: counter 23 with duration 20 goes on at 3. Draw shows no
    // shake while the counter is at or past the duration.
    if (record.params[2] != 0 && record.counter >= record.duration)
      record.counter = fx::ToInt(int64_t(record.counter) - record.duration);
  }
  // A looping shake restarts and stays active instead of going back to plain display.
  int Finish(EffectLayer& record, int) override {
    if (record.params[2] == 0) return EndToPlainDisplay(record);
    record.counter = 0;
    return 1;
  }
  void Draw(EffectLayer& record, int) override {
    const fx::ScreenRows s = fx::Screen();
    if (!s || record.counter >= record.duration) return;
    static constexpr int kShift[4] = {-16, -12, 16, 12};
    // Indexed by the frames left, so the last frame always uses -12. Duration 20 starts with 20,
    // 19, 18, 17 frames left, giving -16, 12, 16, -12.
    const int d = kShift[fx::FloorMod(int64_t(record.duration) - record.counter, 4)];
    // Pixel x takes pixel x + d (row y takes row y + d); what is uncovered keeps its pixels.
    if (record.params[1] == 0) {
      // A screen no wider than the shift has nothing to move, and the unsigned size below would
      // otherwise wrap.
      if (std::abs(d) >= s.width) return;
      const size_t n = size_t(s.width - std::abs(d));
      for (int y = 0; y < s.height; ++y) {
        uint32_t* row = s.Row(y);
        if (d > 0)
          std::memmove(row, row + d, n * 4);
        else
          std::memmove(row - d, row, n * 4);
      }
    } else {
      if (std::abs(d) >= s.height) return;
      // The vertical case moves all remaining rows as one block, which relies on screen rows lying
      // next to each other in memory.
      const size_t n = size_t(s.height - std::abs(d)) * size_t(s.width);
      if (d > 0)
        std::memmove(s.Row(0), s.Row(d), n * 4);
      else
        std::memmove(s.Row(-d), s.Row(0), n * 4);
    }
  }
};

}  // namespace

// The caller owns the result and gets nullptr for a number not handled here. The effects keep
// using the manager pointer, so it must outlive them.
std::unique_ptr<CEffect> MakeRowShiftEffect(int number, CEffectLayerManager* manager) {
  switch (number) {
    case 18: return std::make_unique<CEffectScreenShake>(manager);
    case 23: return std::make_unique<CEffectRowWave>(manager);
    case 92: return std::make_unique<CEffectSwing>(manager);
    case 106: return std::make_unique<CEffectRandomBands>(manager);
    case 107: return std::make_unique<CEffectPictureWave>(manager);
    default: return nullptr;
  }
}
