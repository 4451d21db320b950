// The demo's minigame pictures carry what a player reads off them: every card
// of the sheet shows its rank and suit, the jokers their stars, each tile of
// the rotating-lines puzzle its own colour, and the puzzle's page of rules
// marks each line's edge cell with an arrow the way the line moves.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include "demo/demo_pictures.h"
#include "minigames/rotate_lines_game.h"

namespace {

using testsupport::DwqPicture;

constexpr int kCardW = 96, kCardH = 144;

uint32_t At(const DwqPicture& p, int x, int y) { return p.pixels[size_t(y) * size_t(p.width) + size_t(x)]; }

// The pixels of a box that differ from the card's face (its centre's top
// row holds only the face), as a string of 0s and 1s.
std::vector<bool> Ink(const DwqPicture& p, int x0, int y0, int w, int h, uint32_t face) {
  std::vector<bool> ink;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) ink.push_back(At(p, x, y) != face);
  return ink;
}
int Count(const std::vector<bool>& ink) {
  int n = 0;
  for (const bool b : ink) n += b;
  return n;
}

TEST(DemoPictures, EveryCardShowsItsRankInItsCornerAndItsSuitInTheMiddle) {
  const DwqPicture sheet = demo::CardSheet();
  ASSERT_EQ(sheet.width, 13 * kCardW);
  const uint32_t face = At(sheet, kCardW / 2, 6);
  std::vector<std::vector<bool>> middles;
  for (int suit = 0; suit < 4; ++suit) {
    std::set<std::vector<bool>> corners;
    for (int rank = 0; rank < 13; ++rank) {
      const int x0 = rank * kCardW, y0 = suit * kCardH;
      ASSERT_EQ(At(sheet, x0 + kCardW / 2, y0 + 6), face) << suit << " " << rank;
      // The rank's name in the upper left corner (above the corner's suit sign).
      const std::vector<bool> corner = Ink(sheet, x0 + 6, y0 + 6, 30, 22, face);
      EXPECT_GT(Count(corner), 20) << "suit " << suit << ", rank " << rank;
      corners.insert(corner);
      // The same name upside down in the lower right corner.
      EXPECT_GT(Count(Ink(sheet, x0 + kCardW - 36, y0 + kCardH - 28, 30, 22, face)), 20) << suit << " " << rank;
      const std::vector<bool> middle = Ink(sheet, x0 + 24, y0 + 48, 48, 48, face);
      EXPECT_GT(Count(middle), 300) << "suit " << suit << ", rank " << rank;
      if (rank == 0) middles.push_back(middle);
    }
    EXPECT_EQ(corners.size(), 13u) << "the thirteen ranks of suit " << suit << " read differently";
  }
  // The four suits' signs have four shapes.
  EXPECT_EQ(std::set<std::vector<bool>>(middles.begin(), middles.end()).size(), 4u);
}

// The two jokers, the golf game's wild cards, carry a large star in the
// middle and a small one in their upper left corner.
TEST(DemoPictures, TheJokersShowTheirStars) {
  const DwqPicture sheet = demo::CardSheet();
  for (const int col : {0, 1}) {
    const int x0 = col * kCardW, y0 = 4 * kCardH;
    const uint32_t face = At(sheet, x0 + kCardW / 2, y0 + 6);
    EXPECT_GT(Count(Ink(sheet, x0 + 24, y0 + 52, 48, 48, face)), 600) << "joker " << col;
    EXPECT_GT(Count(Ink(sheet, x0 + 8, y0 + 10, 20, 20, face)), 60) << "joker " << col;
    // The star's points stand clear of one another: left and right of its
    // top point, the face shows.
    EXPECT_EQ(At(sheet, x0 + kCardW / 2 - 14, y0 + kCardH / 2 + 4 - 28), face) << "joker " << col;
    EXPECT_EQ(At(sheet, x0 + kCardW / 2 + 14, y0 + kCardH / 2 + 4 - 28), face) << "joker " << col;
  }
}

// Each tile of the puzzle's picture has its own colour, far from every
// other's, in the corner of the tile clear of its number.
TEST(DemoPictures, ThePuzzlesTilesAreToldApartAtAGlance) {
  const DwqPicture picture = demo::PuzzlePicture();
  const int side = CRotateLinesGame::kSide, tw = picture.width / side, th = picture.height / side;
  std::vector<uint32_t> colours;
  for (int tile = 0; tile < side * side; ++tile) colours.push_back(At(picture, tile % side * tw + 20, tile / side * th + 20));
  for (size_t a = 0; a < colours.size(); ++a)
    for (size_t b = a + 1; b < colours.size(); ++b) {
      int d = 0;
      for (const int shift : {16, 8, 0}) d += std::abs(int(colours[a] >> shift & 0xFF) - int(colours[b] >> shift & 0xFF));
      EXPECT_GT(d, 60) << "tiles " << a + 1 << " and " << b + 1;
    }
}

TEST(DemoPictures, ThePuzzleRulesPointEveryLineTheWayItTurns) {
  const DwqPicture rules = demo::LinesPuzzleRules();
  const int side = CRotateLinesGame::kSide, cw = rules.width / side, ch = rules.height / side;
  const uint32_t arrowInk = 0xFFE65A;
  for (int row = 0; row < side; ++row)
    for (int col = 0; col < side; ++col) {
      int64_t n = 0, sx = 0, sy = 0;
      for (int y = row * ch; y < (row + 1) * ch; ++y)
        for (int x = col * cw; x < (col + 1) * cw; ++x)
          if (At(rules, x, y) == arrowInk) {
            ++n;
            sx += x - (col * cw + cw / 2);
            sy += y - (row * ch + ch / 2);
          }
      const bool edgeCell = CRotateLinesGame::LineAt(col, row) != -1;
      ASSERT_EQ(n > 100, edgeCell) << "cell " << col << ", " << row;
      if (!edgeCell) continue;
      // A click on an edge cell pushes its line inwards, away from the edge:
      // the arrow's heavy head lies on that side of the cell's centre.
      const int wantX = col == 0 ? 1 : col == side - 1 ? -1 : 0;
      const int wantY = row == 0 ? 1 : row == side - 1 ? -1 : 0;
      const double mx = double(sx) / double(n), my = double(sy) / double(n);
      EXPECT_EQ(mx > 4 ? 1 : mx < -4 ? -1 : 0, wantX) << "cell " << col << ", " << row;
      EXPECT_EQ(my > 4 ? 1 : my < -4 ? -1 : 0, wantY) << "cell " << col << ", " << row;
    }
}

}  // namespace
