// Effects 9, 19, 37, 63, 74, 94, 98.

#include "effects/picture_motion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/random.h"
#include "effects/effect_layer_manager.h"
#include "effects/effect_kernels.h"
#include "effects/effect_picture.h"
#include "transitions/tween_value.h"
#include "graphics/blitters_rows.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"

namespace {

// Draws layer pictures moved, scaled, cropped or cut into cells, with the effect record as the
// store of progress. Start fills in missing parameters and hands them to Begin; Draw then works
// out its position, zoom or cell from the record's counter and duration. The flip-book, scroll,
// sprite-sheet and cell animation also have a Step that wraps or replaces the counter, and the
// scroll and cell animation keep running state in the upper parameter words. Limits set in Start
// are partly repeated in Step and Draw, because a stored record can reach them with other values.
constexpr int32_t kDefaultDuration = 20;
// Duration for effects that run on their own state instead of parameter 0. The scroll wraps or
// stops when its counter gets there; the cell animation zeroes its counter in every Step and so
// stays below it.
constexpr int32_t kEndless = 9999;

// The sum is formed unsigned because signed overflow is undefined in C++; step counters taken from
// a record may sit at either end of the range.
int32_t WrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
int32_t WrapSub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

bool FitsInt(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

}  // namespace

// ---- 9: translucent inside an eased window ----

int CEffectAnimatedRect::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params, 14);
  const int32_t defaults[10] = {kDefaultDuration, 50, 100, 0, 0, 0, 0, 0, manager_->ScreenWidth(),
                                manager_->ScreenHeight()};
  for (int k = 0; k < 10; ++k) p.Or(k, defaults[k]);
  // Words 10 to 13 fall back to words 6 to 9, so a window given once has the same rectangle at
  // both ends of its tween.
  for (int k = 10; k < 14; ++k) p.Or(k, p.p[k - 4]);
  return Begin(record, 9, p.p[0], p, 14);
}

void CEffectAnimatedRect::Draw(EffectLayer& record, int layer) {
  if (record.pictureIndex == -1) return;
  CPicture* picture = manager_->GetLayerPicture(layer);
  if (!picture->IsLoaded()) return;
  const int32_t* p = record.params;
  const int pct = std::clamp(TweenValue(record.counter, record.duration, p[2], p[1], p[4], p[3]), 0, 100);
  int64_t x = record.destination.x, y = record.destination.y, w = record.destination.w, h = record.destination.h;
  int64_t sx = record.source.x, sy = record.source.y;
  // Without word 5 the whole destination is drawn and the window words are ignored.
  if (p[5]) {
    int64_t win[4];
    for (int k = 0; k < 4; ++k) win[k] = TweenValue(record.counter, record.duration, p[10 + k], p[6 + k], 0, 0);
    if (win[2] <= 0 || win[3] <= 0) return;
    // The window is intersected with the destination, and the source origin moves by as much as
    // the left and top edges do, so the picture stays put while the window slides over it.
    // Destination x 10, width 100 and a window at 50, width 30 give l = 50, r = 80: the source
    // moves right by 40 and 30 columns are drawn. Edges that only touch give r = l and draw
    // nothing.
    const int64_t l = std::max(x, win[0]), t = std::max(y, win[1]);
    const int64_t r = std::min(x + w, win[0] + win[2]), b = std::min(y + h, win[1] + win[3]);
    if (r <= l || b <= t) return;
    sx += l - x;
    sy += t - y;
    x = l, y = t, w = r - l, h = b - t;
  }
  const int ix = fx::ToInt(x), iy = fx::ToInt(y), isx = fx::ToInt(sx), isy = fx::ToInt(sy);
  const int iw = fx::ToInt(w), ih = fx::ToInt(h);
  if (picture->HasMask())
    picture->BltTranslucentKeyed(ix, iy, isx, isy, iw, ih, pct);
  else
    picture->BltTranslucent(ix, iy, isx, isy, iw, ih, pct);
}

// ---- 37: zoom into a rectangle ----

int CEffectZoomRect::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params, 9);
  const int w = manager_->ScreenWidth(), h = manager_->ScreenHeight();
  p.Or(0, kDefaultDuration);
  p.p[1] = std::clamp(p.Or(1, w / 4), 0, std::max(w - 1, 0));
  p.p[2] = std::clamp(p.Or(2, h / 4), 0, std::max(h - 1, 0));
  // The size is cut to what is left of the screen beyond the clamped corner, so words 1 and 2 have
  // to be settled first.
  p.p[3] = std::min(p.Or(3, w / 2), w - p.p[1]);
  p.p[4] = std::min(p.Or(4, h / 2), h - p.p[2]);
  p.Or(5, 0);
  p.Or(6, 0);
  p.Or(7, 100);
  p.Or(8, 0);
  return Begin(record, 37, p.p[0], p, 9);
}

void CEffectZoomRect::Draw(EffectLayer& record, int layer) {
  if (record.pictureIndex == -1) return;
  const fx::PictureView pic = fx::ViewPicture(manager_->GetLayerPicture(layer));
  const int64_t W = GetScreenWidth(), H = GetScreenHeight();
  // Rows are read with the screen width as their stride and the limits below are screen limits, so
  // a picture of another size is not drawn.
  if (!pic || pic.width != W || pic.height != H) return;
  const int32_t* p = record.params;
  // The tween runs in hundredths of a percent: 10000 is the full rectangle, 0 the whole picture.
  const int64_t a = TweenValue(record.counter, record.duration, fx::ToInt(int64_t(p[8]) * 100),
                               fx::ToInt(int64_t(p[7]) * 100), p[6], p[5]);
  // The sums are held to the int range: a stored record may hold anything.
  const int64_t left = std::max<int64_t>((p[1] * a + 5000) / 10000, 0);
  const int64_t top = std::max<int64_t>((p[2] * a + 5000) / 10000, 0);
  // The extra -1 offsets the division's truncation towards zero for negative values. With W = 640,
  // p[1] = 160, p[3] = 320 and a = 10000 the term is (-161 * 10000 + 5000) / 10000 = -160, giving
  // right = 480 = 160 + 320. With a = 0 it is 0 and right = W.
  const int64_t right = std::min(W + (fx::ToInt(int64_t(p[3]) + p[1] - W - 1) * a + 5000) / 10000, W);
  const int64_t bottom = std::min(H + (fx::ToInt(int64_t(p[4]) + p[2] - H - 1) * a + 5000) / 10000, H);
  // An empty area ends here, which also covers a screen of width or height 0 before the divisions
  // below.
  if (left >= right || top >= bottom) return;
  // Steps are 16.16 fixed point, rounded down, so the last column and row read stay inside the
  // area: 320 source columns on 640 give 32768, and column 639 reads offset 319.
  const int64_t xStep = ((right - left) << 16) / W, yStep = ((bottom - top) << 16) / H;
  uint32_t* screen = GetScreenPixels();
  int64_t row = top, fraction = 0;
  for (int64_t y = 0; y < H; ++y) {
    const uint32_t* src = pic.pixels + size_t(row) * W + left;
    uint32_t* dst = screen + size_t(y) * W;
    int64_t position = 0;
    for (int64_t x = 0; x < W; ++x, position += xStep) dst[x] = src[position >> 16];
    fraction += yStep;
    row += fraction >> 16;
    fraction &= 0xFFFF;
  }
}

// ---- 74: zoom about an eased centre ----

int CEffectCenterZoom::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params);
  const int w = manager_->ScreenWidth(), h = manager_->ScreenHeight();
  p.Or(0, kDefaultDuration);
  // The centre keeps one pixel from the edges so that no quadrant is empty; the outer max keeps
  // the clamp range valid on tiny screens.
  p.p[1] = std::clamp(p.Or(1, w / 2), 1, std::max(w - 2, 1));
  p.p[2] = std::clamp(p.Or(2, h / 2), 1, std::max(h - 2, 1));
  p.Or(4, p.Or(3, 105));
  p.Or(6, p.Or(5, 20));
  for (int k = 7; k <= 10; ++k) p.Or(k, 0);
  p.Or(11, p.p[1]);
  p.Or(12, p.p[2]);
  return Begin(record, 74, p.p[0], p, 16);
}

void CEffectCenterZoom::Draw(EffectLayer& record, int layer) {
  const int W = GetScreenWidth(), H = GetScreenHeight();
  uint32_t* screen = GetScreenPixels();
  // Below 3 pixels the range 1 to W - 2 or H - 2 would be reversed, which std::clamp does not
  // allow.
  if (!screen || W < 3 || H < 3) return;
  const int32_t* p = record.params;
  const int64_t l = std::max(record.duration, 1), m = std::clamp<int64_t>(record.counter, 0, l);
  // The eased centre stays inside the screen, whatever the start centre: each
  // quadrant writes that many columns and rows from its corner.
  centreX_ = int(std::clamp<int64_t>(p[11] + (int64_t(p[1]) - p[11]) * m / l, 1, W - 2));
  centreY_ = int(std::clamp<int64_t>(p[12] + m * (int64_t(p[2]) - p[12]) / l, 1, H - 2));
  const double z = TweenValue(record.counter, record.duration, fx::ToInt(int64_t(p[4]) * 100),
                              fx::ToInt(int64_t(p[3]) * 100), p[8], p[7]) *
                   0.01;
  // The zoom is held to 100 % or more, so a quadrant's source lies towards the centre from where
  // it is drawn. That lets the screen be its own source without a full copy, as long as drawing
  // goes from the corner inwards.
  const double v = std::max(z, 100.0);
  const int64_t g = TweenValue(record.counter, record.duration, p[6], p[5], p[10], p[9]);
  // Percent becomes 1/256 weights, rounded down: g = 20 gives 51 and 204. Beyond 0 to 100 the
  // clamps leave one weight at 256 and the other at 0, so the sum stays within 256.
  const int weightSource = int(std::clamp<int64_t>(g * 256 / 100, 0, 256));
  const int weightScreen = int(std::clamp<int64_t>((100 - g) * 256 / 100, 0, 256));

  const double cx = centreX_, cy = centreY_;
  // The part of the screen that is enlarged to fill it. With W = 640, cx = 320 and v = 200, left
  // is 160 and right 480.
  const double left = cx - cx * 100 / v, top = cy - cy * 100 / v;
  const double right = (W - cx) * 100 / v + cx, bottom = (H - cy) * 100 / v + cy;
  struct Quadrant {
    int cornerX, cornerY, dirX, dirY;
    double sx, sy;
    int columns, rows;
  };
  // The left quadrants cover columns 0 to centreX_ - 1 and the right ones centreX_ to W - 1,
  // likewise for rows, so each screen pixel belongs to one quadrant. The directions lead from the
  // corner to the centre.
  const Quadrant quadrants[4] = {
      {0, 0, 1, 1, left, top, centreX_, centreY_},
      {W - 1, 0, -1, 1, right, top, W - centreX_, centreY_},
      {0, H - 1, 1, -1, left, bottom, centreX_, H - centreY_},
      {W - 1, H - 1, -1, -1, right, bottom, W - centreX_, H - centreY_},
  };
  if (weightSource == 0 && weightScreen == 256) return;  // the screen stays as it is
  const uint32_t ws = uint32_t(weightSource), wd = uint32_t(weightScreen);
  // With ws + wd at most 256 no byte's sum reaches 65535: the blend of two
  // rows is (s * ws + d * wd) >> 8, as WeightedSum.
  const BlitRows& rows = ActiveBlitRows();
  // The scratch buffers only grow and are reused by later draws.
  if (row_.size() < size_t(W)) row_.resize(size_t(W));
  if (columns_.size() < size_t(W)) columns_.resize(size_t(W));
  uint32_t* row = row_.data();
  int32_t* sourceColumns = columns_.data();
  const int64_t maxX = (int64_t(W) << 16) - 1, maxY = (int64_t(H) << 16) - 1;
  for (const Quadrant& q : quadrants) {
    // At 100 % the right and bottom source edges equal W and H, one past the last pixel; the upper
    // limit brings them back to the last column or row.
    const int64_t x0 = std::min(std::max<int64_t>(int64_t(q.sx * 65536), 0), maxX);
    int64_t y = std::min(std::max<int64_t>(int64_t(q.sy * 65536), 0), maxY);
    // The divisors are at least 1 because of the centre clamp. The step is negative in the right
    // quadrants, where the source runs leftwards.
    const int64_t xStep = int64_t((cx - q.sx) / q.columns * 65536);
    const int64_t yStep = int64_t((cy - q.sy) / q.rows * 65536);
    // The source column runs one way from x0, which lies on the screen: the
    // columns that stay on it are the first ones.
    const int64_t room = xStep > 0 ? (maxX - x0) / xStep : xStep < 0 ? x0 / -xStep : q.columns;
    const int columns = int(std::min<int64_t>(q.columns, room + 1));
    if (columns <= 0) continue;
    // Every row of the quadrant reads the same columns; they are listed once,
    // in the order of the screen. Pixel i is drawn i-th from the corner; in a
    // row that reads itself, a pixel whose column lies on the corner's side of
    // it reads one drawn before it. The pixels before the first such one read
    // the row as it was (with the zoom at 100 % or more, that is nearly all).
    int unread = columns;
    int64_t x = x0;
    for (int i = 0; i < columns; ++i, x += xStep) {
      const int32_t column = int32_t(x >> 16);
      if (unread == columns && (q.dirX > 0 ? column < q.cornerX + i : column > q.cornerX - i)) unread = i;
      sourceColumns[q.dirX > 0 ? i : columns - 1 - i] = column;
    }
    for (int j = 0; j < q.rows; ++j, y += yStep) {
      const int64_t sourceRow = y >> 16;
      if (sourceRow < 0 || sourceRow >= H) continue;
      const int outRow = q.cornerY + q.dirY * j;
      const uint32_t* src = screen + size_t(sourceRow) * W;
      uint32_t* out = screen + size_t(outRow) * W + q.cornerX;
      // The source pixels are read first and the row is blended as one run,
      // the same sums as pixel by pixel, as far as it reads pixels that it
      // has not written by then; the rest goes pixel by pixel in its order.
      const int run = sourceRow == outRow ? unread : columns;
      // Runs are blended left to right, so in a right quadrant the run begins at its innermost
      // pixel and its columns are the tail of the list. With 5 columns and a run of 3, pixels 0 to
      // 2 use entries 4, 3 and 2: the run starts at entry 2 and at out - 2.
      uint32_t* first = q.dirX > 0 ? out : out - (run - 1);
      const int32_t* runColumns = q.dirX > 0 ? sourceColumns : sourceColumns + (columns - run);
      for (int k = 0; k < run; ++k) row[k] = src[runColumns[k]];
      if (run > 0) {
        if (wd == 0 && ws == 256)
          std::memcpy(first, row, size_t(run) * 4);
        else
          rows.blendTwo(first, row, first, run, int(ws), int(wd));
      }
      for (int i = run; i < columns; ++i) {
        uint32_t* pixel = out + q.dirX * i;
        const uint32_t source = src[sourceColumns[q.dirX > 0 ? i : columns - 1 - i]];
        *pixel = wd == 0 && ws == 256 ? source : fx::WeightedSum(source, *pixel, ws, wd);
      }
    }
  }
}

// ---- 19: flip-book over layers ----

int CEffectFrameCycle::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params);
  p.Or(0, kDefaultDuration);
  p.p[1] = std::max(p.Or(1, 4), 1);
  p.p[2] = std::max(p.Or(2, 1), 1);
  p.Or(3, 0);
  p.Or(4, 12);
  p.Or(5, 0);
  p.Or(7, p.Or(6, 100));
  p.Or(8, 0);
  p.Or(9, 10);
  p.Or(10, 0);
  Begin(record, 19, p.p[0], p, 16);
  // Begin is handed 16 parameters, so a seventeenth goes to private word 0, which is 0 if none was
  // passed.
  record.privateWords[0] = params && count > 16 ? params[16] : 0;
  return 1;
}

void CEffectFrameCycle::Step(EffectLayer& record, int) {
  const int32_t* p = record.params;
  // One full round is p[1] frames of p[2] counts: 4 frames of 3 counts wrap 12 to 0. The product
  // is taken in 64 bits and held to 1 as a divisor.
  if (p[10]) record.counter = int32_t(record.counter % std::max<int64_t>(1, int64_t(p[2]) * p[1]));
}

void CEffectFrameCycle::Draw(EffectLayer& record, int) {
  const int32_t* p = record.params;
  // The divisor is held to 1 here too: a stored record may hold 0.
  int64_t f = record.counter / std::max(p[2], 1);
  // With 4 frames of 3 counts, counter 13 gives f = 4: looping shows frame 0, otherwise the last
  // frame, 3, stays.
  if (p[3]) {
    if (p[1] > 0) f %= p[1];
  } else {
    f = std::min<int64_t>(f, int64_t(p[1]) - 1);
  }
  // Frames are consecutive layers from p[4] on; the default 12 with 4 frames uses layers 12 to 15.
  // The clamp keeps a longer run on the last layer.
  const int shown = int(std::clamp<int64_t>(f + p[4], 0, 15));
  int x, y, w, h;
  manager_->GetLayerPosition(shown, x, y);
  manager_->GetLayerSize(shown, w, h);
  CPicture* picture = manager_->GetLayerPicture(shown);
  if (p[4] == 0 || p[4] == 1)
    picture->BltRect(x, y, 0, 0, w, h, p[4]);
  else
    picture->BltTranslucentKeyed(x, y, 0, 0, w, h, TweenValue(record.counter, record.duration, p[7], p[6], p[9], p[8]));
}

// ---- 94: endless scroll ----

int CEffectEndlessScroll::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params, 4);
  p.Or(0, kDefaultDuration);
  p.Or(1, 32);
  p.Or(2, 0);
  p.Or(3, 1);
  Begin(record, 94, kEndless, p, 4);
  // Words 12 to 15 are the scroll's state: the counter at the last Step, the counts it advanced
  // by, and the x and y offsets.
  record.params[12] = 0;
  record.params[13] = 1;
  record.params[14] = 0;
  record.params[15] = 0;
  return 1;
}

void CEffectEndlessScroll::Step(EffectLayer& record, int) {
  int32_t* p = record.params;
  // The advance is taken before the counter wraps and word 12 is stored after it, so no distance
  // is lost at the wrap. From 9998 to 10000, c is 2 and the counter becomes 1; the next Step
  // measures from 1. Without word 3, c is 0 from the duration on and the picture stands still.
  int64_t c = fx::ToInt(int64_t(record.counter) - p[12]);
  if (record.counter >= record.duration) {
    if (p[3])
      record.counter %= std::max(record.duration, 1);
    else
      c = 0;
  }
  const int64_t w = std::max(manager_->ScreenWidth(), 1), h = std::max(manager_->ScreenHeight(), 1);
  p[12] = record.counter;
  p[13] = int32_t(c);
  // The remainder keeps its sign, so the offset lies between -w and w, both excluded; Draw relies
  // on that.
  p[14] = int32_t((p[14] + c * p[1]) % w);
  p[15] = int32_t((p[15] + c * p[2]) % h);
}

void CEffectEndlessScroll::Draw(EffectLayer& record, int layer) {
  const int w = manager_->ScreenWidth(), h = manager_->ScreenHeight();
  const int32_t* p = record.params;
  // The first tile starts at -w or later but left of 0, so two tiles per axis cover the screen.
  // With w = 640, an offset of 100 puts tiles at -540 and 100, an offset of -100 at -100 and 540.
  const int64_t x0 = p[14] < 0 ? p[14] : int64_t(p[14]) - w, y0 = p[15] < 0 ? p[15] : int64_t(p[15]) - h;
  CPicture* picture = manager_->GetLayerPicture(layer);
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) picture->BltRect(fx::ToInt(x0 + i * w), fx::ToInt(y0 + j * h), 0, 0, w, h, 0);
}

// ---- 63: sprite-sheet cells ----

int CEffectSpriteSheet::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params);
  p.Or(0, kDefaultDuration);
  p.Or(1, 64);
  p.Or(2, 64);
  p.Or(3, 1);
  p.Or(6, p.Or(4, 0));
  p.Or(7, p.Or(5, 0));
  p.Or(8, 0);
  p.Or(9, 0);
  p.Or(10, 100);
  p.Or(11, 100);
  return Begin(record, 63, p.p[0], p, 16);
}

int CEffectSpriteSheet::IsChanging(const EffectLayer& record) {
  const int32_t* p = record.params;
  return p[4] != p[6] || p[5] != p[7] || p[8] != 0 || p[11] != 100 || p[12] != 100 || p[13] != 0;
}

void CEffectSpriteSheet::Step(EffectLayer& record, int) {
  // Draw shows nothing once the counter reaches the duration, so a period in word 14 no longer
  // than the duration keeps the sprite visible and repeating.
  if (record.params[14] > 0) record.counter %= record.params[14];
}

void CEffectSpriteSheet::Draw(EffectLayer& record, int layer) {
  if (record.pictureIndex == -1 || record.counter >= record.duration) return;
  CPicture* picture = manager_->GetLayerPicture(layer);
  const int32_t* p = record.params;
  // A duration of 1 would leave a divisor of 0; span becomes 1 and b stays 0, which draws the
  // starting position and the first cell.
  int64_t span = int64_t(record.duration) - 1, b = 0;
  if (span < 1)
    span = 1;
  else
    b = std::min<int64_t>(record.counter, span - 1);
  const int64_t x = p[6] + (int64_t(p[4]) - p[6]) * b / span, y = p[7] + (int64_t(p[5]) - p[7]) * b / span;
  if (p[1] < 1 || p[2] < 1) return;
  // Only whole cells count, and the size check above has to come first since the cell size is the
  // divisor.
  const int64_t columns = picture->GetWidth() / p[1];
  if (columns < 1 || picture->GetHeight() / p[2] < 1) return;
  int64_t cell = b / std::max(p[3], 1);
  if (p[9] > 0) cell %= p[9];
  // Cells are numbered along the rows: a sheet 256 wide with 64-pixel cells has 4 columns, so cell
  // 6 is at sx = 128 and one cell height down.
  const int64_t sx = int64_t(p[1]) * (cell % columns), sy = int64_t(p[2]) * (cell / columns);
  if (!FitsInt(sx) || !FitsInt(sy) || !FitsInt(x) || !FitsInt(y)) return;
  const int dx = int(x), dy = int(y);
  if (p[8] == 0) {
    picture->BltRect(dx, dy, int(sx), int(sy), p[1], p[2], 0);
  } else if (p[8] == 2) {
    const int64_t percent = p[11] + (int64_t(p[10]) - p[11]) * b / span;
    if (percent == 100)
      picture->BltMasked(dx, dy, int(sx), int(sy), p[1], p[2]);
    else
      picture->BltTranslucentKeyed(dx, dy, int(sx), int(sy), p[1], p[2], fx::ToInt(percent));
  } else {
    picture->BltRect(dx, dy, int(sx), int(sy), p[1], p[2], 1);
  }
  if (!IsChanging(record)) AddUpdateRect(dx, dy, p[1], p[2]);
}

// ---- 98: cell animation ----

void CEffectCellAnimation::NewWait(EffectLayer& record) {
  int32_t* p = record.params;
  p[13] = 0;
  const bool gated = p[6] & 1;
  // Bit 0 of word 6 selects the base and variation pair of words 10 and 11 over that of words 8
  // and 9.
  const int64_t base = gated ? p[10] : p[8], variation = gated ? p[11] : p[9];
  // The wait spreads evenly around the base by the variation in percent. Base 40 with 80 gives d =
  // 64, so remainders 0 to 63 yield waits of 8 to 71 steps. Both values are held to at least 1,
  // the first because it is a divisor.
  const int64_t d = std::max<int64_t>(1, fx::ToInt(variation * base * 2 / 100));
  p[14] = fx::ToInt(std::max<int64_t>(1, base + base::Rand() % d - d / 2));
}

int CEffectCellAnimation::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params, 13);
  const int32_t defaults[13] = {kDefaultDuration, 32, 32, 2, -1, 0, 0, 1, 40, 80, 4, 80, 0};
  for (int k = 0; k < 13; ++k) p.Or(k, defaults[k]);
  if (p.p[4] != -1) p.p[4] = fx::ClampLayerArg(p.p[4]);
  p.p[7] = std::max(p.p[7], 1);  // frames per cell: a divisor
  Begin(record, 98, kEndless, p, 13);
  // Has to follow Begin, since the wait is computed from the record's parameters and stored in its
  // words 13 and 14.
  NewWait(record);
  return 1;
}

void CEffectCellAnimation::Step(EffectLayer& record, int) {
  int32_t* p = record.params;
  // Timing runs on word 13 instead: it counts steps through the wait in word 14 and on through the
  // cells.
  record.counter = 0;
  p[13] = WrapAdd(p[13], 1);
  if (p[13] < p[14]) return;
  const int64_t perCell = std::max(p[7], 1), cells = p[3];
  int64_t g = WrapSub(p[13], p[14]);
  const int64_t total = perCell * (p[5] ? 2 * cells - 2 : cells);
  bool ended = false;
  // At the first step of the last cell, word 12 is the percent chance of leaving that cell out. A
  // one-way run ends at once. A run that turns back jumps two cells, past both showings: with 4
  // cells, d goes from 3 to 5, which Draw turns into cell 2.
  if (p[12] != 0 && g == (cells - 1) * perCell && base::Rand() % 100 < p[12]) {
    if (p[5]) {
      p[13] = fx::ToInt(p[13] + 2 * perCell);
      g += 2 * perCell;
    } else {
      ended = true;
    }
  }
  if (g >= total || ended) {
    NewWait(record);
    // Draw shows nothing during the wait and adds no rectangle, so the area of the last cell is
    // covered by a full update.
    RequestFullUpdate();
  }
}

void CEffectCellAnimation::Draw(EffectLayer& record, int layer) {
  const int32_t* p = record.params;
  if (p[13] < p[14]) return;
  // A closed gate only hides the cells; Step goes on counting, so the run may end unseen.
  if ((p[6] & 1) && manager_->AnimationGate() == 0) return;
  int64_t d = int64_t(WrapSub(p[13], p[14])) / std::max(p[7], 1);
  // Past the last cell the index counts back: with 4 cells, d = 4 gives cell 3 and d = 5 gives
  // cell 2.
  if (p[5] && d >= p[3]) d = 2 * int64_t(p[3]) - d - 1;
  const int source = p[4] == -1 ? layer : fx::ClampLayerArg(p[4]);
  int x, y;
  manager_->GetLayerPosition(source, x, y);
  // The cells lie side by side in the picture's top row.
  const int64_t sx = std::max<int64_t>(d, 0) * p[1];
  if (!FitsInt(sx)) return;
  manager_->GetLayerPicture(source)->BltRect(x, y, int(sx), 0, p[1], p[2], (p[6] & 2) ? 1 : 0);
  AddUpdateRect(x, y, p[1], p[2]);
}
