// Falling snow (14, 57), petals (12), rain (13) and flicker lines (55): which
// cells of the sprite sheets are drawn, how often the shared elements move
// when several layers run one effect, and the worked-out geometry of drops
// and lines.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "base/random.h"
#include "effects/effect_layer_manager.h"
#include "effects/falling_snow.h"
#include "effects/petals_rain_lines.h"
#include "support/effect_harness.h"
#include "support/effect_sheets.h"
#include "support/game_folder_fixture.h"

namespace {

using testsupport::EffectHarness;
using testsupport::EffectObject;
using testsupport::TempGameFolder;

// The parameters after the duration give the first and last kind, so 2, 2 leaves one kind. The
// rows seen are gathered over ten frames, because a single frame may show few flakes.
TEST(Snow, OnlyTheChosenKindsAreDrawnWhileAllFlakesMove) {
  TempGameFolder folder;
  testsupport::WriteEffectSheets(folder);
  EffectHarness h(320, 240);
  ASSERT_EQ(EffectObject<CEffectSnow>(h, 14).IsLoaded(), 1);
  // Seeding must come before Start, which places the flakes with the random generator.
  EffectHarness::Reseed(21);
  ASSERT_EQ(h.Start(5, 14, {20, 2, 2}), 1);
  std::set<int> rows;
  for (int frame = 0; frame < 10; ++frame) {
    h.RunFrame();
    for (int row : testsupport::SheetRowsShown(h, testsupport::kSnowSheetTag)) rows.insert(row);
  }
  ASSERT_FALSE(rows.empty());
  EXPECT_GE(*rows.begin(), 112);  // kind 2: 32 x 32 cells from row 112
  EXPECT_LT(*rows.rbegin(), 144);
  EXPECT_EQ(h.Facade().GetLayerState(5)->counter, 10);
  EXPECT_EQ(h.Facade().GetLayerState(5)->active, 1);  // the snow falls on after its duration
}

TEST(Snow, FlakesMoveOncePerFrameWhateverTheLayers) {
  TempGameFolder folder;
  testsupport::WriteEffectSheets(folder);
  // Every layer's Start makes the flakes anew; then one frame moves each flake
  // by its own speed once, whether one layer runs the snow or three.
  for (int layers : {1, 3}) {
    EffectHarness h(320, 240);
    EffectHarness::Reseed(5);
    for (int layer = 0; layer < layers; ++layer) h.Start(5 + layer, 14, {});
    const auto& snow = EffectObject<CEffectSnow>(h, 14);
    // The sprites are copied, since the references would show the moved values after the frame.
    std::vector<CFallingSprites::Sprite> before;
    for (int i = 0; i < 100; ++i) before.push_back(snow.GetSprite(i));
    h.RunFrame();
    int moved = 0;
    for (int i = 0; i < 100; ++i) {
      const auto& f = snow.GetSprite(i);
      // A flake put back at the top has not moved by its speed, so it is left out of the
      // comparison.
      if (f.y == -1000) continue;  // fell out and came back
      ++moved;
      ASSERT_EQ(f.y, before[size_t(i)].y + f.speedY) << layers << " layers, flake " << i;
    }
    // Guards against a loop that skips nearly every flake and so proves nothing.
    EXPECT_GT(moved, 90);
  }
}

// Effects 14 and 57 are two objects of one class, each with its own flakes. Both run in the same
// frame, and each flake still moves by its own speed once.
TEST(Snow, TwoNumbersAreTwoSnowfalls) {
  TempGameFolder folder;
  testsupport::WriteEffectSheets(folder);
  EffectHarness h(320, 240);
  EffectHarness::Reseed(5);
  h.Start(5, 14, {});
  h.Start(6, 57, {});
  const auto& a = EffectObject<CEffectSnow>(h, 14);
  const auto& b = EffectObject<CEffectSnow>(h, 57);
  const int64_t ya = a.GetSprite(0).y, yb = b.GetSprite(0).y;
  h.RunFrame();
  EXPECT_EQ(a.GetSprite(0).y, ya + a.GetSprite(0).speedY);
  EXPECT_EQ(b.GetSprite(0).y, yb + b.GetSprite(0).speedY);
  // The generator is seeded once and the second start draws further numbers from it, so equal
  // positions would point to shared flakes.
  EXPECT_NE(a.GetSprite(0).x, b.GetSprite(0).x);
}

TEST(Snow, AFlakeBelowTheBottomComesBackJustAboveTheTop) {
  TempGameFolder folder;
  testsupport::WriteEffectSheets(folder);
  // The low screen makes flakes leave it within the 80 frames.
  EffectHarness h(160, 60);
  EffectHarness::Reseed(3);
  h.Start(5, 14, {});
  const auto& snow = EffectObject<CEffectSnow>(h, 14);
  int returned = 0;
  for (int frame = 0; frame < 80; ++frame) {
    std::vector<int> before;
    for (int i = 0; i < 100; ++i) before.push_back(snow.GetSprite(i).screenY);
    h.RunFrame();
    for (int i = 0; i < 100; ++i) {
      const auto& f = snow.GetSprite(i);
      // Flakes only fall, so a smaller screen row than before can only mean a return to the top.
      if (f.screenY >= before[size_t(i)]) continue;
      ++returned;
      // The stored position and the screen row differ: every returned flake has y at -1000, while
      // its screen row lies anywhere from -25 to -1.
      EXPECT_EQ(f.y, -1000);
      EXPECT_LT(f.screenY, 0);
      EXPECT_GE(f.screenY, -25);
    }
  }
  EXPECT_GT(returned, 0);
}

// A missing sheet is no error. The object exists with its 100 flakes and Start succeeds, so a game
// folder without the picture costs only the drawing.
TEST(Snow, WithoutItsPictureTheSnowRunsItsTimerButDrawsNothing) {
  TempGameFolder folder;  // empty
  EffectHarness h(160, 120);
  const auto& snow = EffectObject<CEffectSnow>(h, 57);
  EXPECT_EQ(snow.IsLoaded(), 0);
  EXPECT_EQ(snow.ActiveFlakes(), 100);
  ASSERT_EQ(h.Start(5, 57, {3}), 1);
  h.RunFrames(4);
  // Four frames run, but the counter is held at the duration of 3.
  EXPECT_EQ(h.Facade().GetLayerState(5)->counter, 3);
  for (uint32_t p : h.ScreenCopy()) ASSERT_EQ(p, 0u);
}

TEST(Petals, OnlyTheChosenKindsAreDrawnAndAMissingPictureDrawsNothing) {
  {
    TempGameFolder folder;
    testsupport::WriteEffectSheets(folder);
    EffectHarness h(320, 240);
    EffectHarness::Reseed(1);
    ASSERT_EQ(h.Start(5, 12, {2, 2, 200}), 1);
    EXPECT_EQ(h.Facade().GetLayerState(5)->duration, 99999);
    std::set<int> rows;
    for (int frame = 0; frame < 8; ++frame) {
      h.RunFrame();
      for (int row : testsupport::SheetRowsShown(h, testsupport::kPetalSheetTag)) rows.insert(row);
    }
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(*rows.begin(), 48);  // small petals: 8 x 8 cells from row 48
  }
  // The folder holds no sheets, so the petals have nothing to draw from, while the parameters are
  // still checked as usual.
  TempGameFolder empty;
  EffectHarness h(160, 120);
  ASSERT_EQ(h.Start(5, 12, {0, 2, 300}), 1);
  // The third parameter is held to 200, so the 300 passed above is cut.
  EXPECT_EQ(h.Facade().GetLayerState(5)->params[2], 200);
  h.RunFrames(3);
  for (uint32_t p : h.ScreenCopy()) ASSERT_EQ(p, 0u);
}

TEST(Petals, PetalsMoveOncePerFrameAndRunTheirCellsUpAndBack) {
  TempGameFolder folder;
  testsupport::WriteEffectSheets(folder);
  EffectHarness h(320, 240);
  // Two layers run the same petals, so a step made once per layer would advance the phase by two.
  h.Start(4, 12, {});
  h.Start(6, 12, {});
  const auto& petals = EffectObject<CEffectPetals>(h, 12);
  // A small petal high enough not to leave the screen within one period
  // (small petals fall about one pixel per frame).
  int i = 0;
  while (petals.GetSprite(i).screenY > 150) ++i;
  ASSERT_LT(i, 50);
  std::vector<int> cells;
  const int period = petals.GetSprite(i).period;
  for (int frame = 0; frame < period; ++frame) {
    const CFallingSprites::Sprite before = petals.GetSprite(i);
    h.RunFrame();
    const auto& p = petals.GetSprite(i);
    ASSERT_EQ(p.phase, (before.phase + 1) % p.period);  // one step, not two
    cells.push_back(p.cell);
  }
  // The cells run 0, 1, 2, 3, 4, 3, 2, 1 over the period.
  for (int step = 0; step < period; ++step) {
    const int c = step * 8 / period;
    // A cell is recorded after its step, so the first one belongs to phase 1 and phase 0 comes
    // last, which is why the index is shifted by one. With a period of 16, step 10 gives c = 5 and
    // cell 8 - 5 = 3, already on the way back.
    EXPECT_EQ(cells[size_t((step + period - 1) % period)], c < 5 ? c : 8 - c) << step;
  }
}

TEST(Rain, TheDropCountIsHeldTo150AndAStraightSlantFallsInOneColumn) {
  EffectHarness h(160, 120);
  ASSERT_EQ(h.Start(5, 13, {20, 30, 500}), 1);
  EXPECT_EQ(h.Facade().GetLayerState(5)->params[2], 150);
  // Slant 8 with a random offset of 0: slope 0.
  uint32_t seed = 1;
  // Looks for a seed whose first number is a multiple of 16, which makes the random part of the
  // slant 0. This works only while Start uses its first random number for that.
  for (; seed < 1000; ++seed) {
    base::SeedRandom(seed);
    if (base::Rand() % 16 == 0) break;
  }
  EffectHarness::Reseed(seed);
  // One drop is asked for, so every pixel of colour 0x0A141E (10, 20, 30) belongs to drop 0.
  ASSERT_EQ(h.Start(5, 13, {40, 8, 1, 4, 80, 10, 20, 30}), 1);
  const auto& rain = EffectObject<CEffectRain>(h, 13);
  EXPECT_EQ(rain.GetDrop(0).slope, 0);
  std::set<int> columns;
  const int64_t x = rain.GetDrop(0).x;
  for (int frame = 0; frame < 20; ++frame) {
    h.RunFrame();
    // With slope 0 the drop never changes its x while falling, so another x means that it was
    // spawned again and would add a second column.
    if (rain.GetDrop(0).x != x) break;  // a new drop
    for (int y = 0; y < h.Height(); ++y)
      for (int cx = 0; cx < h.Width(); ++cx)
        if (h.At(cx, y) == 0x000A141Eu) columns.insert(cx);
  }
  ASSERT_EQ(columns.size(), 1u);
  // Positions are in 1/256 pixel, and adding 128 rounds to the nearest column: 640, which is 2.5
  // pixels, gives 768 >> 8 = 3.
  EXPECT_EQ(*columns.begin(), int((x + 128) >> 8));
}

// Unlike snow and petals, the shared drops take one step for each layer that runs rain, so two
// layers make them fall twice as fast.
TEST(Rain, EachLayerRunningRainMovesTheDropsAgain) {
  for (int layers : {1, 2}) {
    EffectHarness h(160, 120);
    EffectHarness::Reseed(6);
    for (int layer = 0; layer < layers; ++layer) h.Start(5 + layer, 13, {20, 30, 150, 4, 80});
    const auto& rain = EffectObject<CEffectRain>(h, 13);
    std::vector<CEffectRain::Drop> before;
    for (int i = 0; i < 150; ++i) before.push_back(rain.GetDrop(i));
    h.RunFrame();
    int falling = 0;
    for (int i = 0; i < 150; ++i) {
      const auto& d = rain.GetDrop(i);
      if (d.y < before[size_t(i)].y) continue;  // spawned again at the top
      ++falling;
      ASSERT_EQ(d.y - before[size_t(i)].y, layers * d.speed * 256) << i;
      // The division is cut per step and not on the total: speed 10 and slope 40 give 400 / 256 =
      // 1 a step, so 2 for two layers, where 800 / 256 would give 3.
      ASSERT_EQ(d.x - before[size_t(i)].x, layers * (d.speed * d.slope / 256)) << i;
    }
    // At least 101 of the 150 drops must have been compared, so respawned drops cannot empty the
    // test.
    EXPECT_GT(falling, 100);
  }
}

TEST(FlickerLines, WideLinesAreHeldToFourPixelsAndShowEveryFrameAtOneHundredPercent) {
  EffectHarness h(160, 120);
  EffectHarness::Reseed(13);
  // The seventh parameter is the line width, cut from 9 to 4, and the last is the percentage of
  // frames that show the line. The duration of 0 becomes 9999.
  ASSERT_EQ(h.Start(5, 55, {0, 0, 0, 160, 120, 1, 9, 200, 100, 50, 200, 80, 100}), 1);
  EXPECT_EQ(h.Facade().GetLayerState(5)->params[6], 4);
  EXPECT_EQ(h.Facade().GetLayerState(5)->duration, 9999);
  const uint32_t colour = 0x00C86432;
  for (int frame = 0; frame < 30; ++frame) {
    h.RunFrame();
    std::vector<int> lit;
    for (int x = 0; x < 160; ++x)
      if (h.At(x, 0) == colour) lit.push_back(x);
    ASSERT_EQ(lit.size(), 4u) << frame;
    // Four lit pixels spanning a distance of 3 are side by side, so they form one line and not
    // several thin ones.
    EXPECT_EQ(lit.back() - lit.front(), 3);
    // The layer's own record holds the line position in 1/256 pixel, and the drawn line starts at
    // its whole part.
    const int x = h.Facade().GetLayerState(5)->privateWords[0] / 256;
    EXPECT_EQ(lit.front(), x);
    for (int y = 0; y < 120; ++y) ASSERT_EQ(h.At(x + 3, y), colour);
  }
}

TEST(FlickerLines, LinesTurnAtTheAreaEdges) {
  EffectHarness h(160, 120);
  EffectHarness::Reseed(2);
  // A narrow area 20..29 (p3 = 10, width 1): the line may stand at 20..29.
  ASSERT_EQ(h.Start(5, 55, {0, 20, 0, 10, 120, 2, 1, 255, 255, 255, 10000, 1, 0}), 1);
  for (int frame = 0; frame < 50; ++frame) {
    h.RunFrame();
    const EffectLayer& r = *h.Facade().GetLayerState(5);
    for (int i = 0; i < 2; ++i) {
      // Each line uses four private words with its position first. The limits are 20 * 256 = 5120
      // and below 30 * 256 = 7680, so the fraction may go past 29 but the column may not.
      EXPECT_GE(r.privateWords[4 * i], 20 * 256);
      EXPECT_LT(r.privateWords[4 * i], 30 * 256);
    }
  }
}

}  // namespace
