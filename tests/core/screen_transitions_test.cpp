// The game's own screen changes drawn through the transition patterns: a
// screen's pattern fade and the stored transition of a count-up wait, on the
// real game object and its effect library.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/script_codes.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "recording_game.h"
#include "support/game_harness.h"
#include "support/table_writer.h"

using coretest::Log;
using coretest::StubScreen;
using testsupport::GameHarness;
using testsupport::WriteMinimalGameFiles;
using testsupport::XtxFromPairs;

namespace {

class FadingScreen : public StubScreen {
 public:
  FadingScreen(CCommonGame* game, Log* log) : StubScreen(game, "stub", log) {
    LoadSettings("stub", 64);
    LoadFadeSettings();
  }
};

// Every screen row y holds y, so a row tells where it came from.
void FillRows(uint32_t* pixels, int w, int h) {
  for (int y = 0; y < h; ++y) std::fill_n(pixels + size_t(y) * w, w, uint32_t(y));
}

TEST(ScreenTransitions, AnExitFadeDrawsTheConfiguredPattern) {
  GameHarness h;
  WriteMinimalGameFiles(h.Folder());
  // Type 11 is pattern 10: the new screen (the exit colour) slides down from the top.
  h.Folder().Write("init/stub.xtx",
                   XtxFromPairs({{"exitFadeOutType", "11"}, {"exitFadeOutTime", "5"}, {"exitFadeOutColorR", "255"}}));
  CCommonGame& game = h.Start();
  Log log;
  auto* screen = new FadingScreen(&game, &log);
  game.SetModeClass(60, screen);
  screen->Enter();
  const int w = GetScreenWidth(), hgt = GetScreenHeight();
  FillRows(GetScreenPixels(), w, hgt);
  ASSERT_EQ(screen->EndMode(4), -1);  // captures the screen as the old picture

  // Four steps: after the first, the top quarter is the new screen.
  screen->FrameCalc();
  screen->FramePrint();
  const int r = hgt * 3 / 4;
  EXPECT_EQ(h.Pixel(400, hgt - r - 1), 0x00FF0000u);
  EXPECT_EQ(h.Pixel(400, hgt - r), uint32_t(hgt - r));
  EXPECT_EQ(h.Pixel(0, hgt - 1), uint32_t(hgt - 1));
  for (int i = 0; i < 3; ++i) {
    screen->FrameCalc();
    screen->FramePrint();
  }
  EXPECT_EQ(h.Pixel(400, hgt - 1), 0x00FF0000u);
}

TEST(ScreenTransitions, TheStoredTransitionRunsItsPatternOverItsLength) {
  GameHarness h;
  WriteMinimalGameFiles(h.Folder());
  CCommonGame& game = h.Start();
  CPicture* exit = game.GetFadePicture(0);
  CPicture* enter = game.GetFadePicture(1);
  ASSERT_TRUE(exit && enter);
  const int w = GetScreenWidth();
  ASSERT_GE(exit->GetWidth(), w);
  FillRows(exit->GetPixels(), exit->GetWidth(), exit->GetHeight());
  const int32_t wait[2] = {19, 4};  // the doors, closing over four frames
  game.SystemCommand(kMessageCountUpWait, 2, wait);
  EXPECT_EQ(game.GetStoredTransitionPattern(), 19);
  EXPECT_EQ(game.GetStoredTransitionLength(), 4);
  std::fill_n(enter->GetPixels(), size_t(enter->GetWidth()) * enter->GetHeight(), 0x00123456u);

  game.DrawStoredTransition(0);
  EXPECT_EQ(h.Pixel(w / 2, 7), 7u);
  game.DrawStoredTransition(2);  // the doors half way: B = W/4
  EXPECT_EQ(h.Pixel(w / 4 - 1, 7), 0x00123456u);
  EXPECT_EQ(h.Pixel(w / 4, 7), 7u);
  EXPECT_EQ(h.Pixel(w * 3 / 4, 7), 0x00123456u);
  game.DrawStoredTransition(4);
  EXPECT_EQ(h.Pixel(w / 2, 7), 0x00123456u);
}

}  // namespace
