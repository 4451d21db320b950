// The demo game's music room, on the demo's own files through the headless
// game: a piece of the story shows under its name and plays once the story
// has played it; the one not heard yet is refused.
#include <gtest/gtest.h>

#include "core/mode_table.h"
#include "demo/demo_game.h"
#include "screens/listen_bgm.h"
#include "support/game_harness.h"
#include "support/table_writer.h"
#include "sysdata/system_file.h"

namespace {

TEST(DemoMusicRoom, ThePiecesOfTheStoryAreInTheRoomOnceHeard) {
  testsupport::GameHarness h;
  ASSERT_TRUE(demo::WriteDemoGame(h.Folder().Root()));
  h.Folder().Write("init/nothing.xtx", testsupport::XtxFromPairs({{"startupJumpScriptFlag", "1"}}));  // past the title
  CSystemFile file;
  testsupport::GameStart start;
  start.systemFile = &file;
  CGame& game = h.Start(start);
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

}  // namespace
