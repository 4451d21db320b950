// The minigame manager: which games it makes by type and up to its capacity,
// the bounds of its picture, kind and sound tables, and that it runs only a
// current game that exists, clearing the flags and the sound request it owns.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "minigames/flip_tiles_game.h"
#include "minigames/flying_pieces_game.h"
#include "minigames/golf_game.h"
#include "minigames/pairs_game.h"
#include "minigames/pyramid_game.h"
#include "minigames/rotate_lines_game.h"
#include "minigames/scratch_game.h"
#include "minigames/tile_swap_game.h"
#include "minigame_table.h"

namespace {

using minigametest::MiniGameTable;

// Types 0 to 7 each make one class, and -1 and 8 probe just outside both ends. The cases share one
// manager, so games pile up and each check compares with the count taken just before the call.
TEST_F(MiniGameTable, AddGameMakesTheGameOfEachTypeAndNothingElse) {
  struct Case {
    int32_t type;
    const std::type_info* made;  // null: nothing added
  };
  const Case cases[] = {
      {-1, nullptr},
      {0, &typeid(CFlyingPiecesGame)},
      {1, &typeid(CTileSwapGame)},
      {2, &typeid(CScratchGame)},
      {3, &typeid(CFlipTilesGame)},
      {4, &typeid(CRotateLinesGame)},
      {5, &typeid(CPairsGame)},
      {6, &typeid(CPyramidGame)},
      {7, &typeid(CGolfGame)},
      {8, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const int32_t before = manager_.GetCount();
    EXPECT_EQ(manager_.AddGame(c.type), c.made ? 1 : 0);
    if (!c.made) {
      EXPECT_EQ(manager_.GetCount(), before);
      continue;
    }
    ASSERT_EQ(manager_.GetCount(), before + 1);
    // A new game goes at the end, so the old count is its index. The typeid of a reference to a
    // polymorphic class names the object's real class; the typeid of a pointer would not.
    const CMiniGameBase& game = *manager_.GetGame(before);
    EXPECT_EQ(typeid(game), *c.made);
  }
}

TEST_F(MiniGameTable, AddGameStopsAtTheCapacity) {
  // Types 1, 4 and 3 are all valid, so the third is refused by the capacity of 2 alone.
  CMiniGameManager small(&input_, 2);
  EXPECT_EQ(small.AddGame(1), 1);
  EXPECT_EQ(small.AddGame(4), 1);
  EXPECT_EQ(small.AddGame(3), 0);
  EXPECT_EQ(small.GetCount(), 2);
}

TEST_F(MiniGameTable, TableBoundsAnswerTheirDefaults) {
  EXPECT_EQ(manager_.GetKindCount(), 7);
  EXPECT_EQ(manager_.GetSoundCount(), 6);
  EXPECT_EQ(manager_.GetKindCellSize(0).width, 96);
  EXPECT_EQ(manager_.GetKindCellSize(0).height, 144);
  EXPECT_EQ(manager_.GetKindCellSize(6).width, 16);
  // Past the table, the getter answers 16 x 16.
  EXPECT_EQ(manager_.GetKindCellSize(20).width, 16);
  EXPECT_EQ(manager_.GetKindCellSize(20).height, 16);
  manager_.SetKindCellSize(20, 5, 5);  // ignored
  manager_.SetKindCellSize(15, 5, 7);
  EXPECT_EQ(manager_.GetKindCellSize(15).height, 7);
  CPicture sheet(4, 4, 0);
  // Slot 15 is the last that takes a picture, though just 7 kinds have names. The getter returns
  // the same address, so the sheet must outlive its use by the manager.
  manager_.SetKindPicture(16, &sheet);
  EXPECT_EQ(manager_.GetKindPicture(16), nullptr);
  manager_.SetKindPicture(15, &sheet);
  EXPECT_EQ(manager_.GetKindPicture(15), &sheet);
  // Writing outside the picture slots is refused with 0, while reading index 5 falls back to
  // picture 0.
  EXPECT_EQ(manager_.SetPicture(&sheet, 3), 0);
  EXPECT_EQ(manager_.SetPicture(&sheet, -1), 0);
  EXPECT_EQ(manager_.GetPicture(5), pictures_[0].get());
  EXPECT_EQ(manager_.GetPicture(2), pictures_[2].get());
  EXPECT_STREQ(CMiniGameManager::GetKindName(0), "trump");
  EXPECT_STREQ(CMiniGameManager::GetKindName(6), "go");
  EXPECT_EQ(CMiniGameManager::GetKindName(7), nullptr);
  EXPECT_STREQ(CMiniGameManager::GetSoundName(5), "gameover");
  EXPECT_EQ(CMiniGameManager::GetSoundName(6), nullptr);
  EXPECT_EQ(CMiniGameManager::GetSoundName(-1), nullptr);
}

TEST_F(MiniGameTable, WithoutACurrentGameNothingRuns) {
  // One game exists, at index 0, so -1, 1 and 40 fail for their index and not because the manager
  // is empty.
  manager_.AddGame(1);
  for (int32_t current : {-1, 1, 40}) {
    SCOPED_TRACE(current);
    manager_.SetCurrent(current);
    // A request is planted to show that Start drops it even with no game to start.
    manager_.SetSoundRequest(2);
    EXPECT_EQ(manager_.Start(), -1);
    EXPECT_EQ(manager_.GetSoundRequest(), -1);
    EXPECT_EQ(manager_.Calc(), -1);
    EXPECT_EQ(manager_.Print(), -1);
    EXPECT_EQ(manager_.IsCleared(), 0);
    EXPECT_EQ(manager_.IsOver(), 0);
  }
}

TEST_F(MiniGameTable, StartClearsTheFlagsAndCalcTheSoundRequest) {
  auto* swap = Add<CTileSwapGame>(1);
  Start();
  // A board one pick away from home: cell 0 holds nothing, the hand tile 0.
  std::array<int32_t, 16> board;
  // Tile i in cell i is the solved order. The first click lifts tile 0, and the second, at the
  // same point, puts it back and completes the board.
  for (int32_t i = 0; i < 16; ++i) board[size_t(i)] = i;
  swap->SetBoard(board);
  Click(10, 10);  // picks tile 0 up
  EXPECT_EQ(Click(10, 10), CMiniGameManager::kClear);
  EXPECT_EQ(manager_.IsCleared(), 1);
  manager_.SetSoundRequest(CMiniGameManager::kBad);
  EXPECT_EQ(manager_.Calc(), -1);
  EXPECT_EQ(manager_.GetSoundRequest(), -1) << "each calc starts without a request";
  // A second Start must carry over neither the win nor a held tile.
  Start();
  EXPECT_EQ(manager_.IsCleared(), 0);
  EXPECT_EQ(swap->GetHeld(), -1);
}

}  // namespace
