// The display headless under SDL's dummy video driver: the screen buffer
// reaches the texture through the converter in every format, partial updates
// change only their rectangles, the display survives re-creation and a
// device reset, and window points map to game pixels in window mode, scaled,
// wide and full screen.
#include "platform/direct_draw_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/pixel_converter.h"
#include "graphics/screen_buffer.h"
#include "host/window.h"
#include "support/shown_picture.h"

using testsupport::PresentFrame;
using testsupport::ReadShownTexture;
using testsupport::ReadShownWindow;
using testsupport::ScreenRect;
using testsupport::ShownPicture;

namespace {

constexpr int kWidth = 160, kHeight = 120;

uint32_t PatternA(int x, int y) { return uint32_t(x * 0x010305 + y * 0x070B0D) ^ 0xAA000000u; }
uint32_t PatternB(int x, int y) { return ~PatternA(x, y) ^ uint32_t(y << 12); }

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override { window_ = MakeWindow(kWidth, kHeight); }

  static std::unique_ptr<host::Window> MakeWindow(int w, int h) {
    return testsupport::MakeDisplayWindow("display", w, h);
  }

  void Fill(uint32_t (*pattern)(int, int)) {
    uint32_t* p = GetScreenPixels();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) p[y * kWidth + x] = pattern(x, y);
  }

  // Whether the picture shows the pattern inside the rectangle (and the
  // other pattern outside it, when one is given).
  static ::testing::AssertionResult Shows(const ShownPicture& shown, const CDirectDrawDisplay& display,
                                          uint32_t (*inside)(int, int), ScreenRect r = {0, 0, kWidth, kHeight},
                                          uint32_t (*outside)(int, int) = nullptr) {
    if (shown.width != kWidth || shown.height != kHeight) return ::testing::AssertionFailure() << "no picture";
    const uint32_t kept = testsupport::KeptColourBits(display);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        bool in = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
        uint32_t (*pattern)(int, int) = in ? inside : outside;
        if (!pattern) continue;
        if ((shown.At(x, y) & kept) != (pattern(x, y) & kept))
          return ::testing::AssertionFailure() << "pixel " << x << "," << y << " shows " << std::hex
                                               << shown.At(x, y) << " for " << pattern(x, y);
      }
    return ::testing::AssertionSuccess();
  }

  CScreenBuffer screen_{kWidth, kHeight};
  CPixelConverter converter_;
  std::unique_ptr<host::Window> window_;
};

struct FormatCase {
  DisplayFormat format;
  int depth, is565, redHigh24, redHigh32;
};

const FormatCase kFormatCases[] = {
    {DisplayFormat::k565, 16, 1, 1, 1},    {DisplayFormat::k555, 16, 0, 1, 1},
    {DisplayFormat::kBgr24, 24, 1, 1, 1},  {DisplayFormat::kRgb24, 24, 1, 0, 1},
    {DisplayFormat::kPlain32, 32, 1, 1, 1}, {DisplayFormat::kSwapped32, 32, 1, 1, 0},
};

TEST_F(DisplayTest, EveryFormatShowsTheScreen) {
  Fill(PatternA);
  for (const FormatCase& c : kFormatCases) {
    SCOPED_TRACE("format " + std::to_string(int(c.format)));
    CDirectDrawDisplay display(window_.get(), kWidth, kHeight, c.format);
    ASSERT_EQ(display.GetFormat(), c.format);
    // The plain 32-bit texture has 24 colour bits in 4 bytes: the converter is told 32.
    EXPECT_EQ(display.GetDepth(), c.depth);
    EXPECT_EQ(display.Is565(), c.is565);
    EXPECT_EQ(display.IsRedHigh24(), c.redHigh24);
    EXPECT_EQ(display.IsRedHigh32(), c.redHigh32);
    ASSERT_EQ(PresentFrame(display, converter_, {}), 1);
    EXPECT_TRUE(Shows(ReadShownTexture(display), display, PatternA));
    EXPECT_TRUE(Shows(ReadShownWindow(display), display, PatternA));  // 1x: the window is the picture
  }
}

TEST_F(DisplayTest, NativeFormatIsOneTheConverterWrites) {
  CDirectDrawDisplay display(window_.get(), kWidth, kHeight);
  EXPECT_NE(display.GetFormat(), DisplayFormat::kNative);
  EXPECT_TRUE(display.GetDepth() == 16 || display.GetDepth() == 24 || display.GetDepth() == 32);
  Fill(PatternB);
  ASSERT_EQ(PresentFrame(display, converter_, {}), 1);
  EXPECT_TRUE(Shows(ReadShownTexture(display), display, PatternB));
}

TEST_F(DisplayTest, PartialUpdateChangesOnlyItsRectangles) {
  // Starts inside 8-pixel groups and pixel pairs, where the converter widens.
  const std::vector<ScreenRect> rects = {{13, 5, 2, 1}, {3, 40, 21, 17}, {151, 100, 9, 20}};
  for (const FormatCase& c : kFormatCases) {
    SCOPED_TRACE("format " + std::to_string(int(c.format)));
    CDirectDrawDisplay display(window_.get(), kWidth, kHeight, c.format);
    Fill(PatternA);
    ASSERT_EQ(PresentFrame(display, converter_, {}), 1);
    Fill(PatternB);
    ASSERT_EQ(PresentFrame(display, converter_, {rects[0]}), 1);
    EXPECT_TRUE(Shows(ReadShownTexture(display), display, PatternB, rects[0], PatternA));
    ASSERT_EQ(PresentFrame(display, converter_, {rects[1], rects[2]}), 1);
    ShownPicture shown = ReadShownTexture(display);
    for (const ScreenRect& r : rects) EXPECT_TRUE(Shows(shown, display, PatternB, r));
    EXPECT_TRUE(Shows(shown, display, PatternA, {0, 0, kWidth, 5}));
    EXPECT_TRUE(Shows(shown, display, PatternA, {24, 6, 136, 34}));
  }
}

TEST_F(DisplayTest, NothingPresentedNothingShown) {
  CDirectDrawDisplay display(window_.get(), kWidth, kHeight);
  EXPECT_EQ(display.Flip(), 0);
  EXPECT_EQ(display.Present(0, 0, kWidth, kHeight, 1), 1);  // before any lock: whatever the buffer holds
  EXPECT_EQ(display.Flip(), 1);
  EXPECT_EQ(display.Flip(), 0);
  EXPECT_EQ(display.Present(kWidth, 0, 10, 10, 0), 0);  // off the picture
  EXPECT_EQ(display.Present(-10, -10, 10, 10, 0), 0);
  EXPECT_EQ(display.Present(0, 0, 0, 10, 0), 0);
}

TEST_F(DisplayTest, PresentStopsAtTheClipSize) {
  CDirectDrawDisplay display(window_.get(), kWidth, kHeight, DisplayFormat::kPlain32);
  Fill(PatternA);
  ASSERT_EQ(PresentFrame(display, converter_, {}), 1);
  Fill(PatternB);
  display.SetClipSize(100, 50);
  ASSERT_EQ(PresentFrame(display, converter_, {}), 1);
  EXPECT_TRUE(Shows(ReadShownTexture(display), display, PatternB, {0, 0, 100, 50}, PatternA));
}

TEST_F(DisplayTest, LockGivesTheWholeBackBuffer) {
  CDirectDrawDisplay display(window_.get(), kWidth, kHeight, DisplayFormat::kBgr24);
  EXPECT_EQ(display.GetLockedPixels(), nullptr);
  EXPECT_EQ(display.GetLockedPitch(), 0);
  ASSERT_EQ(display.Lock(), 1);
  EXPECT_NE(display.GetLockedPixels(), nullptr);
  EXPECT_GE(display.GetLockedPitch(), kWidth * 3);
  EXPECT_EQ(display.GetLockedPitch() % 4, 0);
  EXPECT_EQ(display.Unlock(), 1);
  EXPECT_EQ(display.GetLockedPixels(), nullptr);

  // A window takes one display: a second one is made without a texture.
  CDirectDrawDisplay second(window_.get(), kWidth, kHeight);
  EXPECT_EQ(second.Lock(), 0);
  EXPECT_EQ(second.GetLockedPixels(), nullptr);
  EXPECT_EQ(second.Unlock(), 0);
  EXPECT_EQ(second.Present(0, 0, kWidth, kHeight, 0), 0);
  EXPECT_EQ(second.Flip(), 0);
  CDirectDrawDisplay windowless(nullptr, kWidth, kHeight);
  EXPECT_EQ(windowless.Lock(), 0);
}

// A scripted sequence of frames that each change and present a few
// rectangles, with the window resized between them: the window shows after
// every frame what a display given the whole screen every frame shows, and
// that is the screen buffer itself wherever the picture is drawn 1:1 (with
// black bars beside it).
TEST_F(DisplayTest, PartialPresentationEqualsFullPresentation) {
  struct Frame {
    int windowW = 0, windowH = 0;  // the window's new size; 0 keeps it
    std::vector<ScreenRect> rects;
  };
  const std::vector<Frame> frames = {
      {0, 0, {{13, 5, 2, 1}, {3, 40, 21, 17}}},
      {0, 0, {{10, 10, 30, 30}, {20, 20, 30, 30}}},  // overlapping
      {0, 0, {{150, 110, 30, 30}, {-5, -5, 8, 8}}},  // reaching over the edges
      {400, 120, {{60, 60, 5, 5}}},                  // wider: bars left and right
      {0, 0, {{0, 0, kWidth, 3}, {77, 0, 1, kHeight}}},
      {0, 0, {{100, 50, 40, 40}}},
      {240, 180, {{30, 30, 20, 20}}},  // scaled: smoothed, drawn whole
      {0, 0, {{5, 90, 100, 10}}},
      {kWidth, kHeight, {{40, 40, 8, 8}}},  // back to 1:1
      {0, 0, {{140, 0, 20, 120}}},
  };
  auto other = MakeWindow(kWidth, kHeight);
  CDirectDrawDisplay partial(window_.get(), kWidth, kHeight);
  CDirectDrawDisplay full(other.get(), kWidth, kHeight);
  ASSERT_EQ(partial.GetFormat(), full.GetFormat());
  const uint32_t kept = testsupport::KeptColourBits(partial);
  Fill(PatternA);
  ASSERT_EQ(PresentFrame(partial, converter_, {}), 1);
  ASSERT_EQ(PresentFrame(full, converter_, {}), 1);
  uint32_t* screen = GetScreenPixels();
  for (size_t f = 0; f < frames.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    const Frame& frame = frames[f];
    if (frame.windowW > 0) {
      window_->SetClientSize(frame.windowW, frame.windowH);
      other->SetClientSize(frame.windowW, frame.windowH);
    }
    for (const ScreenRect& r : frame.rects)
      for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, kHeight); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, kWidth); ++x)
          screen[y * kWidth + x] = PatternB(x + int(f) * 7, y) ^ uint32_t(f * 0x112233);
    ASSERT_EQ(PresentFrame(partial, converter_, frame.rects), 1);
    ASSERT_EQ(PresentFrame(full, converter_, {}), 1);

    const ShownPicture shownPartial = ReadShownWindow(partial), shownFull = ReadShownWindow(full);
    ASSERT_GT(shownFull.width, 0);
    ASSERT_EQ(shownPartial.width, shownFull.width);
    ASSERT_EQ(shownPartial.height, shownFull.height);
    const Letterbox box = partial.CurrentLetterbox();
    const bool exact = box.w == kWidth && box.h == kHeight;
    for (int y = 0; y < shownFull.height; ++y)
      for (int x = 0; x < shownFull.width; ++x) {
        ASSERT_EQ(shownPartial.At(x, y) & kept, shownFull.At(x, y) & kept) << "window pixel " << x << "," << y;
        if (!exact) continue;
        const int gx = x - box.x, gy = y - box.y;
        const bool in = gx >= 0 && gx < kWidth && gy >= 0 && gy < kHeight;
        ASSERT_EQ(shownPartial.At(x, y) & kept, in ? screen[gy * kWidth + gx] & kept : 0u)
            << "window pixel " << x << "," << y;
      }
  }
}

// The plain 32-bit texture of the software renderer is written in place;
// another format goes through the back buffer and is uploaded at Present.
// Through partial frames, a clip smaller than the picture (the back buffer
// again, which must catch up with what the texture took), the clip given
// back and a device reset, both show the same texture and window after every
// frame: a rectangle the in-place path failed to write, or wrote outside,
// shows there.
TEST_F(DisplayTest, TextureWrittenInPlaceShowsWhatTheBackBufferShows) {
  auto other = MakeWindow(kWidth, kHeight);
  CDirectDrawDisplay inPlace(window_.get(), kWidth, kHeight, DisplayFormat::kPlain32);
  CDirectDrawDisplay buffered(other.get(), kWidth, kHeight, DisplayFormat::kBgr24);
  ASSERT_EQ(inPlace.WritesTexture(), 1);  // the dummy driver's renderer is the software one
  ASSERT_EQ(buffered.WritesTexture(), 0);
  struct Frame {
    int clipW = 0, clipH = 0;  // a new clip size; 0 keeps it
    bool reset = false;        // the device is reset before the frame
    std::vector<ScreenRect> rects;
  };
  const std::vector<Frame> frames = {
      {0, 0, false, {}},
      {0, 0, false, {{13, 5, 2, 1}, {3, 40, 21, 17}}},
      {100, 50, false, {{90, 40, 30, 30}, {0, 0, 8, 8}}},  // the clip cuts the first
      {0, 0, false, {}},                                   // whole, under the clip
      {kWidth, kHeight, false, {{95, 45, 20, 20}}},         // in place again
      {0, 0, false, {{150, 110, 30, 30}, {-5, -5, 8, 8}}},
      {0, 0, true, {{40, 40, 50, 10}}},  // a new blank texture: only the rectangle
      {0, 0, false, {}},
      {120, 120, false, {{100, 0, 60, 120}}},
      {kWidth, kHeight, false, {{0, 100, 160, 20}}},
  };
  uint32_t* screen = GetScreenPixels();
  for (size_t f = 0; f < frames.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    const Frame& frame = frames[f];
    if (frame.clipW > 0) {
      inPlace.SetClipSize(frame.clipW, frame.clipH);
      buffered.SetClipSize(frame.clipW, frame.clipH);
    }
    if (frame.reset) {
      CDirectDrawDisplay::SimulateDeviceResetForTesting();
      ASSERT_EQ(inPlace.RestoreSurfaces(1), 1);
      ASSERT_EQ(buffered.RestoreSurfaces(1), 1);
    }
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) screen[y * kWidth + x] = PatternB(x + int(f) * 5, y) ^ uint32_t(f * 0x10203);
    ASSERT_EQ(PresentFrame(inPlace, converter_, frame.rects), 1);
    ASSERT_EQ(PresentFrame(buffered, converter_, frame.rects), 1);
    const ShownPicture texture = ReadShownTexture(inPlace), expected = ReadShownTexture(buffered);
    ASSERT_EQ(texture.width, kWidth);
    ASSERT_EQ(expected.width, kWidth);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        ASSERT_EQ(texture.At(x, y) & 0xFFFFFF, expected.At(x, y) & 0xFFFFFF) << "texture pixel " << x << "," << y;
    const ShownPicture window = ReadShownWindow(inPlace), expectedWindow = ReadShownWindow(buffered);
    ASSERT_EQ(window.width, expectedWindow.width);
    ASSERT_EQ(window.height, expectedWindow.height);
    for (int y = 0; y < window.height; ++y)
      for (int x = 0; x < window.width; ++x)
        ASSERT_EQ(window.At(x, y) & 0xFFFFFF, expectedWindow.At(x, y) & 0xFFFFFF) << "window pixel " << x << "," << y;
  }
}

// The screen-mode switch deletes the display and makes a new one.
TEST_F(DisplayTest, SurvivesDestroyAndRecreate) {
  Fill(PatternA);
  for (const FormatCase& c : kFormatCases) {
    SCOPED_TRACE("format " + std::to_string(int(c.format)));
    auto display = std::make_unique<CDirectDrawDisplay>(window_.get(), kWidth, kHeight, c.format);
    ASSERT_EQ(PresentFrame(*display, converter_, {}), 1);
    display->Release();
    display->Release();  // twice, as the destructor runs it again
    display.reset();
    display = std::make_unique<CDirectDrawDisplay>(window_.get(), kWidth, kHeight, c.format);
    ASSERT_EQ(PresentFrame(*display, converter_, {}), 1);
    EXPECT_TRUE(Shows(ReadShownTexture(*display), *display, PatternA));
  }
}

TEST_F(DisplayTest, DeviceResetIsRestoredOnActivation) {
  CDirectDrawDisplay display(window_.get(), kWidth, kHeight);
  Fill(PatternA);
  ASSERT_EQ(PresentFrame(display, converter_, {}), 1);
  EXPECT_EQ(display.RestoreSurfaces(1), 0);  // nothing lost

  CDirectDrawDisplay::SimulateDeviceResetForTesting();
  EXPECT_EQ(display.Present(0, 0, kWidth, kHeight, 1), 0);
  EXPECT_EQ(display.Flip(), 0);
  EXPECT_EQ(display.RestoreSurfaces(0), 0);  // deactivation never restores
  EXPECT_EQ(display.Present(0, 0, kWidth, kHeight, 1), 0);
  EXPECT_EQ(display.RestoreSurfaces(1), 1);
  EXPECT_EQ(display.RestoreSurfaces(1), 0);
  // The caller asks for a full update; it brings the picture back.
  ASSERT_EQ(PresentFrame(display, converter_, {}), 1);
  EXPECT_TRUE(Shows(ReadShownTexture(display), display, PatternA));
}

// Window points to game pixels: the window's own mouse hook and the
// display's mapping agree, and the picture sits where the mapping says.
class DisplayMappingTest : public DisplayTest {
 protected:
  // The window picture at the window point over game pixel (gx, gy), which
  // must show the solid quadrant colour around it.
  static uint32_t Quadrant(int x, int y) {
    return x < kWidth / 2 ? (y < kHeight / 2 ? 0x00FF0000 : 0x0000FF00) : (y < kHeight / 2 ? 0x000000FF : 0x00FFFFFF);
  }

  void CheckMapping(CDirectDrawDisplay& display, int windowW, int windowH, Letterbox expected) {
    SCOPED_TRACE(std::to_string(windowW) + "x" + std::to_string(windowH));
    int cw = 0, ch = 0;
    window_->GetClientSize(&cw, &ch);
    ASSERT_EQ(cw, windowW);
    ASSERT_EQ(ch, windowH);
    Letterbox box = display.CurrentLetterbox();
    EXPECT_EQ((std::vector<int>{box.x, box.y, box.w, box.h}),
              (std::vector<int>{expected.x, expected.y, expected.w, expected.h}));
    for (auto [gx, gy] : {std::pair{0, 0}, {kWidth - 1, kHeight - 1}, {kWidth / 2, kHeight / 2}, {17, 93}}) {
      int x = gx, y = gy;
      display.MapGameToWindow(&x, &y);
      int hx = x, hy = y;
      window_->MapToGame(&hx, &hy);  // the hook that mouse messages go through
      EXPECT_EQ(hx, gx);
      EXPECT_EQ(hy, gy);
    }
    // The bars are black and off the screen.
    if (expected.x > 0 || expected.y > 0) {
      int x = 0, y = 0;
      window_->MapToGame(&x, &y);
      EXPECT_TRUE(x < 0 || y < 0);
    }
    Fill(Quadrant);
    ASSERT_EQ(PresentFrame(display, converter_, {}), 1);
    ShownPicture shown = ReadShownWindow(display);
    ASSERT_EQ(shown.width, windowW);
    ASSERT_EQ(shown.height, windowH);
    if (expected.x > 0) {
      EXPECT_EQ(shown.At(expected.x - 1, windowH / 2), 0u);
    }
    if (expected.y > 0) {
      EXPECT_EQ(shown.At(windowW / 2, expected.y - 1), 0u);
    }
    // Inside each quadrant, away from the smoothed edges between them.
    for (auto [gx, gy] : {std::pair{20, 20}, {kWidth - 20, 20}, {20, kHeight - 20}, {kWidth - 20, kHeight - 20}}) {
      int x = gx, y = gy;
      display.MapGameToWindow(&x, &y);
      EXPECT_EQ(shown.At(x, y), Quadrant(gx, gy)) << gx << "," << gy;
    }
  }
};

TEST_F(DisplayMappingTest, WindowScaledAndWide) {
  CDirectDrawDisplay display(window_.get(), kWidth, kHeight);
  CheckMapping(display, kWidth, kHeight, {kWidth, kHeight, 0, 0, kWidth, kHeight});
  window_->SetClientSize(kWidth * 3 / 2, kHeight * 3 / 2);
  CheckMapping(display, 240, 180, {kWidth, kHeight, 0, 0, 240, 180});
  window_->SetClientSize(400, 120);
  CheckMapping(display, 400, 120, {kWidth, kHeight, 120, 0, 160, 120});
  window_->SetClientSize(320, 300);
  CheckMapping(display, 320, 300, {kWidth, kHeight, 0, 30, 320, 240});
}

TEST_F(DisplayMappingTest, FullScreenAndBack) {
  auto display = std::make_unique<CDirectDrawDisplay>(window_.get(), kWidth, kHeight);
  for (int round = 0; round < 2; ++round) {
    display.reset();
    ASSERT_EQ(ChangeScreenMode(window_.get(), 1), 0);
    display = std::make_unique<CDirectDrawDisplay>(window_.get(), kWidth, kHeight);
    int dw = 0, dh = 0;
    window_->GetClientSize(&dw, &dh);
    ASSERT_GT(dw, kWidth);  // the desktop
    CheckMapping(*display, dw, dh, Letterbox::Fit(dw, dh, kWidth, kHeight));

    display.reset();
    ASSERT_EQ(ChangeScreenMode(window_.get(), 0), 0);
    display = std::make_unique<CDirectDrawDisplay>(window_.get(), kWidth, kHeight);
    window_->SetClientSize(kWidth, kHeight);  // the window mode's own placement
    CheckMapping(*display, kWidth, kHeight, {kWidth, kHeight, 0, 0, kWidth, kHeight});
  }
  display.reset();
  int x = 33, y = 44;
  window_->MapToGame(&x, &y);  // no display, no mapping
  EXPECT_EQ(x, 33);
  EXPECT_EQ(y, 44);
}

}  // namespace
