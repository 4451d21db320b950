/*
 * Opens a window for a display, shows a frame in it and reads the result back as pixels.
 * PresentFrame takes the global screen buffer through the converter into the locked display and
 * flips; the two readers then fetch the texture or the window picture. KeptColourBits gives the
 * mask for comparing colours that a 16-bit format has shortened.
 */
#include "support/shown_picture.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/pixel_converter.h"
#include "graphics/screen_buffer.h"
#include "platform/direct_draw_display.h"

namespace testsupport {

std::unique_ptr<host::Window> MakeDisplayWindow(const char* title, int width, int height) {
  std::string error;
  host::WindowSettings s;
  s.title = title;
  s.clientWidth = width;
  s.clientHeight = height;
  auto window = host::Window::Create(s, nullptr, &error);
  // The expectation records a failure but does not stop the test, so the caller still receives
  // null.
  EXPECT_NE(window, nullptr) << error;
  return window;
}

ShownPicture ReadShownTexture(const CDirectDrawDisplay& display) {
  ShownPicture picture;
  if (display.ReadTexture(&picture.pixels)) {
    picture.width = display.GetWidth();
    picture.height = display.GetHeight();
  } else {
    picture.pixels.clear();
  }
  return picture;
}

ShownPicture ReadShownWindow(CDirectDrawDisplay& display) {
  ShownPicture picture;
  // A failed read may leave some fields set, so the whole picture is reset to empty.
  if (!display.ReadWindow(&picture.pixels, &picture.width, &picture.height)) picture = ShownPicture();
  return picture;
}

uint32_t KeptColourBits(const CDirectDrawDisplay& display) {
  if (display.GetDepth() != 16) return 0x00FFFFFF;
  // Five bits kept of eight leave 0xF8, six leave 0xFC for green.
  return display.Is565() ? 0x00F8FCF8 : 0x00F8F8F8;
}

int PresentFrame(CDirectDrawDisplay& display, CPixelConverter& converter, const std::vector<ScreenRect>& rects) {
  if (!display.Lock()) return 0;
  converter.SetRgb565(display.Is565());
  converter.SetRedHigh24(display.IsRedHigh24());
  converter.SetRedHigh32(display.IsRedHigh32());
  converter.SetSource(GetScreenPixels(), GetScreenWidth() * 4, GetScreenWidth(), GetScreenHeight());
  // Pixels and pitch are those of the current lock, so they are set anew for each frame and used
  // before Unlock.
  converter.SetDestination(display.GetLockedPixels(), display.GetLockedPitch());
  std::vector<ScreenRect> areas = rects;
  if (areas.empty()) areas.push_back({0, 0, GetScreenWidth(), GetScreenHeight()});
  for (const ScreenRect& r : areas) converter.Convert(display.GetDepth(), r.x, r.y, r.w, r.h);
  display.Unlock();
  for (size_t i = 0; i < areas.size(); ++i) display.Present(areas[i].x, areas[i].y, areas[i].w, areas[i].h, i == 0);
  return display.Flip();
}

}  // namespace testsupport
