// The row and pixel transition patterns at a few steps on small screens,
// against pixels worked out by hand: blinds, interlace, diagonal slide and
// push, split circle, smear, wave, random rows, mirror roll, falling rows,
// mosaic, additive and multiplicative fades and the zoom through the centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/random.h"
#include "transitions/transition_pattern_set.h"
#include "graphics/picture.h"
#include "support/pattern_stage.h"

namespace {

using testsupport::PatternStage;

// Where a screen pixel is expected to come from.
struct From {
  bool fromNew;
  int x, y;
};
using Expected = std::function<From(int x, int y)>;

// The first screen pixel that is not the expected picture's pixel, or "".
std::string Mismatch(const PatternStage& stage, const Expected& expected) {
  for (int y = 0; y < stage.Height(); ++y)
    for (int x = 0; x < stage.Width(); ++x) {
      const From f = expected(x, y);
      const uint32_t want = f.fromNew ? stage.NewAt(f.x, f.y) : stage.OldAt(f.x, f.y);
      if (stage.At(x, y) == want) continue;
      std::ostringstream out;
      out << "(" << x << ", " << y << ") holds 0x" << std::hex << stage.At(x, y) << ", expected the "
          << (f.fromNew ? "new" : "old") << " picture's " << std::dec << "(" << f.x << ", " << f.y << ")";
      return out.str();
    }
  return "";
}

From Old(int x, int y) { return {false, x, y}; }
From New(int x, int y) { return {true, x, y}; }

struct Case {
  const char* what;
  int n, step, total;
  Expected expected;
};

void RunCases(PatternStage& stage, std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    stage.ClearScreen(0xFFFFFFFF);
    stage.Draw(c.n, c.step, c.total);
    EXPECT_EQ(Mismatch(stage, c.expected), "") << c.what << ": pattern " << c.n << " step " << c.step << " of "
                                               << c.total;
  }
}

// Halfway on an 800-pixel screen there are 25 blocks of 32 and the front is
// at 20: 5 blocks new, 15 opening by one column less each, 5 old.
TEST(RowPatterns, TheBlindsOpenBlockByBlock) {
  PatternStage stage(800, 4);
  RunCases(stage, {{"columns", 1, 1, 2, [](int x, int y) {
                      const int block = x / 32, in = x % 32 % 16;
                      if (block < 5) return New(x, y);
                      if (block >= 20) return Old(x, y);
                      return in < 15 - (block - 5) ? New(x, y) : Old(x, y);
                    }}});
  // Rows on 64 x 48: two blocks of 32 rows, the second cut at the screen.
  PatternStage rows;
  RunCases(rows, {
                     {"rows at 9 of 18", 2, 9, 18,
                      [](int x, int y) {  // front 9: both blocks opening, 10 and 9 rows per half
                        const int in = y % 32 % 16, open = y < 32 ? 10 : 9;
                        return in < open ? New(x, y) : Old(x, y);
                      }},
                     {"rows at 16 of 18", 2, 16, 18,
                      [](int x, int y) { return y == 47 ? Old(x, y) : New(x, y); }},  // 15 of 16 open
                 });
}

// At the front r = 24 x step / total, r even rows from the bottom and r odd
// rows from the top show the new picture, each picture read at its offset; on
// an odd height the last row turns with the lowest even row.
TEST(RowPatterns, TheInterlaceFillsEvenRowsFromTheBottomAndOddRowsFromTheTop) {
  struct {
    int step;
    bool (*isNew)(int y);
  } cases[] = {
      {0, [](int) { return false; }},
      {1, [](int y) { return y == 1 || y == 46 || y == 48; }},
      {12, [](int y) { return y == 48 || (y % 2 ? y <= 23 : y >= 24); }},
      {24, [](int) { return true; }},
  };
  for (int h : {48, 49}) {
    PatternStage stage(64, h);
    stage.MakePictures(80, 60, 72, 66);
    const PictureOffset oldAt{9, 7}, newAt{8, 16};
    for (const auto& c : cases) {
      stage.ClearScreen(0xFFFFFFFF);
      stage.Draw(3, c.step, 24, &oldAt, &newAt);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < 64; ++x)
          ASSERT_EQ(stage.At(x, y), c.isNew(y) ? stage.NewAt(x, y, newAt) : stage.OldAt(x, y, oldAt))
              << "(" << x << ", " << y << ") at step " << c.step << " on height " << h;
    }
  }
}

TEST(RowPatterns, DiagonalSlidesAndPushesCutEachRowAtItsFront) {
  // Half of (64 + 48): row y keeps 56 - y old pixels.
  PatternStage stage;
  RunCases(stage, {
                      {"slide", 4, 1, 2,
                       [](int x, int y) {
                         const int n = std::clamp(56 - y, 0, 64);
                         return x < n ? Old(x, y) : New(x - n, y);
                       }},
                      {"push", 5, 1, 2,
                       [](int x, int y) {
                         const int n = std::clamp(56 - y, 0, 64);
                         return x < n ? Old(x + 64 - n, y) : New(x - n, y);
                       }},
                      {"slide, a quarter", 4, 3, 4,
                       [](int x, int y) {  // front 28
                         const int n = std::clamp(28 - y, 0, 64);
                         return x < n ? Old(x, y) : New(x - n, y);
                       }},
                  });
}

// The split circle on 64 x 48 (reach trunc(40) + 1 = 41): at step 10 of 41 a
// radius of 10; the old picture is cut at the circle and its right part
// pushed aside, the new shown from its own left edge.
TEST(RowPatterns, TheSplitCirclePushesTheOldPictureAside) {
  PatternStage stage;
  RunCases(stage, {{"radius 10", 8, 10, 41, [](int x, int y) {
                      const int q = 100 - (y - 24) * (y - 24);
                      const int h = q > 0 ? int(std::sqrt(double(q)) + 0.5) : 0, n = 32 - h;
                      if (x < n) return Old(x, y);
                      if (x < n + 2 * h) return New(x - n, y);
                      return Old(x - 2 * h, y);
                    }}});
  stage.Draw(8, 10, 41);
  EXPECT_EQ(stage.At(22, 24), stage.NewAt(0, 24));  // half width 10 on the middle row
  EXPECT_EQ(stage.At(42, 24), stage.OldAt(22, 24));
}

// On 65 x 49 (the same centre and reach) the middle column opens with the
// circle, so that every row is covered to the last column at every step.
TEST(RowPatterns, TheSplitCircleCoversAnOddWidthToItsLastColumn) {
  PatternStage stage(65, 49);
  auto radius = [](int r) {
    return [r](int x, int y) {
      const int q = r * r - (y - 24) * (y - 24);
      const int h = q > 0 ? std::min(int(std::sqrt(double(q)) + 0.5), 32) : 0, n = 32 - h;
      const int gap = h > 0 ? 65 - 2 * n : 0;
      if (x < n) return Old(x, y);
      if (x < n + gap) return New(x - n, y);
      return Old(x - gap, y);
    };
  };
  RunCases(stage, {{"radius 1", 8, 1, 41, radius(1)},
                   {"radius 10", 8, 10, 41, radius(10)},
                   {"radius 40", 8, 40, 41, radius(40)}});
}

TEST(RowPatterns, TheSmearDragsAnEdgePixelAcrossTheRow) {
  PatternStage stage;
  RunCases(stage, {
                      {"old smeared", 22, 1, 4,  // o = 32: the first 32 pixels all take pixel 31
                       [](int x, int y) { return x < 32 ? Old(31, y) : Old(x, y); }},
                      {"new unsmeared", 22, 3, 4,  // o = 96, c = 32: new in place up to 32, then its pixel 32
                       [](int x, int y) { return x < 32 ? New(x, y) : New(32, y); }},
                  });
}

// Step 2 of 8 on 64 x 48: the old picture, amplitude 64 x 0.9 x 2 / 4 =
// 28.8. Row 4 sits at a crest (cos(6.28318 / 48 x 4 x 24) = 1): shifted left
// by 29; row 10 at a trough: right by 28.
TEST(RowPatterns, TheWaveShiftsRowsByACosineAndFillsTheGap) {
  PatternStage stage;
  for (int n : {26, 27}) {
    stage.Draw(n, 2, 8);
    for (int x = 0; x < 64; ++x) {
      const uint32_t fill4 = n == 27 ? 0u : stage.OldAt(63, 4), fill10 = n == 27 ? 0u : stage.OldAt(0, 10);
      EXPECT_EQ(stage.At(x, 4), x < 35 ? stage.OldAt(x + 29, 4) : fill4) << n << " x " << x;
      EXPECT_EQ(stage.At(x, 10), x < 28 ? fill10 : stage.OldAt(x - 28, 10)) << n << " x " << x;
    }
  }
  // From the middle on the new picture waves: at step 6, row 4 has
  // cos(6.28318 / 48 x 4 x 64) = -0.4996, a shift of trunc(-14.39 + 0.5) =
  // -13.
  stage.Draw(26, 6, 8);
  EXPECT_EQ(stage.At(12, 4), stage.NewAt(0, 4));
  EXPECT_EQ(stage.At(13, 4), stage.NewAt(0, 4));
  EXPECT_EQ(stage.At(20, 4), stage.NewAt(7, 4));
}

// One draw from the game's generator per row, top to bottom: the row is new
// when rand() mod total < step.
TEST(RowPatterns, RandomRowsDrawOneNumberPerRowInOrder) {
  PatternStage stage;
  PatternStage::Reseed(99);
  stage.Draw(39, 3, 8);
  PatternStage::Reseed(99);
  std::vector<bool> isNew;
  for (int y = 0; y < 48; ++y) isNew.push_back(base::Rand() % 8 < 3);
  EXPECT_EQ(Mismatch(stage, [&](int x, int y) { return isNew[size_t(y)] ? New(x, y) : Old(x, y); }), "");
  stage.Draw(39, 8, 8);
  EXPECT_EQ(stage.DiffersFrom(stage.New()), "");
}

TEST(RowPatterns, TheMirrorRollReflectsTheNewPictureBelowItsEdge) {
  PatternStage stage;
  RunCases(stage, {{"a quarter", 41, 1, 4, [](int x, int y) {  // 12 rows new, 11 mirrored, then old
                      if (y < 12) return New(x, y);
                      if (y < 23) return New(x, 10 - (y - 12));
                      return Old(x, y);
                    }}});
}

// On 48 rows the fall runs over B = 6 + 48 + 8 = 62: at step 10 of 62 the
// falling edge is 10 rows along; below (or above) it the old rows fall
// apart, with one more row of the new picture in each gap.
TEST(RowPatterns, FallingRowsOpenGapsThatGrowByOneRow) {
  PatternStage stage;
  RunCases(stage, {
                      {"down", 42, 10, 62,
                       [](int x, int y) {
                         switch (y) {
                           case 40: case 42: case 43: case 45: case 46: case 47: return New(x, y);
                           case 41: return Old(x, 40);
                           case 44: return Old(x, 41);
                           default: return Old(x, y);  // 0..39 in place
                         }
                       }},
                      {"up", 44, 10, 62,
                       [](int x, int y) {
                         switch (y) {
                           case 0: return Old(x, 6);
                           case 4: return Old(x, 7);
                           case 7: return Old(x, 8);
                           case 1: case 2: case 3: case 5: case 6: case 8: return New(x, y);
                           default: return Old(x, y);  // 9..47 in place
                         }
                       }},
                      // From the middle, each half a screen of 24 rows (B = 35): edges 5 rows
                      // from the top and from the bottom.
                      {"both", 46, 10, 62,
                       [](int x, int y) {
                         switch (y) {
                           case 0: case 1: case 3: case 45: case 47: return New(x, y);
                           case 2: return Old(x, 3);
                           case 46: return Old(x, 45);
                           default: return Old(x, y);
                         }
                       }},
                  });
  // The reversed ones run the same fall backwards with the pictures exchanged.
  stage.Draw(43, 52, 62);
  EXPECT_EQ(stage.At(5, 41), stage.NewAt(5, 40));
  EXPECT_EQ(stage.At(5, 40), stage.OldAt(5, 40));
}

// Small totals make blocks of two or more pixels from the first step on, yet
// the first and the last step show the pictures whole.
TEST(PixelPatterns, TheMosaicShowsThePicturesWholeAtItsEndsForEveryTotal) {
  PatternStage stage;
  for (int total = 1; total <= 140; ++total) {
    stage.Draw(38, 0, total);
    EXPECT_EQ(stage.DiffersFrom(stage.Old()), "") << "step 0 of " << total;
    stage.Draw(38, total, total);
    EXPECT_EQ(stage.DiffersFrom(stage.New()), "") << "step " << total << " of " << total;
  }
}

// Step 3 of 12: blocks of (3 + 1) x 64 / 6 = 42, each showing the old pixel at
// its origin plus (rx, ry), drawn as rand() mod (64 mod 42) then rand() mod
// (48 mod 42). In the second half the new picture sharpens the same way.
TEST(PixelPatterns, TheMosaicShowsOnePixelPerBlockAtARandomPlace) {
  PatternStage stage;
  for (auto [step, fromNew] : {std::pair{3, false}, std::pair{9, true}}) {
    PatternStage::Reseed(7);
    stage.Draw(38, step, 12);
    PatternStage::Reseed(7);
    const int rx = base::Rand() % 22, ry = base::Rand() % 6;
    EXPECT_EQ(Mismatch(stage,
                       [&](int x, int y) {
                         const From f{fromNew, x / 42 * 42 + rx, y / 42 * 42 + ry};
                         return f;
                       }),
              "")
        << step;
  }
}

// Coded pixels hold the tag in red (old 1, new 2), y in green and x in blue.
uint32_t Bytes(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

TEST(PixelPatterns, TheAdditiveFadeAddsTheNewPictureThenFadesTheOldOut) {
  PatternStage stage;
  // Step 2 of 8: weight 128, each byte min(new / 2 + old, 255).
  stage.Draw(40, 2, 8);
  EXPECT_EQ(stage.At(20, 10), Bytes(1 + 1, 10 + 5, 20 + 10));
  EXPECT_EQ(stage.At(63, 47), Bytes(2, 47 + 23, 63 + 31));
  // Step 6 of 8: the pictures exchanged, weight 2 x 256 / 4 = 128 on the old.
  stage.Draw(40, 6, 8);
  EXPECT_EQ(stage.At(20, 10), Bytes(2 + 0, 10 + 5, 20 + 10));
}

// Every pixel of two pictures whose bytes run through the whole range (so
// that sums pass 255), at weights k from 0 to 256 in both halves, against
// each fade's formula for every byte, with a the old picture in the first
// half and the new one in the second, b the other.
TEST(PixelPatterns, TheAdditiveAndMultiplyFadesGiveTheirFormulaForEveryByte) {
  const struct {
    int pattern;
    int (*byte)(int a, int b, int k);
  } fades[] = {
      {40, [](int a, int b, int k) { return std::min(((b * k) >> 8) + a, 255); }},
      {60, [](int a, int b, int k) { return ((256 - k) * a + k * ((b * a) >> 8)) >> 8; }},
  };
  PatternStage stage;
  uint32_t* o = stage.Old().GetPixels();
  uint32_t* n = stage.New().GetPixels();
  for (int i = 0; i < 64 * 48; ++i) {
    o[i] = uint32_t(i * 0x01030507u + 0x9A3C);
    n[i] = uint32_t(i * 0x0B0D0F11u + 0x5E71);
  }
  for (const auto& fade : fades) {
    for (int step : {0, 1, 3, 4, 5, 7, 8}) {
      stage.Draw(fade.pattern, step, 8);
      const bool first = step < 4;
      const int k = std::clamp((first ? step : 8 - step) * 256 / 4, 0, 256);
      int wrong = 0;
      for (int i = 0; i < 64 * 48; ++i) {
        const uint32_t a = first ? o[i] : n[i], b = first ? n[i] : o[i];
        uint32_t want = 0;
        for (int shift = 0; shift < 32; shift += 8)
          want |= uint32_t(fade.byte(int((a >> shift) & 0xFF), int((b >> shift) & 0xFF), k)) << shift;
        wrong += stage.At(i % 64, i / 64) != want;
      }
      EXPECT_EQ(wrong, 0) << "pattern " << fade.pattern << " step " << step;
    }
  }
}

TEST(PixelPatterns, TheMultiplyFadeDarkensIntoTheProductThenLightensIntoTheNew) {
  PatternStage stage;
  std::fill_n(stage.Old().GetPixels(), 64 * 48, Bytes(200, 100, 16));
  std::fill_n(stage.New().GetPixels(), 64 * 48, Bytes(128, 255, 0));
  // Step 1 of 4: k = 128 between old and old x new / 256:
  // red (128 x 200 + 128 x 100) >> 8 = 150, green (128 x 100 + 128 x 99) >> 8 = 99, blue 8.
  stage.Draw(60, 1, 4);
  EXPECT_EQ(stage.At(5, 5), Bytes(150, 99, 8));
  // Step 2: the product itself (200 x 128 >> 8 = 100, 100 x 255 >> 8 = 99, 0).
  stage.Draw(60, 2, 4);
  EXPECT_EQ(stage.At(5, 5), Bytes(100, 99, 0));
  // Step 3: k = 128 between new and the product: (128 x 128 + 128 x 100) >> 8 = 114,
  // (128 x 255 + 128 x 99) >> 8 = 177, 0.
  stage.Draw(60, 3, 4);
  EXPECT_EQ(stage.At(5, 5), Bytes(114, 177, 0));
}

// Depth 0 zooms by 4: at step 2 of 8 the source rectangle is (12, 9) to
// (52, 39), stretched over 64 x 48 in steps of 40/64 and 30/48 of a pixel.
TEST(PixelPatterns, TheZoomThroughStretchesAShrinkingRectangleOverTheScreen) {
  PatternStage stage;
  RunCases(stage, {
                      {"into the old", 80, 2, 8, [](int x, int y) { return Old(12 + x * 40 / 64, 9 + y * 30 / 48); }},
                      {"out of the new", 80, 6, 8, [](int x, int y) { return New(12 + x * 40 / 64, 9 + y * 30 / 48); }},
                      // Depth 3 (32): left 2 x (32 - 1) / 4 = 15, top (24 - 0) x 2 / 4 = 12.
                      {"deep", 83, 2, 8, [](int x, int y) { return Old(15 + x * 34 / 64, 12 + y * 24 / 48); }},
                  });
}

}  // namespace
