// Sprite effects over the layer picture used as a sheet: trembling sprites
// (108, 27 with edges), walking sprites (111), sprites spiralling about a
// centre (104) and drifting tiled planes (56), read from their record words
// and from which cells of a coded sheet reach the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "base/random.h"
#include "effects/effect_layer_manager.h"
#include "effects/sprite_effects.h"
#include "support/effect_harness.h"
#include "support/effect_sheets.h"

namespace {

using testsupport::CodedPixel;
using testsupport::EffectHarness;

uint8_t FullMask(int, int) { return 255; }

const int32_t* Sprite(EffectHarness& h, int layer, int words, int i) {
  return &h.Facade().GetLayerState(layer)->privateWords[words * i];
}

TEST(JitterSprites, WithoutHiddenTimeASpriteShowsAWhileHidesOneFrameAndShowsElsewhere) {
  EffectHarness h(160, 120);
  h.ShowCodedPicture(5, 5, 32, 32, FullMask);
  EffectHarness::Reseed(3);
  ASSERT_EQ(h.Start(5, 108, {0, 32, 32, 4}), 1);
  EXPECT_EQ(h.Facade().GetLayerState(5)->duration, 999999);
  for (int i = 0; i < 4; ++i) {
    EXPECT_GE(Sprite(h, 5, 8, i)[0], 15);
    EXPECT_LE(Sprite(h, 5, 8, i)[0], 44);
    EXPECT_EQ(Sprite(h, 5, 8, i)[1], 1);
  }
  int hidden = 0, reappeared = 0;
  for (int frame = 0; frame < 120; ++frame) {
    const int32_t* s = Sprite(h, 5, 8, 0);
    const int shownBefore = s[0], x = s[2];
    h.RunFrame();
    if (shownBefore == 0) {
      // The one hidden frame is over: shown again for 15..44 frames, with a
      // new place (the jitter moves it by at most 10 from there).
      ++reappeared;
      EXPECT_GE(s[0], 15);
      EXPECT_LE(s[0], 44);
      EXPECT_NE(s[2], x);
    }
    hidden += s[0] == 0;
    EXPECT_LE(std::abs(s[2] - x), shownBefore == 0 ? 160 : 10);
  }
  EXPECT_GT(reappeared, 1);
  EXPECT_EQ(hidden, reappeared + (Sprite(h, 5, 8, 0)[0] == 0));
}

TEST(JitterSprites, OnTheTopEdgeTheCentresStayAtHalfTheHeight) {
  EffectHarness h(160, 120);
  h.ShowCodedPicture(5, 5, 16, 16, FullMask);
  ASSERT_EQ(h.Start(5, 108, {0, 16, 16, 6, 1, 1, 1, 1, 30, 0, 10}), 1);
  for (int frame = 0; frame < 20; ++frame) {
    h.RunFrame();
    for (int i = 0; i < 6; ++i) ASSERT_EQ(Sprite(h, 5, 8, i)[3], 8);
    for (int y = 16; y < 120; ++y)
      for (int x = 0; x < 160; ++x) ASSERT_EQ(h.At(x, y), 0u);
  }
}

TEST(WanderSprites, EdgeSetsPickTheirMembersFromTheSequence) {
  struct Case {
    int32_t set;
    int edge;  // -1: drawn from the sequence
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {4, 3}, {8, 4}, {16, 0}, {5, -1}, {15, -1}};
  for (const Case& c : cases) {
    base::SeedRandom(40);
    const int edge = CEffectWanderSprites::PickEdge(c.set);
    base::SeedRandom(40);
    if (c.edge >= 0) {
      EXPECT_EQ(edge, c.edge) << c.set;
    } else {
      // The k-th set bit for k = rand() % (bits set), in bit order.
      std::vector<int> members;
      for (int bit = 0; bit < 4; ++bit)
        if (c.set >> bit & 1) members.push_back(bit + 1);
      EXPECT_EQ(edge, members[size_t(base::Rand() % int(members.size()))]) << c.set;
    }
  }
}

TEST(WanderSprites, TopAndBottomSpritesSwitchEdgesAndStayPinned) {
  EffectHarness h(160, 120);
  h.ShowCodedPicture(5, 5, 16, 16, FullMask);
  EffectHarness::Reseed(8);
  ASSERT_EQ(h.Start(5, 27, {0, 16, 16, 8, 5, 1, 1, 1, 30, 0, 3, 3000}), 1);
  std::set<int> edgesSeen;
  int switches = 0;
  for (int frame = 0; frame < 30; ++frame) {
    std::vector<int> before;
    for (int i = 0; i < 8; ++i) before.push_back(Sprite(h, 5, 8, i)[6]);
    h.RunFrame();
    for (int i = 0; i < 8; ++i) {
      const int32_t* s = Sprite(h, 5, 8, i);
      ASSERT_TRUE(s[6] == 1 || s[6] == 3) << s[6];
      ASSERT_EQ(s[3], s[6] == 1 ? 8 : 120 - 8);
      edgesSeen.insert(s[6]);
      switches += s[6] != before[size_t(i)];
    }
  }
  EXPECT_EQ(edgesSeen.size(), 2u);
  EXPECT_GT(switches, 0);
}

TEST(BouncingSprites, ASpriteWalksAtItsSpeedAndTurnsAtTheAreaEdges) {
  EffectHarness h(160, 120);
  h.ShowCodedPicture(5, 5, 32, 16, FullMask);
  // One 16 x 16 sprite, area 20..99 wide, speed exactly 2, never changed.
  ASSERT_EQ(h.Start(5, 111, {0, 1, 16, 16, 20, 0, 80, 120, 1, 1, 1, 2, 2, 0}), 1);
  int turns = 0;
  for (int frame = 0; frame < 120; ++frame) {
    const int32_t* s = Sprite(h, 5, 4, 0);
    const int x = s[0], speed = s[2];
    h.RunFrame();
    ASSERT_EQ(std::abs(s[2]), 2);
    ASSERT_GE(s[0], 20);
    ASSERT_LE(s[0], 20 + 80 - 16);
    if (s[2] != speed) {
      ++turns;
      EXPECT_TRUE(s[0] == 20 || s[0] == 84);
    } else {
      EXPECT_EQ(s[0], x + speed);
    }
    // Moving right it shows the sheet's right column (x from 16).
    const uint32_t corner = h.At(s[0], s[1]);
    EXPECT_EQ(corner, CodedPixel(5, s[2] > 0 ? 16 : 0, 0)) << frame;
  }
  EXPECT_GE(turns, 3);
}

TEST(OrbitSprites, SpriteIStartsOnceTheCounterHasReachedTheFirstFrameLessI) {
  EffectHarness h(160, 120);
  h.ShowCodedPicture(5, 5, 8, 24, FullMask);
  // Three 8 x 8 sprites, one sheet row each, 120 degrees apart at radius 20.
  ASSERT_EQ(h.Start(5, 104, {0, 8, 8, 3, 1, 3, 1, 0, 0, 20, 1000, 10, 80, 60}), 1);
  for (int frame = 0; frame <= 11; ++frame) {
    h.RunFrame();
    std::set<int> expected;
    for (int i = 0; i < 3; ++i)
      if (i + frame - 10 >= 0)
        for (int row = 8 * i; row < 8 * i + 8; ++row) expected.insert(row);
    EXPECT_EQ(testsupport::SheetRowsShown(h, 5), expected) << frame;
  }
  // Sprite 0 at angle 0: 20 to the right of the centre, its cell centred.
  EXPECT_EQ(h.At(80 + 20 - 4, 60 - 4), CodedPixel(5, 0, 0));
}

TEST(OrbitSprites, ANegativeSpinTurnsTheOtherWayInsideTheTable) {
  for (int spin : {-15, -400, 15}) {
    EffectHarness h(160, 120);
    h.ShowCodedPicture(5, 5, 8, 8, FullMask);
    ASSERT_EQ(h.Start(5, 104, {0, 8, 8, 1, 1, 1, 1, 0, spin, 30, 1000, 0, 80, 60}), 1);
    h.RunFrames(2);  // counter 1: the angle is spin degrees, taken modulo 360
    const double a = (((spin % 360) + 360) % 360) * 0.002777777777777778 * 6.28318;
    const int x = 30 * int(256 * std::cos(a) + 0.5) / 256 + 80 - 4, y = 30 * int(256 * std::sin(a) + 0.5) / 256 + 60 - 4;
    EXPECT_EQ(h.At(x, y), CodedPixel(5, 0, 0)) << spin;
  }
}

// Four sprites a quarter turn apart on a radius of 30 that does not grow,
// each spinning 15 degrees further per frame and 15 more per sprite: sprite i
// stands at 90 i + 15 i + 15 a degrees at counter a.
TEST(OrbitSprites, EachSpriteIsSpunOnceByItsIndex) {
  EffectHarness h(160, 120);
  h.ShowCodedPicture(5, 5, 8, 32, FullMask);  // one sheet row per sprite
  ASSERT_EQ(h.Start(5, 104, {0, 8, 8, 4, 1, 4, 1, 0, 15, 30, 1000, 0, 80, 60}), 1);
  for (int a = 0; a < 4; ++a) {
    h.RunFrame();
    for (int i = 0; i < 4; ++i) {
      const int degrees = (90 * i + 15 * i + 15 * a) % 360;
      const double angle = degrees * 0.002777777777777778 * 6.28318;
      const int x = 30 * int(256 * std::cos(angle) + 0.5) / 256 + 80 - 4;
      const int y = 30 * int(256 * std::sin(angle) + 0.5) / 256 + 60 - 4;
      EXPECT_EQ(h.At(x, y), CodedPixel(5, 0, 8 * i)) << "sprite " << i << " at counter " << a;
    }
  }
}

TEST(TilePlanes, OnePlaneWithoutSpreadScrollsAtItsSpeed) {
  EffectHarness h(64, 48);
  h.ShowCodedPicture(5, 5, 20, 16, FullMask);
  EffectHarness::Reseed(4);
  ASSERT_EQ(h.Start(5, 56, {20, 3, 2, 1, 0, 0}), 1);
  const auto& planes = *static_cast<CEffectTilePlanes*>(h.Facade().Manager()->GetEffect(56));
  for (int frame = 0; frame < 30; ++frame) {
    const int64_t x = planes.GetPlane(5, 0).x, y = planes.GetPlane(5, 0).y;
    h.RunFrame();
    const auto& plane = planes.GetPlane(5, 0);
    if (frame > 0) {
      EXPECT_EQ(plane.x, (x + 300) % 2000);
      EXPECT_EQ(plane.y, (y + 200) % 1600);
    }
    // The tiles start at (c - 20, d - 16) for c, d the plane's position in
    // pixels, so the screen's corner shows the picture at (20 - c, 16 - d).
    const int c = int(plane.x / 100), d = int(plane.y / 100);
    const int sx = c > 0 ? 20 - c : -c, sy = d > 0 ? 16 - d : -d;
    ASSERT_EQ(h.At(0, 0), CodedPixel(5, sx % 20, sy % 16)) << frame;
    ASSERT_EQ(h.At(63, 47), CodedPixel(5, (sx + 63) % 20, (sy + 47) % 16)) << frame;
  }
}

}  // namespace
