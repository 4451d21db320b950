// The scratch picture and the flying pieces: the brush and its random
// values, the paint blend and when the mouse paints; the launch from each
// side under scripted values and every kind of drop.
#include <gtest/gtest.h>

#include <vector>

#include "minigames/flying_pieces_game.h"
#include "minigames/scratch_game.h"
#include "minigame_table.h"

namespace {

using minigametest::MiniGameTable;

TEST_F(MiniGameTable, TheBrushDrawsRandomValuesOnlyInsideItsDisc) {
  // Values 0, 1, 2, ... in turn: the first cell inside the disc (row -32,
  // column -22) takes 0, the next 1; the cell before them is outside.
  std::vector<int> values(4096);
  for (size_t i = 0; i < values.size(); ++i) values[i] = int(i % 5);
  base::ScriptRandom(values);
  auto* game = Add<CScratchGame>(2);
  EXPECT_EQ(game->BrushAt(0, 9), 0);
  EXPECT_EQ(game->BrushAt(0, 10), 50 - 47 + 0);
  EXPECT_EQ(game->BrushAt(0, 11), 50 - 46 + 1);
  EXPECT_EQ(game->BrushAt(0, 0), 0);
  // The middle weighs 50 and its random value 0..4.
  const int32_t middle = game->BrushAt(32, 32);
  EXPECT_GE(middle, 50);
  EXPECT_LE(middle, 54);
  EXPECT_GT(base::ScriptedRandomLeft(), 0u);
  EXPECT_LT(base::ScriptedRandomLeft(), 4096u - 2000u) << "most cells lie inside the disc";
  game->Release();
  EXPECT_EQ(game->BrushAt(32, 32), 0) << "released";
}

class ScratchTable : public MiniGameTable {
 protected:
  void SetUp() override {
    base::ScriptRandom(std::vector<int>(4096, 0));  // a brush of 50 - c
    game = Add<CScratchGame>(2);
    Start();
    Frame();  // the canvas becomes picture 1
  }
  uint32_t Canvas(int x, int y) const { return background_->GetPixels()[y * kW + x]; }

  CScratchGame* game = nullptr;
};

TEST_F(ScratchTable, TheFirstFrameCopiesPictureOneIntoTheCanvas) {
  EXPECT_EQ(Canvas(0, 0), minigametest::kPicture1);
  EXPECT_EQ(Canvas(799, 599), minigametest::kPicture1);
  EXPECT_EQ(game->IsPainted(), 0);
}

TEST_F(ScratchTable, APaintBlendsEachByteByTheBrush) {
  struct Case {
    uint32_t source, canvas, result;  // at the brush middle, weight 50
  };
  const Case cases[] = {
      {0x00FF8040, 0x00000000, 0x0031190C},  // 255*50/256 = 49, 128*50/256 = 25, 64*50/256 = 12
      {0x00000000, 0xFFFFFFFF, 0xCDCDCDCD},  // 255*206/256 = 205 in all four bytes
      {0x12345678, 0x12345678, 0x12345678},  // the weights sum to 256: a colour over itself stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    minigametest::Fill(*pictures_[0], c.source);
    minigametest::Fill(*background_, c.canvas);
    Click(100, 100);
    EXPECT_EQ(game->IsPainted(), 1);
    EXPECT_EQ(Canvas(100, 100), c.result);
    EXPECT_EQ(Canvas(100 - 32 - 1, 100), c.canvas) << "outside the brush";
    EXPECT_EQ(Canvas(100 - 32, 100 - 32), c.canvas) << "the brush corner weighs 0";
  }
}

TEST_F(ScratchTable, PaintingFollowsPressesAndMovesWhileHeld) {
  Click(100, 100);
  const uint32_t once = Canvas(100, 100);
  EXPECT_NE(once, minigametest::kPicture1);
  mouse_.SetButton(CMouseState::kLeft, 1);
  Frame();  // the press of this frame paints
  EXPECT_EQ(game->IsPainted(), 1);
  const uint32_t twice = Canvas(100, 100);
  Frame();  // held still: nothing more
  EXPECT_EQ(game->IsPainted(), 0);
  EXPECT_EQ(Canvas(100, 100), twice);
  MoveTo(101, 100);
  Frame();  // held and moved
  EXPECT_EQ(game->IsPainted(), 1);
  int32_t x, y, w, h;
  game->GetPaintedRect(&x, &y, &w, &h);
  EXPECT_EQ(x, 101 - 32);
  EXPECT_EQ(w, 64);
  mouse_.SetButton(CMouseState::kLeft, 0);
  Frame();
  // The right button rubs picture 1 back.
  const uint32_t before = Canvas(101, 100);
  for (int i = 0; i < 80; ++i) Click(101, 100, CMouseState::kRight);
  // Each rub truncates, so the canvas comes within a few steps of picture 1.
  for (int shift = 0; shift < 24; shift += 8) {
    const int now = int(Canvas(101, 100) >> shift & 0xFF), target = int(minigametest::kPicture1 >> shift & 0xFF);
    const int was = int(before >> shift & 0xFF);
    EXPECT_LE(target - now, 5) << shift;
    EXPECT_LT(target - now, target - was) << shift;
  }
  EXPECT_EQ(manager_.IsCleared(), 0);
  EXPECT_EQ(manager_.IsOver(), 0);
}

TEST_F(ScratchTable, TheBrushIsClippedAtTheScreenEdge) {
  Click(5, 598);
  int32_t x, y, w, h;
  game->GetPaintedRect(&x, &y, &w, &h);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 598 - 32);
  EXPECT_EQ(w, 5 + 32);
  EXPECT_EQ(h, 600 - (598 - 32));
  EXPECT_NE(Canvas(5, 598), minigametest::kPicture1);
}

TEST_F(ScratchTable, AMissingPictureLeavesTheCanvasAlone) {
  pictures_[0]->Release();
  Click(100, 100);
  EXPECT_EQ(game->IsPainted(), 0);
  EXPECT_EQ(Canvas(100, 100), minigametest::kPicture1);
}

TEST_F(MiniGameTable, FlyersLaunchFromEachSide) {
  auto* game = Add<CFlyingPiecesGame>(0);
  // W 800, H 600, pieces 100 x 75. Values: side, x, y, sign x, |vx|, sign y, |vy|.
  struct Case {
    int side;
    int32_t x, y, vx, vy;
  };
  const Case cases[] = {
      {0, 150, -75, 7, 6},    // from the top: vy made positive
      {1, 150, 675, 7, -6},   // from the bottom: vy made negative
      {2, -100, 95, 7, -6},   // from the left
      {3, 900, 95, -7, -6},   // from the right: vx made negative
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    base::ScriptRandom({c.side, 50, 20, 1, 4, 2, 10});
    CFlyingPiecesGame::Flyer f;
    game->Launch(f);
    EXPECT_EQ(base::ScriptedRandomLeft(), 0u);
    EXPECT_EQ(f.x, c.x);
    EXPECT_EQ(f.y, c.y);
    EXPECT_EQ(f.vx, c.vx);
    EXPECT_EQ(f.vy, c.vy);
  }
}

class FlyingTable : public MiniGameTable {
 protected:
  void SetUp() override {
    game = Add<CFlyingPiecesGame>(0);
    Start();
    // Everything still; flyer 0 (a piece for cell 0) and flyer 9 (a decoy) parked.
    for (auto& f : game->Flyers()) f.active = 0, f.vx = f.vy = 0;
    Park(0, 300, 300);
    Park(9, 500, 300);
  }
  void Park(int i, int32_t x, int32_t y) {
    auto& f = game->Flyers()[size_t(i)];
    f.active = 1, f.x = x, f.y = y, f.vx = f.vy = 0;
  }
  static std::pair<int, int> CellPoint(int32_t cell) { return {150 + 200 * (cell % 3) + 5, 112 + 150 * (cell / 3) + 5}; }

  CFlyingPiecesGame* game = nullptr;
};

TEST_F(FlyingTable, APieceOnItsCellFillsItAndFliesOn) {
  EXPECT_EQ(Click(310, 310), CMiniGameManager::kClick);
  EXPECT_EQ(game->GetHeld(), 0);
  EXPECT_EQ(game->GetFlyers()[0].active, 0) << "held, not flying";
  auto [x, y] = CellPoint(0);
  EXPECT_EQ(Click(x, y), CMiniGameManager::kGood);
  EXPECT_EQ(game->IsFilled(0), 1);
  EXPECT_EQ(game->GetHeld(), -1);
  EXPECT_EQ(game->GetFlyers()[0].active, 1);
  EXPECT_EQ(game->GetFlyers()[0].target, -1);
}

TEST_F(FlyingTable, DropsElsewhere) {
  // A decoy on an empty cell: the bad sound, and it flies on.
  Click(510, 310);
  EXPECT_EQ(game->GetHeld(), 9);
  auto [x4, y4] = CellPoint(4);
  EXPECT_EQ(Click(x4, y4), CMiniGameManager::kBad);
  EXPECT_EQ(game->GetHeld(), -1);
  EXPECT_EQ(game->GetFlyers()[9].active, 1);
  // A piece on another piece's cell: bad too.
  Click(310, 310);
  EXPECT_EQ(Click(x4, y4), CMiniGameManager::kBad);
  EXPECT_EQ(game->IsFilled(4), 0);
  // A filled cell lets the piece go without a sound.
  Park(1, 300, 450);
  game->Flyers()[1].target = 1;
  Click(310, 460);
  auto [x1, y1] = CellPoint(1);
  Click(x1, y1);
  ASSERT_EQ(game->IsFilled(1), 1);
  Park(0, 300, 300);
  Click(310, 310);
  EXPECT_EQ(Click(x1, y1), -1);
  EXPECT_EQ(game->GetHeld(), -1);
  EXPECT_EQ(game->GetFlyers()[0].active, 1);
  EXPECT_EQ(game->GetFlyers()[0].target, 0);
}

TEST_F(FlyingTable, TheNinthFillClearsAndShowsPictureZero) {
  for (int32_t cell = 0; cell < 9; ++cell) {
    SCOPED_TRACE(cell);
    Park(cell, 300, 300);
    game->Flyers()[size_t(cell)].target = cell;
    Click(310, 310);
    auto [x, y] = CellPoint(cell);
    EXPECT_EQ(Click(x, y), cell < 8 ? CMiniGameManager::kGood : CMiniGameManager::kClear);
    for (auto& f : game->Flyers()) f.active = 0;
  }
  EXPECT_EQ(manager_.IsCleared(), 1);
  EXPECT_EQ(ScreenAt(160, 120), minigametest::kPicture0) << "no cell tint, no flyer";
}

TEST_F(FlyingTable, PrintTintsEmptyCellsAndShowsFlyersHalfThrough) {
  Frame();
  auto [x, y] = CellPoint(2);
  EXPECT_NE(ScreenAt(x, y), minigametest::kPicture0) << "an unfilled cell is tinted";
  EXPECT_NE(ScreenAt(505, 305), minigametest::kPicture0) << "the decoy blends in";
  EXPECT_EQ(ScreenAt(305, 305), minigametest::kPicture0) << "a piece over its own picture";
  EXPECT_EQ(ScreenAt(5, 5), minigametest::kPicture0);
}

}  // namespace
