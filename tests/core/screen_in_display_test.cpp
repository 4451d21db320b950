// The game's screen in the display's texture: where the display writes its
// texture in place, a full frame moves the screen into it and the game draws
// what the window shows; the screen, spare rows included, keeps its pixels
// as it moves out before a device reset or a new display and back in with
// the next full frame; a display that converts keeps converting.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/display_factory.h"
#include "graphics/screen_buffer.h"
#include "host/window.h"
#include "platform/direct_draw_display.h"
#include "support/game_harness.h"
#include "support/shown_picture.h"

using testsupport::GameHarness;
using testsupport::WriteMinimalGameFiles;

namespace {

constexpr int kWidth = 160, kHeight = 120, kPixels = kWidth * kHeight;
constexpr int kAllPixels = kWidth * (kHeight + kScreenSpareRows);

// Displays of one format on the game's window; the mode change is left out,
// the window stays as it is.
class FormatDisplays : public DisplayFactory {
 public:
  explicit FormatDisplays(DisplayFormat format) : format_(format) {}
  std::unique_ptr<CDirectDrawDisplay> CreateDisplay(host::Window* window, int32_t width, int32_t height) override {
    return std::make_unique<CDirectDrawDisplay>(window, width, height, format_);
  }
  int ChangeScreenMode(host::Window*, int) override { return 0; }

 private:
  DisplayFormat format_;
};

class ScreenInDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    // As in the presentation tests: no start screen, no movie screen, no
    // game mouse, so the tests alone draw the screen.
    WriteMinimalGameFiles(h.Folder(), testsupport::WithScreensLeftOut({{"gameMouseCreateFlag", "0"}}, {1, 27}));
    h.Start({.width = kWidth, .height = kHeight, .window = true});
  }
  void TearDown() override { h.Game().SetDisplayFactory(nullptr); }

  CDirectDrawDisplay& Display() { return *h.Game().GetDisplay(); }
  // Whether the screen's pixels are the texture's, as a lock hands it out.
  bool ScreenInTexture() {
    if (!Display().Lock()) return false;
    const bool in = Display().GetLockedPixels() == GetScreenPixels();
    Display().Unlock();
    return in;
  }
  // Paints the screen's rows from `from` on, spare rows included, and
  // records the picture's part of them as changed.
  void Paint(int from, int frame) {
    uint32_t* p = GetScreenPixels();
    for (int i = from * kWidth; i < kAllPixels; ++i) p[i] = uint32_t(i * 0x010307 + frame * 0x0D1113) & 0x00FFFFFF;
    if (from < kHeight) h.Game().RecordPaintRect(0, from, kWidth, kHeight - from);
  }
  std::vector<uint32_t> Screen() const { return {GetScreenPixels(), GetScreenPixels() + kAllPixels}; }
  // The texture and (drawn 1:1) the window show the screen buffer.
  ::testing::AssertionResult ShowsScreen(uint32_t kept = 0x00FFFFFF) {
    const std::vector<uint32_t> texture = h.ShownPixels();
    std::vector<uint32_t> window;
    int ww = 0, wh = 0;
    if (texture.size() != size_t(kPixels)) return ::testing::AssertionFailure() << "no texture";
    if (!Display().ReadWindow(&window, &ww, &wh) || ww != kWidth || wh != kHeight)
      return ::testing::AssertionFailure() << "window " << ww << "x" << wh;
    const uint32_t* screen = GetScreenPixels();
    for (int i = 0; i < kPixels; ++i) {
      if ((texture[size_t(i)] & kept) != (screen[i] & kept))
        return ::testing::AssertionFailure() << "texture pixel " << i % kWidth << "," << i / kWidth;
      if ((window[size_t(i)] & kept) != (screen[i] & kept))
        return ::testing::AssertionFailure() << "window pixel " << i % kWidth << "," << i / kWidth;
    }
    return ::testing::AssertionSuccess();
  }

  GameHarness h;
};

}  // namespace

// Full frames hold the screen in the texture, a partial frame takes it out
// (the texture takes only the frame's areas again); each move keeps every
// row, the spare ones too, and after each frame the texture and the window
// show the screen.
TEST_F(ScreenInDisplay, FullFramesHoldTheScreenInTheTextureAndPartialOnesTakeItOut) {
  ASSERT_EQ(Display().WritesTexture(), 1);
  const struct {
    int from;  // the first row painted before the frame
    bool full;
  } frames[] = {{0, true}, {0, true}, {30, true}, {50, false}, {70, false}, {10, true},
                {90, true}, {119, false}, {0, true}, {100, true}, {110, false}};
  for (int f = 0; f < int(std::size(frames)); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    Paint(frames[f].from, f);
    if (frames[f].full) RequestFullUpdate();
    const std::vector<uint32_t> drawn = Screen();
    h.RunFrames(1);
    EXPECT_EQ(ScreenInTexture(), frames[f].full);
    EXPECT_EQ(Screen(), drawn);
    EXPECT_TRUE(ShowsScreen());
  }
}

// Painted behind the game's back after the screen left the texture, the
// pixels outside the frame's area do not show.
TEST_F(ScreenInDisplay, APartialFrameAfterFullOnesShowsOnlyItsArea) {
  Paint(0, 1);
  for (int full = 0; full < 2; ++full) {
    RequestFullUpdate();
    h.RunFrames(1);
  }
  ASSERT_TRUE(ScreenInTexture());
  const std::vector<uint32_t> before = h.ShownPixels();
  h.RunFrames(1);
  ASSERT_FALSE(ScreenInTexture());
  for (int i = 0; i < kAllPixels; ++i) GetScreenPixels()[i] = 0x00C0FFEE;
  h.Game().RecordPaintRect(0, 100, kWidth, 20);
  h.RunFrames(1);
  const std::vector<uint32_t> shown = h.ShownPixels();
  ASSERT_EQ(shown.size(), size_t(kPixels));
  for (int i = 0; i < kPixels; ++i)
    ASSERT_EQ(shown[size_t(i)] & 0xFFFFFF, (i >= 100 * kWidth ? GetScreenPixels()[i] : before[size_t(i)]) & 0xFFFFFF)
        << "pixel " << i % kWidth << "," << i / kWidth;
}

// A device reset takes the screen out (the texture shows the last frame while
// the device is lost, as it did before); the restore's full frame moves it
// into the new texture.
TEST_F(ScreenInDisplay, TheScreenKeepsItsPixelsAcrossADeviceReset) {
  Paint(0, 1);
  RequestFullUpdate();
  h.RunFrames(1);
  ASSERT_TRUE(ScreenInTexture());
  const std::vector<uint32_t> shown = h.ShownPixels(), kept = Screen();
  CDirectDrawDisplay::SimulateDeviceResetForTesting();
  EXPECT_FALSE(ScreenInTexture());
  EXPECT_EQ(Screen(), kept);
  Paint(40, 2);
  h.RunFrames(1);
  EXPECT_EQ(h.ShownPixels(), shown) << "nothing is shown while the device is lost";
  const std::vector<uint32_t> drawn = Screen();
  h.Game().WindowProc(h.Game().GetWindow(), host::WM_ACTIVATEAPP, 1, 0);
  EXPECT_EQ(Screen(), drawn);
  h.RunFrames(1);
  EXPECT_TRUE(ScreenInTexture());
  EXPECT_EQ(Screen(), drawn);
  EXPECT_TRUE(ShowsScreen());
  Paint(100, 3);
  h.RunFrames(1);
  EXPECT_TRUE(ShowsScreen());
}

// The switch to full screen and back releases the display and makes another:
// the screen leaves the texture first and enters the new one.
TEST_F(ScreenInDisplay, TheScreenKeepsItsPixelsAcrossNewDisplays) {
  FormatDisplays plain(DisplayFormat::kPlain32);
  h.Game().SetDisplayFactory(&plain);
  Paint(0, 1);
  RequestFullUpdate();
  h.RunFrames(1);
  ASSERT_TRUE(ScreenInTexture());
  for (int toggle = 0; toggle < 4; ++toggle) {
    SCOPED_TRACE("toggle " + std::to_string(toggle));
    Paint(30 + toggle * 20, toggle + 2);
    const std::vector<uint32_t> drawn = Screen();
    h.Game().ToggleScreenMode();
    EXPECT_EQ(Screen(), drawn);
    EXPECT_FALSE(ScreenInTexture());
    h.RunFrames(1);
    EXPECT_TRUE(ScreenInTexture());
    EXPECT_EQ(Screen(), drawn);
    EXPECT_TRUE(ShowsScreen());
  }
}

// Displays that convert: the screen never moves, and the converted frames,
// partial and full, show it (in the bits the format keeps).
TEST_F(ScreenInDisplay, ADisplayThatConvertsKeepsTheScreenAndConvertsIt) {
  for (DisplayFormat format : {DisplayFormat::k565, DisplayFormat::kSwapped32, DisplayFormat::kBgr24}) {
    SCOPED_TRACE("format " + std::to_string(int(format)));
    FormatDisplays displays(format);
    h.Game().SetDisplayFactory(&displays);
    h.Game().ToggleScreenMode();
    ASSERT_EQ(Display().GetFormat(), format);
    const uint32_t* home = GetScreenPixels();
    const uint32_t kept = testsupport::KeptColourBits(Display());
    for (int frame = 0; frame < 4; ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      Paint(frame * 29, frame);
      h.RunFrames(1);
      EXPECT_EQ(GetScreenPixels(), home);
      EXPECT_FALSE(ScreenInTexture());
      EXPECT_TRUE(ShowsScreen(kept));
    }
  }
}
