// The row loops of the blitters and colour effects: the formulas on chosen
// bytes (for every version the processor runs), and every vector version
// against the plain one on random rows, weights, lengths and offsets.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "graphics/blitters_rows.h"
#include "graphics/colour_effects_rows.h"

namespace {

// Pairs the two function tables of one instruction set, so that a test can run the same case on
// each of them. The pointers refer to tables kept elsewhere; nothing here frees them.
struct Version {
  std::string name;
  const BlitRows* blit;
  const ColourRows* colour;
};

// The plain version comes first and is present on every machine. A vector version joins the list
// only when its blit getter returns a table. The colour table is taken along on the strength of
// that one check, so both getters of an instruction set have to agree on whether it is available.
std::vector<Version> Versions() {
  std::vector<Version> v = {{"scalar", &ScalarBlitRows(), &ScalarColourRows()}};
  if (Sse2BlitRows()) v.push_back({"sse2", Sse2BlitRows(), Sse2ColourRows()});
  if (Avx2BlitRows()) v.push_back({"avx2", Avx2BlitRows(), Avx2ColourRows()});
  return v;
}

// Rows long enough for whole vector steps and a tail.
constexpr int kRow = 19;

// Spreads one byte over all four channels: 150 (0x96) becomes 0x96969696. The value must lie in
// 0..255, since a larger one would carry into the next channel.
uint32_t Rep(uint32_t byte) { return byte * 0x01010101u; }

// Runs f on a row of kRow copies of d and returns every output pixel, which
// must all be equal.
template <typename F>
uint32_t OnRow(uint32_t d, F f) {
  // With 19 pixels, a step of 4 leaves a tail of 3 and so does a step of 8, so both the vector
  // body and the tail loop run.
  std::vector<uint32_t> row(kRow, d);
  f(row.data(), kRow);
  // Comparing with pixel 0 catches a tail that computes differently from the vector body. EXPECT
  // is used because ASSERT cannot stand in a function that returns a value.
  for (int i = 1; i < kRow; ++i) EXPECT_EQ(row[i], row[0]) << "pixel " << i;
  return row[0];
}

// One channel value each for source, screen, mask and result. Rep spreads them over whole pixels,
// so all four channels, the top one included, must follow the same formula.
struct ByteCase {
  int s, d, m;
  int expect;
};

// Both products are cut before they are added, so 255 over 255 with m = 1 gives 0 + 254 = 254,
// where a single shift of the sum would give 255. The mask value 255 needs its own path: for 9
// over 77 the formula would yield 8 + 0, but the expected result is an exact copy, 9.
TEST(PixelRowsTest, MaskAlphaTruncatesEachProduct) {
  // (s * m >> 8) + (d * (256 - m) >> 8); 0 keeps the screen, 255 copies.
  const ByteCase cases[] = {{200, 100, 128, 150}, {255, 0, 1, 0},   {255, 255, 1, 254},
                            {255, 0, 254, 253},  {0, 255, 254, 1}, {255, 255, 254, 254},
                            {9, 77, 0, 77},      {9, 77, 255, 9},  {255, 255, 128, 254}};
  for (const Version& v : Versions())
    for (const ByteCase& c : cases) {
      std::vector<uint32_t> src(kRow, Rep(c.s));
      std::vector<uint8_t> mask(kRow, uint8_t(c.m));
      EXPECT_EQ(OnRow(Rep(c.d), [&](uint32_t* d, int n) { v.blit->maskAlpha(d, src.data(), mask.data(), n); }),
                Rep(c.expect))
          << v.name << " s=" << c.s << " d=" << c.d << " m=" << c.m;
    }
}

TEST(PixelRowsTest, TranslucentFamilies) {
  // Despite its name, percentK is a weight out of 256, so 128 is one half. The last two fields are
  // the results of the same inputs without and with the mask.
  struct Case {
    int s, d, m, percentK;
    int translucent, masked;
  };
  // k = 128 (50 %): 255 over 0 gives 127; k = 256 copies; m = 254 weighs with
  // a = (254 * k) >> 8 against 255 - a.
  const Case cases[] = {
      {255, 0, 255, 128, 127, 127}, {255, 0, 254, 128, 127, (127 * 255) >> 8},
      {255, 255, 254, 256, 255, (254 * 255 + 255 * 1) >> 8}, {0, 255, 1, 2, 253, 254},
      {255, 0, 255, 256, 255, 255}, {255, 0, 255, 0, 0, 0}, {100, 200, 0, 128, 150, 200},
  };
  for (const Version& v : Versions())
    for (const Case& c : cases) {
      std::vector<uint32_t> src(kRow, Rep(c.s));
      std::vector<uint8_t> mask(kRow, uint8_t(c.m));
      EXPECT_EQ(OnRow(Rep(c.d), [&](uint32_t* d, int n) { v.blit->translucent(d, src.data(), n, c.percentK); }),
                Rep(c.translucent))
          << v.name;
      // The two ends of the mask bypass the weighting by 255 - a. With m = 255 and k = 128 the
      // result is 127, as without a mask, whereas a = 127 would give 126. With m = 0 the screen
      // value 200 must stay 200, whereas a = 0 would give (200 * 255) >> 8 = 199.
      EXPECT_EQ(OnRow(Rep(c.d), [&](uint32_t* d, int n) {
                  v.blit->translucentMasked(d, src.data(), mask.data(), n, c.percentK);
                }),
                Rep(c.masked))
          << v.name << " s=" << c.s << " d=" << c.d << " m=" << c.m << " k=" << c.percentK;
    }
}

TEST(PixelRowsTest, KeyedRowsSkipOnlyTheKey) {
  for (const Version& v : Versions()) {
    std::vector<uint32_t> src(kRow), dst(kRow, 0x11223344u), expect(kRow);
    // Every third pixel holds the key, so any four neighbours mix skipped and copied pixels and a
    // vector step can't treat its group as a whole.
    for (int i = 0; i < kRow; ++i) src[i] = (i % 3 == 0) ? 0u : 0xFF000000u + uint32_t(i);
    for (int i = 0; i < kRow; ++i) expect[i] = src[i] == 0 ? dst[i] : src[i];
    std::vector<uint32_t> copy = dst;
    v.blit->copyKeyed(copy.data(), src.data(), kRow, 0);
    EXPECT_EQ(copy, expect) << v.name;
    std::vector<uint32_t> blend = dst;
    // At weight 256 the blend has to reproduce the source exactly, so the row expected from the
    // keyed copy serves here too.
    v.blit->translucentKeyed(blend.data(), src.data(), kRow, 256, 0);
    EXPECT_EQ(blend, expect) << v.name;
  }
}

TEST(PixelRowsTest, AddSaturatesEveryByte) {
  for (const Version& v : Versions()) {
    // The bytes must not carry into each other: 0xC8 + 0x64 = 300 and 0xC8 + 0xFF = 455 both stop
    // at 0xFF, while 0x00 + 0x01 and 0x01 + 0x02 stay plain sums. The top byte is added like the
    // others.
    std::vector<uint32_t> src(kRow, 0xC8C80001u);
    EXPECT_EQ(OnRow(0x64FF0102u, [&](uint32_t* d, int n) { v.blit->add(d, src.data(), n); }), 0xFFFF0103u) << v.name;
  }
}

TEST(PixelRowsTest, ColourShiftSaturatesAndBlendsThroughTheMask) {
  // Up by add (at most 255), then down by sub (at least 0); a mask weight
  // between blends (t * m + d * (255 - m)) >> 8, one truncation.
  struct ShiftCase {
    int s, d, m, add, sub, expect;
  };
  // Traced for s = 100, d = 200, m = 128, add = 20: t = 120, then (120 * 128 + 200 * 127) >> 8 =
  // 40760 >> 8 = 159. The ends of the mask are exact: 255 stores t itself, and 0 leaves 9 as 9,
  // where the blend would give (9 * 255) >> 8 = 8.
  const ShiftCase cases[] = {{200, 9, 255, 100, 0, 255}, {200, 9, 255, 0, 250, 0},   {100, 9, 255, 20, 50, 70},
                             {100, 9, 0, 20, 50, 9},     {100, 200, 128, 20, 0, 159}, {255, 255, 1, 0, 0, 254},
                             {0, 255, 254, 0, 0, 0}};
  for (const Version& v : Versions())
    for (const ShiftCase& c : cases) {
      std::vector<uint32_t> src(kRow, Rep(c.s));
      std::vector<uint8_t> mask(kRow, uint8_t(c.m));
      EXPECT_EQ(OnRow(Rep(c.d), [&](uint32_t* d, int n) {
                  v.blit->colourShift(d, src.data(), mask.data(), n, Rep(c.add), Rep(c.sub), 0, 0);
                }),
                Rep(c.expect))
          << v.name << " s=" << c.s << " d=" << c.d << " m=" << c.m;
    }
  // Without a mask the key's pixels keep the screen.
  for (const Version& v : Versions()) {
    std::vector<uint32_t> src(kRow, 0x00102030u);
    EXPECT_EQ(OnRow(7u, [&](uint32_t* d, int n) { v.blit->colourShift(d, src.data(), nullptr, n, 0x10, 0, 1, src[0]); }),
              7u)
        << v.name;
    // The same key is passed, but with the flag before it at 0 it is not tested, so the pixel is
    // shifted: 0x30 + 0x10 = 0x40 in the lowest byte.
    EXPECT_EQ(OnRow(7u, [&](uint32_t* d, int n) { v.blit->colourShift(d, src.data(), nullptr, n, 0x10, 0, 0, src[0]); }),
              0x00102040u)
        << v.name;
  }
}

TEST(PixelRowsTest, CrossFadeWeights) {
  // The weights w1 and w2 are out of 256 and belong to the two sources, and m1 and m2 are their
  // masks. An opaque mask of 255 counts as 256, which is why w = 128 turns into 128 * 256 >> 2 =
  // 8192 and not 8160.
  struct Case {
    int s1, s2, d, m1, m2, w1, w2;
    int expect;
  };
  // Channels are scaled by 4 (200 becomes 800) and shares are out of 16384, so a product shifted
  // right by 16 is a channel value again. The first case is 100 + 50 = 150. Every term is cut
  // separately, and a sum below 0 ends at 0, as for two black sources over white with both weights
  // at 256.
  const Case cases[] = {
      // Both opaque, weights summing to 256: no screen share.
      {200, 100, 7, 255, 255, 128, 128, ((800 * 8192) >> 16) + ((400 * 8192) >> 16)},
      // Both transparent: the screen stays.
      {200, 100, 7, 0, 0, 128, 128, 7},
      // Weights over 256 in sum: the screen share is negative and rounds down.
      {255, 255, 255, 255, 255, 256, 256, 255 + 255 + ((1020 * -16384) >> 16)},
      {0, 0, 255, 255, 255, 256, 256, 0},
      // Partial masks: (w * m) >> 2, the rest from the screen.
      {255, 0, 0, 128, 0, 256, 0, (1020 * 8192) >> 16},
      {255, 0, 255, 1, 0, 256, 0, ((1020 * 64) >> 16) + ((1020 * (16384 - 64)) >> 16)},
      {0, 0, 255, 254, 254, 128, 128, (1020 * (16384 - 2 * 8128)) >> 16},
  };
  for (const Version& v : Versions())
    for (const Case& c : cases) {
      std::vector<uint32_t> s1(kRow, Rep(c.s1)), s2(kRow, Rep(c.s2));
      std::vector<uint8_t> m1(kRow, uint8_t(c.m1)), m2(kRow, uint8_t(c.m2));
      EXPECT_EQ(OnRow(Rep(c.d), [&](uint32_t* d, int n) {
                  v.blit->crossFadeMasked(d, s1.data(), m1.data(), s2.data(), m2.data(), n, c.w1, c.w2);
                }),
                Rep(c.expect))
          << v.name << " m1=" << c.m1 << " m2=" << c.m2;
    }
}

TEST(PixelRowsTest, BlendTwoAndColourEffects) {
  for (const Version& v : Versions()) {
    std::vector<uint32_t> b(kRow, Rep(255));
    EXPECT_EQ(OnRow(Rep(255), [&](uint32_t* d, int n) { v.blit->blendTwo(d, d, b.data(), n, 128, 128); }), Rep(255));
    // The two products are added before the one shift: (35800 + 19380) >> 8 = 215. Cutting each
    // product first would give 139 + 75 = 214. The destination is also the first input, so these
    // calls cover blending in place as well.
    EXPECT_EQ(OnRow(Rep(200), [&](uint32_t* d, int n) { v.blit->blendTwo(d, d, b.data(), n, 179, 76); }),
              Rep((200 * 179 + 255 * 76) >> 8));
    // Weights past 256 in sum saturate rather than wrap.
    EXPECT_EQ(OnRow(Rep(255), [&](uint32_t* d, int n) { v.blit->blendTwo(d, d, b.data(), n, 256, 256); }), Rep(255));

    const ColourRows& c = *v.colour;
    // 50 % of white with a 50 % screen weight: black 127, white 254.
    EXPECT_EQ(OnRow(0, [&](uint32_t* d, int n) { c.blendColour(d, n, 16383, 0x007F7F7Fu); }), 0x007F7F7Fu) << v.name;
    // The weight is out of 32768 and applies to the top byte too, but the colour adds nothing
    // there: (255 * 16383) >> 15 = 127 = 0x7F. The other channels reach 127 + 127 = 254.
    EXPECT_EQ(OnRow(0xFFFFFFFFu, [&](uint32_t* d, int n) { c.blendColour(d, n, 16383, 0x007F7F7Fu); }),
              0x7FFEFEFEu)
        << v.name;
    // Even the largest weight, 32767, takes 255 down to 254. In the next case the added 254 then
    // saturates the three colour bytes at 255, while the top byte stays at 254.
    EXPECT_EQ(OnRow(0xFFFFFFFFu, [&](uint32_t* d, int n) { c.blendColour(d, n, 32767, 0); }), 0xFEFEFEFEu);
    EXPECT_EQ(OnRow(0xFFFFFFFFu, [&](uint32_t* d, int n) { c.blendColour(d, n, 32767, 0x00FEFEFEu); }), 0xFEFFFFFFu);
    EXPECT_EQ(OnRow(1, [&](uint32_t* d, int n) { c.fill(d, n, 0x000A0A0Au); }), 0x000A0A0Au);
    // The factors are out of 256 and come in the order red, green, blue: 255 * 128 >> 8 = 127, 255
    // unchanged, and 0. The top byte is cleared.
    EXPECT_EQ(OnRow(0xFFFFFFFFu, [&](uint32_t* d, int n) { c.scale(d, n, 128, 256, 0); }), 0x007FFF00u);
    // The lowest byte rises and stops at 255 (0xF0 + 0x1E), green falls to 0x80 - 0x14 = 0x6C, and
    // red, 0x0A - 0x14, stops at 0. The top byte 0xAA is kept.
    EXPECT_EQ(OnRow(0xAA0A80F0u, [&](uint32_t* d, int n) { c.addSub(d, n, 0x0000001Eu, 0x00141400u); }),
              0xAA006CFFu);
    // Gray puts one value into the three colour bytes and clears the top one. White has to end at
    // 0xFD rather than 0xFF, and a blue of 1 vanishes entirely.
    EXPECT_EQ(OnRow(0x00FFFFFFu, [&](uint32_t* d, int n) { c.gray(d, n); }), 0x00FDFDFDu);
    EXPECT_EQ(OnRow(0xFFFF0000u, [&](uint32_t* d, int n) { c.gray(d, n); }), 0x004B4B4Bu);
    EXPECT_EQ(OnRow(0x00000001u, [&](uint32_t* d, int n) { c.gray(d, n); }), 0x00000000u);
    // Only the three colour bytes are inverted (0x34 becomes 0xCB); the top byte 0x12 stays.
    EXPECT_EQ(OnRow(0x12345678u, [&](uint32_t* d, int n) { c.negate(d, n); }), 0x12CBA987u);
    EXPECT_EQ(OnRow(0, [&](uint32_t* d, int n) { c.blendRect(d, n, 0x00FFFFFFu, 128); }), 0x007F7F7Fu);
    // The top byte is blended with the colour's zero, so at the full weight of 256 the old 0xFF
    // there disappears.
    EXPECT_EQ(OnRow(0xFF000000u, [&](uint32_t* d, int n) { c.blendRect(d, n, 0x00FFFFFFu, 256); }), 0x00FFFFFFu);
  }
}

// Random bytes that favour the extremes, where truncation shows.
uint32_t RandomByte(std::mt19937& rng) {
  static constexpr uint32_t kEdges[] = {0, 1, 2, 127, 128, 129, 253, 254, 255};
  const uint32_t r = rng();
  // The lowest bit of the draw picks the kind, and higher bits of the same draw pick the value, so
  // about half of the bytes are edge values.
  return (r & 1) ? kEdges[(r >> 1) % 9] : (r >> 8) & 0xFF;
}
uint32_t RandomPixel(std::mt19937& rng) {
  if (rng() % 8 == 0) return 0;  // the usual key
  // The order in which the four calls run is left to the compiler, so the same seed may build
  // other pixels elsewhere. That does no harm, as both versions compared work on the same rows.
  return RandomByte(rng) | RandomByte(rng) << 8 | RandomByte(rng) << 16 | RandomByte(rng) << 24;
}
// Both ends, 0 and max, can occur. The edge list reaches 256, so the minimum is needed for any
// smaller max.
int RandomWeight(std::mt19937& rng, int max) {
  static constexpr int kEdges[] = {0, 1, 2, 127, 128, 254, 255, 256};
  const int w = (rng() & 1) ? kEdges[rng() % 8] : int(rng() % uint32_t(max + 1));
  return std::min(w, max);
}

// All five vectors hold offset + n entries, and a row under test starts at index offset.
struct RandomRows {
  int n, offset;
  std::vector<uint32_t> dst, src, src2;
  std::vector<uint8_t> mask, mask2;
};

RandomRows MakeRows(std::mt19937& rng) {
  RandomRows r;
  // Now and then a long row, whose masks can hold long clear runs.
  r.n = int(rng() % 8 == 0 ? rng() % 300 : rng() % 70);
  // An offset moves the pixel rows by 4 bytes and the masks by 1 byte per step, so their
  // alignments differ from each other too.
  r.offset = int(rng() % 9);  // unaligned starts
  const int total = r.n + r.offset;
  for (int i = 0; i < total; ++i) {
    r.dst.push_back(RandomPixel(rng));
    r.src.push_back(RandomPixel(rng));
    r.src2.push_back(RandomPixel(rng));
  }
  // Masks in runs, so that the all-clear and all-opaque shortcuts are taken
  // too, and clear runs long enough to be passed over a stretch at a time.
  for (auto* m : {&r.mask, &r.mask2}) {
    while (int(m->size()) < total) {
      const bool longClear = rng() % 5 == 0;
      const uint8_t value = longClear ? 0 : uint8_t(RandomByte(rng));
      const int run = int(longClear ? rng() % 100 : rng() % 12);
      // The loop appends run + 1 entries, so a run of 0 still adds one and the outer loop moves
      // on. Clear runs are thus 1 to 100 long and others 1 to 12, cut off at the end of the row.
      for (int k = run; k >= 0 && int(m->size()) < total; --k) m->push_back(value);
    }
  }
  return r;
}

TEST(PixelRowsTest, VectorVersionsEqualThePlainOneBitForBit) {
  const BlitRows& ref = ScalarBlitRows();
  const ColourRows& cref = ScalarColourRows();
  std::mt19937 rng(12345);
  for (const Version& v : Versions()) {
    if (v.name == "scalar") continue;
    for (int round = 0; round < 3000; ++round) {
      RandomRows r = MakeRows(rng);
      const int o = r.offset, n = r.n;
      const int k = RandomWeight(rng, 256), k2 = RandomWeight(rng, 256);
      // Half of the rounds use a pixel of the row itself, so that a key other than 0 is met at
      // least once. An empty row has no element at index o, hence the test of n first.
      const uint32_t key = (n == 0 || (rng() & 1)) ? 0u : r.src[size_t(o)];
      const uint32_t c1 = RandomPixel(rng), c2 = RandomPixel(rng);
      // Runs one row function from the plain and the vector table on equal copies of the screen
      // row. The whole vectors are compared, so a stray write into the pixels before the offset
      // shows up as well. A failed ASSERT leaves only this lambda, and the later checks of the
      // round still run.
      auto check = [&](const char* what, auto run) {
        std::vector<uint32_t> a = r.dst, b = r.dst;
        run(ref, cref, a.data() + o);
        run(*v.blit, *v.colour, b.data() + o);
        ASSERT_EQ(a, b) << v.name << " " << what << " n=" << n << " offset=" << o << " k=" << k << " k2=" << k2;
      };
      const uint32_t* s = r.src.data() + o;
      const uint32_t* s2 = r.src2.data() + o;
      const uint8_t* m = r.mask.data() + o;
      const uint8_t* m2 = r.mask2.data() + o;
      check("maskAlpha", [&](const BlitRows& t, const ColourRows&, uint32_t* d) { t.maskAlpha(d, s, m, n); });
      check("translucent", [&](const BlitRows& t, const ColourRows&, uint32_t* d) { t.translucent(d, s, n, k); });
      check("translucentKeyed",
            [&](const BlitRows& t, const ColourRows&, uint32_t* d) { t.translucentKeyed(d, s, n, k, key); });
      check("translucentMasked",
            [&](const BlitRows& t, const ColourRows&, uint32_t* d) { t.translucentMasked(d, s, m, n, k); });
      check("copyKeyed", [&](const BlitRows& t, const ColourRows&, uint32_t* d) { t.copyKeyed(d, s, n, key); });
      check("add", [&](const BlitRows& t, const ColourRows&, uint32_t* d) { t.add(d, s, n); });
      check("crossFadeMasked", [&](const BlitRows& t, const ColourRows&, uint32_t* d) {
        t.crossFadeMasked(d, s, m, s2, m2, n, k, k2);
      });
      // The source columns of a scaled row: an enlarging, reducing or
      // mirrored step through the whole row, or any places.
      std::vector<uint32_t> columns(static_cast<size_t>(n));
      const int total = o + n, style = int(rng() % 4);
      // The step is in 16.16 fixed point, from just above 0 up to 3 columns per pixel. At 0x8000,
      // one half, pixel 5 reads column 2.
      const uint32_t step = uint32_t(rng() % (3u << 16)) + 1;
      for (int i = 0; i < n; ++i) {
        // The modulo wraps the walk back into the row. A total of 0 does no harm, since n is then
        // 0 as well and the loop body is not entered.
        const uint32_t along = uint32_t((uint64_t(i) * step >> 16) % uint32_t(total));
        columns[size_t(i)] = style == 0 ? along : style == 1 ? uint32_t(total - 1) - along : uint32_t(rng() % uint32_t(total));
      }
      check("zoomMasked", [&](const BlitRows& t, const ColourRows&, uint32_t* d) {
        // The columns count from the start of the vectors, not from the offset, so the unshifted
        // source and mask are passed.
        t.zoomMasked(d, r.src.data(), r.mask.data(), columns.data(), n, k);
      });
      check("blendTwo", [&](const BlitRows& t, const ColourRows&, uint32_t* d) { t.blendTwo(d, s, s2, n, k, k2); });
      // Here and in the next check the output is also an input, so a version must load both
      // operands of a step before it stores the result.
      check("blendTwo in place",
            [&](const BlitRows& t, const ColourRows&, uint32_t* d) { t.blendTwo(d, d, s, n, k, k2); });
      check("blendTwo in place of b",
            [&](const BlitRows& t, const ColourRows&, uint32_t* d) { t.blendTwo(d, s, d, n, k, k2); });
      check("multiply", [&](const BlitRows& t, const ColourRows&, uint32_t* d) { t.multiply(d, s, s2, n); });
      check("multiply in place", [&](const BlitRows& t, const ColourRows&, uint32_t* d) { t.multiply(d, d, s, n); });
      // The shift amounts have a zero top byte, so only the three colour channels are raised or
      // lowered.
      const uint32_t up = c1 & 0x00FFFFFFu, down = c2 & 0x00FFFFFFu;
      for (int useKey : {0, 1}) {
        check("colourShift", [&](const BlitRows& t, const ColourRows&, uint32_t* d) {
          t.colourShift(d, s, nullptr, n, up, down, useKey, key);
        });
      }
      check("colourShift masked", [&](const BlitRows& t, const ColourRows&, uint32_t* d) {
        t.colourShift(d, s, m, n, up, down, 0, key);
      });
      // The screen weight covers its whole range, 0 to 32767.
      const int w1 = int(rng() % 32768);
      check("blendColour", [&](const BlitRows&, const ColourRows& t, uint32_t* d) {
        t.blendColour(d, n, w1, c1 & 0x00FEFEFEu);
      });
      check("fill", [&](const BlitRows&, const ColourRows& t, uint32_t* d) { t.fill(d, n, c1); });
      check("scale", [&](const BlitRows&, const ColourRows& t, uint32_t* d) { t.scale(d, n, k, k2, 256 - k); });
      check("addSub", [&](const BlitRows&, const ColourRows& t, uint32_t* d) {
        t.addSub(d, n, c1 & 0x00FFFFFFu, c2 & 0x00FFFFFFu);
      });
      check("gray", [&](const BlitRows&, const ColourRows& t, uint32_t* d) { t.gray(d, n); });
      check("negate", [&](const BlitRows&, const ColourRows& t, uint32_t* d) { t.negate(d, n); });
      check("blendRect", [&](const BlitRows&, const ColourRows& t, uint32_t* d) { t.blendRect(d, n, c1, k); });
    }
  }
}

}  // namespace
