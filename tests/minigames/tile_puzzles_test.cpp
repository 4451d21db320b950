// The three tile puzzles on hand-built boards: each rotate line from the
// identity, the scramble that can never leave the rotate board solved, the
// flip presses at a corner, an edge and inside, the swap through the hand,
// and the exact scrambles under scripted random values.
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "minigames/flip_tiles_game.h"
#include "minigames/rotate_lines_game.h"
#include "minigames/tile_swap_game.h"
#include "minigame_table.h"

namespace {

using minigametest::MiniGameTable;

std::array<int32_t, 16> Identity16() {
  std::array<int32_t, 16> b;
  for (int32_t i = 0; i < 16; ++i) b[size_t(i)] = i;
  return b;
}

// The identity with some cells changed: (cell, tile).
std::array<int32_t, 16> With(std::vector<std::pair<int32_t, int32_t>> changes) {
  auto b = Identity16();
  for (auto [cell, tile] : changes) b[size_t(cell)] = tile;
  return b;
}

TEST_F(MiniGameTable, EachRotateLineMovesItsTilesOneCellAndWrapsTheFarOne) {
  auto* game = Add<CRotateLinesGame>(4);
  struct Case {
    int32_t line;
    std::array<int32_t, 16> board;
  };
  const Case cases[] = {
      {0, With({{1, 13}, {5, 1}, {9, 5}, {13, 9}})},    // column 1 down
      {1, With({{2, 14}, {6, 2}, {10, 6}, {14, 10}})},  // column 2 down
      {2, With({{13, 1}, {9, 13}, {5, 9}, {1, 5}})},    // column 1 up
      {3, With({{14, 2}, {10, 14}, {6, 10}, {2, 6}})},  // column 2 up
      {4, With({{4, 7}, {5, 4}, {6, 5}, {7, 6}})},      // row 1 right
      {5, With({{8, 11}, {9, 8}, {10, 9}, {11, 10}})},  // row 2 right
      {6, With({{7, 4}, {6, 7}, {5, 6}, {4, 5}})},      // row 1 left
      {7, With({{11, 8}, {10, 11}, {9, 10}, {8, 9}})},  // row 2 left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    game->SetBoard(Identity16());
    game->Rotate(c.line);
    EXPECT_EQ(game->GetBoard(), c.board);
  }
}

TEST_F(MiniGameTable, RotateClicksTurnOnlyEdgeCells) {
  auto* game = Add<CRotateLinesGame>(4);
  Start();
  game->SetBoard(Identity16());
  // Corners and the centre: nothing moves, the click sounds.
  for (auto [x, y] : {std::pair{10, 10}, {790, 590}, {300, 200}, {450, 400}}) {
    EXPECT_EQ(Click(x, y), CMiniGameManager::kClick);
    EXPECT_EQ(game->GetBoard(), Identity16());
  }
  // (0, 1): row 1 one cell right, its rightmost tile to column 0.
  EXPECT_EQ(Click(10, 160), CMiniGameManager::kClick);
  EXPECT_EQ(game->GetBoard(), With({{4, 7}, {5, 4}, {6, 5}, {7, 6}}));
  EXPECT_EQ(game->GetLastLine(), 4);
  // Back the other way from (3, 1): solved.
  EXPECT_EQ(Click(799, 299), CMiniGameManager::kClear);
  EXPECT_EQ(manager_.IsCleared(), 1);
  EXPECT_EQ(Click(10, 160), -1) << "a cleared game takes no more clicks";
  EXPECT_EQ(ScreenAt(400, 300), minigametest::kPicture0);
}

TEST_F(MiniGameTable, RotateScrambleIsExactAndNeverSolved) {
  auto* game = Add<CRotateLinesGame>(4);
  // Thirteen turns of row 1 to the right are one turn.
  Start(std::vector<int>(13, 4 + 8 * 100));
  EXPECT_EQ(base::ScriptedRandomLeft(), 0u);
  EXPECT_EQ(game->GetBoard(), With({{4, 7}, {5, 4}, {6, 5}, {7, 6}}));
  // Thirteen four-cycles make an odd permutation, whatever the lines.
  for (uint32_t seed = 0; seed < 3000; ++seed) {
    base::SeedRandom(seed);
    manager_.Start();
    ASSERT_FALSE(game->IsSolved()) << seed;
  }
}

TEST_F(MiniGameTable, RotatePrintDrawsTheTilesOfTheBoard) {
  auto* game = Add<CRotateLinesGame>(4);
  Start();
  // Picture 0 with one colour per tile row, to see where tiles land.
  uint32_t* px = pictures_[0]->GetPixels();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) px[y * kW + x] = uint32_t(y / 150 * 4 + x / 200);
  game->SetBoard(Identity16());
  Click(10, 160);
  RequestFullUpdate();
  Frame();
  EXPECT_EQ(ScreenAt(10, 160), 7u);
  EXPECT_EQ(ScreenAt(210, 160), 4u);
  EXPECT_EQ(ScreenAt(210, 10), 1u);
}

TEST_F(MiniGameTable, FlipPressesTurnTheCellAndItsNeighboursInside) {
  auto* game = Add<CFlipTilesGame>(3);
  struct Case {
    int32_t col, row;
    std::vector<int32_t> turned;
  };
  const Case cases[] = {
      {0, 0, {0, 1, 8}},
      {3, 0, {2, 3, 4, 11}},
      {7, 7, {55, 62, 63}},
      {3, 3, {19, 26, 27, 28, 35}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col * 10 + c.row);
    game->SetBoard({});
    game->Press(c.col, c.row);
    std::array<int32_t, 64> expected{};
    for (int32_t cell : c.turned) expected[size_t(cell)] = 1;
    EXPECT_EQ(game->GetBoard(), expected);
  }
}

TEST_F(MiniGameTable, FlipScrambleDrawsTheColumnFirst) {
  auto* game = Add<CFlipTilesGame>(3);
  // Eleven presses at column 1, row 2 (one counts) and one at column 5, row 6.
  std::vector<int> values;
  for (int i = 0; i < 11; ++i) values.insert(values.end(), {1, 2});
  values.insert(values.end(), {5, 6});
  Start(values);
  EXPECT_EQ(base::ScriptedRandomLeft(), 0u);
  std::array<int32_t, 64> expected{};
  for (int32_t cell : {17, 16, 18, 9, 25, 53, 52, 54, 45, 61}) expected[size_t(cell)] = 1;
  EXPECT_EQ(game->GetBoard(), expected);
}

TEST_F(MiniGameTable, FlipBoardOfAllOnesIsSolvedAndShowsPictureOne) {
  auto* game = Add<CFlipTilesGame>(3);
  Start();
  std::array<int32_t, 64> board;
  board.fill(1);
  for (int32_t cell : {36, 35, 37, 28, 44}) board[size_t(cell)] = 0;  // the cross around (4, 4)
  game->SetBoard(board);
  EXPECT_EQ(Click(105, 20), CMiniGameManager::kClick);  // (1, 0): not solved
  EXPECT_EQ(manager_.IsCleared(), 0);
  EXPECT_EQ(Click(105, 20), CMiniGameManager::kClick);  // back again
  EXPECT_EQ(Click(4 * 100 + 5, 4 * 75 + 5), CMiniGameManager::kClear);
  EXPECT_EQ(manager_.IsCleared(), 1);
  EXPECT_EQ(manager_.IsOver(), 0);
  EXPECT_EQ(ScreenAt(700, 500), minigametest::kPicture1);
}

TEST_F(MiniGameTable, TileSwapScrambleDrawsTheColumnFirst) {
  auto* game = Add<CTileSwapGame>(1);
  // Cell 0 swaps with column 3, row 2 (cell 11), every later cell with cell 0.
  std::vector<int> values = {3, 2};
  values.resize(32, 0);
  Start(values);
  EXPECT_EQ(base::ScriptedRandomLeft(), 0u);
  const std::array<int32_t, 16> expected = {15, 11, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 12, 13, 14};
  EXPECT_EQ(game->GetBoard(), expected);
}

TEST_F(MiniGameTable, TileSwapGoesThroughTheHand) {
  auto* game = Add<CTileSwapGame>(1);
  Start();
  game->SetBoard(With({{0, 1}, {1, 0}}));
  EXPECT_EQ(Click(10, 10), CMiniGameManager::kClick);  // picks tile 1 up
  EXPECT_EQ(game->GetHeld(), 1);
  EXPECT_EQ(game->GetBoard()[0], -1);
  EXPECT_EQ(ScreenAt(180, 120), 0x00004080u) << "the empty cell, beside the held tile";
  EXPECT_EQ(Click(210, 10), CMiniGameManager::kGood);  // tile 1 home, tile 0 in hand
  EXPECT_EQ(game->GetHeld(), 0);
  EXPECT_EQ(manager_.IsCleared(), 0);
  EXPECT_EQ(Click(-5, 10), CMiniGameManager::kClick) << "outside the grid";
  EXPECT_EQ(game->GetHeld(), 0);
  EXPECT_EQ(Click(10, 10), CMiniGameManager::kClear);
  EXPECT_EQ(game->GetBoard(), Identity16());
  EXPECT_EQ(manager_.IsCleared(), 1);
}

}  // namespace
