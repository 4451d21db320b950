// Full screen in a real X window on a server without a window manager (run
// under a private Xvfb server by under-xvfb.sh, whose screen is 1024x768): the
// window really takes the screen's size, and the picture and the mouse both
// follow the size that the renderer draws into, not the size asked for.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "host/event_pump.h"
#include "host/window.h"
#include "platform/direct_draw_display.h"

// Last: Xlib's macros stay out of the headers above.
#include <X11/Xlib.h>

namespace {

constexpr int kScreenWidth = 1024, kScreenHeight = 768;  // under-xvfb.sh's screen

// The size the X server gives the program's window (not SDL's idea of it):
// on the private server it is the one top-level window that is shown.
void ServerSize(int* width, int* height) {
  *width = *height = 0;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable) {
        *width = attributes.width;
        *height = attributes.height;
      }
    }
    if (children) XFree(children);
  }
  XCloseDisplay(display);
}

// Lets the server's answers arrive until the window has the size (at most a
// minute, which only a broken run reaches).
bool WaitForServerSize(int width, int height) {
  host::EventPump pump;
  for (int i = 0; i < 6000; ++i) {
    host::Message m;
    while (pump.Next(&m)) {
    }
    int w = 0, h = 0;
    ServerSize(&w, &h);
    if (w == width && h == height) return true;
    usleep(10 * 1000);
  }
  return false;
}

TEST(ScreenModeWindow, FullScreenWithoutAWindowManagerFillsTheScreenAndMapsFromWhatIsDrawn) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (run through under-xvfb.sh)";
  unsetenv("SDL_VIDEODRIVER");
  std::string error;
  auto window = host::Window::Create({}, [](host::Window*, uint32_t, host::WPARAM, host::LPARAM) { return 0; }, &error);
  ASSERT_TRUE(window) << error;
  ASSERT_TRUE(WaitForServerSize(800, 600));

  ASSERT_EQ(ChangeScreenMode(window.get(), 1), 0);
  CDirectDrawDisplay display(window.get(), 800, 600);
  ASSERT_TRUE(WaitForServerSize(kScreenWidth, kScreenHeight));
  const Letterbox box = display.CurrentLetterbox();
  EXPECT_EQ(box.w, kScreenWidth);
  EXPECT_EQ(box.h, kScreenHeight);
  // The mouse at the window's far corner is on the game's last pixel.
  int x = kScreenWidth - 1, y = kScreenHeight - 1;
  display.MapWindowToGame(&x, &y);
  EXPECT_EQ(x, 799);
  EXPECT_EQ(y, 599);
  // The picture drawn: the game's bottom-right pixel lands in the window's corner.
  ASSERT_EQ(display.GetDepth(), 32);
  ASSERT_EQ(display.Lock(), 1);
  auto* pixels = static_cast<uint8_t*>(display.GetLockedPixels());
  const int pitch = display.GetLockedPitch();
  for (int row = 0; row < 600; ++row)
    for (int column = 0; column < 800; ++column)
      reinterpret_cast<uint32_t*>(pixels + row * pitch)[column] = row >= 590 && column >= 790 ? 0xFFFFFFFF : 0xFF000000;
  ASSERT_EQ(display.Unlock(), 1);
  ASSERT_EQ(display.Present(0, 0, 800, 600, 0), 1);
  std::vector<uint32_t> shown;
  int width = 0, height = 0;
  ASSERT_EQ(display.ReadWindow(&shown, &width, &height), 1);
  ASSERT_EQ(width, kScreenWidth);
  ASSERT_EQ(height, kScreenHeight);
  EXPECT_EQ(shown[size_t(height - 2) * size_t(width) + size_t(width - 2)] & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(shown[size_t(height / 2) * size_t(width) + size_t(width / 2)] & 0xFFFFFF, 0u);

  // Back to the window: its own size again.
  ASSERT_EQ(ChangeScreenMode(window.get(), 0), 0);
  window->SetBordered(true);
  window->SetClientSize(800, 600);
  EXPECT_TRUE(WaitForServerSize(800, 600));
}

}  // namespace
