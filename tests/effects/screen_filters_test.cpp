// The emboss, the television static and the closing bars over a coded
// background: the emboss bytes and its row-end fix-up, the static's noise
// words as the generator makes them and their fade, and the bar positions.
#include <gtest/gtest.h>

#include <vector>

#include "base/random.h"
#include "effects/effect_kernels.h"
#include "effects/screen_stage.h"

namespace {

using namespace screenstage;

TEST(Emboss, FullStrengthShowsHalfTheDifferenceToTheRightNeighbour) {
  EffectHarness h;
  Background(h);
  ASSERT_EQ(h.Start(5, 33, {1, 0, 100, 100}), 1);
  h.RunFrame();
  // Blue rises by one to the right: (-1 >> 1) + 128 = 127; the rest is flat.
  EXPECT_EQ(h.At(0, 0), 0x8080807Fu);
  EXPECT_EQ(h.At(40, 20), 0x8080807Fu);
  // The last column copies its left neighbour instead of the next row's first pixel.
  EXPECT_EQ(h.At(63, 20), 0x8080807Fu);
  // The last two pixels of the screen are outside the pass.
  EXPECT_EQ(h.At(62, 47), Bg(62, 47));
  EXPECT_EQ(h.At(63, 47), Bg(62, 47));
}

TEST(Emboss, StrengthMixesTheReliefWithThePicture) {
  struct Case {
    int percent, c;
  };
  for (const Case k : {Case{0, 0}, Case{50, 128}, Case{25, 64}}) {
    EffectHarness h;
    h.ShowCodedPicture(0, 0xF0, 64, 48);
    ASSERT_EQ(h.Start(5, 33, {1, 0, k.percent, k.percent}), 1);
    h.RunFrame();
    for (int x : {3, 30}) {
      const uint32_t p = CodedPixel(0xF0, x, 7), q = CodedPixel(0xF0, x + 1, 7);
      const uint32_t expected = fx::EachByte(p, q, [&](int pb, int qb) {
        return (((((pb - qb) >> 1) + 128) * k.c) >> 8) + ((pb * (256 - k.c)) >> 8);
      });
      EXPECT_EQ(h.At(x, 7), expected) << k.percent;
    }
  }
}

// The static's noise words as the effect keeps them: made at the start from
// pairs of generator values, half of them changed at each frame.
struct NoiseModel {
  std::vector<uint32_t> words;
  int parity = 0;
  static uint32_t Word() {
    const uint32_t high = uint32_t(base::Rand()) << 16;
    return high | uint32_t(base::Rand());
  }
  explicit NoiseModel(size_t n) : words(n) {
    for (uint32_t& w : words) w = Word();
  }
  void Frame(size_t changed) {
    parity ^= 1;
    for (size_t i = 0; i < changed; ++i) words[size_t(parity) + 2 * i] ^= Word();
  }
  // Grey of pixel (x, y) of an area w wide at (0, 0).
  uint32_t Grey(int x, int y, int w) const {
    const uint32_t v = words[size_t(y / 2) * size_t(w / 8) + size_t(x / 8)] << 1;
    return (v >> (8 * ((x % 8) / 2))) & 0xFF;
  }
};

TEST(TvNoise, PaintsTheNoiseWordsAsTwoByTwoGreyBlocks) {
  EffectHarness h;
  Background(h);
  EffectHarness::Reseed(3);
  ASSERT_EQ(h.Start(5, 29, {}), 1);
  EffectHarness::Reseed(3);
  NoiseModel model(64 * 48 / 16);
  for (int frame = 0; frame < 3; ++frame) {
    // The model replays the frame's draws from the same generator state.
    const uint32_t before = base::RandomState();
    h.RunFrame();
    const uint32_t after = base::RandomState();
    base::SetRandomState(before);
    model.Frame(64 * 48 / 32);
    ASSERT_EQ(base::RandomState(), after);
    for (int y : {0, 1, 13, 47})
      for (int x : {0, 1, 2, 7, 8, 33, 63}) {
        const uint32_t g = model.Grey(x, y, 64);
        ASSERT_EQ(h.At(x, y), g << 16 | g << 8 | g) << frame << ": " << x << "," << y;
      }
  }
}

TEST(TvNoise, FadesInOverTheDurationInsideItsAlignedArea) {
  EffectHarness h;
  Background(h);
  EffectHarness::Reseed(8);
  // Area (9, 3, 20, 11) aligns to (8, 2, 16, 10).
  ASSERT_EQ(h.Start(5, 29, {30, 1, 100, 0, 0, 0, 9, 3, 20, 11}), 1);
  EffectHarness::Reseed(8);
  NoiseModel model(64 * 48 / 16);
  for (int counter = 0; counter <= 16; ++counter) {
    const uint32_t before = base::RandomState();
    h.RunFrame();
    base::SetRandomState(before);
    model.Frame(16 * 10 / 32);
    if (counter != 0 && counter != 15) continue;
    const int a = (counter * 256 + 15) / 30;  // the straight tween, rounded
    for (int y : {2, 5, 11})
      for (int x : {8, 13, 23}) {
        const uint32_t g = model.Grey(x - 8, y - 2, 16);
        const uint32_t expected = a == 0 ? Bg(x, y) : fx::SplitBlend(g * 0x01010101u, Bg(x, y), a);
        EXPECT_EQ(h.At(x, y), expected) << counter << ": " << x << "," << y;
      }
    for (auto [x, y] : {std::pair{7, 5}, {24, 5}, {10, 1}, {10, 12}}) EXPECT_EQ(h.At(x, y), Bg(x, y)) << x << "," << y;
  }
}

TEST(TvNoise, AnAreaNarrowerThanEightPixelsDrawsNothing) {
  EffectHarness h;
  Background(h);
  ASSERT_EQ(h.Start(5, 29, {0, 0, 100, 0, 0, 0, 0, 0, 7, 48}), 1);
  h.RunFrames(2);
  for (int x : {0, 3, 6, 7, 40}) EXPECT_EQ(h.At(x, 10), Bg(x, 10));
}

TEST(ClosingBars, LinesMoveFromTheScreenEdgesToTheRectangle) {
  struct Case {
    std::vector<int32_t> params;
    bool skip;
    int left, right, top, bottom;
  };
  const Case cases[] = {
      {{}, false, 0, 63, 0, 47},                                             // first frame: the edges
      {{}, true, 16, 47, 12, 35},                                            // the end: the default rectangle
      {{20, 16, 12, 32, 24, 1, 255, 255, 255, 0, 0, 0, 100}, false, 16, 47, 12, 35},  // p12 = 100
      {{4, 8, 6, 40, 30, 2}, true, 8, 46, 6, 34},                            // two pixels thick
  };
  for (const Case& c : cases) {
    EffectHarness h;
    Background(h);
    ASSERT_EQ(h.Start(5, 103, c.params), 1);
    if (c.skip) h.Facade().SkipAll();
    h.RunFrame();
    const int t = c.params.size() > 5 ? c.params[5] : 1;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        const bool bar = (x >= c.left && x < c.left + t) || (x >= c.right && x < c.right + t) ||
                         (y >= c.top && y < c.top + t) || (y >= c.bottom && y < c.bottom + t);
        ASSERT_EQ(h.At(x, y), bar ? 0xFFFFFFu : Bg(x, y)) << x << "," << y;
      }
  }
}

TEST(ClosingBars, OtherModesAddTheColour) {
  EffectHarness h;
  Background(h);
  ASSERT_EQ(h.Start(5, 103, {20, 16, 12, 32, 24, 1, 10, 20, 30, 2}), 1);
  h.RunFrame();
  EXPECT_EQ(h.At(0, 30), Bg(0, 30) + 0x0A141Eu);
  EXPECT_EQ(h.At(30, 47), Bg(30, 47) + 0x0A141Eu);
  EXPECT_EQ(h.At(30, 30), Bg(30, 30));
}

}  // namespace
