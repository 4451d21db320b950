// Effects 36, 39, 61, 65, 102.

#include "effects/picture_moves.h"

#include <algorithm>
#include <cmath>

#include "effects/effect_layer_manager.h"
#include "effects/effect_kernels.h"
#include "effects/effect_picture.h"
#include "effects/masked_rows.h"
#include "transitions/tween_value.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"

namespace {

// Each effect here turns script parameters into a record in Start, with defaults for those left
// out, and its Draw works out from that record where the picture lands. Effects 65 and 36 write
// screen pixels themselves, while 61, 39 and 102 go through the picture's blits. Motion comes from
// the record's counter in 36, 39 and 65, from two private timers in 61 and from a phase per layer
// in 102, which Step advances for 61 and 102. The row and column buffers of 65 and 36 belong to
// the effect object and are refilled as a draw needs them, so they carry nothing between layers.
constexpr int32_t kDefaultDuration = 20;
// The most copies effect 102 draws in a frame (each covers the screen with
// its tiles): a bound of time only.
constexpr int64_t kMaxTunnelCopies = 256;

// v brought into 0..n-1 the way the scroll does it: a non-positive value
// becomes n - (-v mod n), so 0 gives n.
int64_t ScrollOffset(int64_t v, int64_t n) { return v > 0 ? v % n : n - (-v) % n; }

// The first position <= 0 of a grid of step n through v.
int64_t GridStart(int64_t v, int64_t n) {
  // C++ remainders take the sign of v, so only a positive one has to go back a step: with n = 200,
  // v = 220 gives 20 and then -180, while v = -70 stays -70.
  int64_t r = v % n;
  if (r > 0) r -= n;
  return r;
}

// trunc(v + 0.5) as an int, held to the int range.
int32_t RoundHalfUp(double v) { return int32_t(std::trunc(std::clamp(v + 0.5, double(INT32_MIN), double(INT32_MAX)))); }

// A timer of effect 61: advanced by one from at least 0; at the period it
// wraps when looping, else stays there.
int32_t AdvanceTimer(int32_t timer, int32_t period, bool loop) {
  // A period of zero or less counts as 1, which also keeps the remainder below from dividing by
  // zero.
  const int64_t p = std::max(period, 1);
  const int64_t t = int64_t(std::max(timer, 0)) + 1;
  if (t < p) return int32_t(t);
  // With period 20 a timer at 19 becomes 0 when looping and 20 when not. A looping timer therefore
  // never shows the end value itself, and one that stands beyond its period is brought back into
  // range.
  return int32_t(loop ? t % p : p);
}

}  // namespace

// ---- 61: eased move with its own timers ----

int CEffectEasedMove::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params);
  p.Or(0, kDefaultDuration);
  p.Or(1, 0);
  p.Or(2, 1);
  p.Or(3, 1);
  p.Or(4, p.p[0]);
  for (int k = 5; k <= 10; ++k) p.Or(k, 0);
  // The fade's defaults are taken unless more parameters are given than
  // reach them: p11 with fewer than 13, p12 with fewer than 14, and so on.
  const int n = std::max(count, 0);
  // The seventeenth parameter is read straight from the caller's array, so a null or short list
  // has to be ruled out here. It is kept in private word 0, beside the sixteen handed to Begin.
  int32_t p16 = params && n > 16 ? params[16] : 0;
  // These lines build on each other and must stay in order. With 12 parameters p11 is given but
  // still becomes 100, and p12 copies it, so the picture is opaque throughout; with 13, p11 counts
  // and p12 equals it, a constant opacity.
  if (n < 13) p.p[11] = 100;
  if (n < 14) p.p[12] = p.p[11];
  // The fade takes over the loop flag and period of the move, so by default both timers run in
  // step.
  if (n < 15) p.p[13] = p.p[3], p.p[14] = p.p[4];
  if (n < 16) p.p[15] = p.p[5];
  if (n < 17) p16 = p.p[6];
  Begin(record, 61, p.p[0], p, 16);
  record.privateWords[0] = p16;
  record.privateWords[1] = 0;
  record.privateWords[2] = 0;
  return 1;
}

void CEffectEasedMove::Step(EffectLayer& record, int) {
  const int32_t* p = record.params;
  record.privateWords[1] = AdvanceTimer(record.privateWords[1], p[4], p[3] != 0);
  record.privateWords[2] = AdvanceTimer(record.privateWords[2], p[14], p[13] != 0);
}

// p1 picks the path: 0 a straight line, 1 a line with cosine easing, 2 a curve; another value
// leaves the offset at zero. The progress w runs from 0 to 1000 over the move timer, after the
// tween's own easing.
void CEffectEasedMove::Offset(const EffectLayer& record, int& dx, int& dy) {
  const int32_t* p = record.params;
  const int32_t period = std::max(p[4], 1);
  const int w = TweenValue(std::min(period, record.privateWords[1]), period, 0, 1000, p[6], p[5]);
  dx = dy = 0;
  if (p[1] == 0) {
    // The difference is taken in 64 bits, as two far-apart 32-bit ends would overflow. From 0 to
    // 200 at w = 250 this gives 50.
    dx = fx::ToInt(p[7] + (int64_t(p[9]) - p[7]) * w / 1000);
    dy = fx::ToInt(p[8] + (int64_t(p[10]) - p[8]) * w / 1000);
  } else if (p[1] == 1) {
    // Slow at both ends: w = 250 gives about 0.146, so a way of 200 has come 29 pixels instead of
    // 50.
    const double a = std::clamp((1 - std::cos(w * 3.14159 * 0.001)) * 0.5, 0.0, 1.0);
    dx = fx::ToInt(p[7] + int64_t(RoundHalfUp(a * (double(p[9]) - p[7]))));
    dy = fx::ToInt(p[8] + int64_t(RoundHalfUp(a * (double(p[10]) - p[8]))));
  } else if (p[1] == 2) {
    const double a = w / 1000.0;
    // A quadratic Bezier curve that starts at offset 0, so here p7 and p8 are the control point
    // and not the start. With p7 = 100 and p9 = 0, halfway gives 0.5 * (0.5 * 2 * 100) = 50, and
    // the end returns to 0.
    dx = RoundHalfUp(a * ((1 - a) * 2 * p[7] + a * p[9]));
    dy = RoundHalfUp(a * ((1 - a) * 2 * p[8] + a * p[10]));
  }
}

void CEffectEasedMove::Draw(EffectLayer& record, int layer) {
  const int32_t* p = record.params;
  const int32_t fadePeriod = std::max(p[14], 1);
  // The fade runs from p12 to p11 on its own timer, apart from the move; equal ends skip the
  // tween.
  const int opacity =
      p[12] == p[11]
          ? p[12]
          : TweenValue(std::min(fadePeriod, record.privateWords[2]), fadePeriod, p[12], p[11], record.privateWords[0],
                       p[15]);
  CPicture* picture = manager_->GetLayerPicture(layer);
  if (!picture->IsLoaded() || opacity == 0) return;
  int dx, dy;
  Offset(record, dx, dy);
  const int x = fx::ToInt(int64_t(record.destination.x) + dx), y = fx::ToInt(int64_t(record.destination.y) + dy);
  // The flag p2 counts only at exactly 100; other opacities take the keyed translucent blit
  // whatever p2 says.
  if (opacity == 100)
    picture->BltRect(x, y, 0, 0, picture->GetWidth(), picture->GetHeight(), p[2] != 0);
  else
    picture->BltTranslucentKeyed(x, y, 0, 0, picture->GetWidth(), picture->GetHeight(), opacity);
}

// ---- 65: zoom about a pivot ----

int CEffectZoom::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params);
  p.Or(0, kDefaultDuration);
  p.Or(1, 0);
  p.Or(2, 0);
  // The starting zoom falls back to the final one, so a script that gives only p3 and p4 gets a
  // constant zoom. The starting opacity p11 follows p10 in the same way.
  p.Or(5, p.Or(3, 100));
  p.Or(6, p.Or(4, 100));
  for (int k = 7; k <= 9; ++k) p.Or(k, 0);
  p.Or(11, p.Or(10, 100));
  p.Or(12, 0);
  p.Or(13, 0);
  return Begin(record, 65, p.p[0], p, 16);
}

void CEffectZoom::Draw(EffectLayer& record, int layer) {
  if (record.pictureIndex == -1) return;
  const fx::PictureView pic = fx::ViewPicture(manager_->GetLayerPicture(layer));
  if (!pic) return;
  const int32_t* p = record.params;
  // Percents are tweened in hundredths for smoother steps: from 100 to 200, a tween value of 15000
  // is 150.0 percent. The floor of 1 percent keeps the divisions by zx and zy below finite.
  const auto scale = [&](int32_t from, int32_t to) {
    const int v = TweenValue(record.counter, record.duration, fx::ToInt(int64_t(from) * 100),
                             fx::ToInt(int64_t(to) * 100), p[8], p[7]);
    return std::max(v * 0.01, 1.0);
  };
  const double zx = scale(p[5], p[3]), zy = scale(p[6], p[4]);
  // The pivot is the picture's centre moved by p1 and p2. It lands on the screen centre moved by
  // the record's destination, and the picture scales around that point.
  const double px = pic.width / 2 + double(p[1]), py = pic.height / 2 + double(p[2]);
  const int sw = GetScreenWidth(), sh = GetScreenHeight();
  const double cx = sw / 2 + double(record.destination.x), cy = sh / 2 + double(record.destination.y);
  // The picture's scaled extent on the screen.
  const double left = std::max(std::floor(cx - px * zx / 100), 0.0);
  const double right = std::min(std::ceil(cx + (pic.width - px) * zx / 100), double(sw));
  const double top = std::max(std::floor(cy - py * zy / 100), 0.0);
  const double bottom = std::min(std::ceil(cy + (pic.height - py) * zy / 100), double(sh));
  // Nothing is visible. The conversions to int and the column buffer's size below rely on a
  // non-empty range within the screen.
  if (left >= right || top >= bottom) return;
  // Source positions in 16.16 from the rounded start: floor, then the
  // fraction times 65536, truncated.
  const auto fixed = [](double v) {
    const double f = std::floor(v);
    return int64_t(f) * 65536 + int64_t((v - f) * 65536);
  };
  const int x0 = int(left), x1 = int(right), y0 = int(top), y1 = int(bottom);
  // The start is derived from the clipped edge x0, so a picture cut off at the left begins at the
  // right source column. With px = 50, cx = 400 and 200 percent, x0 = 300 gives source 0 and a
  // step of 32768, half a pixel per column.
  const int64_t u0 = fixed(px + (x0 - cx) * 100 / zx), du = int64_t(100 / zx * 65536);
  const int64_t v0 = fixed(py + (y0 - cy) * 100 / zy), dv = int64_t(100 / zy * 65536);

  // Mode 1 leaves out pixels equal to the picture's first pixel, 2 blends by the mask and 3 by the
  // mask times the opacity level; other values copy. Without a mask, 2 falls back to 1.
  int mode = p[9];
  if (mode == 2 && !pic.mask) mode = 1;
  // The opacity percent becomes a level of 0 to 256: 50 percent gives 12800 / 100 = 128. It
  // matters only for mask blending; copying and keying ignore it.
  const int level = std::clamp(
      TweenValue(record.counter, record.duration, fx::ToInt(int64_t(p[11]) * 256), fx::ToInt(int64_t(p[10]) * 256),
                 p[13], p[12]) / 100,
      0, 256);
  if (mode == 2 && level < 256) mode = 3;
  const uint32_t key = pic.pixels[0];
  uint32_t* screen = GetScreenPixels();
  // The source column of every screen column, the same on every row; they
  // never fall, so those inside the picture form one run.
  int first = x1, last = x0;
  columns_.resize(size_t(x1 - x0));
  for (int x = x0; x < x1; ++x) {
    const int64_t sx = (u0 + (x - x0) * du) >> 16;
    // The extent was rounded outwards, so an edge column can fall just outside the picture: a left
    // edge at 323.5 starts at 323, whose source is about -0.33 and floors to -1.
    if (sx < 0 || sx >= pic.width) continue;
    columns_[size_t(x - x0)] = int32_t(sx);
    first = std::min(first, x);
    last = x + 1;
  }
  if (first >= last) return;
  const int32_t* column = columns_.data() + (first - x0);
  const MaskedRows& rows = FastestMaskedRows();
  rowPixels_.resize(size_t(last - first));
  rowMask_.resize(size_t(last - first));
  for (int y = y0; y < y1; ++y) {
    const int64_t sy = (v0 + (y - y0) * dv) >> 16;
    if (sy < 0 || sy >= pic.height) continue;
    const uint32_t* src = pic.pixels + size_t(sy) * pic.width;
    const uint8_t* mask = pic.mask ? pic.mask + size_t(sy) * pic.width : nullptr;
    uint32_t* dst = screen + size_t(y) * sw;
    if (mode == 2) {
      // The row blend takes consecutive pixels and mask bytes, so the scattered source columns are
      // gathered first.
      for (int x = 0; x < last - first; ++x) {
        rowPixels_[size_t(x)] = src[column[x]];
        rowMask_[size_t(x)] = mask[column[x]];
      }
      rows.over(dst + first, rowPixels_.data(), rowMask_.data(), last - first);
      continue;
    }
    for (int x = first; x < last; ++x) {
      const uint32_t s = src[column[x - first]];
      if (mode == 3) {
        const int m = mask[column[x - first]];
        if (m != 0) dst[x] = fx::ShortSplitBlend(s, dst[x], level * m / 256);
      } else if (mode != 1 || s != key) {
        dst[x] = s;
      }
    }
  }
}

// ---- 36: box zoom ----

CEffectBoxZoom::CEffectBoxZoom(CEffectLayerManager* manager)
    : CEffect(manager), columnSteps_(size_t(std::max(manager->ScreenWidth(), 0)), 0) {}

int CEffectBoxZoom::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params, 7);
  const int w = manager_->ScreenWidth(), h = manager_->ScreenHeight();
  p.Or(0, kDefaultDuration);
  // The position is clamped before the size, whose default and limit depend on it, so the box
  // stays on the screen. At width 640 the defaults are p1 = 160 and p3 = 320. The inner max calls
  // keep each clamp's upper bound from falling below its lower one.
  p.p[1] = std::clamp(p.Or(1, w / 4), 0, std::max(w - 1, 0));
  p.p[2] = std::clamp(p.Or(2, h / 4), 0, std::max(h - 1, 0));
  p.p[3] = std::clamp(p.Or(3, w - 2 * p.p[1]), 1, std::max(w - p.p[1], 1));
  p.p[4] = std::clamp(p.Or(4, h - 2 * p.p[2]), 1, std::max(h - p.p[2], 1));
  p.Or(5, 0);
  p.Or(6, 0);
  return Begin(record, 36, p.p[0], p, 7);
}

void CEffectBoxZoom::Draw(EffectLayer& record, int layer) {
  const fx::PictureView pic = fx::ViewPicture(manager_->GetLayerPicture(layer));
  const int64_t W = manager_->ScreenWidth(), H = manager_->ScreenHeight();
  // The loops below use W as the row stride of both picture and screen and H as the row limit of
  // both, so all sizes must agree.
  if (!pic || pic.width != W || pic.height != H || W != GetScreenWidth() || H != GetScreenHeight()) return;
  const int32_t* p = record.params;
  const int64_t g = TweenValue(record.counter, record.duration, 0, 256, p[6], p[5]);
  const int64_t R = std::min<int64_t>(int64_t(p[1]) + p[3], W), B = std::min<int64_t>(int64_t(p[2]) + p[4], H);
  // Each edge moves from the starting box to the screen's edge as g goes from 0 to 256. With p1 =
  // 160, p3 = 320 and W = 640, g = 128 gives left 80 and right 560. The limits hold the box on the
  // screen if the tween leaves its range.
  const int64_t left = std::max<int64_t>(p[1] - p[1] * g / 256, 0), top = std::max<int64_t>(p[2] - g * p[2] / 256, 0);
  const int64_t right = std::min(R + g * (W - R) / 256, W), bottom = std::min(B + (H - B) * g / 256, H);
  const int64_t bw = right - left, bh = bottom - top;
  if (bw <= 0 || bh <= 0) return;
  uint32_t* screen = GetScreenPixels();
  // A box of exactly a half to a fifth of the screen in both directions averages i by i blocks
  // instead of picking samples. The default box of 320 by 240 on a 640 by 480 screen starts this
  // way with i = 2.
  for (int64_t i = 2; i <= 5; ++i) {
    if (bw != W / i || bh != H / i) continue;
    for (int64_t y = 0; y < bh; ++y) {
      uint32_t* dst = screen + size_t(top + y) * W + left;
      for (int64_t x = 0; x < bw; ++x) {
        const uint32_t* block = pic.pixels + size_t(i * y) * W + i * x;
        // The half size averages all four bytes of a pixel; the other sizes average three and
        // leave the top byte 0.
        if (i == 2) {
          uint32_t out = 0;
          for (int shift = 0; shift < 32; shift += 8) {
            const uint32_t sum = ((block[0] >> shift) & 0xFF) + ((block[1] >> shift) & 0xFF) +
                                 ((block[W] >> shift) & 0xFF) + ((block[W + 1] >> shift) & 0xFF);
            out |= (sum >> 2) << shift;
          }
          dst[x] = out;
          continue;
        }
        uint32_t sum[3] = {};
        for (int64_t by = 0; by < i; ++by)
          for (int64_t bx = 0; bx < i; ++bx) {
            const uint32_t v = block[by * W + bx];
            for (int c = 0; c < 3; ++c) sum[c] += (v >> (8 * c)) & 0xFF;
          }
        dst[x] = (sum[2] / uint32_t(i * i)) << 16 | (sum[1] / uint32_t(i * i)) << 8 | sum[0] / uint32_t(i * i);
      }
    }
    return;
  }
  // Nearest samples: column steps that add up to the screen width, rows in
  // 8.8 fixed point.
  for (int64_t k = 0; k < bw; ++k) columnSteps_[size_t(k)] = int32_t((k + 1) * W / bw - k * W / bw);
  // The step is cut to whole 256ths, so rows can lag a little behind the exact place: 480 rows in
  // 360 give 341, and row 3 reads picture row 3 (1023 >> 8), not 4.
  const int64_t rowStep = H * 256 / bh;
  for (int64_t y = 0; y < bh; ++y) {
    const int64_t sy = std::min((y * rowStep) >> 8, H - 1);
    const uint32_t* src = pic.pixels + size_t(sy) * W;
    uint32_t* dst = screen + size_t(top + y) * W + left;
    int64_t sx = 0;
    for (int64_t x = 0; x < bw; ++x) {
      dst[x] = src[sx];
      sx += columnSteps_[size_t(x)];
    }
  }
}

// ---- 39: tiled scroll ----

int CEffectTileScroll::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params, 4);
  p.Or(0, kDefaultDuration);
  p.Or(1, 32);
  p.Or(2, 0);
  p.Or(3, 0);
  return Begin(record, 39, p.p[0], p, 4);
}

void CEffectTileScroll::Step(EffectLayer& record, int) {
  // Subtracting the duration keeps frames counted past the end, where a reset to 0 would lose
  // them.
  if (record.params[3] && record.counter >= record.duration)
    record.counter = fx::ToInt(int64_t(record.counter) - record.duration);
}

// A looping scroll starts over and stays active; otherwise clearing the effect number ends it.
int CEffectTileScroll::Finish(EffectLayer& record, int) {
  if (record.params[3])
    record.counter = 0;
  else
    record.effect = 0;
  return 1;
}

void CEffectTileScroll::Draw(EffectLayer& record, int layer) {
  const int w = manager_->ScreenWidth(), h = manager_->ScreenHeight();
  if (w <= 0 || h <= 0) return;
  // With duration 0 the picture stands still, shifted by one step of p1 and p2.
  const int64_t t = record.duration == 0 ? 1 : record.counter;
  const int64_t ox = ScrollOffset(t * record.params[1], w);
  const int64_t f = ScrollOffset(t * record.params[2], h) - h;
  CPicture* picture = manager_->GetLayerPicture(layer);
  // Two tiles each way cover the screen because ox lies in 0..w and f in -h..0. At width 640, an
  // offset of 96 puts tiles at -544 and 96, and -96 puts them at -96 and 544.
  for (int j = 0; j < 2; ++j)
    for (int k = 0; k < 2; ++k) picture->BltRect(int(ox - w + k * w), int(f + j * h), 0, 0, w, h, 0);
}

// ---- 102: zoom tunnel ----

int CEffectZoomTunnel::Start(EffectLayer& record, int count, const int32_t* params, int layer) {
  Params p = ReadParams(count, params, 9);
  const int w = manager_->ScreenWidth(), h = manager_->ScreenHeight();
  const int32_t defaults[9] = {kDefaultDuration, 2, 500, 20, -20, w / 2, h / 2, 0, 60};
  for (int k = 0; k < 9; ++k) p.Or(k, defaults[k]);
  p.p[5] = std::clamp(p.p[5], 0, std::max(w - 1, 0));
  p.p[6] = std::clamp(p.p[6], 0, std::max(h - 1, 0));
  p.p[2] = std::max(p.p[2], 10);
  // The near depth ends up below the far one, even if that takes it under 10: a far depth of 10
  // gives a near depth of 9.
  p.p[3] = std::min(std::max(p.p[3], 10), p.p[2] - 1);
  phase_[size_t(fx::ClampLayerArg(layer))] = 0;
  return Begin(record, 102, p.p[0], p, 9);
}

void CEffectZoomTunnel::Configure(int, int layer) {
  if (layer == -1)
    phase_.fill(0);
  else if (layer >= 0 && layer < 16)
    phase_[size_t(layer)] = 0;
}

void CEffectZoomTunnel::Step(EffectLayer& record, int layer) {
  const int32_t* p = record.params;
  int32_t& phase = phase_[size_t(fx::ClampLayerArg(layer))];
  const int64_t next = int64_t(phase) + p[4];
  // The phase jumps to the opposite end without carrying the excess over: with near 20, far 500
  // and a step of -20, 30 goes to 500. A fresh phase of 0 does the same on its first step.
  if (p[4] < 0 && next < p[3])
    phase = p[2];
  else if (p[4] >= 0 && next > p[2])
    phase = p[3];
  else
    phase = fx::ToInt(next);
}

void CEffectZoomTunnel::Draw(EffectLayer& record, int layer) {
  const fx::PictureView pic = fx::ViewPicture(manager_->GetLayerPicture(layer));
  if (!pic) return;
  const int32_t* p = record.params;
  const int64_t far = p[2], near = p[3];
  // The span is a divisor of the remainder below, so it must not be 0.
  const int64_t c = far == near ? 1 : far - near;
  // p1 copies (several at one depth when there are more than depth units),
  // but a count in the millions from a script or a save must not stall the
  // frame: at most kMaxTunnelCopies.
  const int64_t n = std::min<int64_t>(p[1], kMaxTunnelCopies);
  if (n <= 0) return;
  const int64_t phase = phase_[size_t(fx::ClampLayerArg(layer))];
  std::array<int64_t, kMaxTunnelCopies> depth;
  size_t first = 0;
  for (int64_t i = 0; i < n; ++i) {
    // The copies are spread evenly over the span and wrapped past the far end: with near 20, far
    // 500, two copies and phase 300, the second is at 540 and wraps to 20 + 520 % 480 = 60.
    int64_t d = phase + i * c / n;
    if (d > far) d = near + (d - near) % c;
    depth[size_t(i)] = d;
    if (p[4] < 0 ? d > depth[first] : d < depth[first]) first = size_t(i);
  }
  const int sw = manager_->ScreenWidth(), sh = manager_->ScreenHeight();
  CPicture* picture = manager_->GetLayerPicture(layer);
  for (int64_t k = 0; k < n; ++k) {
    // Depth rises with the index apart from one wrap, so walking round from the extreme copy draws
    // them in depth order: farthest first for a negative step, nearest first otherwise. Adding n
    // keeps the index from going negative.
    const size_t i = p[4] < 0 ? size_t((int64_t(first) - k + n) % n) : size_t((int64_t(first) + k) % n);
    const int64_t d = depth[i];
    // A copy at depth 0 or nearer would be infinitely large: it is not drawn
    // (a phase that has not moved yet sits there).
    if (d < 1) continue;
    // Depth 100 is natural size, 50 double and 500 a fifth. A size of 0 must be skipped, as the
    // tile loops would never advance and GridStart would divide by zero.
    const int64_t w = int64_t(pic.width) * 100 / d, h = int64_t(pic.height) * 100 / d;
    if (w == 0 || h == 0) continue;
    int64_t o = 100;
    if (p[8] > 0) {
      // Within p8 units of either end the opacity runs between p7 and 100: with p7 = 0, p8 = 60
      // and near 20, depth 50 gives 50.
      if (d - near < p[8])
        o = p[7] + (100 - int64_t(p[7])) * (d - near) / p[8];
      else if (far - d < p[8])
        o = p[7] + (100 - int64_t(p[7])) * (far - d) / p[8];
      o = std::clamp<int64_t>(o, 1, 100);
    }
    // The grid is laid so that one tile is centred on p5, p6: with p5 = 320 and tiles 200 wide,
    // they start at -180, 20 and 220, the last centred on 320.
    const int64_t x0 = GridStart(p[5] - w / 2, w), y0 = GridStart(p[6] - h / 2, h);
    for (int64_t y = y0; y < sh; y += h)
      for (int64_t x = x0; x < sw; x += w)
        picture->BltZoom(int(x), int(y), int(w), int(h), 0, 0, pic.width, pic.height, int(o), 1);
  }
}
