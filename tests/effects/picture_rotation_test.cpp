// The rotation, the slice and the twirl over coded pictures: which picture
// pixel each screen pixel shows at the start, the end and a few angles, and
// the blends of their mask modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/effect_kernels.h"
#include "effects/effect_layer.h"
#include "effects/rounded_polar.h"
#include "effects/twirl_rows.h"
#include "effects/screen_stage.h"

namespace {

using namespace screenstage;

uint8_t Ramp(int x, int y) { return uint8_t(x * 3 + y); }

TEST(Rotate, AtAngleZeroAndFullSizeEveryPixelIsItself) {
  for (int mode : {0, 1, 2}) {
    EffectHarness h;
    h.ClearScreen(0);
    h.ShowCodedPicture(5, 5, 64, 48, mode == 2 ? Ramp : nullptr);
    ASSERT_EQ(h.Start(5, 64, {10, 0, 0, 0, 0, 100, 100, mode}), 1);
    h.RunFrames(3);
    for (int x : {0, 1, 31, 63})
      for (int y : {0, 24, 47}) {
        uint32_t expected = CodedPixel(5, x, y);
        if (mode == 1 && x == 0 && y == 0) expected = 0;  // the key colour
        if (mode == 2) {
          const int m = Ramp(x, y);
          expected = m == 0 ? 0 : m == 255 ? expected : fx::EachByte(expected, 0, [m](int p, int s) {
            return ((p * m) >> 8) + ((s * (255 - m)) >> 8);
          });
        }
        EXPECT_EQ(h.At(x, y), expected) << "mode " << mode << " at " << x << "," << y;
      }
  }
}

TEST(Rotate, AQuarterTurnPutsThePointBelowThePivotRightOfTheCentre) {
  EffectHarness h;
  h.ClearScreen(0);
  h.ShowCodedPicture(5, 5, 48, 48);  // pivot (24, 24); screen centre (32, 24)
  ASSERT_EQ(h.Start(5, 64, {4, 90, 0}), 1);
  h.RunFrame();
  EXPECT_EQ(h.At(32 + 5, 24), CodedPixel(5, 32 + 5 - 8, 24));  // counter 0: not turned yet
  h.RunFrames(4);
  for (int d : {1, 5, 20}) {
    EXPECT_EQ(h.At(32 + d, 24), CodedPixel(5, 24, 24 + d)) << d;  // below the pivot
    EXPECT_EQ(h.At(32, 24 - d), CodedPixel(5, 24 + d, 24)) << d;  // right of it
  }
  EXPECT_EQ(h.At(4, 24), 0u);  // outside the turned square
}

TEST(Rotate, SixParametersZoomFromAndToTheSixthAndCopy) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 64, 48, Ramp);
  ASSERT_EQ(h.Start(5, 64, {10, 0, 0, 0, 0, 50}), 1);
  const EffectLayer& r = *h.Facade().GetLayerState(5);
  EXPECT_EQ(r.params[6], 50);
  EXPECT_EQ(r.params[7], 0);
  h.RunFrame();
  // Half size: each screen step is two picture steps from the centre.
  for (int d : {-10, 3, 15}) EXPECT_EQ(h.At(32 + d, 24), CodedPixel(5, 32 + 2 * d, 24)) << d;
}

// The zoom counts in whole percents: halfway from 6 to 5 percent it is 55
// tenths, so 5 percent, and each screen step is 20 picture steps.
TEST(Rotate, TheZoomDropsItsTenthsOfAPercent) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 64, 48);
  ASSERT_EQ(h.Start(5, 64, {10, 0, 0, 0, 0, 5, 6}), 1);
  h.RunFrames(6);  // counter 5 of 10
  EXPECT_EQ(h.At(33, 24), CodedPixel(5, 52, 24));
  EXPECT_EQ(h.At(31, 24), CodedPixel(5, 12, 24));
  EXPECT_EQ(h.At(32, 25), CodedPixel(5, 32, 44));
}

TEST(AngledSlide, WithoutASideToSlideThePictureStaysWhole) {
  EffectHarness h;
  h.ClearScreen(0);
  h.ShowCodedPicture(5, 5, 64, 48, FullMask);
  ASSERT_EQ(h.Start(5, 86, {4, 30, 100, 32, 24, 2, 0}), 1);
  h.RunFrames(6);
  for (int x : {0, 20, 32, 63})
    for (int y : {0, 23, 47}) EXPECT_EQ(h.At(x, y), CodedPixel(5, x, y)) << x << "," << y;
}

TEST(AngledSlide, BothSidesSlideApartAlongAnUprightCut) {
  EffectHarness h;
  h.ClearScreen(0);
  h.ShowCodedPicture(5, 5, 64, 48, FullMask);
  ASSERT_EQ(h.Start(5, 86, {4, 0, 10, 32, 24, 2, 3}), 1);
  h.RunFrames(6);
  // The left half 10 rows lower, the right half trunc(-10 + 0.5) = -9 rows.
  EXPECT_EQ(h.At(5, 13), CodedPixel(5, 5, 3));
  EXPECT_EQ(h.At(31, 47), CodedPixel(5, 31, 37));
  EXPECT_EQ(h.At(5, 5), 0u);
  EXPECT_EQ(h.At(32, 3), CodedPixel(5, 32, 12));
  EXPECT_EQ(h.At(63, 38), CodedPixel(5, 63, 47));
  EXPECT_EQ(h.At(40, 40), 0u);
  // Only the right part: the left one stays.
  ASSERT_EQ(h.Start(5, 86, {4, 0, 10, 32, 24, 2, 2}), 1);
  h.RunFrames(6);
  EXPECT_EQ(h.At(5, 5), CodedPixel(5, 5, 5));
  EXPECT_EQ(h.At(40, 10), CodedPixel(5, 40, 0));
}

TEST(AngledSlide, ALevelCutKeepsTheRowsAboveThePivotOnOneSide) {
  for (int angle : {-90, 90, 400}) {
    EffectHarness h;
    h.ClearScreen(0);
    h.ShowCodedPicture(5, 5, 64, 48, FullMask);
    // Only the left part slides (down the cut, which is level here).
    ASSERT_EQ(h.Start(5, 86, {4, angle, 6, 32, 20, 2, 1}), 1);
    h.RunFrames(6);
    const bool upperIsLeft = angle != -90;  // at +90 the upper rows' edge is W
    // The level cut's direction is sideways: the left part moves by
    // trunc(6 x -sin(a) + 0.5) columns.
    const int shift = angle == -90 ? 6 : -5;
    const int upper = 10, lower = 30;
    EXPECT_EQ(h.At(30, upper), upperIsLeft ? CodedPixel(5, 30 - shift, upper) : CodedPixel(5, 30, upper)) << angle;
    EXPECT_EQ(h.At(30, lower), upperIsLeft ? CodedPixel(5, 30, lower) : CodedPixel(5, 30 - shift, lower)) << angle;
  }
}

TEST(Twirl, AtTheEndThePictureIsUntwistedAtTheEndScale) {
  for (int scale : {100, 50}) {
    EffectHarness h;
    h.ClearScreen(0);
    h.ShowCodedPicture(5, 5, 64, 48, FullMask);
    ASSERT_EQ(h.Start(5, 105, {4, 32, 24, 180, 0, 0, 0, 100, 100, 0, 0, scale, 200}), 1);
    h.RunFrames(6);
    const int f = 100 / scale;
    for (int d : {1, 7, 11}) {
      EXPECT_EQ(h.At(32 + d, 24), CodedPixel(5, 32 + f * d, 24)) << scale << " d " << d;
      EXPECT_EQ(h.At(32, 24 + d), CodedPixel(5, 32, 24 + f * d)) << scale << " d " << d;
      // Negative components round trunc(-v + 0.5) towards the centre.
      EXPECT_EQ(h.At(32 - d, 24), CodedPixel(5, 32 - f * d + 1, 24)) << scale << " d " << d;
    }
    // The radius is truncated: whole distances map exactly.
    EXPECT_EQ(h.At(32 + 3, 24 + 4), CodedPixel(5, 32 + 3 * f, 24 + 4 * f));
    if (f == 1) {
      EXPECT_EQ(h.At(32 + 5, 24 + 12), CodedPixel(5, 37, 36));
    }
    EXPECT_EQ(h.At(32, 24), CodedPixel(5, 33, 24));  // the centre: radius 1 at angle 0
  }
}

TEST(Twirl, AtTheStartTheReferenceRadiusIsTurnedByTheTwist) {
  EffectHarness h;
  h.ClearScreen(0);
  h.ShowCodedPicture(5, 5, 64, 48, FullMask);
  // The reference radius is min(64, 48) / 2 = 24.
  ASSERT_EQ(h.Start(5, 105, {10, 32, 24, -90}), 1);
  h.RunFrame();
  // A quarter turn back: the sine is -1, so trunc(-24 + 0.5) = -23.
  EXPECT_EQ(h.At(32 + 24, 24), CodedPixel(5, 32, 1));
  // Half the radius turns by half the twist (J = 120 x -90 / 240 = -45).
  const double a = -45 * 0.002777777777777778 * 6.28318;
  const int sx = int(std::trunc(12 * std::cos(a) + 0.5)), sy = int(std::trunc(12 * std::sin(a) + 0.5));
  EXPECT_EQ(h.At(32 + 12, 24), CodedPixel(5, 32 + sx, 24 + sy));
}

// At the first frame the whole twist applies: every screen pixel shows the
// picture pixel at the library's rounding of its radius turned by its whole
// degrees, for centres inside, at the edge of and off the screen (rows and
// columns on one side of the centre only, both sides of it, or a centre
// pixel of radius 0).
TEST(Twirl, EveryPixelShowsThePictureAtTheLibrarysPlace) {
  struct Case {
    int cx, cy, twist;
  };
  const Case cases[] = {{32, 24, 90}, {5, 40, -270}, {63, 0, 359}, {-10, 60, -10}, {80, -7, -1}, {0, 47, 180}};
  for (const Case& c : cases) {
    EffectHarness h;
    h.ClearScreen(0);
    h.ShowCodedPicture(5, 5, 64, 48, FullMask);
    h.Facade().SetLayerVisible(0, 0);
    ASSERT_EQ(h.Start(5, 105, {10, c.cx, c.cy, c.twist}), 1);
    h.RunFrame();
    int shown = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        const double dx = double(x) - c.cx, dy = double(y) - c.cy, i = std::sqrt(dx * dx + dy * dy);
        const int64_t a = int64_t(i * 10), r0 = 24;
        const double turn = double(a * c.twist / (r0 * 10) % 360) * 0.002777777777777778 * 6.28318;
        int64_t sx = 0, sy = 0;
        fx::RoundedPolarExact(double(std::max<int64_t>(int64_t(i), 1)), std::atan2(dy, dx) + turn, sx, sy);
        sx += c.cx;
        sy += c.cy;
        if (sx < 0 || sy < 0 || sx >= 64 || sy >= 48) continue;
        ++shown;
        ASSERT_EQ(h.At(x, y), CodedPixel(5, int(sx), int(sy)) & 0xFFFFFFu)
            << "centre " << c.cx << "," << c.cy << " twist " << c.twist << " at " << x << "," << y;
      }
    EXPECT_GT(shown, 100) << "centre " << c.cx << "," << c.cy;
  }
}

TEST(Twirl, OpacityScalesTheMaskAndClearsTheSpareByte) {
  EffectHarness h;
  h.ClearScreen(0xFF102030u);
  h.ShowCodedPicture(5, 5, 64, 48, FullMask);
  ASSERT_EQ(h.Start(5, 105, {4, 32, 24, 0, 0, 0, 0, 50, 50}), 1);
  h.Facade().SetLayerVisible(0, 0);
  h.RunFrame();
  // The pass fills the screen black first; m = 50 x 255 / 100 = 127.
  const uint32_t n = CodedPixel(5, 40, 24);
  const uint32_t expected = fx::EachByte(n, 0, [](int nb, int sb) { return (sb * (256 - 127) + nb * 127) >> 8; });
  EXPECT_EQ(h.At(40, 24), expected & 0xFFFFFFu);
}

}  // namespace

namespace {

// The twirl's fast form against the library's: pixel directions on a grid,
// turns of whole degrees and radii from 1 to the screen's size. Where it
// answers it must answer as the library does, and it must answer almost
// everywhere (else the effect is not faster).
TEST(RoundedPolar, TheSumFormulaRoundsAsTheLibraryWhereverItAnswers) {
  int answered = 0, total = 0;
  for (int dy = -40; dy <= 40; ++dy)
    for (int dx = -40; dx <= 40; ++dx) {
      const double b = std::atan2(double(dy), double(dx)), cb = std::cos(b), sb = std::sin(b);
      for (int j : {-359, -271, -180, -90, -45, -1, 0, 1, 33, 90, 135, 359}) {
        const double t = double(j) * 0.002777777777777778 * 6.28318;
        for (double r : {1.0, 2.0, 7.0, 24.0, 100.0, 399.0, 1000.0}) {
          int64_t x = 0, y = 0, ex = 0, ey = 0;
          fx::RoundedPolarExact(r, b + t, ex, ey);
          ++total;
          if (!fx::RoundedPolarSum(r, cb, sb, std::cos(t), std::sin(t), x, y)) continue;
          ++answered;
          ASSERT_EQ(x, ex) << dx << "," << dy << " turn " << j << " r " << r;
          ASSERT_EQ(y, ey) << dx << "," << dy << " turn " << j << " r " << r;
        }
      }
    }
  EXPECT_GT(answered, total * 99 / 100);
}

}  // namespace

namespace {

// The cosine and sine of a pixel's direction as the twirl takes them, dx / d
// and dy / d (by the quotient and by a product with 1 / d), against the
// library's cos and sin of atan2(dy, dx): within the bound the sum formula's
// margin allows for, at every offset of a pixel from a centre on an
// 800 x 600 screen and at offsets of centres far off it.
TEST(RoundedPolar, TheDirectionQuotientsStayNearTheLibrarysCosineAndSine) {
  double worst = 0;
  const auto check = [&](double dx, double dy) {
    const double d = std::sqrt(dx * dx + dy * dy), inverse = 1 / d, b = std::atan2(dy, dx);
    const double c = std::cos(b), s = std::sin(b);
    worst = std::max({worst, std::fabs(dx / d - c), std::fabs(dy / d - s), std::fabs(dx * inverse - c),
                      std::fabs(dy * inverse - s)});
  };
  for (int dy = -599; dy <= 599; ++dy)
    for (int dx = -799; dx <= 799; ++dx)
      if (dx != 0 || dy != 0) check(dx, dy);
  uint32_t seed = 99;
  for (int k = 0; k < 200000; ++k) {
    seed = seed * 1103515245u + 12345u;
    const double far = double(int64_t(1) << (k % 32));
    check(far + (seed >> 20), double(int32_t(seed)) / (k % 7 + 1));
  }
  EXPECT_LE(worst, fx::polar_detail::kDirectionError);
}

// A frame's turn table for a unit and a twist, up to a distance: the
// cosine and sine of the whole-degree turn of every a.
std::vector<double> TurnPairs(double unit, int twist, int64_t r0, double farthest) {
  const size_t turns = size_t(farthest / unit * 10) + 1;
  std::vector<double> pairs(2 * turns);
  for (size_t a = 0; a < turns; ++a) {
    const double angle = double(int64_t(a) * twist / (r0 * 10) % 360) * 0.002777777777777778 * 6.28318;
    pairs[2 * a] = std::cos(angle);
    pairs[2 * a + 1] = std::sin(angle);
  }
  return pairs;
}

// The offsets of count pixels from u0 at v, their four quadrants one after
// another.
struct Quadrants {
  explicit Quadrants(int count) : offsets(8 * size_t(count)), sure(size_t(count)), n(size_t(count)) {}
  TwirlQuadrantOffsets Out() {
    TwirlQuadrantOffsets out{};
    for (size_t j = 0; j < 4; ++j) {
      out.x[j] = offsets.data() + 2 * j * n;
      out.y[j] = offsets.data() + (2 * j + 1) * n;
    }
    out.sure = sure.data();
    return out;
  }
  std::vector<int32_t> offsets;
  std::vector<uint8_t> sure;
  size_t n;
};

// Every version's sure offsets against the library's form of the twirl, at
// every pixel of an 800 x 600 screen about its centre and about a corner
// (u up to 799, v up to 599: every offset an on-screen centre meets), for
// several units and twists; the sure answers must be nearly all.
TEST(TwirlRows, TheSureOffsetsAreTheLibrarys) {
  struct Case {
    double unit;
    int twist;
    int uCount, vCount;
  };
  const Case cases[] = {{1.0, 90, 401, 301}, {0.5, -270, 401, 301}, {137 * 0.001, 359, 401, 301},
                        {2.5, 180, 800, 600}, {1.0, 45, 800, 600}};
  constexpr int64_t r0 = 300;
  for (const TwirlQuadrantKernel kernel : {PlainTwirlQuadrants(), Avx2TwirlQuadrants()}) {
    if (!kernel) continue;
    for (const Case& c : cases) {
      const std::vector<double> pairs = TurnPairs(c.unit, c.twist, r0, std::hypot(c.uCount, c.vCount));
      Quadrants q(c.uCount);
      const TwirlQuadrantOffsets out = q.Out();
      int64_t answered = 0, total = 0;
      for (int v = 0; v < c.vCount; ++v) {
        kernel({0, double(v), c.uCount, c.unit, pairs.data()}, out);
        for (int u = 0; u < c.uCount; ++u) {
          total += 4;
          if (!out.sure[u]) continue;
          answered += 4;
          const double d = std::sqrt(double(u) * u + double(v) * v), i = d / c.unit;
          const int64_t a = int64_t(i * 10);
          const double radius = double(std::max<int64_t>(int64_t(i), 1));
          const double turn = double(a * c.twist / (r0 * 10) % 360) * 0.002777777777777778 * 6.28318;
          for (int j = 0; j < 4; ++j) {
            const double dx = j & 1 ? -u : u, dy = j & 2 ? -v : v;
            int64_t ex = 0, ey = 0;
            fx::RoundedPolarExact(radius, std::atan2(dy, dx) + turn, ex, ey);
            ASSERT_EQ(out.x[j][u], ex) << "unit " << c.unit << " at " << dx << "," << dy;
            ASSERT_EQ(out.y[j][u], ey) << "unit " << c.unit << " at " << dx << "," << dy;
          }
        }
      }
      EXPECT_GT(answered, total * 999 / 1000) << "unit " << c.unit;
    }
  }
}

// The twirl offsets' vector version against the plain one, bit for bit:
// pixels on the axes and at whole distances (3-4-5 triangles), the centre
// itself (never sure), near and far from the centre, several units and turn
// tables, counts of every length around the vector step.
TEST(TwirlRows, TheVectorVersionGivesThePlainOffsets) {
  const TwirlQuadrantKernel vector = Avx2TwirlQuadrants();
  if (!vector) GTEST_SKIP() << "no vector version on this processor";
  struct Start {
    double u0, v;
  };
  const Start starts[] = {{0, 0}, {0, 4}, {3, 4}, {1, 0}, {5, 12}, {397, 299}, {0, 599}, {70000, 3}, {2e9, 1e9}};
  for (double unit : {1.0, 0.5, 0.037, 2.5, 137 * 0.001}) {
    for (int twist : {0, 90, -270, 359}) {
      for (const Start& start : starts) {
        const double farthest = std::hypot(start.u0 + 801, start.v);
        if (farthest / unit * 10 >= 1 << 20) continue;  // past the turn table's reach
        const std::vector<double> pairs = TurnPairs(unit, twist, 240, farthest);
        for (int count : {0, 1, 3, 4, 5, 7, 8, 9, 64, 65, 801}) {
          Quadrants plain(count), vectored(count);
          const TwirlQuadrants row = {start.u0, start.v, count, unit, pairs.data()};
          PlainTwirlQuadrants()(row, plain.Out());
          vector(row, vectored.Out());
          ASSERT_EQ(plain.sure, vectored.sure) << "unit " << unit << " from " << start.u0 << "," << start.v;
          for (size_t u = 0; u < size_t(count); ++u) {
            if (!plain.sure[u]) continue;
            for (size_t j = 0; j < 8; ++j)
              ASSERT_EQ(plain.offsets[j * size_t(count) + u], vectored.offsets[j * size_t(count) + u])
                  << "unit " << unit << " from " << start.u0 << "," << start.v << " pixel " << u;
          }
        }
      }
    }
  }
}

}  // namespace

namespace {

// The twirl's drawing, vector version against the plain one, bit for bit:
// offsets inside and outside the picture (its first and last bytes among
// them, where the vector version reads the mask at the plane's edges), masks
// of 0, 255 and between, every opacity class, screens with the spare byte
// set, centres near and past the 32-bit reach and rows of every length
// around the vector step.
TEST(TwirlRows, TheVectorDrawingGivesThePlainPixels) {
  const TwirlDrawKernel vector = Avx2TwirlDraw();
  if (!vector) GTEST_SKIP() << "no vector drawing on this processor";
  uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  struct Picture {
    int width, height;
  };
  struct Centre {
    int64_t ox, oy;
  };
  const Picture pictures[] = {{37, 23}, {64, 48}, {2, 2}, {3, 1}, {1, 5}};
  const Centre centres[] = {{0, 0}, {18, 11}, {-5, 40}, {int64_t(1) << 30, 3}, {3, -(int64_t(1) << 30) - 1}};
  int drawn = 0, blended = 0;
  for (const Picture& size : pictures) {
    const size_t plane = size_t(size.width) * size_t(size.height);
    std::vector<uint32_t> pixels(plane);
    std::vector<uint8_t> mask(plane);
    for (size_t i = 0; i < plane; ++i) {
      pixels[i] = next() | 0xFF000000u;
      const uint32_t r = next() % 4;
      mask[i] = r == 0 ? 0 : r == 1 ? 255 : uint8_t(next());
    }
    mask[0] = 200;  // the plane's first and last bytes drawn, not skipped
    mask[plane - 1] = 17;
    for (const Centre& c : centres)
      for (int opacity : {100, 99, 50, 1, 0})
        for (int count : {0, 1, 7, 8, 9, 63, 64, 65, 130, 257}) {
          const TwirlPicture pic = {pixels.data(), mask.data(), size.width, size.height, c.ox, c.oy, opacity};
          const size_t length = static_cast<size_t>(count);
          std::vector<int32_t> x(length), y(length);
          for (int k = 0; k < count; ++k) {
            // Mostly inside, some just outside each edge; every fifth at a
            // corner of the plane.
            int64_t px = int64_t(next() % uint32_t(size.width + 4)) - 2;
            int64_t py = int64_t(next() % uint32_t(size.height + 4)) - 2;
            if (k % 5 == 0) {
              px = k % 10 ? 0 : size.width - 1;
              py = k % 10 ? 0 : size.height - 1;
            }
            // Centres past the reach get offsets of their own size.
            x[size_t(k)] = int32_t(std::clamp<int64_t>(px - c.ox, -(int64_t(1) << 30) + 1, (int64_t(1) << 30) - 1));
            y[size_t(k)] = int32_t(std::clamp<int64_t>(py - c.oy, -(int64_t(1) << 30) + 1, (int64_t(1) << 30) - 1));
          }
          std::vector<uint32_t> screen(length);
          for (uint32_t& s : screen) s = next() | (next() % 2 ? 0xFF000000u : 0);
          std::vector<uint32_t> plain = screen, vectored = screen;
          PlainTwirlDraw()(pic, x.data(), y.data(), count, plain.data());
          vector(pic, x.data(), y.data(), count, vectored.data());
          for (int k = 0; k < count; ++k) {
            ASSERT_EQ(vectored[size_t(k)], plain[size_t(k)])
                << size.width << "x" << size.height << " centre " << c.ox << "," << c.oy << " opacity " << opacity
                << " count " << count << " pixel " << k;
            if (plain[size_t(k)] != screen[size_t(k)]) ++drawn;
            if (plain[size_t(k)] >> 24 == 0 && screen[size_t(k)] >> 24 != 0) ++blended;
          }
        }
  }
  // The cases reach the drawing and the blend, not only the skips.
  EXPECT_GT(drawn, 1000);
  EXPECT_GT(blended, 100);
}

// The plain drawing's rules on a few pixels: outside the picture and mask 0
// leave the screen, 255 copies the picture pixel, anything else (the opacity
// applied first) blends without the spare byte.
TEST(TwirlRows, TheDrawingCopiesBlendsOrLeavesEachPixel) {
  const uint32_t pixels[] = {0xFF102030u, 0xFF405060u, 0xFF708090u, 0xFFA0B0C0u};
  const uint8_t mask[] = {0, 255, 128, 255};
  struct Case {
    int opacity;
    int32_t x, y;
    uint32_t expected;
  };
  const uint32_t s = 0xFF000000u;
  const Case cases[] = {
      {100, 0, 0, s},  // mask 0
      {100, 1, 0, 0xFF405060u},
      {100, 0, 1, fx::WeightedSum(0xFF708090u, s, 128, 128) & 0xFFFFFFu},
      {100, 2, 0, s},   // outside to the right
      {100, -1, 1, s},  // outside to the left
      {50, 1, 1, fx::WeightedSum(0xFFA0B0C0u, s, 127, 129) & 0xFFFFFFu},
      {0, 1, 1, s & 0xFFFFFFu},
  };
  for (const TwirlDrawKernel kernel : {PlainTwirlDraw(), Avx2TwirlDraw()}) {
    if (!kernel) continue;
    for (const Case& c : cases) {
      // The centre at (1, 1); the case's pixel in a row of nine, so the
      // vector version's step takes it.
      const TwirlPicture pic = {pixels, mask, 2, 2, 1, 1, c.opacity};
      std::vector<int32_t> x(9, 5), y(9, 5);
      x[4] = c.x - 1;
      y[4] = c.y - 1;
      std::vector<uint32_t> screen(9, s);
      kernel(pic, x.data(), y.data(), 9, screen.data());
      EXPECT_EQ(screen[4], c.expected) << "opacity " << c.opacity << " at " << c.x << "," << c.y;
      EXPECT_EQ(screen[0], s);
    }
  }
}

}  // namespace
