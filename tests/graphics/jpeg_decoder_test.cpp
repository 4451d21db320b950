// The JPEG decoder: exact results that follow from its fixed-point
// arithmetic, closeness to the system's JPEG library on photographs and
// synthetic pictures, restart intervals, refusal of what it does not read, and
// the same pixels from its plain and vector kernels.
#include "graphics/jpeg_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "graphics/jpeg_rows.h"
#include "graphics/picture.h"
#include "support/dwq_writer.h"
#include "support/jpeg_reference.h"
#include "support/jpeg_stream_writer.h"

namespace {

using testsupport::JpegStream;

class JpegDecoderTest : public ::testing::Test {
 protected:
  JpegDecoderTest() { AllocateJpegWorkArea(); }
  ~JpegDecoderTest() override {
    UseJpegRows(nullptr);
    FreeJpegWorkArea();
  }

  static int Decode(const std::vector<uint8_t>& jpeg, CPicture* pic) { return DecodeJpeg(jpeg.data(), jpeg.size(), pic); }
  static std::vector<uint32_t> Pixels(const CPicture& pic) {
    return std::vector<uint32_t>(pic.GetPixels(), pic.GetPixels() + size_t(pic.GetWidth()) * size_t(pic.GetHeight()));
  }
};

uint32_t Rgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

TEST_F(JpegDecoderTest, ExactResultOfTheFixedPointArithmetic) {
  // One 8x8 MCU, every quantiser 1. Luminance DC 100 and coefficient (0, 1)
  // = 10; Cb DC -40, Cr DC 60.
  //   DC: 100 x 16 prescaled by 16384 gives 400; (0, 1): 160 x 22725 gives 55.
  //   Row transform of (400, 55, 0...): 455 446 431 411 389 369 354 345,
  //   so Y = ((v + 16) >> 5) + 128 = 142 142 141 141 140 140 139 139 in every row.
  //   Cb = ((-160 + 16) >> 5) + 128 = 123, Cr = ((240 + 16) >> 5) + 128 = 136:
  //   R = Y + (22970 x 32 >> 16) = Y + 11, G = Y + (-11699 x 32 >> 16) +
  //   (-5637 x -20 >> 16) = Y - 6 + 1, B = Y + (29032 x -20 >> 16) = Y - 9.
  JpegStream st;
  st.blocks = {{{0, 100}, {1, 10}}, {{0, -40}}, {{0, 60}}};
  CPicture pic;
  ASSERT_EQ(Decode(WriteJpegStream(st), &pic), 1);
  ASSERT_EQ(pic.GetWidth(), 8);
  const int y[8] = {142, 142, 141, 141, 140, 140, 139, 139};
  std::vector<uint32_t> expected;
  for (int row = 0; row < 8; ++row)
    for (int x = 0; x < 8; ++x) expected.push_back(Rgb(y[x] + 11, y[x] - 5, y[x] - 9));
  EXPECT_EQ(Pixels(pic), expected);

  // The same with 16-bit quantisers of 2 everywhere: every prescaled value
  // doubles (DC 800, (0, 1) 110).
  st.wideQuant = true;
  st.quant[0].assign(64, 2);
  st.quant[1].assign(64, 2);
  ASSERT_EQ(Decode(WriteJpegStream(st), &pic), 1);
  // Row: 800+110=910 ... computed the same way: M(110) terms 155, 203, 119.
  // tmp7 110, tmp11 155, z5 203, tmp10 -84, tmp12 203, tmp6 93, tmp5 62, tmp4 -22.
  const int y2[8] = {(910 + 16) / 32 + 128, (893 + 16) / 32 + 128, (862 + 16) / 32 + 128, (822 + 16) / 32 + 128,
                     (778 + 16) / 32 + 128, (738 + 16) / 32 + 128, (707 + 16) / 32 + 128, (690 + 16) / 32 + 128};
  // Cb = ((-320 + 16) >> 5) + 128 = 118, Cr = ((480 + 16) >> 5) + 128 = 143.
  // R: 22970 x 60 >> 16 = 21; G: -11699 x 60 >> 16 = -11, -5637 x -40 >> 16 = 3; B: 29032 x -40 >> 16 = -18.
  expected.clear();
  for (int row = 0; row < 8; ++row)
    for (int x = 0; x < 8; ++x) expected.push_back(Rgb(y2[x] + 21, y2[x] - 8, y2[x] - 18));
  EXPECT_EQ(Pixels(pic), expected);
}

TEST_F(JpegDecoderTest, PartialMcusAreCutAtTheEdges) {
  // 17 x 9 with 2 x 2 sampling: 2 x 1 MCUs of 16 x 16, flat colours per MCU.
  JpegStream st;
  st.width = 17;
  st.height = 9;
  st.lumaH = st.lumaV = 2;
  for (int mcu = 0; mcu < 2; ++mcu) {
    for (int b = 0; b < 4; ++b) st.blocks.push_back({{0, mcu ? -200 : 200}});
    st.blocks.push_back({{0, 0}});
    st.blocks.push_back({{0, 0}});
  }
  CPicture pic;
  ASSERT_EQ(Decode(WriteJpegStream(st), &pic), 1);
  ASSERT_EQ(pic.GetWidth(), 17);
  ASSERT_EQ(pic.GetHeight(), 9);
  // Y = ((800 + 16) >> 5) + 128 = 153 and ((-800 + 16) >> 5) + 128 = 103.
  for (int yy = 0; yy < 9; ++yy) {
    for (int x = 0; x < 17; ++x) {
      int v = x < 16 ? 153 : 103;
      ASSERT_EQ(pic.GetPixels()[yy * 17 + x], Rgb(v, v, v)) << x << "," << yy;
    }
  }
}

TEST_F(JpegDecoderTest, RestartIntervalsResynchroniseAtEveryMarker) {
  JpegStream st;
  st.width = 40;
  st.height = 16;
  for (int mcu = 0; mcu < 10; ++mcu) {
    st.blocks.push_back({{0, mcu * 30 - 150}, {1, mcu - 5}, {2, 7}, {63, -3}});
    st.blocks.push_back({{0, -mcu * 9}, {5, 2}});
    st.blocks.push_back({{0, mcu * 11}, {20, -1}});
  }
  CPicture plain, restarted, everyThird, padded;
  ASSERT_EQ(Decode(WriteJpegStream(st), &plain), 1);
  st.restartInterval = 1;
  ASSERT_EQ(Decode(WriteJpegStream(st), &restarted), 1);
  st.restartInterval = 3;
  ASSERT_EQ(Decode(WriteJpegStream(st), &everyThird), 1);
  // Stray bytes before a marker are skipped with the rest of the interval.
  st.extraBytesBeforeRestart = true;
  ASSERT_EQ(Decode(WriteJpegStream(st), &padded), 1);
  EXPECT_EQ(Pixels(restarted), Pixels(plain));
  EXPECT_EQ(Pixels(everyThird), Pixels(plain));
  EXPECT_EQ(Pixels(padded), Pixels(plain));

  // Without the predictor reset a restarted stream decodes differently: the
  // decoder really resets at the markers.
  auto jpeg = WriteJpegStream(st);
  long dri = testsupport::FindJpegMarker(jpeg, 0xDD);
  ASSERT_GT(dri, 0);
  jpeg[size_t(dri) + 5] = 0;  // interval 0: the markers are now in the way
  CPicture broken;
  EXPECT_EQ(Decode(jpeg, &broken), 0);
}

TEST_F(JpegDecoderTest, RunsPastTheLastPositionEndTheBlock) {
  // The run symbol after position 60 would pass 63: the block ends there and
  // the next block's code follows at once.
  JpegStream st;
  st.blocks = {{{0, 50}, {60, 3}, {70, 1}}, {{0, -9}, {4, 2}}, {{0, 30}}};
  JpegStream same;
  same.blocks = {{{0, 50}, {60, 3}}, {{0, -9}, {4, 2}}, {{0, 30}}};
  CPicture cut, reference;
  ASSERT_EQ(Decode(WriteJpegStream(st), &cut), 1);
  ASSERT_EQ(Decode(WriteJpegStream(same), &reference), 1);
  EXPECT_EQ(Pixels(cut), Pixels(reference));
}

struct Measured {
  double meanAbs;
  int maxAbs;
};

Measured Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  long sum = 0;
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      int d = std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF));
      sum += d;
      worst = std::max(worst, d);
    }
  }
  return {double(sum) / double(a.size() * 3), worst};
}

TEST_F(JpegDecoderTest, CloseToTheSystemLibraryOnEverySamplingLayout) {
  struct Source {
    const char* name;
    int width, height;
    std::vector<uint32_t> pixels;
  };
  std::vector<Source> sources;
  sources.push_back({"photo", 203, 141, testsupport::PhotoLikePicture(203, 141, 7)});
  std::vector<uint32_t> synthetic;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x)
      synthetic.push_back(((x / 8 + y / 8) % 2 ? Rgb(250, 250, 250) : Rgb(x * 2, 255 - y * 3, (x * y) & 0xFF)));
  sources.push_back({"synthetic", 96, 64, synthetic});
  const int layouts[4][2] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};
  for (const Source& src : sources) {
    for (int quality : {50, 75, 90, 100}) {
      for (const auto& layout : layouts) {
        testsupport::JpegOptions options;
        options.quality = quality;
        options.lumaH = layout[0];
        options.lumaV = layout[1];
        auto jpeg = testsupport::EncodeJpeg(src.pixels, src.width, src.height, options);
        std::vector<uint32_t> expected;
        int w = 0, h = 0;
        ASSERT_TRUE(testsupport::DecodeJpegReference(jpeg, &expected, &w, &h));
        CPicture pic;
        ASSERT_EQ(Decode(jpeg, &pic), 1);
        ASSERT_EQ(pic.GetWidth(), w);
        ASSERT_EQ(pic.GetHeight(), h);
        Measured m = Compare(Pixels(pic), expected);
        std::printf("%-9s q%-3d %dx%d: mean abs difference %.3f, max %d\n", src.name, quality, layout[0], layout[1],
                    m.meanAbs, m.maxAbs);
        // Pictures with hard saturated edges differ more: the library clamps
        // samples before the colour conversion, this decoder after it.
        EXPECT_LE(m.meanAbs, src.name[0] == 'p' ? 2.0 : 3.5) << src.name << " q" << quality << " " << layout[0] << "x" << layout[1];
      }
    }
  }
}

TEST_F(JpegDecoderTest, EveryPixelIsWrittenOverStorageThatHeldAnotherPicture) {
  // Storage a picture takes anew is not cleared for the decoder: freed
  // storage of the same size, full of another picture, is handed out again,
  // and the decode must leave nothing of it, also where the partial MCUs at
  // the edges are cut and where a broken stream ends early (the rest black).
  const int width = 203, height = 141;
  testsupport::JpegOptions options;
  options.lumaH = options.lumaV = 2;
  options.restartInterval = 3;
  const std::vector<uint8_t> whole = testsupport::EncodeJpeg(testsupport::PhotoLikePicture(width, height, 4), width, height, options);
  const std::vector<uint8_t> broken(whole.begin(), whole.begin() + long(whole.size() * 3 / 5));
  for (const auto* jpeg : {&whole, &broken}) {
    CPicture cleared(width, height, 0);  // storage already there, all zero
    const int expectedResult = Decode(*jpeg, &cleared);
    ASSERT_EQ(expectedResult, jpeg == &whole ? 1 : 0);
    {
      CPicture other(width, height, 0);
      std::fill_n(other.GetPixels(), size_t(width) * height, 0xDEADBEEFu);
    }
    CPicture fresh;
    EXPECT_EQ(Decode(*jpeg, &fresh), expectedResult);
    ASSERT_EQ(fresh.GetWidth(), width);
    ASSERT_EQ(fresh.GetHeight(), height);
    EXPECT_EQ(Pixels(fresh), Pixels(cleared)) << (jpeg == &whole ? "whole" : "broken");
  }
}

TEST_F(JpegDecoderTest, JpegMainPartOfADwqWithMask) {
  auto pixels = testsupport::PhotoLikePicture(50, 30, 3);
  testsupport::DwqPicture p;
  p.jpeg = testsupport::EncodeJpeg(pixels, 50, 30, {});
  p.jpegWidth = 50;
  p.jpegHeight = -30;
  CPicture direct;
  ASSERT_EQ(Decode(p.jpeg, &direct), 1);
  for (int i = 0; i < 50 * 30; ++i) p.mask.push_back(uint8_t(i % 7 ? 255 : i % 256));
  CPicture pic;
  ASSERT_EQ(pic.LoadDWQData(testsupport::WriteDwq(p), 0), 1);
  EXPECT_EQ(Pixels(pic), Pixels(direct));
  ASSERT_EQ(pic.HasMask(), 1);
  EXPECT_EQ(std::vector<uint8_t>(pic.GetMask(), pic.GetMask() + 1500), p.mask);
}

// The result of a decode and what it left in a fresh picture.
struct Outcome {
  int result;
  int width, height;
  std::vector<uint32_t> pixels;
  bool operator==(const Outcome&) const = default;
};

TEST_F(JpegDecoderTest, VectorKernelsDecodeAsThePlainOnes) {
  std::vector<const JpegRows*> vectors;
  if (Sse2JpegRows()) vectors.push_back(Sse2JpegRows());
  if (Avx2JpegRows()) vectors.push_back(Avx2JpegRows());
  if (vectors.empty()) GTEST_SKIP() << "no vector kernels in this build";
  auto decodeWith = [](const JpegRows* rows, const std::vector<uint8_t>& jpeg) {
    UseJpegRows(rows);
    CPicture pic;
    Outcome o{DecodeJpeg(jpeg.data(), jpeg.size(), &pic), pic.GetWidth(), pic.GetHeight(), {}};
    if (pic.GetPixels()) o.pixels = Pixels(pic);
    return o;
  };

  // Photographs and hard synthetic edges at every layout, odd sizes, with and
  // without restart markers; a stream of extreme coefficients and 16-bit
  // quantisers whose arithmetic wraps.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> streams;
  std::vector<uint32_t> synthetic;
  for (int y = 0; y < 37; ++y)
    for (int x = 0; x < 75; ++x) synthetic.push_back((x / 5 + y / 3) % 2 ? Rgb(255, 0, 255) : Rgb(0, 255, x * 3));
  const int layouts[4][2] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};
  for (int quality : {50, 90, 100}) {
    for (const auto& layout : layouts) {
      testsupport::JpegOptions options;
      options.quality = quality;
      options.lumaH = layout[0];
      options.lumaV = layout[1];
      options.restartInterval = quality == 90 ? 2 : 0;
      const std::string name = "q" + std::to_string(quality) + " " + std::to_string(layout[0]) + "x" + std::to_string(layout[1]);
      streams.push_back({"photo " + name, testsupport::EncodeJpeg(testsupport::PhotoLikePicture(203, 141, 4), 203, 141, options)});
      streams.push_back({"synthetic " + name, testsupport::EncodeJpeg(synthetic, 75, 37, options)});
    }
  }
  JpegStream extreme;
  extreme.width = 24;
  extreme.height = 16;
  extreme.lumaH = 2;
  extreme.lumaV = 2;
  extreme.wideQuant = true;
  extreme.quant[0].assign(64, 40000);
  extreme.quant[1].assign(64, 300);
  for (int mcu = 0; mcu < 2; ++mcu) {
    for (int b = 0; b < 4; ++b) extreme.blocks.push_back({{0, 1000 - 600 * b}, {1, -1023}, {9, 700}, {63, 1023}});
    extreme.blocks.push_back({{0, -1000}, {2, 511}});
    extreme.blocks.push_back({{0, 1000}, {35, -300}});
  }
  streams.push_back({"extreme", WriteJpegStream(extreme)});

  std::mt19937 rng(17);
  for (const auto& [name, jpeg] : streams) {
    const Outcome plain = decodeWith(&ScalarJpegRows(), jpeg);
    ASSERT_EQ(plain.result, 1) << name;
    for (const JpegRows* rows : vectors) EXPECT_TRUE(decodeWith(rows, jpeg) == plain) << name;
    // Damaged copies: flipped bits, stray marker bytes, cut streams. Whatever
    // each leaves in the picture, every version leaves the same.
    for (int m = 0; m < 12; ++m) {
      std::vector<uint8_t> damaged = jpeg;
      const size_t at = jpeg.size() / 4 + rng() % (jpeg.size() * 3 / 4);
      if (m % 3 == 0) damaged[at] ^= uint8_t(1u << (rng() % 8));
      if (m % 3 == 1) damaged[at] = 0xFF;
      if (m % 3 == 2) damaged.resize(at);
      const Outcome reference = decodeWith(&ScalarJpegRows(), damaged);
      for (const JpegRows* rows : vectors) EXPECT_TRUE(decodeWith(rows, damaged) == reference) << name << " damage " << m;
    }
  }
}

}  // namespace
