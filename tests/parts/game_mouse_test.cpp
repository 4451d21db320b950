// The game mouse: its hot point and animation, the after-image trail (its
// length, its ages and the ring wrapping), the sparks and the screen it keeps
// under itself.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/random.h"
#include "parts/game_mouse.h"
#include "parts/work_picture_pool.h"
#include "parts_fixture.h"

namespace {

class GameMouseTest : public partstest::PartsTest {};

TEST_F(GameMouseTest, DrawsTheAnimationsPatternWithTheHotPointOnThePosition) {
  // Three 4 x 4 patterns: red, green, blue.
  const uint32_t colours[3] = {0xFF0000, 0x00FF00, 0x0000FF};
  partstest::WriteSysPicture(folder_, "m", 12, 4, [&](int x, int) { return colours[x / 4]; });
  WriteSection("gameMouse", {{"fileNameMouse", "m"}, {"sizeX", "4"}, {"sizeY", "4"}, {"hotPointX", "1"},
                             {"hotPointY", "2"}, {"anime", "3"}, {"animeSpeed", "2"}});
  CGameMouse mouse(nullptr, 0);
  const int want[] = {0, 1, 1, 2, 2, 0, 0, 1};  // after each Animate(1), two frames a pattern
  for (int f = 0; f < 8; ++f) {
    mouse.Animate(1);
    Clear(0);
    ResetUpdateRects();
    mouse.Print(20, 20, 0, 0);
    EXPECT_EQ(Pixel(19, 18), colours[want[f]]) << "frame " << f;
    EXPECT_EQ(Pixel(22, 21), colours[want[f]]);
    EXPECT_EQ(CountNot(0), 16);
    EXPECT_EQ(GetUpdateRectCount(), 1);
  }
}

TEST_F(GameMouseTest, CrossFadingAnimationsBlendThePatternWithTheNext) {
  partstest::WriteSysPicture(folder_, "m", 8, 4, [](int x, int) { return x < 4 ? 0xC80000u : 0x0000C8u; });
  WriteSection("gameMouse", {{"fileNameMouse", "m"}, {"sizeX", "4"}, {"sizeY", "4"}, {"animeType", "5"},
                             {"animePattern", "2"}, {"animeSpeed", "4"}});
  CGameMouse mouse(nullptr, 0);
  mouse.Animate(2);
  ASSERT_EQ(mouse.Counter().GetPercent(), 50);
  mouse.Print(10, 10, 0, 0);
  const uint32_t p = Pixel(11, 11);
  EXPECT_NE(p & 0xFF0000, 0u);
  EXPECT_NE(p & 0x0000FF, 0u);
}

// A 1 x 1 white pointer moving two pixels right every frame: every drawn
// after-image is a grey pixel whose x tells how many frames ago it was.
TEST_F(GameMouseTest, AfterImagesTrailFiveThenEveryThreeFramesBehindAndTheRingWraps) {
  partstest::WriteSolidPicture(folder_, "m", 1, 1, 0xFFFFFF);
  WriteSection("gameMouse", {{"fileNameMouse", "m"}, {"sizeX", "1"}, {"sizeY", "1"}, {"specialMode", "1"},
                             {"zanzouNumber", "20"}});
  CGameMouse mouse(nullptr, 0);
  EXPECT_EQ(mouse.GetTrailLength(), 10);
  for (int f = 0; f < 40; ++f) {
    Clear(0);
    mouse.Print(2 * f, 30, 0, 0);
    EXPECT_GE(mouse.GetRingPosition(), 0);
    EXPECT_LT(mouse.GetRingPosition(), 30);
    std::set<int> ages;
    int lastBrightness = 256;
    for (int x = 2 * f - 2; x >= 0; x -= 2) {
      const uint32_t p = Pixel(x, 30);
      if (p == 0) continue;
      const int age = (2 * f - x) / 2;
      ages.insert(age);
      // Older ones are fainter, except the one the short ring wraps onto.
      if (age != 2) {
        EXPECT_LT(int(p & 0xFF), lastBrightness) << "frame " << f << " age " << age;
        lastBrightness = int(p & 0xFF);
      }
    }
    std::set<int> want;
    for (int k = 0; k < std::min(f + 1, 10); ++k) {
      const int age = (5 + 3 * k) % 30;  // the ring keeps 30 positions
      if (age <= f) want.insert(age);    // nothing is drawn from a position never stored
    }
    EXPECT_EQ(ages, want) << "frame " << f;
  }
  EXPECT_EQ(mouse.GetRingPosition(), 40 % 30);
  EXPECT_EQ(mouse.GetUsedCount(), 10);
}

TEST_F(GameMouseTest, SparksFlyFromWhereThePointerWasAndFall) {
  partstest::WriteSolidPicture(folder_, "m", 1, 1, 0x000000);
  WriteSection("gameMouse", {{"fileNameMouse", "m"}, {"sizeX", "1"}, {"sizeY", "1"}, {"specialMode", "2"},
                             {"zanzouNumber", "2"}});
  CGameMouse mouse(nullptr, 0);
  base::SeedRandom(7);
  mouse.Print(40, 20, 0, 0);
  EXPECT_EQ(CountNot(0), 0) << "a new batch has not moved yet";
  // The first four sparks of the first batch, one frame on.
  base::SeedRandom(7);
  std::set<std::pair<int, int>> want;
  for (int i = 0; i < 10; ++i) {
    const int vx = base::Rand() % 14 - 7;
    const int vy = -(base::Rand() % 16) - 4;
    if (i < 4) want.insert({40 + vx, 20 + vy + 2});
  }
  base::SeedRandom(99);
  Clear(0);
  mouse.Print(60, 40, 0, 0);
  std::set<std::pair<int, int>> lit;
  for (int y = 0; y < partstest::kH; ++y)
    for (int x = 0; x < partstest::kW; ++x)
      if (Pixel(x, y) != 0) lit.insert({x, y});
  EXPECT_EQ(lit, want);
  EXPECT_EQ(mouse.GetUsedCount(), 2);
  for (int f = 0; f < 20; ++f) {
    mouse.Print(10, 10, 0, 0);
    EXPECT_LE(mouse.GetUsedCount(), 6);
    EXPECT_GE(mouse.GetRingPosition(), 0);
  }
}

TEST_F(GameMouseTest, TheScreenUnderThePointerComesBackExactly) {
  partstest::WriteSolidPicture(folder_, "m", 8, 8, 0xFFFFFF);
  WriteSection("gameMouse", {{"fileNameMouse", "m"}, {"sizeX", "8"}, {"sizeY", "8"}, {"hotPointX", "3"},
                             {"hotPointY", "3"}});
  CWorkPicturePool pool;
  CGameMouse mouse(&pool, 0);
  FillPattern();
  const uint64_t before = Checksum();
  const int positions[][2] = {{0, 0}, {50, 30}, {95, 63}};
  for (const auto& at : positions) {
    pool.RestoreAll();
    EXPECT_EQ(Checksum(), before);
    mouse.Animate(1);
    mouse.Print(at[0], at[1], 0, 1);
    EXPECT_NE(Checksum(), before);
  }
  pool.RestoreAll();
  EXPECT_EQ(Checksum(), before);
}

}  // namespace
