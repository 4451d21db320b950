/*
 * Turns layer pictures and script positions into ranges that an effect can read or write without
 * further bounds checks. ViewPicture yields an empty view for an unusable picture, and
 * ScreenWindow and LayerWindow pass that emptiness on, so a caller need test only the final
 * window.
 */
#include "effects/effect_picture.h"

#include "effects/effect_layer_manager.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"

namespace fx {

PictureView ViewPicture(const CPicture* picture) {
  PictureView view;
  if (!picture || !picture->IsLoaded() || picture->IsPaletteKept() || picture->GetWidth() <= 0 ||
      picture->GetHeight() <= 0)
    return view;
  view.pixels = picture->GetPixels();
  view.mask = picture->HasMask() ? picture->GetMask() : nullptr;
  view.width = picture->GetWidth();
  view.height = picture->GetHeight();
  return view;
}

PictureWindow ScreenWindow(const PictureView& view, int64_t x, int64_t y, int w, int h) {
  if (!view || w < 1 || h < 1 || view.width < w || view.height < h) return {};
  // Holds the window inside the picture: 800 columns of a 1000-wide picture can start at 0..200
  // only.
  const int64_t cx = std::clamp<int64_t>(x, 0, view.width - w), cy = std::clamp<int64_t>(y, 0, view.height - h);
  return {view.pixels + size_t(cy) * size_t(view.width) + size_t(cx), size_t(view.width)};
}

PictureWindow LayerWindow(const CEffectLayerManager& manager, const PictureView& view, int layer, int w, int h) {
  int x = 0, y = 0;
  manager.GetLayerPosition(layer, x, y);
  return ScreenWindow(view, -int64_t(x), -int64_t(y), w, h);
}

int ClipAreaToScreen(int64_t x, int64_t y, int64_t w, int64_t h, ScreenArea& out) {
  const int64_t sw = GetScreenWidth(), sh = GetScreenHeight();
  const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
  const int64_t x1 = std::min(x + w, sw), y1 = std::min(y + h, sh);
  if (w <= 0 || h <= 0 || x1 <= x0 || y1 <= y0 || !GetScreenPixels()) return 0;
  // An area 100 wide at x = -30 gives x 0, w 70 and ox 30.
  out = ScreenArea{int(x0), int(y0), int(x1 - x0), int(y1 - y0), int(x0 - x), int(y0 - y)};
  return 1;
}

}  // namespace fx
