// What a frame hands the display: the converted screen, presented area by
// area with one vertical-blank wait, nothing in the movie mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "core/frame_presentation.h"
#include "graphics/screen_buffer.h"
#include "platform/direct_draw_display.h"
#include "recording_game.h"
#include "support/game_harness.h"
#include "sysdata/system_file.h"

using testsupport::GameHarness;
using testsupport::WriteMinimalGameFiles;

namespace {

using Present = std::tuple<int, int, int, int, int>;

std::vector<Present> Presents(int vsync) {
  std::vector<Present> calls;
  ForEachFramePresent(800, 600, vsync, [&](int x, int y, int w, int h, int wait) { calls.emplace_back(x, y, w, h, wait); });
  return calls;
}

class Presentation : public ::testing::Test {
 protected:
  void SetUp() override {
    // No start screen: the tests draw the screen buffer themselves. No movie
    // screen: the movie mode runs without a movie.
    // No game mouse: it would put back the screen under it, which these tests paint behind the game's back.
    WriteMinimalGameFiles(h.Folder(), testsupport::WithScreensLeftOut({{"gameMouseCreateFlag", "0"}}, {1, 27}));
    h.Start({.width = 160, .height = 120, .window = true});
  }
  void FillScreen(uint32_t colour) {
    uint32_t* p = GetScreenPixels();
    for (int i = 0; i < 160 * 120; ++i) p[i] = colour;
  }
  GameHarness h;
};

}  // namespace

TEST(FramePresents, ThreeUpdateRectanglesGiveThreePresentsWithOneWait) {
  CScreenBuffer screen(800, 600);
  ResetUpdateRects();
  ResetUpdateRects();  // the construction's full update is over
  AddUpdateRect(0, 0, 8, 8);
  AddUpdateRect(100, 40, 16, 8);
  AddUpdateRect(792, 592, 8, 8);
  EXPECT_EQ(Presents(1), (std::vector<Present>{{0, 0, 8, 8, 1}, {100, 40, 16, 8, 0}, {792, 592, 8, 8, 0}}));
  EXPECT_EQ(Presents(0), (std::vector<Present>{{0, 0, 8, 8, 0}, {100, 40, 16, 8, 0}, {792, 592, 8, 8, 0}}));
  RequestFullUpdate();
  EXPECT_EQ(Presents(1), (std::vector<Present>{{0, 0, 800, 600, 1}}));
  ResetUpdateRects();
  ResetUpdateRects();
  EXPECT_TRUE(Presents(1).empty());
}

TEST_F(Presentation, AFrameShowsTheScreenBufferOnTheDisplay) {
  FillScreen(0x00336699);
  RequestFullUpdate();
  h.RunFrames(1);
  std::vector<uint32_t> shown = h.ShownPixels();
  ASSERT_EQ(shown.size(), size_t(160 * 120));
  EXPECT_EQ(shown[0] & 0xFFFFFF, 0x336699u);
  EXPECT_EQ(shown[160 * 120 - 1] & 0xFFFFFF, 0x336699u);

  // A frame with one update rectangle changes only that area on the display.
  h.RunFrames(2);  // the full update covers the next frame too
  FillScreen(0x00FF0000);
  h.Game().RecordPaintRect(8, 8, 16, 16);
  h.RunFrames(1);
  shown = h.ShownPixels();
  EXPECT_EQ(shown[8 * 160 + 8] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(shown[0] & 0xFFFFFF, 0x336699u);
}

// Frames that each paint a few rectangles of the screen and record them:
// after every frame the texture and the window show the screen buffer whole,
// the picture a full redraw would show. The display writes its texture in
// place here, so an area the frame failed to convert or present would show
// the frame before.
TEST_F(Presentation, PartialFramesShowWhatAFullRedrawShows) {
  CDirectDrawDisplay* display = h.Game().GetDisplay();
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->WritesTexture(), 1);
  FillScreen(0x00102030);
  RequestFullUpdate();
  h.RunFrames(3);
  uint32_t* screen = GetScreenPixels();
  uint32_t state = 7;
  auto next = [&state](uint32_t n) { return ((state = state * 1103515245u + 12345u) >> 8) % n; };
  int partial = 0;
  for (int frame = 0; frame < 24; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    const int rects = 1 + int(next(4));
    for (int r = 0; r < rects; ++r) {
      const int x = int(next(170)) - 5, y = int(next(130)) - 5, w = 1 + int(next(60)), hgt = 1 + int(next(40));
      const uint32_t colour = next(0x1000000);
      for (int py = std::max(y, 0); py < std::min(y + hgt, 120); ++py)
        for (int px = std::max(x, 0); px < std::min(x + w, 160); ++px) screen[py * 160 + px] = colour ^ uint32_t(px * 3 + py);
      h.Game().RecordPaintRect(x, y, w, hgt);
    }
    if (frame == 12) RequestFullUpdate();  // a full frame between the partial ones
    h.RunFrames(1);
    partial += IsFullUpdate() == 0;
    const std::vector<uint32_t> shown = h.ShownPixels();
    ASSERT_EQ(shown.size(), size_t(160 * 120));
    std::vector<uint32_t> window;
    int ww = 0, wh = 0;
    ASSERT_EQ(display->ReadWindow(&window, &ww, &wh), 1);
    ASSERT_EQ(ww, 160);
    ASSERT_EQ(wh, 120);
    for (int i = 0; i < 160 * 120; ++i) {
      ASSERT_EQ(shown[size_t(i)] & 0xFFFFFF, screen[i] & 0xFFFFFF) << "texture pixel " << i % 160 << "," << i / 160;
      ASSERT_EQ(window[size_t(i)] & 0xFFFFFF, screen[i] & 0xFFFFFF) << "window pixel " << i % 160 << "," << i / 160;
    }
  }
  EXPECT_GE(partial, 20) << "the frames present their rectangles only";
}

TEST(StartMessage, TheFirstPictureIsTheMessageOverTheWindowColourAndTheScreenStaysAsItWas) {
  for (const char* flag : {"1", "0"}) {
    GameHarness h;
    WriteMinimalGameFiles(h.Folder(), {{"startMessageFlag", flag}, {"startMessage", "Initializing.."}});
    h.Start({.width = 160, .height = 120, .window = true});
    // Shown before any frame: the construction's own picture.
    const std::vector<uint32_t> shown = h.ShownPixels();
    ASSERT_EQ(shown.size(), size_t(160 * 120)) << flag;
    int white = 0, inkAtTop = 0, inkBelow = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 160; ++x) {
        const uint32_t p = shown[size_t(y) * 160 + size_t(x)] & 0xFFFFFF;
        white += p == 0xFFFFFF;
        if (p != 0xFFFFFF) (y < 32 ? inkAtTop : inkBelow) += 1;
      }
    if (flag[0] == '1') {
      EXPECT_GT(inkAtTop, 20) << "the message's letters at the top left";
      EXPECT_EQ(inkBelow, 0);
      EXPECT_EQ(white + inkAtTop, 160 * 120);
    } else {
      EXPECT_EQ(white, 0) << "without the message nothing is shown in the window colour";
    }
    // The first frame draws on the screen the construction left: black.
    int unlit = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 160; ++x) unlit += (h.Pixel(x, y) & 0xFFFFFF) == 0;
    EXPECT_EQ(unlit, 160 * 120) << flag;
  }
}

TEST_F(Presentation, TheMovieModeLeavesTheDisplayAsItWas) {
  FillScreen(0x00112233);
  RequestFullUpdate();
  h.RunFrames(1);
  h.Game().SetNextMode(27);
  h.Game().ChangeMode();
  FillScreen(0x00FFFFFF);
  RequestFullUpdate();
  h.RunFrames(2);
  std::vector<uint32_t> shown = h.ShownPixels();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0] & 0xFFFFFF, 0x112233u);
}

TEST(FrameSkipOff, TheLateTimeStaysWhileTheSystemFileTurnsFrameSkipOff) {
  GameHarness h;
  WriteMinimalGameFiles(h.Folder(), {{"frameTime", "50"}, {"maxSkipFrame", "2"}});
  CSystemFile systemFile;
  systemFile.SetSystemVariable(0, 11);
  systemFile.SetSystemVariable(99, 22);
  CGame& game = h.Start({.systemFile = &systemFile});
  EXPECT_EQ(game.GetVariable(200), 11);
  EXPECT_EQ(game.GetVariable(299), 22);
  game.RunFrame(200);
  EXPECT_EQ(game.GetLateTime(), 100);
  systemFile.SetSystemInt(sysfile::SystemField::kNoFrameSkip, 1);
  game.RunFrame(10);
  EXPECT_EQ(game.GetLateness(), 110);
  EXPECT_EQ(game.GetLateTime(), 100);
}

TEST_F(Presentation, ClosingTheWindowTakesTheDefaultHandling) {
  host::Window* window = h.Game().GetWindow();
  ASSERT_NE(window, nullptr);
  h.Game().WindowProc(window, host::WM_CLOSE, 0, 0);
  EXPECT_TRUE(window->IsDestroyed());
}
