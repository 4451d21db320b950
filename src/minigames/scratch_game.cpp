/*
 * Lets the player rub one of two pictures into a canvas with a soft brush. The first Calc fills
 * the canvas background_, later ones blend a dab into it, and Print copies the canvas to the
 * screen, in full or just the painted rectangle. painted_ and the paint rectangle carry the result
 * from Calc to Print and hold for one call only.
 */
#include "minigames/scratch_game.h"

#include <cmath>
#include <new>

#include "base/random.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"

namespace {

// A picture whose pixels cover the whole screen, as painting reads them by
// screen position.
bool CoversScreen(const CPicture* p) {
  // Paint indexes both pictures by screen position without further checks, so each must be at
  // least as large as the screen.
  return p && p->IsLoaded() && !p->IsPaletteKept() && p->GetPixels() && p->GetWidth() >= GetScreenWidth() &&
         p->GetHeight() >= GetScreenHeight();
}

}  // namespace

CScratchGame::CScratchGame(CMiniGameManager* manager)
    : CMiniGameBase(manager), brush_(new (std::nothrow) uint8_t[kBrushSide * kBrushSide]) {
  if (!brush_) return;
  for (int32_t k = -32; k < 32; ++k)
    for (int32_t i = -32; i < 32; ++i) {
      const int32_t c = int32_t(std::sqrt(double(k * k + i * i) * 1.5));
      // The weight falls from the centre outwards, with 0 to 4 of random grain added. It is 50 to
      // 54 in the middle and 11 to 15 at 32 pixels along an axis; the cutoff at 48 only removes
      // the corners.
      brush_[size_t((k + 32) * kBrushSide + i + 32)] = c < 48 ? uint8_t(50 - c + base::Rand() % 5) : 0;
    }
}

CScratchGame::~CScratchGame() = default;

// BrushAt and Paint both test for a missing brush, so calls after this do nothing or give 0.
void CScratchGame::Release() { brush_.reset(); }

int32_t CScratchGame::BrushAt(int32_t k, int32_t i) const {
  if (!brush_ || k < 0 || k >= kBrushSide || i < 0 || i >= kBrushSide) return 0;
  return brush_[size_t(k * kBrushSide + i)];
}

void CScratchGame::GetPaintedRect(int32_t* x, int32_t* y, int32_t* w, int32_t* h) const {
  *x = paintX_, *y = paintY_, *w = paintW_, *h = paintH_;
}

int32_t CScratchGame::Start() {
  firstFrameDone_ = 0;
  painted_ = 0;
  RequestFullUpdate();
  lastX_ = lastY_ = -1;
  return -1;
}

void CScratchGame::Paint(const CPicture* source, int32_t x, int32_t y) {
  int32_t bx = x - kBrushSide / 2, by = y - kBrushSide / 2, bw = kBrushSide, bh = kBrushSide;
  // The corner from before clipping is kept to find the right weights: at x = 10 the brush starts
  // at -22, so screen column 0 uses brush column 22.
  const int32_t brushX = bx, brushY = by;
  if (!brush_ || !ClipToScreen(bx, by, bw, bh) || bw <= 0 || bh <= 0) return;
  // A missing or small picture has nothing to paint with (or into).
  if (!CoversScreen(source) || !CoversScreen(background_)) return;
  const int32_t sw = source->GetWidth(), cw = background_->GetWidth();
  const uint32_t* src = source->GetPixels();
  uint32_t* canvas = background_->GetPixels();
  for (int32_t row = by; row < by + bh; ++row) {
    const uint8_t* weights = &brush_[size_t((row - brushY) * kBrushSide + (bx - brushX))];
    const uint32_t* s = src + size_t(row) * size_t(sw);
    uint32_t* d = canvas + size_t(row) * size_t(cw);
    for (int32_t col = bx; col < bx + bw; ++col) {
      const uint32_t v = weights[col - bx];
      if (v == 0) continue;
      const uint32_t a = s[col], b = d[col];
      uint32_t out = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        // The weight is a share of 256. With 200 over 100 and weight 50 this is (200 * 50 + 100 *
        // 206) >> 8 = 119, so repeated dabs build up slowly. Equal values stay unchanged.
        out |= ((ca * v + cb * (256 - v)) >> 8) << shift;
      }
      d[col] = out;
    }
  }
  painted_ = 1;
  paintX_ = bx, paintY_ = by, paintW_ = bw, paintH_ = bh;
}

int32_t CScratchGame::Calc() {
  if (!firstFrameDone_) {
    firstFrameDone_ = 1;
    // The second picture must be on the screen before the capture, since that makes it the
    // starting canvas. Rubbing with the right button later brings it back.
    if (pictures_[1]) pictures_[1]->BltRect(0, 0, 0, 0, ScreenW(), ScreenH(), 0);
    if (background_) {
      background_->CaptureScreen();
      background_->ForgetName();
    }
  }
  painted_ = 0;
  if (cleared_ || over_) return -1;
  const int32_t x = MouseX(), y = MouseY();
  // A held button paints only when the mouse moves, otherwise resting on a spot would keep adding
  // dabs.
  const bool moved = x != lastX_ || y != lastY_;
  // When both buttons are held during a move, the right one wins.
  const bool right = RightPressed() || (RightDown() && moved);
  const bool paint = LeftPressed() || RightPressed() || ((LeftDown() || RightDown()) && moved);
  lastX_ = x, lastY_ = y;
  if (paint) Paint(pictures_[right ? 1 : 0], x, y);
  return -1;
}

int32_t CScratchGame::Print() {
  if (!background_) return -1;
  if (IsFullUpdate()) {
    background_->BltRect(0, 0, 0, 0, ScreenW(), ScreenH(), 0);
  } else if (painted_) {
    background_->BltRect(paintX_, paintY_, paintX_, paintY_, paintW_, paintH_, 0);
    AddUpdateRect(paintX_, paintY_, paintW_, paintH_);
  }
  return -1;
}
