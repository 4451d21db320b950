// The card games on hand-built tables: the shuffle under scripted random
// values, where each card lies on both sheets, golf's playable pairs and its
// end, the pyramid's free cells, sums, redeal and end, and the pairs'
// neighbours, gaps and end.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "minigames/golf_game.h"
#include "minigames/pairs_game.h"
#include "minigames/pyramid_game.h"
#include "minigame_table.h"

namespace {

using minigametest::MiniGameTable;

// Card ids: suit x 13 + rank, rank 0 = ace.
constexpr int32_t kAce = 0, kTwo = 1, kThree = 2, kSix = 5, kSeven = 6, kNine = 8, kQueen = 11, kKing = 12;

// A deck of n cards shuffled from the scripted values, and the values left.
std::vector<int32_t> Shuffled(int32_t n, std::vector<int> values) {
  base::ScriptRandom(std::move(values));
  std::vector<int32_t> deck = CCardGame::Shuffle(n);
  return deck;
}

TEST(CardShuffle, ScriptedValuesGiveExactDecks) {
  std::vector<int32_t> identity(52), rotated(52);
  for (int32_t i = 0; i < 52; ++i) identity[size_t(i)] = i, rotated[size_t(i)] = i + 1;
  rotated[0] = 0;
  rotated[51] = 1;
  // Each place swaps with the next, the last one with the first: the ace
  // travels to the end and comes back to the front, the rest move up by one.
  EXPECT_EQ(Shuffled(52, std::vector<int>(52, 1)), rotated);
  EXPECT_EQ(base::ScriptedRandomLeft(), 0u) << "one value a card";
  // The value is taken modulo n - 1: 51 and 0 swap a card with itself.
  EXPECT_EQ(Shuffled(52, std::vector<int>(52, 51)), identity);
  EXPECT_EQ(Shuffled(52, std::vector<int>(52, 0)), identity);
  // The first card with the third, then nothing: golf's 54 cards.
  std::vector<int> values(54, 0);
  values[0] = 2;
  std::vector<int32_t> golf = Shuffled(54, values);
  EXPECT_EQ(golf[0], 2);
  EXPECT_EQ(golf[2], 0);
  EXPECT_EQ(golf[53], 53);
  base::ScriptRandom({});
}

TEST(CardShuffle, SheetCellsOfBothSheets) {
  struct Case {
    int32_t id;
    int narrow;
    int32_t col, row;
  };
  const Case cases[] = {
      {0, 0, 0, 0},   {12, 0, 12, 0}, {13, 0, 0, 1}, {51, 0, 12, 3}, {54, 0, 2, 4}, {58, 0, 6, 4},
      {9, 1, 9, 0},   {10, 1, 0, 4},  {12, 1, 2, 4}, {23, 1, 3, 4},  {38, 1, 8, 4}, {48, 1, 9, 3},
      {49, 1, 0, 5},  {52, 1, 3, 5},  {58, 1, 9, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id * 10 + c.narrow);
    int32_t col = -1, row = -1;
    CCardGame::SheetCell(c.id, c.narrow, &col, &row);
    EXPECT_EQ(col, c.col);
    EXPECT_EQ(row, c.row);
  }
}

TEST(CardShuffle, GolfPlayablePairs) {
  struct Case {
    int32_t card, waste;
    bool playable;
  };
  const Case cases[] = {
      {kKing, kAce, true},         {kAce, kKing, true},        {kQueen, kKing, true},
      {kKing, 13 + kQueen, true},  {kTwo, 26 + kAce, true},    {kThree, kAce, false},
      {kSeven, 39 + kSeven, false}, {kSix, kSix, false},        {52, kSix, true},
      {kSix, 53, true},            {53, 52, true},             {kKing, kTwo, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card * 100 + c.waste);
    EXPECT_EQ(CGolfGame::IsPlayable(c.card, c.waste), c.playable);
  }
}

class GolfTable : public MiniGameTable {
 protected:
  void SetUp() override {
    game = Add<CGolfGame>(7);
    Start(std::vector<int>(54, 0));  // the deck in order
    Click(0, 0);                     // ends the deal
    ASSERT_EQ(game->GetState(), CCardGame::kIdle);
  }
  // Every column empty but those given (bottom card first).
  void Table(std::vector<std::vector<int32_t>> columns, std::vector<int32_t> stock, int32_t waste) {
    for (int32_t c = 0; c < CGolfGame::kColumns; ++c)
      game->Columns()[size_t(c)] = c < int32_t(columns.size()) ? columns[size_t(c)] : std::vector<int32_t>{};
    game->Stock() = stock;
    game->SetWaste(waste);
  }
  // A point on the top card of column c (cards 96 x 144 on 800 x 600).
  static std::pair<int, int> Top(int32_t c, int32_t rows) { return {9 + 114 * c + 5, 8 + 73 * (rows - 1) + 5}; }
  static constexpr int kStockX = 9 + 4 * 114 + 5, kStockY = 452 + 5;

  CGolfGame* game = nullptr;
};

TEST_F(GolfTable, TheDealLaysOutTheDeckFromTheTop) {
  EXPECT_EQ(game->GetWaste(), 53);
  EXPECT_EQ(game->Columns()[0], (std::vector<int32_t>{52, 51, 50, 49, 48}));
  EXPECT_EQ(game->Columns()[6], (std::vector<int32_t>{22, 21, 20, 19, 18}));
  EXPECT_EQ(game->Stock().size(), 18u);
  EXPECT_EQ(game->Stock().back(), 17);
}

TEST_F(GolfTable, AJokerOnTheWasteTakesAnyTopCard) {
  Table({{kSix}, {kKing}, {}, {30}}, {1}, 52);
  for (int32_t c : {0, 1, 3}) EXPECT_TRUE(game->IsColumnPlayable(c)) << c;
  EXPECT_FALSE(game->IsColumnPlayable(2));
  game->SetWaste(kKing);
  EXPECT_FALSE(game->IsColumnPlayable(0));
  EXPECT_FALSE(game->IsColumnPlayable(1));
}

TEST_F(GolfTable, TheLastMoveClearsTheGame) {
  Table({{kQueen}}, {kTwo}, kKing);
  auto [x, y] = Top(0, 1);
  MoveTo(x, y);
  Frame();
  EXPECT_EQ(game->GetHover(), 0);
  Click(x, y);
  EXPECT_EQ(game->GetState(), CGolfGame::kMove);
  int32_t sound = -1;
  for (int i = 0; i < CGolfGame::kMoveFrames && sound == -1; ++i) sound = Frame();
  EXPECT_EQ(sound, CMiniGameManager::kClear);
  EXPECT_EQ(game->GetWaste(), kQueen);
  EXPECT_EQ(manager_.IsCleared(), 1);
  EXPECT_EQ(ScreenAt(400, 300), minigametest::kPicture0);
}

TEST_F(GolfTable, OverOnlyOnceTheStockIsEmpty) {
  // Nothing to play on a six, but the stock still has a card.
  Table({{kThree}, {kKing}}, {kTwo}, kSix);
  Frames(3);
  EXPECT_EQ(manager_.IsOver(), 0);
  EXPECT_EQ(Click(kStockX, kStockY), CMiniGameManager::kClick);
  EXPECT_TRUE(game->Stock().empty());
  // The drawn two takes the three: not over yet.
  Frames(CGolfGame::kDrawFrames);
  EXPECT_EQ(game->GetWaste(), kTwo);
  EXPECT_EQ(manager_.IsOver(), 0);
  // The three onto the two; then nothing goes onto the three and the stock is empty.
  auto [x, y] = Top(0, 1);
  Click(x, y);
  int32_t sound = -1;
  for (int i = 0; i < CGolfGame::kMoveFrames && sound == -1; ++i) sound = Frame();
  EXPECT_EQ(sound, CMiniGameManager::kGameOver);
  EXPECT_EQ(manager_.IsOver(), 1);
  EXPECT_EQ(manager_.IsCleared(), 0);
}

TEST_F(GolfTable, ADrawThatEmptiesTheStockWithNothingToPlayEndsAtOnce) {
  Table({{kThree}}, {kSix}, kTwo);
  Click(kStockX, kStockY);
  int32_t sound = -1;
  for (int i = 0; i < CGolfGame::kDrawFrames && sound == -1; ++i) sound = Frame();
  EXPECT_EQ(sound, CMiniGameManager::kGameOver);
  EXPECT_EQ(manager_.IsOver(), 1);
}

class PyramidTable : public MiniGameTable {
 protected:
  void SetUp() override {
    game = Add<CPyramidGame>(6);
    Start(std::vector<int>(52, 0));
    Click(0, 0);
    ASSERT_EQ(game->GetState(), CCardGame::kIdle);
  }
  // Only the given cells hold cards.
  void Pyramid(std::vector<std::pair<int32_t, int32_t>> cells, std::vector<int32_t> stock,
               std::vector<int32_t> waste, int32_t redeals) {
    game->Cells().fill(-1);
    for (auto [cell, card] : cells) game->Cells()[size_t(cell)] = card;
    game->Stock() = stock;
    game->Waste() = waste;
    game->SetRedeals(redeals);
  }
  // A point on cell n (bottom row n = 21..27 at y 446; the cells above overlap it).
  static std::pair<int, int> Cell(int32_t n) {
    int32_t r = 0;
    while ((r + 1) * (r + 2) / 2 <= n) ++r;
    const int32_t k = n - r * (r + 1) / 2;
    return {9 + 3 * 114 + k * 114 - (r * 114) / 2 + 5, 8 + r * 73 + 140};
  }
  int32_t Finish() {
    int32_t sound = -1;
    for (int i = 0; i < 200 && game->GetState() != CCardGame::kIdle; ++i) {
      const int32_t s = Frame();
      if (s != -1) sound = s;
    }
    return sound;
  }
  static constexpr int kStockX = 14, kStockY = 13, kWasteX = 9 + 114 + 5, kWasteY = 13;

  CPyramidGame* game = nullptr;
};

TEST_F(PyramidTable, FreeCellsAreThoseNothingLiesOn) {
  EXPECT_EQ(game->Cells()[0], 51) << "dealt from the stock top";
  EXPECT_EQ(game->Cells()[27], 24);
  EXPECT_EQ(game->Stock().size(), 24u);
  for (int32_t cell = 0; cell < 28; ++cell) EXPECT_EQ(game->IsFree(cell), cell >= 21) << cell;
  game->Cells()[21] = game->Cells()[22] = -1;
  EXPECT_TRUE(game->IsFree(15));
  EXPECT_FALSE(game->IsFree(16));
  game->Cells()[1] = game->Cells()[2] = -1;
  EXPECT_TRUE(game->IsFree(0));
}

TEST_F(PyramidTable, AKingGoesAloneAndAQueenWithAnAce) {
  Pyramid({{27, kKing}, {26, 13 + kQueen}, {25, kAce}, {24, kSix}, {0, kTwo}}, {kThree}, {}, 1);
  auto [kx, ky] = Cell(27);
  EXPECT_EQ(Click(kx, ky), CMiniGameManager::kGood);
  EXPECT_EQ(game->GetState(), CPyramidGame::kRemove);
  Finish();
  EXPECT_EQ(game->Cells()[27], -1);
  // A six and the queen do not sum to 13: the selection stays.
  auto [sx, sy] = Cell(24);
  EXPECT_EQ(Click(sx, sy), CMiniGameManager::kClick);
  EXPECT_EQ(game->GetSelected(), 24);
  auto [qx, qy] = Cell(26);
  EXPECT_EQ(Click(qx, qy), CMiniGameManager::kBad);
  EXPECT_EQ(game->GetSelected(), 24);
  EXPECT_EQ(Click(sx, sy), CMiniGameManager::kClick) << "the selected card again deselects";
  EXPECT_EQ(game->GetSelected(), -1);
  Click(qx, qy);
  auto [ax, ay] = Cell(25);
  EXPECT_EQ(Click(ax, ay), CMiniGameManager::kGood);
  Finish();
  EXPECT_EQ(game->Cells()[26], -1);
  EXPECT_EQ(game->Cells()[25], -1);
  EXPECT_EQ(game->Cells()[24], kSix);
}

TEST_F(PyramidTable, TheWasteTopPairsWithAFreeCardAndTheLastCardClears) {
  Pyramid({{27, kSeven}}, {}, {kKing, kSix}, 0);
  EXPECT_EQ(Click(kWasteX, kWasteY), CMiniGameManager::kClick);
  EXPECT_EQ(game->GetSelected(), CPyramidGame::kWastePlace);
  auto [x, y] = Cell(27);
  EXPECT_EQ(Click(x, y), CMiniGameManager::kGood);
  EXPECT_EQ(Finish(), CMiniGameManager::kClear);
  EXPECT_EQ(game->Waste(), (std::vector<int32_t>{kKing}));
  EXPECT_EQ(manager_.IsCleared(), 1);
}

// Drawing from the stock covers the waste top: a selected waste top is let go,
// a selected pyramid card stays selected and can pair with the drawn card.
TEST_F(PyramidTable, DrawingFromTheStockKeepsASelectedPyramidCard) {
  Pyramid({{27, kSix}, {26, 13 + kThree}}, {kNine, kSeven}, {kTwo}, 1);
  auto [x, y] = Cell(27);
  EXPECT_EQ(Click(x, y), CMiniGameManager::kClick);
  EXPECT_EQ(Click(kStockX, kStockY), CMiniGameManager::kClick);
  EXPECT_EQ(game->GetSelected(), 27);
  Finish();
  EXPECT_EQ(game->Waste().back(), kSeven);
  EXPECT_EQ(game->GetSelected(), 27);
  EXPECT_EQ(Click(kWasteX, kWasteY), CMiniGameManager::kGood) << "the six with the drawn seven";
  Finish();
  EXPECT_EQ(game->Cells()[27], -1);
  EXPECT_EQ(game->Waste(), (std::vector<int32_t>{kTwo}));

  EXPECT_EQ(Click(kWasteX, kWasteY), CMiniGameManager::kClick);
  EXPECT_EQ(game->GetSelected(), CPyramidGame::kWastePlace);
  Click(kStockX, kStockY);
  EXPECT_EQ(game->GetSelected(), -1) << "the drawn card covers the selected waste top";
  Finish();
  EXPECT_EQ(game->Waste(), (std::vector<int32_t>{kTwo, kNine}));
}

TEST_F(PyramidTable, TheRedealTurnsTheWasteBackInOrderOnce) {
  Pyramid({{27, kSix}, {26, kSix + 13}}, {}, {kAce, kTwo, kThree}, 1);
  EXPECT_EQ(Click(kStockX, kStockY), CMiniGameManager::kClick);
  EXPECT_EQ(game->GetState(), CPyramidGame::kRedeal);
  EXPECT_EQ(game->GetStepFrames(), 13);
  Finish();
  EXPECT_EQ(game->Stock(), (std::vector<int32_t>{kThree, kTwo, kAce})) << "the ace on top again";
  EXPECT_TRUE(game->Waste().empty());
  EXPECT_EQ(game->GetRedeals(), 0);
  EXPECT_EQ(manager_.IsOver(), 0);
  // Three draws empty the stock; with no redeal left and nothing summing to 13 the game is over.
  for (int i = 0; i < 3; ++i) {
    Click(kStockX, kStockY);
    Finish();
  }
  EXPECT_EQ(manager_.IsOver(), 1);
  MoveTo(kStockX, kStockY);
  EXPECT_EQ(game->HitTest(), -1) << "the empty stock answers no more";
}

TEST_F(PyramidTable, OverTestOnHandBuiltPositions) {
  struct Case {
    std::vector<std::pair<int32_t, int32_t>> cells;
    std::vector<int32_t> stock, waste;
    int32_t redeals;
    bool stuck;
  };
  const Case cases[] = {
      {{{27, kSix}}, {kTwo}, {}, 0, false},                   // the stock has cards
      {{{27, kSix}}, {}, {kTwo}, 1, false},                   // a redeal is left for the waste
      {{{27, kSix}}, {}, {kTwo}, 0, true},                    // 6 and 2
      {{{27, kSix}}, {}, {kSeven}, 0, false},                 // 6 and 7
      {{{27, kKing}}, {}, {}, 0, false},                      // a king alone
      {{{27, kSix}, {26, 13 + kSeven}}, {}, {}, 0, false},    // two free cards
      {{{27, kSix}, {20, kSeven}, {26, kTwo}}, {}, {}, 0, true},  // the seven is covered
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    Pyramid(c.cells, c.stock, c.waste, c.redeals);
    EXPECT_EQ(game->IsStuck(), c.stuck);
  }
}

TEST_F(PyramidTable, AnEmptyStockWithoutRedealShowsTheMark) {
  // A sheet of 8 x 12 cells, each of its own colour: the id + 1.
  constexpr int kCellW = 8, kCellH = 12;
  CPicture sheet(13 * kCellW, 5 * kCellH, 1);
  for (int y = 0; y < sheet.GetHeight(); ++y)
    for (int x = 0; x < sheet.GetWidth(); ++x) {
      sheet.GetPixels()[y * sheet.GetWidth() + x] = uint32_t((y / kCellH) * 13 + x / kCellW + 1);
      sheet.GetMask()[y * sheet.GetWidth() + x] = 255;
    }
  manager_.SetKindPicture(CMiniGameManager::kTrump, &sheet);
  manager_.SetKindCellSize(CMiniGameManager::kTrump, kCellW, kCellH);
  Pyramid({{27, kSix}, {26, 13 + kSix}}, {}, {kTwo}, 1);
  const int32_t m = (800 - 7 * kCellW) / 14;
  RequestFullUpdate();
  Frame();
  EXPECT_EQ(ScreenAt(m + 1, 9), uint32_t(CCardGame::kEmpty + 1)) << "empty with a redeal left";
  game->SetRedeals(0);
  game->Waste().clear();
  game->Waste().push_back(kAce);
  game->Cells()[26] = -1;
  game->Cells()[25] = kQueen;
  RequestFullUpdate();
  Frame();
  EXPECT_EQ(ScreenAt(m + 1, 9), uint32_t(CCardGame::kNoRedeal + 1));
  EXPECT_EQ(ScreenAt(m + (kCellW + (800 - 7 * kCellW) / 7) + 1, 9), uint32_t(kAce + 1)) << "the waste top";
}

class PairsTable : public MiniGameTable {
 protected:
  void SetUp() override {
    game = Add<CPairsGame>(5);
    Start(std::vector<int>(52, 0));
    Click(0, 0);
    ASSERT_EQ(game->GetState(), CCardGame::kIdle);
  }
  void Grid(std::vector<std::pair<int32_t, int32_t>> cells, std::vector<int32_t> stock) {
    game->Cells().fill(-1);
    for (auto [cell, card] : cells) game->Cells()[size_t(cell)] = card;
    game->Stock() = stock;
  }
  int32_t Finish() {
    int32_t sound = -1;
    for (int i = 0; i < 200 && game->GetState() != CCardGame::kIdle; ++i) {
      const int32_t s = Frame();
      if (s != -1) sound = s;
    }
    return sound;
  }
  static std::pair<int, int> Cell(int32_t n) { return {4 + 100 * (n % 6) + 10, 2 + 150 * (n / 6) + 10}; }
  static constexpr int kStockX = 710, kStockY = 10;

  CPairsGame* game = nullptr;
};

TEST_F(PairsTable, NeighboursAreTheEightAround) {
  struct Case {
    int32_t a, b;
    bool neighbours;
  };
  const Case cases[] = {{7, 0, true},  {7, 14, true}, {7, 2, true},  {7, 9, false},
                        {5, 6, false}, {5, 11, true}, {0, 12, false}, {7, 7, false}};
  for (const Case& c : cases) EXPECT_EQ(CPairsGame::AreNeighbours(c.a, c.b), c.neighbours) << c.a << " " << c.b;
}

TEST_F(PairsTable, TheDealFillsTheGridFromTheStockTop) {
  EXPECT_EQ(game->Cells()[0], 51);
  EXPECT_EQ(game->Cells()[23], 28);
  EXPECT_EQ(game->Stock().size(), 28u);
}

TEST_F(PairsTable, RemovedPairsLeaveGapsThatOnlyTheStockCloses) {
  std::vector<std::pair<int32_t, int32_t>> cells;
  for (int32_t n = 0; n < 24; ++n) cells.push_back({n, (n * 5) % 13 + 13 * (n % 4)});
  cells[0].second = kSix;
  cells[7].second = 13 + kSix;
  Grid(cells, {kAce, kTwo});
  auto [ax, ay] = Cell(0);
  auto [bx, by] = Cell(7);
  EXPECT_EQ(Click(ax, ay), CMiniGameManager::kClick);
  EXPECT_EQ(Click(bx, by), CMiniGameManager::kGood);
  Finish();
  EXPECT_EQ(game->Cells()[0], -1);
  EXPECT_EQ(game->Cells()[7], -1);
  EXPECT_TRUE(game->HasGap());
  EXPECT_EQ(manager_.IsOver(), 0);
  const int32_t second = game->Cells()[1];
  EXPECT_EQ(Click(kStockX, kStockY), CMiniGameManager::kClick);
  EXPECT_EQ(game->GetState(), CPairsGame::kCloseGaps);
  Finish();
  // Closed up in reading order, then the two empty cells at the end refilled from the stock top.
  EXPECT_EQ(game->Cells()[0], second);
  EXPECT_FALSE(game->HasGap());
  EXPECT_EQ(game->Cells()[22], kTwo);
  EXPECT_EQ(game->Cells()[23], kAce);
  EXPECT_TRUE(game->Stock().empty());
}

TEST_F(PairsTable, ClearedOnlyWhenAllCardsAreGone) {
  Grid({{0, kSix}, {1, 13 + kSix}}, {kKing, 13 + kKing});
  Click(Cell(0).first, Cell(0).second);
  Click(Cell(1).first, Cell(1).second);
  Finish();
  EXPECT_EQ(manager_.IsCleared(), 0) << "the stock still holds two";
  Click(kStockX, kStockY);  // the last cell is empty: refill
  Finish();
  EXPECT_EQ(game->Cells()[0], 13 + kKing);
  EXPECT_EQ(game->Cells()[1], kKing);
  Click(Cell(0).first, Cell(0).second);
  Click(Cell(1).first, Cell(1).second);
  EXPECT_EQ(Finish(), CMiniGameManager::kClear);
  EXPECT_EQ(manager_.IsCleared(), 1);
}

TEST_F(PairsTable, OverTestOnHandBuiltPositions) {
  // A full grid whose neighbours never share a rank: rank (column + 3 row) mod 13.
  std::vector<std::pair<int32_t, int32_t>> full;
  for (int32_t n = 0; n < 24; ++n) full.push_back({n, (n % 6 + 3 * (n / 6)) % 13});
  auto with = [&](int32_t cell, int32_t card) {
    auto cells = full;
    cells[size_t(cell)].second = card;
    return cells;
  };
  struct Case {
    std::vector<std::pair<int32_t, int32_t>> cells;
    std::vector<int32_t> stock;
    bool stuck;
  };
  const Case cases[] = {
      {full, {kAce}, true},          // a full grid takes nothing from the stock
      {with(8, 13 + 1), {}, false},  // cell 8 now shares rank 1 with cell 1 above it
      {with(8, 13 + 7), {}, false},  // ... or rank 7 with cell 15 below-right
      {with(3, -1), {}, false},      // a gap
      {with(23, -1), {kAce}, false}, // the last cell can be refilled
      {with(23, -1), {}, true},
      {{}, {}, false},               // cleared
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    Grid(cases[i].cells, cases[i].stock);
    EXPECT_EQ(game->IsStuck(), cases[i].stuck);
  }
}

}  // namespace
