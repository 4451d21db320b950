// Reading back what a display shows, for tests that run it headless under
// SDL's dummy video driver: the texture at game size or the whole window
// picture, and one frame presented the way the game's frame does it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/window.h"

class CDirectDrawDisplay;
class CPixelConverter;

namespace testsupport {

// A window of the given client size for a display to draw into; null (and a
// test failure with SDL's reason) when none can be made.
std::unique_ptr<host::Window> MakeDisplayWindow(const char* title, int width, int height);

struct ShownPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // screen layout; bits 24-31 undefined
  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)] & 0x00FFFFFF; }
};

// The display's texture (what has been presented); empty when unreadable.
ShownPicture ReadShownTexture(const CDirectDrawDisplay& display);
// The window picture that the display's next Flip shows, bars included.
ShownPicture ReadShownWindow(CDirectDrawDisplay& display);

// The colour bits of a screen pixel that the display's format keeps
// (5 or 6 bits a channel at 16 bits, all of them above).
uint32_t KeptColourBits(const CDirectDrawDisplay& display);

struct ScreenRect {
  int x, y, w, h;
};
// One frame as the game presents it: lock, hand the converter the display's
// layout, convert the screen buffer (the whole screen when rects is empty,
// else each rectangle), unlock, present the same areas with the wait asked
// for the first, flip. Returns Flip's result, or 0 when the lock failed.
int PresentFrame(CDirectDrawDisplay& display, CPixelConverter& converter, const std::vector<ScreenRect>& rects);

}  // namespace testsupport
