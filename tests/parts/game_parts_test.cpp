// The parts through the game: it makes them from its settings, draws the
// message cursor and the game mouse each frame and puts the screen under them
// back before the next frame draws; its message-window relays reach the window.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "graphics/screen_buffer.h"
#include "parts/decorated_button.h"
#include "parts/message_window.h"
#include "parts_fixture.h"
#include "support/fake_system_mouse.h"
#include "support/game_harness.h"
#include "host/scripted_input.h"

namespace {

using testsupport::GameHarness;

// Runs the whole game on a 160 x 120 screen from a small folder of settings and solid pictures,
// and checks what the parts leave on the screen. The restore tests fill the screen with a pattern,
// take this checksum over all of it, let the parts draw and expect the same checksum once their
// saved backgrounds are put back. The last test calls the game's message-window relays directly,
// once with the parts made and once with the flags that leave them out.
uint64_t ScreenChecksum(const GameHarness& h) {
  return host::ScreenChecksum(h.ScreenPixels(), h.ScreenWidth(), h.ScreenHeight());
}

// Has to run before Start, since the game makes its parts from these files. The pictures are
// exactly as large as the configured sizes, and each has a colour of its own, so one pixel tells
// which part drew there. The window lies at rows 100 to 109, clear of the cursor at (40, 30).
void WritePartsGame(GameHarness& h, std::vector<std::pair<std::string, std::string>> gameKeys) {
  // No start screen: only the parts draw in these frames.
  testsupport::WriteMinimalGameFiles(h.Folder(), testsupport::WithScreensLeftOut(gameKeys, {1}));
  h.Folder().Write("init/gameMouse.xtx", testsupport::XtxFromPairs({{"fileNameMouse", "m"}, {"sizeX", "8"},
                                                                    {"sizeY", "8"}, {"hotPointX", "2"}}));
  h.Folder().Write("init/messageCursor.xtx",
                   testsupport::XtxFromPairs({{"filenameCursor1", "c"}, {"sizeX1", "6"}, {"sizeY1", "6"},
                                              {"printX1", "40"}, {"printY1", "30"}}));
  h.Folder().Write("init/messageWindow.xtx",
                   testsupport::XtxFromPairs({{"filenameWindow", "w"}, {"printX", "0"}, {"printY", "100"},
                                              {"sizeX", "20"}, {"sizeY", "10"}}));
  partstest::WriteSolidPicture(h.Folder(), "m", 8, 8, 0xFFFFFF);
  partstest::WriteSolidPicture(h.Folder(), "c", 6, 6, 0xFF00FF);
  partstest::WriteSolidPicture(h.Folder(), "w", 20, 10, 0x00FFFF);
}

TEST(GameParts, TheScreenUnderCursorAndMouseIsPutBackBeforeTheNextFrame) {
  GameHarness h;
  WritePartsGame(h, {});
  CGame& game = h.Start({.width = 160, .height = 120});
  ASSERT_NE(game.GetGameMouse(), nullptr);
  ASSERT_NE(game.GetMessageCursor(), nullptr);
  EXPECT_EQ(game.GetSceneButton(), nullptr) << "sceneButtonMode 2 makes no scene button";
  testsupport::FakeSystemMouse system;
  game.SetMouseSystemQuery(&system);
  uint32_t* p = GetScreenPixels();
  // The unsigned product wraps, which scatters the values so that neighbouring pixels differ; a
  // background put back a pixel off or only in part changes the checksum. The mask keeps the top
  // byte zero.
  for (int i = 0; i < 160 * 120; ++i) p[i] = uint32_t(i * 2654435761u) & 0x00FFFFFF;
  const uint64_t before = ScreenChecksum(h);
  // With a hot point of 2 the mouse at x 42 begins at x 40 and hides the cursor's corner pixel. At
  // x 159 it begins at 157, so three of its eight columns are on the screen and the saved
  // background has to be clipped as well.
  const int moves[][2] = {{10, 10}, {42, 30}, {159, 119}, {100, 60}};
  for (const auto& at : moves) {
    system.MoveTo(at[0], at[1]);
    // The request is made anew for every frame; the frame after this loop goes without one and
    // shows no cursor.
    game.RequestMessageCursor(0, 0, 0);
    h.RunFrames(1);
    EXPECT_EQ(h.Pixel(at[0], at[1]), 0xFFFFFFu);
    EXPECT_EQ(h.Pixel(40, 30) == 0xFF00FFu, at[0] != 42) << "the mouse is over the cursor";
    EXPECT_NE(ScreenChecksum(h), before);
  }
  // A frame with the mouse off the screen and no cursor request draws neither.
  system.MoveTo(-5, 500);
  // This frame first takes away what the last one drew and then adds nothing, so the pattern must
  // be whole again.
  h.RunFrames(1);
  EXPECT_EQ(ScreenChecksum(h), before);
  // The fake mouse is declared after the harness and is destroyed before it, so the game must let
  // go of the pointer first.
  game.SetMouseSystemQuery(nullptr);
}

// The option button with four decorations and the scene button both drawn
// in a frame: each piece keeps the screen under it in a slot of its own, so
// that the restore before the next frame puts every pixel back.
TEST(GameParts, TheOptionAndSceneButtonsKeepTheScreenUnderThemInSlotsOfTheirOwn) {
  GameHarness h;
  WritePartsGame(h, {{"sceneButtonMode", "3"}});
  std::vector<std::pair<std::string, std::string>> option = {
      {"optionButtonPrintX", "100"}, {"optionButtonPrintY", "10"}, {"optionButtonSizeX", "8"},
      {"optionButtonSizeY", "8"},    {"optionButtonFilename", "face"}, {"addPartsNumber", "4"}};
  for (int i = 1; i <= 4; ++i) {
    const std::string key = "kazari" + std::to_string(i);
    // The decorations begin at x 88, 76, 64 and 52, each 10 wide with a gap of 2, all at y 30.
    // None overlaps another, so a slot shared by two of them would leave one background lost.
    option.insert(option.end(), {{key + "PrintX", std::to_string(-12 * i)}, {key + "PrintY", "20"},
                                 {key + "SizeX", "10"}, {key + "SizeY", "10"}, {key + "FileName", "k"}});
  }
  h.Folder().Write("init/optionButton.xtx", testsupport::XtxFromPairs(option));
  h.Folder().Write("init/sceneButton.xtx",
                   testsupport::XtxFromPairs({{"sceneButtonPrintX", "10"}, {"sceneButtonPrintY", "80"},
                                              {"sceneButtonSizeX", "8"}, {"sceneButtonSizeY", "8"},
                                              {"sceneButtonFilename", "face"}}));
  partstest::WriteSolidPicture(h.Folder(), "face", 8, 8, 0xFF0000);
  partstest::WriteSolidPicture(h.Folder(), "k", 10, 10, 0x00FF00);
  CGame& game = h.Start({.width = 160, .height = 120});
  ASSERT_NE(game.GetOptionButton(), nullptr);
  ASSERT_NE(game.GetSceneButton(), nullptr);
  ASSERT_EQ(game.GetOptionButton()->GetDecorationCount(), 4);
  uint32_t* p = GetScreenPixels();
  for (int i = 0; i < 160 * 120; ++i) p[i] = uint32_t(i * 2654435761u) & 0x00FFFFFF;
  const uint64_t before = ScreenChecksum(h);
  game.SetSceneReplayMode(1);
  // The parts are printed by hand, with no frame run, so that RestoreWorkPictures can be checked
  // by itself below.
  EXPECT_EQ(game.PrintOptionButton(), 1);
  EXPECT_EQ(game.PrintSceneButton(), 1);
  EXPECT_EQ(h.Pixel(100 - 48, 30), 0x00FF00u) << "the fourth decoration";
  EXPECT_EQ(h.Pixel(10, 80), 0xFF0000u) << "the scene button";
  game.RestoreWorkPictures();
  EXPECT_EQ(ScreenChecksum(h), before);
  game.SetSceneReplayMode(0);
}

TEST(GameParts, MessageWindowRelaysFollowTheFlags) {
  {
    // Each harness lives in a block of its own, so the first game is gone before the second
    // starts.
    GameHarness h;
    WritePartsGame(h, {});
    CGame& game = h.Start({.width = 160, .height = 120});
    ASSERT_NE(game.GetMessageWindow(), nullptr);
    EXPECT_EQ(game.HitTestMessageWindow(0, 100), 1);
    // The window is 20 wide from x 0, so x 19 is its last column and 20 is already outside.
    EXPECT_EQ(game.HitTestMessageWindow(20, 100), 0);
    EXPECT_EQ(game.GetMessageWindowConfigCount(), 1);
    EXPECT_EQ(game.DrawMessageWindow(1, 0, nullptr), 0) << "the script has not shown the window";
    EXPECT_EQ(h.Pixel(5, 105), 0u);
    // This relay draws without regard to whether the script has shown the window, which the call
    // above respects.
    game.DrawMessageWindowAlways(1, 0, nullptr);
    EXPECT_EQ(h.Pixel(5, 105), 0x00FFFFu);
  }
  {
    GameHarness h;
    WritePartsGame(h, {{"noMessageWindowFlag", "1"}, {"gameMouseCreateFlag", "0"},
                       {"messageCursorCreateFlag", "0"}, {"optionButtonCreateFlag", "0"}});
    CGame& game = h.Start({.width = 160, .height = 120});
    EXPECT_EQ(game.GetMessageWindow(), nullptr);
    EXPECT_EQ(game.GetGameMouse(), nullptr);
    EXPECT_EQ(game.GetOptionButton(), nullptr);
    EXPECT_EQ(game.DrawMessageWindow(1, 0, nullptr), 1) << "the flag's value comes back";
    EXPECT_EQ(h.Pixel(5, 105), 0u);
    EXPECT_EQ(game.HitTestMessageWindow(0, 100), 0);
    // Without a button the calculation answers -1 and the print 0, so callers need no null check
    // of their own.
    EXPECT_EQ(game.CalcOptionButton(), -1);
    EXPECT_EQ(game.PrintOptionButton(), 0);
    // There is nothing to compare here: the frames have to run through with the window, mouse,
    // cursor and option button all absent.
    h.RunFrames(2);
  }
}

}  // namespace
