// Effects 64, 86, 105.

#include "effects/picture_rotation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "effects/effect_kernels.h"
#include "effects/effect_layer_manager.h"
#include "effects/effect_picture.h"
#include "effects/masked_rows.h"
#include "effects/rounded_polar.h"
#include "effects/twirl_rows.h"
#include "transitions/tween_value.h"
#include "graphics/picture.h"

namespace {

constexpr int32_t kDefaultDuration = 20;
// Tenths of a degree to radians (3.14159 / 1800).
constexpr double kTenthDegree = 0.0017453277777777778;
// Degrees to radians as 1/360 of 6.28318.
constexpr double kDegreeTurn = 0.002777777777777778;
constexpr double kTwoPi = 6.28318;

using fx::Same;

// TweenValue over the record's counter and duration, with ends in tenths.
int EasedTenths(const EffectLayer& record, int32_t from, int32_t to, int32_t period, int32_t curve) {
  return TweenValue(record.counter, record.duration, fx::ToInt(int64_t(from) * 10), fx::ToInt(int64_t(to) * 10),
                    period, curve);
}

// A value in 16.16 fixed point: its floor, and the fraction times 65536
// truncated.
int64_t Fixed(double v) {
  const double f = std::floor(v);
  return fx::Trunc(f) * 65536 + fx::Trunc((v - f) * 65536);
}

// Values of trunc(I x 10) the twirl's turn table covers.
constexpr double kTurnTableSize = 1 << 20;

// How many screen rows ahead the rotation asks for its picture pixels.
constexpr int kRowsAhead = 8;

// trunc(v + 0.5) as the effects round.
int64_t RoundUp(double v) { return fx::Trunc(v + 0.5); }

}  // namespace

// ---- 64: rotation and zoom about a pivot ----

int CEffectRotate::Start(EffectLayer& record, int count, const int32_t* params, int) {
  fx::StartWords w = fx::ReadStartWords(count, params, 16);
  fx::FillDefaults(w, {kDefaultDuration, 0, Same(1), 0, 0, 100, Same(5), 0, 100, Same(8), 0, 0, 0, 0});
  return fx::BeginEffect(record, 64, w.p[0], w, 16);
}

void CEffectRotate::Draw(EffectLayer& record, int layer) {
  const int32_t* p = record.params;
  if (record.pictureIndex == -1) return;
  const fx::PictureView pic = fx::ViewPicture(manager_->GetLayerPicture(layer));
  const fx::ScreenRows screen = fx::Screen();
  if (!pic || !screen) return;
  const int zoom = EasedTenths(record, p[6], p[5], p[13], p[12]);
  int angle = EasedTenths(record, p[2], p[1], p[11], p[10]);
  if (angle < 0)
    angle = 3600 - int(-int64_t(angle) % 3600);
  else if (angle >= 3600)
    angle %= 3600;
  // The zoom in whole percents (its tenths dropped); the factor itself is
  // not truncated, or every zoom above 100 percent would make it 0.
  const double k = 100.0 / std::max(zoom / 10, 1);
  const double c = std::cos(angle * kTenthDegree) * k, s = std::sin(angle * kTenthDegree) * k;
  const double px = double(p[3]) + pic.width / 2, py = double(p[4]) + pic.height / 2;
  const double mx = double(screen.width / 2) + record.destination.x;
  const double my = double(screen.height / 2) + record.destination.y;
  // The source of screen pixel (0, 0) and the steps per column and per row.
  const int64_t u0 = Fixed(px - c * mx + s * my + 0.5), v0 = Fixed(py - s * mx - c * my + 0.5);
  const int64_t ux = Fixed(c), vx = Fixed(s), uy = Fixed(-s), vy = Fixed(c);

  int mode = p[7];
  if (mode == 2 && !pic.mask) mode = 1;
  const uint32_t key = pic.pixels[0];
  const MaskedRows& rows = FastestMaskedRows();
  rowPixels_.resize(size_t(screen.width));
  rowMask_.resize(size_t(screen.width));
  for (int y = 0; y < screen.height; ++y) {
    uint32_t* out = screen.Row(y);
    const int64_t u = u0 + uy * y, v = v0 + vy * y;
    // The columns whose source falls inside the picture: both sources are
    // linear in the column, so they form one run, found from its two ends.
    const auto inside = [&](int x) {
      const int64_t sx = (u + ux * x) >> 16, sy = (v + vx * x) >> 16;
      return sx >= 0 && sy >= 0 && sx < pic.width && sy < pic.height;
    };
    int first = 0, last = screen.width;
    while (first < last && !inside(first)) ++first;
    while (last > first && !inside(last - 1)) --last;
    const auto source = [&](int x) {
      return size_t((v + vx * x) >> 16) * size_t(pic.width) + size_t((u + ux * x) >> 16);
    };
    if (mode == 2) {
      // A turned picture is read across its rows, where the processor does
      // not foresee the reads: the sources of a later screen row are asked
      // for now (the copies, with half the reads, gain nothing from it).
      const int64_t ua = u + uy * kRowsAhead, va = v + vy * kRowsAhead;
      const auto askAhead = [&](int x) {
        const int64_t ax = (ua + ux * x) >> 16, ay = (va + vx * x) >> 16;
        if (ax < 0 || ay < 0 || ax >= pic.width || ay >= pic.height) return;
        const size_t ahead = size_t(ay) * size_t(pic.width) + size_t(ax);
        __builtin_prefetch(pic.pixels + ahead);
        __builtin_prefetch(pic.mask + ahead);
      };
      for (int x = first; x < last; ++x) {
        askAhead(x);
        const size_t at = source(x);
        rowPixels_[size_t(x - first)] = pic.pixels[at];
        rowMask_[size_t(x - first)] = pic.mask[at];
      }
      rows.over(out + first, rowPixels_.data(), rowMask_.data(), last - first);
      continue;
    }
    for (int x = first; x < last; ++x) {
      const uint32_t src = pic.pixels[source(x)];
      if (mode != 1 || src != key) out[x] = src;
    }
  }
}

// ---- 86: slice along a tilted line ----

int CEffectAngledSlide::Start(EffectLayer& record, int count, const int32_t* params, int) {
  fx::StartWords w = fx::ReadStartWords(count, params, 13);
  fx::FillDefaults(w, {kDefaultDuration, 0, 100, ScreenW() / 2, ScreenH() / 2, 2, 1, 0, 0, 0, 0, 0, 0});
  return fx::BeginEffect(record, 86, w.p[0], w, 13);
}

void CEffectAngledSlide::Step(EffectLayer&, int) {
  if (edges_.empty()) edges_.resize(size_t(std::max(ScreenH(), 1)));
}

void CEffectAngledSlide::Draw(EffectLayer& record, int layer) {
  const int32_t* p = record.params;
  if (record.pictureIndex == -1) return;
  CPicture* picture = manager_->GetLayerPicture(layer);
  if (!picture->IsLoaded()) return;
  const int w = ScreenW(), h = ScreenH(), ph = picture->GetHeight();
  // The blits index the table by picture row: a picture taller than the
  // screen needs one entry for each of its rows.
  const size_t rows = size_t(std::max({h, ph, 1}));
  if (edges_.size() < rows) edges_.resize(rows);

  const int progress = TweenValue(record.counter, record.duration, 0, 10000, p[8], p[7]);
  const double distance = p[2] * double(progress) * 0.0001;
  const int a = std::clamp(p[1], -90, 90);
  const double alpha = a * kDegreeTurn * kTwoPi, r = std::cos(alpha), sw = -std::sin(alpha);
  const int64_t pivot = p[4];
  for (size_t i = 0; i < rows; ++i) {
    int64_t edge;
    if (a == -90 || a == 90) {
      const bool above = int64_t(i) < std::min<int64_t>(h, pivot);
      edge = (above == (a == 90)) ? w : 0;
    } else {
      edge = std::clamp<int64_t>(RoundUp(sw / r * double(int64_t(i) - pivot)) + p[3], 0, w);
    }
    edges_[i] = int32_t(edge);
  }

  const int t = p[6] == 3 ? -1 : p[6] == 2 ? 1 : 0, v = p[6] == 1 || p[6] == 3 ? 1 : 0;
  const auto at = [&](int32_t base, double along, int sign) { return fx::ToInt(base + RoundUp(distance * along * sign)); };
  const EffectRect& d = record.destination;
  const int pw = picture->GetWidth();
  picture->BltLeftOfEdges(at(d.x, sw, v), at(d.y, r, v), 0, 0, pw, ph, 1, edges_);
  picture->BltRightOfEdges(at(d.x, sw, t), at(d.y, r, t), 0, 0, pw, ph, 1, edges_);
}

// ---- 105: twirl ----

int CEffectTwirl::Start(EffectLayer& record, int count, const int32_t* params, int) {
  fx::StartWords w = fx::ReadStartWords(count, params, 16);
  fx::FillDefaults(w, {kDefaultDuration, ScreenW() / 2, ScreenH() / 2, 180, 0, 0, 0, 100, Same(7), 0, 0, 100,
                       Same(11), 0, 0});
  return fx::BeginEffect(record, 105, w.p[0], w, 16);
}

void CEffectTwirl::Draw(EffectLayer& record, int layer) {
  const int32_t* p = record.params;
  const fx::PictureView pic = fx::ViewPicture(manager_->GetLayerPicture(layer));
  const fx::ScreenRows screen = fx::Screen();
  if (!pic || !pic.mask || !screen) return;
  const int64_t t = TweenValue(record.counter, record.duration, 0, 10000, p[6], p[5]);
  const int64_t twist = int64_t(p[3]) * (10000 - t) / 10000;
  const int opacity = std::clamp(TweenValue(record.counter, record.duration, p[8], p[7], p[10], p[9]), 0, 100);
  const int scale = TweenValue(record.counter, record.duration, fx::ToInt(int64_t(p[12]) * 10),
                               fx::ToInt(int64_t(p[11]) * 10), p[14], p[13]);
  const int64_t r0 = std::max(std::min(pic.width, pic.height) / 2, 1);
  const double unit = std::max(scale, 1) * 0.001;
  if (turns_.empty()) {
    for (int j = -359; j <= 359; ++j) {
      const double angle = double(j) * kDegreeTurn * kTwoPi;
      turns_.push_back({angle, std::cos(angle), std::sin(angle)});
    }
  }
  const int w = screen.width, h = screen.height;
  const int64_t cx = p[1], cy = p[2];
  // The distance of a pixel at (dx, dy) from the centre; the farthest pixel
  // is a corner's.
  const auto distance = [](double dx, double dy) { return std::sqrt(dx * dx + dy * dy); };
  const double farX = double(std::max(std::abs(cx), std::abs(w - 1 - cx)));
  const double farY = double(std::max(std::abs(cy), std::abs(h - 1 - cy)));
  // The turn in whole degrees of the pixels at a = trunc(I x 10).
  const auto turnOf = [&](int64_t a) { return int(fx::MulDiv(a, twist, r0 * 10) % 360 + 359); };
  const double lastA = std::trunc(distance(farX, farY) / unit * 10);
  const size_t tabled = lastA < kTurnTableSize ? size_t(lastA) + 1 : 0;
  turnOf_.resize(tabled);
  turnPairs_.resize(2 * tabled);
  for (size_t a = 0; a < tabled; ++a) {
    turnOf_[a] = int16_t(turnOf(int64_t(a)));
    turnPairs_[2 * a] = turns_[size_t(turnOf_[a])].cosine;
    turnPairs_[2 * a + 1] = turns_[size_t(turnOf_[a])].sine;
  }

  int x0 = 0, y0 = 0;
  manager_->GetLayerPosition(layer, x0, y0);
  const int64_t ox = cx + x0, oy = cy + y0;
  // The offsets from the centre of the pixel at (dx, dy): the sum formula
  // where it is sure, else the library's way. Distances are below 2^33 and
  // the unit at least 0.001, so the conversions cannot overflow.
  const auto offsetOf = [&](int64_t dx, int64_t dy, int64_t& sx, int64_t& sy) {
    const double fx = double(dx), fy = double(dy), d = distance(fx, fy), i = d / unit;
    const int64_t a = int64_t(i * 10);
    const Turn& turn = turns_[size_t(a < int64_t(tabled) ? turnOf_[size_t(a)] : turnOf(a))];
    const double radius = double(std::max<int64_t>(int64_t(i), 1));
    if (d == 0 || !fx::RoundedPolarSum(radius, fx / d, fy / d, turn.cosine, turn.sine, sx, sy))
      fx::RoundedPolarExact(radius, std::atan2(fy, fx) + turn.angle, sx, sy);
  };
  const TwirlDrawKernel draw = FastestTwirlDraw();
  rowX_.resize(size_t(w));
  rowY_.resize(size_t(w));
  if (!tabled) {
    // Offsets past 32 bits: the picture places themselves (-1 outside it)
    // are handed on, from a centre at the picture's corner.
    const TwirlPicture atCorner = {pic.pixels, pic.mask, pic.width, pic.height, 0, 0, opacity};
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        int64_t sx = 0, sy = 0;
        offsetOf(x - cx, y - cy, sx, sy);
        sx += ox;
        sy += oy;
        const bool inside = sx >= 0 && sy >= 0 && sx < pic.width && sy < pic.height;
        rowX_[size_t(x)] = inside ? int32_t(sx) : -1;
        rowY_[size_t(x)] = inside ? int32_t(sy) : -1;
      }
      draw(atCorner, rowX_.data(), rowY_.data(), w, screen.Row(y));
    }
    return;
  }

  // The columns right of the centre (x >= cx) are u = x - cx away, those
  // left of it u = cx - x; the rows below and above it likewise v. Each v
  // gives the offsets of its row below and its row above, u from uFirst on.
  const int64_t rightFirst = std::max<int64_t>(cx, 0), leftLast = std::min<int64_t>(cx - 1, w - 1);
  int64_t uFirst = INT64_MAX, uLast = INT64_MIN;
  if (rightFirst < w) uFirst = rightFirst - cx, uLast = w - 1 - cx;
  if (leftLast >= 0) uFirst = std::min(uFirst, cx - leftLast), uLast = std::max(uLast, cx);
  const int n = int(uLast - uFirst + 1);
  quadrants_.resize(8 * size_t(n));
  quadrantSure_.resize(size_t(n));
  TwirlQuadrantOffsets found{};
  for (int j = 0; j < 4; ++j) {
    found.x[j] = quadrants_.data() + size_t(2 * j) * size_t(n);
    found.y[j] = quadrants_.data() + size_t(2 * j + 1) * size_t(n);
  }
  found.sure = quadrantSure_.data();
  const TwirlPicture picture = {pic.pixels, pic.mask, pic.width, pic.height, ox, oy, opacity};
  const TwirlQuadrantKernel kernel = FastestTwirlQuadrants();
  // One row from the offsets of one side of the centre: 0 below, 2 above.
  const auto drawRow = [&](int y, int side) {
    int32_t* const rowX = rowX_.data();
    int32_t* const rowY = rowY_.data();
    if (rightFirst < w) {
      const size_t at = size_t(rightFirst - cx - uFirst), count = size_t(w - rightFirst);
      std::copy_n(found.x[side] + at, count, rowX + rightFirst);
      std::copy_n(found.y[side] + at, count, rowY + rightFirst);
    }
    if (leftLast >= 0) {
      // Column leftLast is the nearest, column 0 the farthest.
      const size_t near = size_t(cx - leftLast - uFirst), far = size_t(cx - uFirst) + 1;
      std::reverse_copy(found.x[side + 1] + near, found.x[side + 1] + far, rowX);
      std::reverse_copy(found.y[side + 1] + near, found.y[side + 1] + far, rowY);
    }
    // The pixels in doubt, worked the library's way; the radii of the
    // table's a stay below 2^17, so the offsets fit in 32 bits.
    const uint8_t* const sure = found.sure;
    const auto nextDoubt = [&](const uint8_t* from) {
      return static_cast<const uint8_t*>(std::memchr(from, 0, size_t(sure + n - from)));
    };
    for (const uint8_t* doubt = nextDoubt(sure); doubt; doubt = nextDoubt(doubt + 1)) {
      const int64_t u = uFirst + (doubt - sure);
      const auto fix = [&](int64_t x) {
        if (x < 0 || x >= w) return;
        int64_t sx = 0, sy = 0;
        offsetOf(x - cx, y - cy, sx, sy);
        rowX[x] = int32_t(sx);
        rowY[x] = int32_t(sy);
      };
      fix(cx + u);
      if (u > 0) fix(cx - u);
    }
    draw(picture, rowX_.data(), rowY_.data(), w, screen.Row(y));
  };
  const int64_t belowFirst = std::max<int64_t>(cy, 0), aboveLast = std::min<int64_t>(cy - 1, h - 1);
  int64_t vFirst = INT64_MAX, vLast = INT64_MIN;
  if (belowFirst < h) vFirst = belowFirst - cy, vLast = h - 1 - cy;
  if (aboveLast >= 0) vFirst = std::min(vFirst, cy - aboveLast), vLast = std::max(vLast, cy);
  for (int64_t v = vFirst; v <= vLast; ++v) {
    kernel({double(uFirst), double(v), n, unit, turnPairs_.data()}, found);
    if (cy + v >= belowFirst && cy + v < h) drawRow(int(cy + v), 0);
    if (cy - v >= 0 && cy - v <= aboveLast) drawRow(int(cy - v), 2);
  }
}
