// The blitters called directly on sources with poisoned guard zones: their
// formulas on chosen pixels (grey, silhouette, colour shift, luminance,
// palette, zoom, cross-fade, whole-screen blends) and the refusal of any
// rectangle that does not lie inside both the screen and the picture.
#include "graphics/blitters.h"
#include "graphics/blitters_rows.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "drawing_fixture.h"

namespace {

class BlittersTest : public ScreenTest {
 protected:
  void SetUp() override { MakeScreen(32, 16); }
  void Clear(uint32_t value) {
    for (size_t i = 0; i < Pixels(); ++i) Screen()[i] = value;
  }
};

TEST_F(BlittersTest, GrayFromTheGreenByte) {
  Guarded<uint32_t> src(4);
  src[0] = 0x00FF00FFu;  // the key: first pixel
  src[1] = 0xAA123456u;
  src[2] = 0x00FF00FFu;
  src[3] = 0x0000FE00u;
  Guarded<uint8_t> mask(4);
  mask[0] = 0, mask[1] = 255, mask[2] = 128, mask[3] = 1;

  Clear(0x01020304u);
  BlitGray(0, 0, 0, 0, 4, 1, src.data(), nullptr, 4, 1, 1, nullptr);
  EXPECT_EQ(At(0, 0), 0x01020304u);  // keyed
  EXPECT_EQ(At(1, 0), 0x00343434u);
  EXPECT_EQ(At(2, 0), 0x01020304u);
  EXPECT_EQ(At(3, 0), 0x00FEFEFEu);
  BlitGray(0, 1, 0, 0, 4, 1, src.data(), nullptr, 4, 1, 0, nullptr);
  EXPECT_EQ(At(0, 1), 0x00000000u);

  // Through the mask: (g * m + d * (255 - m)) >> 8 on all four bytes.
  Clear(0xC8C8C8C8u);
  BlitGray(0, 0, 0, 0, 4, 1, src.data(), mask.data(), 4, 1, 1, nullptr);
  EXPECT_EQ(At(0, 0), 0xC8C8C8C8u);
  EXPECT_EQ(At(1, 0), 0x00343434u);
  EXPECT_EQ(At(2, 0), ((0u * 128 + 200 * 127) >> 8) * 0x01010101u);
  EXPECT_EQ(At(3, 0), ((254u * 1 + 200 * 254) >> 8) * 0x01010101u);

  // 8-bit: the green byte of the palette entry; index equal to the first skipped.
  Guarded<uint8_t> idx(3);
  idx[0] = 7, idx[1] = 9, idx[2] = 7;
  Guarded<uint32_t> palette(256, 0);
  palette[9] = 0x00112233u;
  palette[7] = 0x00FFFFFFu;
  Clear(0x01020304u);
  BlitGray(0, 0, 0, 0, 3, 1, idx.data(), nullptr, 3, 1, 1, palette.data());
  EXPECT_EQ(At(0, 0), 0x01020304u);
  EXPECT_EQ(At(1, 0), 0x00222222u);
  BlitGray(0, 0, 0, 0, 3, 1, idx.data(), nullptr, 3, 1, 0, palette.data());
  EXPECT_EQ(At(0, 0), 0x00FFFFFFu);
}

TEST_F(BlittersTest, SilhouettePaletteAndColourShift) {
  Guarded<uint8_t> mask(6);
  const uint8_t m[6] = {10, 10, 0, 255, 10, 9};
  for (int i = 0; i < 6; ++i) mask[size_t(i)] = m[i];
  Clear(0);
  // The background value is the mask byte at the rectangle's first pixel (1, 0).
  BlitSilhouette(0, 0, 1, 0, 5, 1, mask.data(), 6, 1, 1, 2, 3);
  const uint32_t silhouette[5] = {0, 0x00010203u, 0x00010203u, 0, 0x00010203u};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(At(i, 0), silhouette[i]) << i;

  Guarded<uint8_t> idx(4);
  idx[0] = 1, idx[1] = 2, idx[2] = 1, idx[3] = 0;
  Guarded<uint32_t> palette(256, 0x00ABCDEFu);
  palette[2] = 0x00222222u;
  Clear(5);
  BlitPaletteKeyed(0, 0, 0, 0, 4, 1, idx.data(), 4, 1, palette.data());
  EXPECT_EQ(At(0, 0), 5u);
  EXPECT_EQ(At(1, 0), 0x00222222u);
  EXPECT_EQ(At(2, 0), 5u);
  EXPECT_EQ(At(3, 0), 0x00ABCDEFu);
  BlitPalette(0, 1, 0, 0, 4, 1, idx.data(), 4, 1, palette.data());
  EXPECT_EQ(At(0, 1), 0x00ABCDEFu);

  // Colour shift: add the positive parts (saturating), then take the negative ones.
  Guarded<uint32_t> src(3);
  src[0] = 0x00000000u, src[1] = 0x77FA1080u, src[2] = 0x00102030u;
  Guarded<uint8_t> cmask(3);
  cmask[0] = 255, cmask[1] = 255, cmask[2] = 128;
  Clear(0x11111111u);
  BlitColorShift(0, 0, 0, 0, 3, 1, src.data(), nullptr, 3, 1, 0, 20, -300, 5);
  EXPECT_EQ(At(0, 0), 0x00140005u);
  EXPECT_EQ(At(1, 0), 0x77FF0085u);
  BlitColorShift(0, 1, 0, 0, 3, 1, src.data(), nullptr, 3, 1, 1, 20, -300, 5);
  EXPECT_EQ(At(0, 1), 0x11111111u);  // keyed
  EXPECT_EQ(At(2, 1), 0x00240035u);
  Clear(0x11111111u);
  BlitColorShift(0, 0, 0, 0, 3, 1, src.data(), cmask.data(), 3, 1, 1, 20, -300, 5);
  // (t * m + d * (255 - m)) >> 8 with m = 128: red (0x24 * 128 + 0x11 * 127) >> 8.
  EXPECT_EQ(At(2, 0), (0x08u << 24) | (((0x24u * 128 + 0x11 * 127) >> 8) << 16) | (((0u + 0x11 * 127) >> 8) << 8) |
                          ((0x35u * 128 + 0x11 * 127) >> 8));
}

TEST_F(BlittersTest, LuminanceTransfer) {
  Guarded<uint32_t> src(3);
  src[0] = 0x00FFFFFFu, src[1] = 0x00404040u, src[2] = 0x00000000u;
  auto luma = [](uint32_t p) {
    return (7472 * (p & 0xFF) + 38468 * ((p >> 8) & 0xFF) + 19596 * ((p >> 16) & 0xFF)) >> 16;
  };
  auto channel = [](uint32_t v) { return v <= 255 ? v : (v < 32768 ? 255u : 0u); };
  for (uint32_t screen : {0x00808080u, 0x00102030u, 0x00000000u, 0x00FF0000u}) {
    Clear(screen);
    BlitLuminance(0, 0, 0, 0, 3, 1, src.data(), nullptr, 3, 1, 0, 255);
    for (int i = 0; i < 3; ++i) {
      const uint32_t y2 = luma(screen);
      const uint32_t ratio = (luma(src[size_t(i)]) * (y2 ? 32767 / y2 : 32767)) >> 8;
      uint32_t expect = 0;
      for (int shift = 0; shift < 24; shift += 8) expect |= channel((ratio * ((screen >> shift) & 0xFF)) >> 7) << shift;
      EXPECT_EQ(At(i, 0), expect) << std::hex << screen << " " << i;
    }
  }
  // A black screen under a white source: ratio 255 * 32767 >> 8 overflows the
  // 16-bit store for any channel but 0; the screen stays black.
  Clear(0);
  BlitLuminance(0, 0, 0, 0, 1, 1, src.data(), nullptr, 3, 1, 0, 255);
  EXPECT_EQ(At(0, 0), 0u);
  // Half alpha: ((Pv * a mod 65536) >> 7 + (d * (255 - a)) >> 7) >> 1.
  Clear(0x00808080u);
  BlitLuminance(0, 0, 0, 0, 1, 1, src.data(), nullptr, 3, 1, 1, 128);
  const uint32_t ratio = (128 * (32767 / 255)) >> 8, pv = (ratio * 255) >> 7;
  const uint32_t mixed = std::min(((((pv * 128) & 0xFFFF) >> 7) + ((128 * 127) >> 7)) >> 1, 255u);
  const uint32_t spare = (((128u * 0) >> 7) + 0) >> 1;
  EXPECT_EQ(At(0, 0), mixed * 0x010101u | spare << 24);
}

TEST_F(BlittersTest, ZoomRepeatsMirrorsAndClips) {
  Guarded<uint32_t> src(10);
  for (uint32_t i = 0; i < 10; ++i) src[i] = 100 + i;
  Clear(0);
  BlitZoom(0, 0, 20, 1, 0, 0, 10, 1, src.data(), nullptr, 10, 1, 0, 100);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(At(i, 0), 100u + uint32_t(i / 2)) << i;
  // A negative source width draws the columns right to left (sx + sw may not
  // pass column 0, so column 0 itself is never reached at one step per pixel).
  BlitZoom(0, 1, 9, 1, 9, 0, -9, 1, src.data(), nullptr, 10, 1, 0, 100);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(At(i, 1), 109u - uint32_t(i)) << i;
  EXPECT_EQ(At(9, 1), 0u);
  // Cut at the left: the first visible column continues the step.
  BlitZoom(-4, 2, 20, 1, 0, 0, 10, 1, src.data(), nullptr, 10, 1, 0, 100);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(At(i, 2), 102u + uint32_t(i / 2)) << i;
  // Keyed (the first pixel) and translucent at 50 %: (s * 128 >> 8) + (d * 127 >> 8).
  Clear(0x00FFFFFFu);
  BlitZoom(0, 0, 10, 1, 0, 0, 10, 1, src.data(), nullptr, 10, 1, 1, 50);
  EXPECT_EQ(At(0, 0), 0x00FFFFFFu);
  EXPECT_EQ(At(1, 0), (((101u * 128) >> 8) + ((255u * 127) >> 8)) | (((255u * 127) >> 8) * 0x010100u));
  // Masked at 100 %: 0 skips, 255 copies, else weighs with 255 - m.
  Guarded<uint8_t> mask(10, 255);
  mask[3] = 0, mask[4] = 128;
  Clear(0x00FFFFFFu);
  BlitZoom(0, 0, 10, 1, 0, 0, 10, 1, src.data(), mask.data(), 10, 1, 1, 100);
  EXPECT_EQ(At(3, 0), 0x00FFFFFFu);
  EXPECT_EQ(At(4, 0), (((104u * 128) >> 8) + ((255u * 127) >> 8)) | (((255u * 127) >> 8) * 0x010100u));
  EXPECT_EQ(At(5, 0), 105u);
}

// An unmasked zoom draws each source row once and copies it to the rows
// that repeat it; a zoom through an all-opaque mask looks at every pixel.
// Both give the same screen, for enlargements, reductions, mirrored and
// clipped zooms alike.
TEST_F(BlittersTest, ZoomCopiesOfRepeatedRowsEqualThePixelByPixelDraw) {
  constexpr int kPw = 12, kPh = 9;
  Guarded<uint32_t> src(kPw * kPh);
  for (int i = 0; i < kPw * kPh; ++i) src[size_t(i)] = 0x00010203u * uint32_t(i + 1);
  Guarded<uint8_t> opaque(kPw * kPh, 255);
  const int cases[][8] = {
      {0, 0, 24, 16, 0, 0, 12, 8},  {3, 1, 30, 15, 2, 1, 10, 5},   {-5, -3, 40, 20, 0, 0, 12, 9},
      {0, 0, 7, 5, 0, 0, 12, 9},    {1, 2, 29, 13, 11, 8, -11, -8}, {20, 10, 36, 27, 0, 0, 12, 9},
      {0, 0, 32, 16, 4, 3, 3, 2},   {-40, 0, 80, 16, 0, 0, 12, 9},  {0, 0, 25, 11, 5, 0, -5, 9},
  };
  for (const auto& c : cases) {
    FillPattern(7);
    BlitZoom(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], src.data(), nullptr, kPw, kPh, 0, 100);
    const std::vector<uint32_t> copied = Copy();
    FillPattern(7);
    BlitZoom(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], src.data(), opaque.data(), kPw, kPh, 1, 100);
    EXPECT_EQ(copied, Copy()) << c[0] << " " << c[1] << " " << c[2] << " " << c[3] << " " << c[6] << " " << c[7];
  }
}

// The masked zoom's blend at every mask value, bytes weighed with 255 - m:
// a 16 x 16 picture whose mask counts 0 to 255, drawn at its own size.
TEST_F(BlittersTest, ZoomBlendsEveryMaskValueByTheFormula) {
  Guarded<uint32_t> src(256);
  Guarded<uint8_t> mask(256);
  std::mt19937 rng(11);
  for (int i = 0; i < 256; ++i) {
    src[size_t(i)] = rng();
    mask[size_t(i)] = uint8_t(i);
  }
  const std::vector<uint32_t> before = Copy();
  BlitZoom(0, 0, 16, 16, 0, 0, 16, 16, src.data(), mask.data(), 16, 16, 1, 100);
  for (uint32_t m = 0; m < 256; ++m) {
    const int x = int(m % 16), y = int(m / 16);
    const uint32_t s = src[m], d = before[size_t(y) * 32 + size_t(x)];
    const uint32_t expected = m == 0 ? d : m == 255 ? s : PerByte(s, d, [m](uint32_t sb, uint32_t db) {
      return ((sb * m) >> 8) + ((db * (255 - m)) >> 8);
    });
    EXPECT_EQ(At(x, y), expected) << m;
  }
}

// Below 100 % every mask value but 0 blends, with a = (m * k(p)) >> 8 and
// bytes weighed with 255 - a: a 16 x 16 picture whose mask counts 0 to
// 255, drawn at its own size and at twice its width, under every version of
// the row loops.
TEST_F(BlittersTest, ZoomBelowFullOpacityScalesEveryMaskValue) {
  Guarded<uint32_t> src(256);
  Guarded<uint8_t> mask(256);
  std::mt19937 rng(12);
  for (int i = 0; i < 256; ++i) {
    src[size_t(i)] = rng();
    mask[size_t(i)] = uint8_t(i);
  }
  std::vector<const BlitRows*> versions = {&ScalarBlitRows()};
  for (const BlitRows* v : {Sse2BlitRows(), Avx2BlitRows()})
    if (v) versions.push_back(v);
  for (const BlitRows* version : versions)
    for (int percent : {99, 50, 1, 0})
      for (int width : {16, 32}) {
        UseBlitRows(version);
        FillPattern(uint32_t(percent));
        const std::vector<uint32_t> before = Copy();
        BlitZoom(0, 0, width, 16, 0, 0, 16, 16, src.data(), mask.data(), 16, 16, 1, percent);
        UseBlitRows(nullptr);
        const uint32_t k = uint32_t(percent) * 256 / 100;
        for (int y = 0; y < 16; ++y)
          for (int x = 0; x < width; ++x) {
            const uint32_t m = uint32_t(y * 16 + x * 16 / width), s = src[m];
            const uint32_t d = before[size_t(y) * 32 + size_t(x)], a = (m * k) >> 8;
            const uint32_t expected = m == 0 ? d : PerByte(s, d, [a](uint32_t sb, uint32_t db) {
              return ((sb * a) >> 8) + ((db * (255 - a)) >> 8);
            });
            ASSERT_EQ(At(x, y), expected) << "percent " << percent << " width " << width << " at " << x << "," << y;
          }
      }
}

TEST(BlitRowsBytes, ScaleBytesEqualsTheFormulaOnEveryByte) {
  for (uint32_t b = 0; b < 256; ++b)
    for (uint32_t w = 0; w <= 256; ++w) {
      const uint32_t p = b | (255 - b) << 8 | (b ^ 0xA5) << 16 | ((b * 7) & 0xFF) << 24;
      ASSERT_EQ(ScaleBytes(p, w), PerByte(p, 0, [w](uint32_t x, uint32_t) { return (x * w) >> 8; })) << b << " " << w;
    }
}

TEST_F(BlittersTest, ZoomRefusesBadSourcesAndStaysInside) {
  Guarded<uint32_t> src(6 * 4, 7);
  const int bad[][8] = {
      {0, 0, 10, 10, 6, 0, 6, 4},  {0, 0, 10, 10, 0, 0, 7, 4},   {0, 0, 10, 10, 0, 0, 0, 4},
      {0, 0, 10, 10, 2, 0, -4, 4}, {0, 0, 10, 10, -1, 0, 3, 4},  {0, 0, 0, 10, 0, 0, 6, 4},
      {0, 0, 10, -1, 0, 0, 6, 4},  {0, 0, 10, 10, 0, 1, 6, 4},   {0, 0, 10, 10, 0, 3, 6, -5},
  };
  for (const auto& b : bad) {
    Clear(0);
    BlitZoom(b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], src.data(), nullptr, 6, 4, 0, 100);
    for (size_t i = 0; i < Pixels(); ++i) ASSERT_EQ(Screen()[i], 0u);
  }
  // Any destination, huge or partly off the screen, with tiny and huge steps.
  std::mt19937 rng(3);
  const int extremes[] = {INT_MIN, -100000, -33, -1, 0, 1, 5, 31, 32, 100000, INT_MAX};
  for (int round = 0; round < 2000; ++round) {
    auto pick = [&] { return (rng() & 1) ? extremes[rng() % 11] : int(rng() % 80) - 40; };
    const int sx = int(rng() % 6), sy = int(rng() % 4);
    const int sw = (rng() & 1) ? int(rng() % uint32_t(6 - sx)) + 1 : -int(rng() % uint32_t(sx + 1));
    const int sh = (rng() & 1) ? int(rng() % uint32_t(4 - sy)) + 1 : -int(rng() % uint32_t(sy + 1));
    BlitZoom(pick(), pick(), pick(), pick(), sx, sy, sw, sh, src.data(), nullptr, 6, 4, 1, 50);
  }
}

TEST_F(BlittersTest, RectanglesOutsideTheScreenOrPictureAreRefused) {
  Guarded<uint32_t> src(8 * 4, 0x00FFFFFFu);
  Guarded<uint8_t> mask(8 * 4, 255);
  const int bad[][6] = {
      {-1, 0, 0, 0, 4, 4}, {0, -1, 0, 0, 4, 4}, {29, 0, 0, 0, 4, 4}, {0, 13, 0, 0, 4, 4}, {0, 0, -1, 0, 4, 4},
      {0, 0, 0, -1, 4, 4}, {0, 0, 5, 0, 4, 4},  {0, 0, 0, 1, 4, 4},  {0, 0, 0, 0, 0, 4},  {0, 0, 0, 0, 4, -4},
      {INT_MAX, 0, 0, 0, 4, 4}, {0, 0, INT_MAX, 0, 4, 4}, {0, 0, 0, 0, INT_MAX, INT_MAX},
  };
  for (const auto& b : bad) {
    Clear(0);
    BlitCopy(b[0], b[1], b[2], b[3], b[4], b[5], src.data(), 8, 4);
    BlitMaskAlpha(b[0], b[1], b[2], b[3], b[4], b[5], src.data(), mask.data(), 8, 4);
    BlitAdd(b[0], b[1], b[2], b[3], b[4], b[5], src.data(), 8, 4);
    BlitTranslucent(b[0], b[1], b[2], b[3], b[4], b[5], src.data(), 8, 4, 100);
    BlitLuminance(b[0], b[1], b[2], b[3], b[4], b[5], src.data(), mask.data(), 8, 4, 0, 255);
    BlitCrossFadeMasked(b[0], b[1], b[2], b[3], b[4], b[5], src.data(), mask.data(), 8, 4, src.data(), mask.data(), 8,
                        4, 0, 0, 50, 50);
    for (size_t i = 0; i < Pixels(); ++i) ASSERT_EQ(Screen()[i], 0u) << b[0] << "," << b[1] << "," << b[2];
  }
  // The largest rectangle that fits is drawn.
  BlitCopy(28, 12, 4, 0, 4, 4, src.data(), 8, 4);
  EXPECT_EQ(At(31, 15), 0x00FFFFFFu);
}

TEST_F(BlittersTest, WholeScreenBlendsNeedAScreenSizedArea) {
  Guarded<uint32_t> big(40 * 20, 0x00FFFFFFu), other(32 * 16, 0);
  Clear(0);
  BlendScreenWithPicture(big.data(), 40, 20, 8, 4, 50, 50);
  for (size_t i = 0; i < Pixels(); ++i) ASSERT_EQ(Screen()[i], 0x007F7F7Fu);
  Clear(0);
  BlendScreenWithPicture(big.data(), 40, 20, 9, 0, 50, 50);   // one column short
  BlendScreenWithPicture(big.data(), 40, 20, 0, -1, 50, 50);  // negative offset
  BlendScreenWithPicture(big.data(), 31, 16, 0, 0, 50, 50);   // too narrow
  for (size_t i = 0; i < Pixels(); ++i) ASSERT_EQ(Screen()[i], 0u);
  // (s1 * k1 + s2 * k2) >> 8 with k = 179 and 76 (70 % and 30 %).
  BlendScreenWithTwoPictures(big.data(), 40, 20, 1, 1, other.data(), 32, 16, 0, 0, 70, 30);
  for (size_t i = 0; i < Pixels(); ++i) ASSERT_EQ(Screen()[i], ((255u * 179) >> 8) * 0x010101u);
}

}  // namespace
