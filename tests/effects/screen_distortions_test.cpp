// The screen distortions over coded pictures: the wave's 160/96 self-blend
// and its ramp, the row smear, the mosaic's own-block samples from the
// generator, the box blur's means and its coverage check, and the shake's
// triangle of offsets with the uncovered strips.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "base/random.h"
#include "effects/box_blur_rows.h"
#include "effects/effect_kernels.h"
#include "effects/effect_layer.h"
#include "effects/screen_stage.h"
#include "effects/screen_wave_rows.h"

namespace {

using namespace screenstage;

// floor(160 d / 256) + floor(96 s / 256) on each byte.
uint32_t WaveBlend(uint32_t d, uint32_t s) {
  return fx::EachByte(d, s, [](int db, int sb) { return 160 * db / 256 + 96 * sb / 256; });
}

TEST(ScreenWave, RowsInTheBandBlendWithThemselvesShiftedByTheWave) {
  struct Case {
    int amplitude, ramp, frames, shift;
  };
  // One wave with no row or time term: the shift is the amplitude, times the ramp.
  // The wave adds 0.5 and truncates: -7 gives -6, and 8 at half the ramp 4.
  for (const Case c : {Case{5, 0, 1, 5}, Case{-7, 0, 1, -6}, Case{8, 10, 6, 4}}) {
    EffectHarness h;
    Background(h);
    ASSERT_EQ(h.Start(5, 22, {9999, 10, 20, c.ramp, 100, 100, 100, c.amplitude, 0, 0, 0, 0, 0, 0}), 1);
    h.RunFrames(c.frames);  // the last frame drawn at counter frames - 1
    for (int y : {9, 10, 29, 30})
      for (int x : {0, 2, 40, 57, 58, 63}) {
        const bool band = y >= 10 && y < 30;
        const int o = band ? c.shift : 0;
        const bool blended = o >= 0 ? x < 64 - o : x >= -o;
        const uint32_t expected = blended ? WaveBlend(Bg(x, y), Bg(x + o, y)) : Bg(x, y);
        EXPECT_EQ(h.At(x, y), expected) << c.amplitude << " at " << x << "," << y;
      }
  }
}

TEST(ScreenWave, StartsWithTheDefaultWavesAndKeepsItsTimeBelowTheDuration) {
  EffectHarness h;
  ASSERT_EQ(h.Start(5, 22, {}), 1);
  EffectLayer& r = *h.Facade().GetLayerState(5);
  const int32_t expected[16] = {9999, 0, 48, 0, 100, 100, 100, 9, 7, 11, 4, 17, -23, 6, 2, -5};
  for (int k = 0; k < 16; ++k) EXPECT_EQ(r.params[k], expected[k]) << k;
  EXPECT_EQ(r.duration, 9999);
  r.counter = 9998;
  h.RunFrame();
  EXPECT_EQ(r.counter, 9998 % 9000 + 1);
}

TEST(RowSmear, RowsBelowTheEasedRowRepeatIt) {
  struct Case {
    int duration, frames, row;  // rows after `row` repeat it; -1: none changed
  };
  for (const Case c : {Case{4, 1, -1}, Case{4, 3, 23}, Case{1, 2, 0}}) {
    EffectHarness h;
    Background(h);
    ASSERT_EQ(h.Start(5, 32, {c.duration}), 1);
    h.RunFrames(c.frames);
    for (int y : {0, 1, 22, 23, 24, 47}) {
      const uint32_t expected = c.row >= 0 && y > c.row ? Bg(11, c.row) : Bg(11, y);
      EXPECT_EQ(h.At(11, y), expected) << c.duration << " row " << y;
    }
  }
}

TEST(Mosaic, EveryBlockTakesOneOfItsOwnPixelsFromTheSampleTable) {
  EffectHarness h;
  Background(h);
  ASSERT_EQ(h.Start(5, 43, {10, 8, 6, 20, 20, 30, 30}), 1);
  const EffectLayer& r = *h.Facade().GetLayerState(5);
  EXPECT_EQ(r.params[3], 0);  // the area is the whole screen, whatever is given
  EXPECT_EQ(r.params[5], 64);
  EXPECT_EQ(r.params[6], 48);
  EffectHarness::Reseed(4);
  h.RunFrame();
  EffectHarness::Reseed(4);
  int samples[101][2];
  for (auto& s : samples) {
    const int g = base::Rand() % 16384;
    s[0] = (g & 255) % 8;
    s[1] = (g >> 8) % 6;
  }
  int next = 0;
  for (int by = 0; by < 8; ++by)
    for (int bx = 0; bx < 8; ++bx, next = (next + 1) % 101) {
      const uint32_t colour = Bg(bx * 8 + samples[next][0], by * 6 + samples[next][1]);
      for (int y = by * 6; y < by * 6 + 6; ++y)
        for (int x = bx * 8; x < bx * 8 + 8; ++x) ASSERT_EQ(h.At(x, y), colour) << x << "," << y;
    }
}

TEST(Blur, EachPixelIsTheMeanOfItsBoxInsideThePicture) {
  struct Case {
    int w, h;
  };
  for (const Case c : {Case{2, 2}, Case{3, 5}, Case{16, 16}}) {
    EffectHarness h;
    h.ShowCodedPicture(5, 7, 70, 50);
    h.SetRect(5, 2, -4, -1, 70, 50);
    h.SetRect(5, 3, -4, -1, 70, 50);
    ASSERT_EQ(h.Start(5, 77, {1, c.w, c.h, 100, 100}), 1);
    h.RunFrame();
    const int q = fx::BoxReciprocal(c.w * c.h);
    for (int y : {0, 7, 47})
      for (int x : {0, 31, 63}) {
        const int left = 4 + x * (64 - c.w + 1) / 64, top = 1 + y * (48 - c.h + 1) / 48;
        uint32_t expected = 0;
        for (int k = 0; k < 4; ++k) {
          int sum = 0;
          for (int j = 0; j < c.h; ++j)
            for (int i = 0; i < c.w; ++i) sum += int((CodedPixel(7, left + i, top + j) >> (8 * k)) & 0xFF);
          expected |= uint32_t(fx::BoxAverage(sum, q)) << (8 * k);
        }
        EXPECT_EQ(h.At(x, y), expected) << c.w << "x" << c.h << " at " << x << "," << y;
      }
  }
}

// The blur row's SSE2 form against the plain loop, bit for bit: column sums
// of boxes from 2 x 1 to 16 x 16 and the largest ones (their sums up to
// 65280), every byte value among them, the box's steps as the blur makes them
// (a box at most as wide as the row).
TEST(Blur, TheFastRowGivesThePlainRowsBytes) {
  constexpr int kWidth = 203;
  uint32_t state = 99;
  for (const auto& box : {std::pair{2, 1}, std::pair{2, 2}, std::pair{3, 5}, std::pair{16, 16}, std::pair{1, 256},
                          std::pair{128, 2}, std::pair{kWidth, 1}}) {
    const auto [bw, bh] = box;
    std::vector<uint32_t> sums(size_t(kWidth) * 4);
    for (uint32_t& v : sums) {
      state = state * 1103515245u + 12345u;
      // A column sum of bh bytes: the largest now and then.
      v = (state >> 8) % 4 == 0 ? 255u * uint32_t(bh) : (state >> 12) % (255u * uint32_t(bh) + 1);
    }
    std::vector<int32_t> lefts(kWidth);
    for (int x = 0; x < kWidth; ++x) lefts[size_t(x)] = int32_t(int64_t(x) * (kWidth - bw + 1) / kWidth);
    const BoxBlurRow row = {sums.data(), lefts.data(), kWidth, bw, fx::BoxReciprocal(bw * bh)};
    std::vector<uint32_t> plain(kWidth), fast(kWidth);
    PlainBoxBlurRow()(row, plain.data());
    FastestBoxBlurRow()(row, fast.data());
    EXPECT_EQ(plain, fast) << bw << " x " << bh;
  }
}

// The column sums' SSE2 slide against the plain loop, bit for bit: random
// and extreme bytes entering and leaving, sums wrapping past 0 and 2^32,
// nothing leaving, and widths that leave one to three columns after the
// last group of four.
TEST(Blur, TheFastColumnSlideGivesThePlainSums) {
  uint32_t state = 7;
  const auto next = [&state] { return state = state * 1103515245u + 12345u; };
  const uint32_t edges[] = {0u, 0xFFFFFFFFu, 0x00FF00FFu, 0xFF00FF00u, 0x80808080u, 0x7F7F7F7Fu};
  for (const int width : {0, 1, 3, 4, 5, 8, 203})
    for (const bool leaves : {false, true}) {
      const size_t n = static_cast<size_t>(width);
      std::vector<uint32_t> entering(n), leaving(n), plain(n * 4);
      for (size_t c = 0; c < entering.size(); ++c) {
        entering[c] = c % 3 == 0 ? edges[(next() >> 16) % std::size(edges)] : next();
        leaving[c] = c % 5 == 0 ? edges[(next() >> 16) % std::size(edges)] : next();
      }
      for (size_t k = 0; k < plain.size(); ++k) plain[k] = k % 7 == 0 ? 0xFFFFFFF0u + k % 32 : k % 7 == 1 ? k % 16 : next() % 65536;
      std::vector<uint32_t> fast = plain;
      const uint32_t* out = leaves ? leaving.data() : nullptr;
      PlainColumnSums()(plain.data(), entering.data(), out, width);
      FastestColumnSums()(fast.data(), entering.data(), out, width);
      EXPECT_EQ(plain, fast) << width << (leaves ? " with" : " without") << " leaving";
    }
}

// The screen wave's row kernels against the mix as the wave first defined
// it, from the high halves of 16-bit products (160/256 of the pixel's byte
// and 96/256 of the other's, held to 255), worked pixel by pixel in the
// order that reads each pixel before it is changed: shifts both ways, below
// and above a group of eight, and as wide as the row allows.
TEST(ScreenWave, TheRowKernelsGiveTheMixOfTheHighHalves) {
  const auto mix = [](uint32_t kept, uint32_t taken) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const int k = int((kept >> shift) & 0xFF), t = int((taken >> shift) & 0xFF);
      out |= uint32_t(std::min(fx::MulHi16(int16_t(k * 4), 10240) + fx::MulHi16(int16_t(t * 4), 6144), 255)) << shift;
    }
    return out;
  };
  std::vector<ScreenWaveRowKernel> kernels = {PlainScreenWaveRow(), FastestScreenWaveRow()};
  if (Avx2ScreenWaveRow()) kernels.push_back(Avx2ScreenWaveRow());
  uint32_t state = 5;
  for (const int width : {1, 8, 15, 64, 203})
    for (const int o : {0, 1, 3, 7, 8, 9, 100, 202, -1, -3, -7, -8, -9, -100, -202}) {
      if (o >= width || -o >= width) continue;
      std::vector<uint32_t> row(static_cast<size_t>(width));
      for (size_t x = 0; x < row.size(); ++x) {
        state = state * 1103515245u + 12345u;
        row[x] = x % 5 == 0 ? 0xFFFFFFFFu : x % 7 == 0 ? 0u : state;
      }
      std::vector<uint32_t> expected = row;
      if (o >= 0)
        for (int x = 0; x < width - o; ++x) expected[size_t(x)] = mix(expected[size_t(x)], expected[size_t(x + o)]);
      else
        for (int x = width - 1; x >= -o; --x) expected[size_t(x)] = mix(expected[size_t(x)], expected[size_t(x + o)]);
      for (const ScreenWaveRowKernel kernel : kernels) {
        std::vector<uint32_t> out = row;
        kernel(out.data(), width, o);
        EXPECT_EQ(out, expected) << width << " shifted by " << o;
      }
    }
}

TEST(Blur, BoxesAreLimitedAndNoBlurIsAPlainBlit) {
  EffectHarness h;
  h.ShowCodedPicture(5, 7, 64, 48);
  ASSERT_EQ(h.Start(5, 77, {10, 64, 64, 0}), 1);
  EXPECT_EQ(h.Facade().GetLayerState(5)->params[2], 4);  // 64 x 4 = 256 pixels
  h.RunFrame();
  for (int x : {0, 30, 63}) EXPECT_EQ(h.At(x, 20), CodedPixel(7, x, 20));
}

TEST(Blur, APictureSmallerThanTheScreenIsNotReadPastItsPixels) {
  EffectHarness h;
  Background(h);
  h.ShowCodedPicture(5, 7, 32, 24);
  // The layer claims to cover the screen; the picture does not.
  for (int selector : {2, 3, 5}) h.SetRect(5, selector, 0, 0, 64, 48);
  ASSERT_EQ(h.Start(5, 77, {1, 4, 4}), 1);
  h.RunFrame();
  EXPECT_EQ(h.At(40, 30), Bg(40, 30));
  EXPECT_TRUE(h.GuardsIntact());
}

TEST(LayerShake, ThePictureMovesAlongItsTriangleAndTheStripIsFilled) {
  // Speed 25 and amplitude 20: the offsets 20, 0, -20, 0 on counters 0..3.
  const int shifts[4] = {20, 0, -20, 0};
  for (bool fill : {false, true}) {
    EffectHarness h;
    h.ShowCodedPicture(5, 7, 64, 48);
    ASSERT_EQ(h.Start(5, 100, {8, 20, 0, 25, 25, 0, 0, fill ? 1 : 0, 255}), 1);
    for (int counter = 0; counter < 4; ++counter) {
      h.RunFrame();
      const int dx = shifts[counter];
      for (int x : {0, 10, 19, 20, 43, 44, 63}) {
        const bool uncovered = dx > 0 ? x < dx : x >= 64 + dx;
        const uint32_t strip = fill ? 0xFF0000u : CodedPixel(7, x, 5);
        EXPECT_EQ(h.At(x, 5), uncovered ? strip : CodedPixel(7, x - dx, 5)) << counter << " at " << x;
      }
    }
  }
}

TEST(LayerShake, ScreenModeMovesEverythingDrawnAndEndsAsPlainDisplay) {
  EffectHarness h;
  Background(h);
  ASSERT_EQ(h.Start(5, 100, {4, 20, 10, 25, 25, 1}), 1);
  h.RunFrame();  // counter 0: (20, 10)
  EXPECT_EQ(h.At(30, 20), Bg(10, 10));
  EXPECT_EQ(h.At(5, 5), Bg(5, 5));  // uncovered: kept
  h.RunFrames(2);  // counter 2: (-20, -10)
  EXPECT_EQ(h.At(10, 10), Bg(30, 20));
  EXPECT_EQ(h.At(60, 45), Bg(60, 45));
  h.RunFrames(2);
  const EffectLayer& r = *h.Facade().GetLayerState(5);
  EXPECT_EQ(r.effect, 0);
  EXPECT_EQ(r.active, 0);
}

}  // namespace
