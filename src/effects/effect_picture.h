// What the effects that work a layer picture's pixels themselves share: the
// picture's planes when it can be read (loaded, 32-bit), its part on the
// screen at a position, and the clamp of layer numbers taken from scripts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

class CEffectLayerManager;
class CPicture;

namespace fx {

// A layer number from a script or a save: 0..15.
inline int ClampLayerArg(int layer) { return std::clamp(layer, 0, 15); }

// A 32-bit picture's planes; pixels is null when the picture cannot be read
// (missing, unloaded or keeping palette indices). mask is null without a
// mask plane.
struct PictureView {
  const uint32_t* pixels = nullptr;
  const uint8_t* mask = nullptr;
  int width = 0, height = 0;
  explicit operator bool() const { return pixels != nullptr; }
};
PictureView ViewPicture(const CPicture* picture);

// Rows of a screen-sized part of a picture; null pixels when there is none.
struct PictureWindow {
  const uint32_t* pixels = nullptr;
  size_t pitch = 0;
  const uint32_t* Row(int y) const { return pixels + size_t(y) * pitch; }
  explicit operator bool() const { return pixels != nullptr; }
};
// The w x h part of a picture at least that large, from (x, y) held inside
// the picture; none for a smaller picture.
PictureWindow ScreenWindow(const PictureView& view, int64_t x, int64_t y, int w, int h);
// The same part read from minus the layer's position, so that the picture
// shows where the layer stands.
PictureWindow LayerWindow(const CEffectLayerManager& manager, const PictureView& view, int layer, int w, int h);

// The part of a w x h area placed at screen (x, y) that lies on the screen:
// screen rectangle (x, y, w, h) and the offset (ox, oy) of its first pixel
// inside the area. 0 when nothing of it is on the screen.
struct ScreenArea {
  int x = 0, y = 0, w = 0, h = 0, ox = 0, oy = 0;
};
int ClipAreaToScreen(int64_t x, int64_t y, int64_t w, int64_t h, ScreenArea& out);

// v clamped into the int range (values worked in 64 bits from script input).
inline int32_t ToInt(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace fx
