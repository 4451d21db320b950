// The demo game's music room, on the demo's own files through the headless
// game: a piece of the story shows under its name and plays once the story
// has played it; the one not heard yet is refused; a piece's length reads
// with two digits of seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/mode_table.h"
#include "demo/demo_game.h"
#include "e2e/demo_story.h"
#include "demo/demo_music_room.h"
#include "screens/listen_bgm.h"
#include "support/game_harness.h"
#include "sysdata/system_file.h"

namespace {

TEST(DemoMusicRoom, ThePiecesOfTheStoryAreInTheRoomOnceHeard) {
  testsupport::GameHarness h;
  ASSERT_TRUE(e2e::WriteDemoStory(h.Folder()));
  CSystemFile file;
  CGame& game = h.Start({.systemFile = &file});
  auto* room = dynamic_cast<CListenBGM*>(game.GetModeClass(mode::kListenBgm));
  ASSERT_NE(room, nullptr);
  ASSERT_EQ(room->GetEntryCount(), 2);
  h.RunFrames(60);  // the story starts its morning music
  EXPECT_TRUE(h.BoxLines().empty()) << h.BoxLines().front();
  game.SetNextMode(mode::kListenBgm);
  game.ChangeMode();
  h.RunFrames(2);
  EXPECT_EQ(room->IsHeard(0), 1);
  EXPECT_EQ(room->IsHeard(1), 0) << "the evening has not come yet";
  room->Next();
  EXPECT_EQ(room->GetPlayState(), CListenBGM::kStopped) << "an unheard piece is refused";
  room->Previous();
  EXPECT_EQ(room->GetPlayState(), CListenBGM::kPlaying);
  EXPECT_EQ(room->GetPlayingEntry(), 0);
}

// The screen's pixels in a digit cell, row by row.
std::vector<uint32_t> Cell(const testsupport::GameHarness& h, int x0, int y0) {
  constexpr int kCellW = 16, kCellH = 22;  // the room's digit cells
  std::vector<uint32_t> pixels;
  for (int y = y0; y < y0 + kCellH; ++y)
    for (int x = x0; x < x0 + kCellW; ++x) pixels.push_back(h.Pixel(x, y));
  return pixels;
}

TEST(DemoMusicRoom, ALengthShowsTwoDigitsOfSeconds) {
  testsupport::GameHarness h;
  ASSERT_TRUE(e2e::WriteDemoStory(h.Folder()));
  // Two pieces outside the game's music list (always heard): listed as 0:03
  // and 2:19, they show one second more, 0:04 and 2:20.
  h.Folder().Write("kel/listenbgmlist.xtx", "short,none1,0,3,x,0,0,0\r\nlong,none2,2,19,x,0,0,0\r\n");
  CSystemFile file;
  CGame& game = h.Start({.systemFile = &file});
  auto* room = dynamic_cast<CListenBGM*>(game.GetModeClass(mode::kListenBgm));
  ASSERT_NE(room, nullptr);
  game.SetNextMode(mode::kListenBgm);
  game.ChangeMode();
  h.RunFrames(30);
  ASSERT_EQ(game.GetCurrentMode(), mode::kListenBgm);
  ASSERT_EQ(room->GetEntryCount(), 2);
  // The minutes' second cell and the seconds' first.
  constexpr int kMinuteOnesX = demo::kMinutePrintX + 16, kSecondTensX = demo::kSecondPrintX, kY = demo::kTimePrintY;
  // 0:04: the seconds' tens is a zero like the minutes' one.
  const std::vector<uint32_t> zero = Cell(h, kSecondTensX, kY);
  EXPECT_EQ(zero, Cell(h, kMinuteOnesX, kY)) << "0:04";
  EXPECT_NE(std::count(zero.begin(), zero.end(), zero.front()), std::ptrdiff_t(zero.size())) << "a digit, not blank";
  // 2:20: the tens digit stands where the zero stood, and nothing of it is left.
  room->MoveSelection(1);
  h.RunFrames(3);
  const std::vector<uint32_t> two = Cell(h, kSecondTensX, kY);
  EXPECT_EQ(two, Cell(h, kMinuteOnesX, kY)) << "2:20";
  EXPECT_NE(two, zero);
}

}  // namespace
