// DWQ pictures with BMP main parts of each depth, with and without a mask
// part: exact pixels, alpha values and trim boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "graphics/bmp_decoder.h"
#include "graphics/jpeg_decoder.h"
#include "graphics/picture.h"
#include "graphics/picture_system.h"
#include "support/dwq_writer.h"
#include "support/game_folder_fixture.h"
#include "support/jpeg_reference.h"
#include "support/jpeg_stream_writer.h"

namespace {

using testsupport::DwqPicture;
using testsupport::WriteDwq;

std::vector<uint32_t> Gradient(int w, int h) {
  std::vector<uint32_t> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px.push_back(uint32_t((x * 37 + 3) & 0xFF) << 16 | uint32_t(y * 11 + 1) << 8 | uint32_t(x ^ y));
  return px;
}

std::vector<uint8_t> AlphaRamp(int w, int h) {
  std::vector<uint8_t> a;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) a.push_back(uint8_t((x + y) % 3 == 0 ? 0 : (x * 40 + y * 7) & 0xFF));
  return a;
}

DwqPicture Picture24(int w, int h) {
  DwqPicture p;
  p.width = w;
  p.height = h;
  p.pixels = Gradient(w, h);
  return p;
}

DwqPicture Picture8(int w, int h, bool packed) {
  DwqPicture p;
  p.width = w;
  p.height = h;
  p.bitsPerPixel = 8;
  p.packedRows = packed;
  for (int i = 0; i < 20; ++i) p.palette.push_back(uint32_t(i * 12) << 16 | uint32_t(255 - i) << 8 | uint32_t(i * 3));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.indices.push_back(uint8_t((x / 2 + y * 3) % 20 * ((x + y) % 4 != 0)));
  return p;
}

std::vector<uint32_t> PixelsOf(const CPicture& pic) {
  const uint32_t* p = pic.GetPixels();
  return std::vector<uint32_t>(p, p + size_t(pic.GetWidth()) * size_t(pic.GetHeight()));
}

std::vector<uint8_t> MaskOf(const CPicture& pic) {
  const uint8_t* m = pic.GetMask();
  return std::vector<uint8_t>(m, m + size_t(pic.GetWidth()) * size_t(pic.GetHeight()));
}

std::vector<uint32_t> Expected(const DwqPicture& p) {
  if (p.bitsPerPixel == 24) return p.pixels;
  std::vector<uint32_t> out;
  for (uint8_t i : p.indices) out.push_back(p.palette[i]);
  return out;
}

TEST(DwqLoader, EveryBmpDepthWithAndWithoutMaskGivesExactPixelsAndAlpha) {
  struct Case {
    const char* what;
    DwqPicture picture;
  } cases[] = {
      {"24-bit", Picture24(7, 5)},
      {"24-bit, width a multiple of 4", Picture24(8, 3)},
      {"8-bit", Picture8(9, 6, false)},
      {"8-bit packed", Picture8(9, 6, true)},
  };
  for (Case& c : cases) {
    for (bool withMask : {false, true}) {
      if (c.picture.packedRows && !withMask) continue;  // packed rows always come with a mask part
      SCOPED_TRACE(std::string(c.what) + (withMask ? " with mask" : ""));
      DwqPicture p = c.picture;
      if (withMask) p.mask = AlphaRamp(p.width, p.height);
      CPicture pic;
      ASSERT_EQ(pic.LoadDWQData(WriteDwq(p), 0), 1);
      EXPECT_EQ(pic.IsLoaded(), 1);
      EXPECT_EQ(pic.IsPaletteKept(), 0);
      ASSERT_EQ(pic.GetWidth(), p.width);
      ASSERT_EQ(pic.GetHeight(), p.height);
      EXPECT_EQ(PixelsOf(pic), Expected(p));
      EXPECT_EQ(pic.HasMask(), withMask ? 1 : 0);
      EXPECT_EQ(pic.HasMaskPart(), withMask ? 1 : 0);
      if (withMask) {
        EXPECT_EQ(MaskOf(pic), p.mask);
      }
    }
  }
}

TEST(DwqLoader, BmpByteOrderAndNegativeHeight) {
  // The first byte of a 24-bit pixel is red: 10 20 30 gives 0x102030.
  DwqPicture p = Picture24(1, 2);
  p.pixels = {0x102030, 0xA0B0C0};
  std::vector<uint8_t> file = WriteDwq(p);
  size_t rows = testsupport::LayoutOf(p).rows;
  EXPECT_EQ(file[rows], 0x10);
  EXPECT_EQ(file[rows + 2], 0x30);
  CPicture pic;
  ASSERT_EQ(pic.LoadDWQData(file, 0), 1);
  EXPECT_EQ(PixelsOf(pic), (std::vector<uint32_t>{0x102030, 0xA0B0C0}));
  // Rows stay in file order whatever the sign of the height.
  p.negativeHeight = true;
  CPicture flipped;
  ASSERT_EQ(flipped.LoadDWQData(WriteDwq(p), 0), 1);
  EXPECT_EQ(PixelsOf(flipped), PixelsOf(pic));
}

TEST(DwqLoader, PackedRowsUnpackAndXorWithThePreviousRow) {
  const uint8_t packed[] = {0x05, 0x00, 0x03, 0x07, 0x05, 0x00, 0x03, 0x07};
  RowUnpacker unpacker(packed, 5);
  uint8_t row[5];
  ASSERT_TRUE(unpacker.NextRow(row));
  EXPECT_EQ(std::vector<uint8_t>(row, row + 5), (std::vector<uint8_t>{5, 0, 0, 0, 7}));
  ASSERT_TRUE(unpacker.NextRow(row));
  EXPECT_EQ(std::vector<uint8_t>(row, row + 5), (std::vector<uint8_t>(5, 0)));
  EXPECT_FALSE(unpacker.NextRow(row));
  // A zero run that passes the row's end is refused.
  const uint8_t tooLong[] = {0x01, 0x00, 0x05};
  RowUnpacker bad(tooLong, 5);
  EXPECT_FALSE(bad.NextRow(row));
}

// The unpacking as the format reads: bytes of the row first, then the XOR
// with the previous row; a row that breaks off keeps what was unpacked of it.
bool PlainUnpackRow(const std::vector<uint8_t>& in, size_t* pos, std::vector<uint8_t>* previous, uint8_t* out) {
  const size_t width = previous->size();
  size_t x = 0, p = *pos;
  while (x < width) {
    if (p >= in.size()) return false;
    const uint8_t b = in[p++];
    if (b) {
      out[x++] = b;
      continue;
    }
    if (p >= in.size()) return false;
    const size_t run = in[p++];
    if (run > width - x) return false;
    std::fill_n(out + x, run, uint8_t(0));
    x += run;
  }
  *pos = p;
  for (size_t i = 0; i < width; ++i) (*previous)[i] = out[i] ^= (*previous)[i];
  return true;
}

TEST(DwqLoader, PackedRowsEqualThePlainUnpackingWhereverTheyBreakOff) {
  // Long literal stretches and short ones, zero runs of every length, and
  // data cut off or overrunning the row at every place.
  uint32_t seed = 12345;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
  for (int width : {1, 7, 8, 9, 23, 64, 203}) {
    for (int stream = 0; stream < 40; ++stream) {
      std::vector<uint8_t> packed;
      const int literalOdds = 1 + stream % 8;  // of 8: how often a byte is literal
      while (packed.size() < size_t(width) * 6) {
        if (int(next() % 8) < literalOdds) {
          packed.push_back(uint8_t(1 + next() % 255));
        } else {
          packed.push_back(0);
          packed.push_back(uint8_t(next() % uint32_t(std::min(width, 255) + (stream % 5 == 0 ? 2 : 1))));
        }
      }
      packed.resize(packed.size() - std::min<size_t>(next() % 16, packed.size()));
      RowUnpacker unpacker(packed, width);
      std::vector<uint8_t> previous(size_t(width), 0);
      size_t pos = 0;
      for (int row = 0;; ++row) {
        std::vector<uint8_t> got(size_t(width), 0xEE), want(size_t(width), 0xEE);
        const bool wanted = PlainUnpackRow(packed, &pos, &previous, want.data());
        ASSERT_EQ(unpacker.NextRow(got.data()), wanted) << width << " " << stream << " " << row;
        ASSERT_EQ(got, want) << width << " " << stream << " " << row;
        if (!wanted) break;
      }
    }
  }
}

TEST(DwqLoader, KeptPaletteHoldsIndicesAndAllSlots) {
  for (bool packed : {false, true}) {
    DwqPicture p = Picture8(6, 4, packed);
    if (packed) p.mask = AlphaRamp(6, 4);
    p.zeroColourCount = true;  // 0 colours used means 256 entries
    p.palette.resize(256);
    p.palette[255] = 0x00ABCDEF;
    CPicture pic;
    ASSERT_EQ(pic.LoadDWQData(WriteDwq(p), 1), 1);
    EXPECT_EQ(pic.IsPaletteKept(), 1);
    const uint8_t* idx = pic.GetIndexPixels();
    EXPECT_EQ(std::vector<uint8_t>(idx, idx + p.indices.size()), p.indices);
    EXPECT_EQ(pic.GetPalette()[255], 0x00ABCDEFu);
    EXPECT_EQ(pic.GetPalette()[3], p.palette[3]);
  }
  // A 24-bit file asked to keep its palette loads as 32-bit pixels.
  CPicture pic;
  ASSERT_EQ(pic.LoadDWQData(WriteDwq(Picture24(3, 3)), 1), 1);
  EXPECT_EQ(pic.IsPaletteKept(), 0);
  EXPECT_EQ(PixelsOf(pic), Gradient(3, 3));
}

TEST(DwqLoader, TrimBoxFromTheMaskOrFromTheHeader) {
  DwqPicture p = Picture8(640, 40, true);
  p.mask.assign(640 * 40, 0);
  p.mask[10 * 640 + 50] = 1;
  p.mask[12 * 640 + 20] = 200;
  p.mask[30 * 640 + 100] = 255;
  CPicture pic;
  ASSERT_EQ(pic.LoadDWQData(WriteDwq(p), 0), 1);
  EXPECT_EQ(pic.TrimLeft(), 19);
  EXPECT_EQ(pic.TrimRight(), 103);
  EXPECT_EQ(pic.TrimTop(), 9);
  EXPECT_EQ(pic.TrimBottom(), 40);

  struct Edge {
    int column;
    int right;
  } edges[] = {{638, 640}, {639, 640}, {636, 639}, {635, 638}};
  for (const Edge& e : edges) {
    p.mask.assign(640 * 40, 0);
    p.mask[e.column] = 9;
    ASSERT_EQ(pic.LoadDWQData(WriteDwq(p), 0), 1);
    EXPECT_EQ(pic.TrimRight(), e.right) << e.column;
    EXPECT_EQ(pic.TrimTop(), 0);
  }
  p.mask.assign(640 * 40, 0);
  ASSERT_EQ(pic.LoadDWQData(WriteDwq(p), 0), 1);
  EXPECT_EQ(pic.TrimLeft(), 639);
  EXPECT_EQ(pic.TrimRight(), 2);
  EXPECT_EQ(pic.TrimTop(), 39);

  p.trimFromHeader = true;
  p.trimTop = 3;
  p.trimLeft = 4;
  p.trimRightMargin = 5;
  p.trimBottomMargin = 6;
  ASSERT_EQ(pic.LoadDWQData(WriteDwq(p), 0), 1);
  EXPECT_EQ(pic.TrimLeft(), 4);
  EXPECT_EQ(pic.TrimRight(), 635);
  EXPECT_EQ(pic.TrimTop(), 3);
  EXPECT_EQ(pic.TrimBottom(), 34);
  // Margins that do not fit are kept inside the picture.
  p.trimLeft = 5000;
  p.trimBottomMargin = -20;
  ASSERT_EQ(pic.LoadDWQData(WriteDwq(p), 0), 1);
  EXPECT_EQ(pic.TrimLeft(), 640);
  EXPECT_EQ(pic.TrimRight(), 640);
  EXPECT_EQ(pic.TrimBottom(), 40);
}

// Masks of a few covered pixels each, in pictures whose widths end inside
// and on a word of eight bytes: the box is the one the plain scan of every
// mask byte gives.
TEST(DwqLoader, TrimBoxFromTheMaskEqualsThePlainScan) {
  struct Case {
    int w, h, covered;
  } cases[] = {{1, 5, 1}, {7, 3, 2}, {8, 4, 3}, {9, 9, 1}, {17, 6, 4}, {64, 3, 2}, {77, 20, 6}, {640, 12, 5}};
  uint32_t state = 12345;
  const auto next = [&state](int n) { return int((state = state * 1664525u + 1013904223u) >> 8) % n; };
  for (const Case& c : cases) {
    for (int round = 0; round < 20; ++round) {
      DwqPicture p = Picture8(c.w, c.h, true);
      p.mask.assign(size_t(c.w) * size_t(c.h), 0);
      for (int i = 0; i < c.covered; ++i) p.mask[size_t(next(c.h)) * size_t(c.w) + size_t(next(c.w))] = uint8_t(1 + next(255));
      int firstRow = -1, firstColumn = c.w, lastColumn = -1;
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
          if (!p.mask[size_t(y) * size_t(c.w) + size_t(x)]) continue;
          if (firstRow < 0) firstRow = y;
          firstColumn = std::min(firstColumn, x);
          lastColumn = std::max(lastColumn, x);
        }
      const int right = lastColumn >= c.w - 2 ? c.w : std::min(lastColumn + 3, c.w - 1);
      CPicture pic;
      ASSERT_EQ(pic.LoadDWQData(WriteDwq(p), 0), 1);
      SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " round " + std::to_string(round));
      EXPECT_EQ(pic.TrimLeft(), std::max(firstColumn - 1, 0));
      EXPECT_EQ(pic.TrimRight(), right);
      EXPECT_EQ(pic.TrimTop(), std::max(firstRow - 1, 0));
    }
  }
}

// A mask index stands for the red byte of its palette entry: the grey
// palette's as it is, any other through the look-up.
TEST(DwqLoader, MaskIndicesTakeTheRedOfTheirPaletteEntry) {
  DwqPicture p = Picture8(9, 4, true);
  p.mask = AlphaRamp(9, 4);
  for (const bool grey : {true, false}) {
    std::vector<uint8_t> file = WriteDwq(p);
    const size_t palette = testsupport::LayoutOf(p).maskPart + 54;
    if (!grey)
      for (size_t i = 0; i < 256; ++i) file[palette + 4 * i + 2] = uint8_t(255 - i);
    CPicture pic;
    ASSERT_EQ(pic.LoadDWQData(file, 0), 1);
    ASSERT_NE(pic.GetMask(), nullptr);
    for (size_t i = 0; i < p.mask.size(); ++i)
      ASSERT_EQ(pic.GetMask()[i], grey ? p.mask[i] : 255 - p.mask[i]) << grey << " at " << i;
  }
}

// The 24-bit row conversion the loader runs gives the plain form's pixels for
// every width, each row in a buffer of exactly its bytes (so that the sanitizer
// build sees any read past the row).
TEST(DwqLoader, TheRowConversionEqualsThePlainForm) {
  uint32_t state = 99;
  for (int width = 0; width <= 70; ++width) {
    std::vector<uint8_t> row(size_t(width) * 3);
    for (uint8_t& b : row) b = uint8_t((state = state * 1664525u + 1013904223u) >> 24);
    std::vector<uint32_t> fast(size_t(width) + 1, 0xDEADBEEF), plain(size_t(width) + 1, 0xDEADBEEF);
    ConvertBgrRow(row.data(), width, fast.data());
    ConvertBgrRowPlain(row.data(), width, plain.data());
    EXPECT_EQ(fast, plain) << width;
    if (width > 0) {
      EXPECT_EQ(plain[0], uint32_t(row[0]) << 16 | uint32_t(row[1]) << 8 | row[2]);
    }
  }
}

TEST(DwqLoader, LoadByNameReadsOnceUntilTheNameIsForgotten) {
  testsupport::TempGameFolder folder;
  DwqPicture p = Picture24(4, 2);
  folder.Write("dwq/bg01.dwq", WriteDwq(p));
  CPicture pic;
  ASSERT_EQ(pic.LoadDWQ("bg01"), 1);
  EXPECT_STREQ(pic.GetName(), "bg01");
  EXPECT_EQ(PixelsOf(pic), p.pixels);
  // Changing the file changes nothing until the name is forgotten.
  DwqPicture q = Picture24(2, 2);
  q.pixels = {1, 2, 3, 4};
  folder.Write("dwq/bg01.dwq", WriteDwq(q));
  ASSERT_EQ(pic.LoadDWQ("bg01"), 1);
  EXPECT_EQ(pic.GetWidth(), 4);
  pic.ForgetName();
  ASSERT_EQ(pic.LoadDWQ("bg01"), 1);
  EXPECT_EQ(PixelsOf(pic), q.pixels);
  // Other folders and sub-folders of names.
  folder.Write("other/sys/cursor.dwq", WriteDwq(p));
  ASSERT_EQ(pic.LoadDWQ("sys\\cursor", 0, "other"), 1);
  EXPECT_EQ(PixelsOf(pic), p.pixels);
}

TEST(DwqLoader, MissingPictureKeepsThePictureAndShowsTheBoxOnlyInDebugMode) {
  testsupport::TempGameFolder folder;
  testsupport::RecordedBoxes boxes;
  folder.Write("dwq/bg01.dwq", WriteDwq(Picture24(4, 2)));
  CPicture pic;
  ASSERT_EQ(pic.LoadDWQ("bg01"), 1);
  EXPECT_EQ(pic.LoadDWQ("nothere"), 0);
  EXPECT_TRUE(boxes.boxes.empty());
  // The previous pixels stay; asking again fails again.
  EXPECT_EQ(pic.IsLoaded(), 1);
  EXPECT_EQ(PixelsOf(pic), Gradient(4, 2));
  EXPECT_EQ(pic.LoadDWQ("nothere"), 0);

  SetMissingPictureMessage(1);
  EXPECT_EQ(pic.LoadDWQ("nothere"), 0);
  SetMissingPictureMessage(0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "nothere");
  EXPECT_EQ(boxes.boxes[0].caption, "LOAD DWQ ERROR File Not Found");
}

// A JPEG the decoder refuses before it reads any pixel (a progressive one)
// leaves the picture as it was; one whose scan breaks keeps the blocks read
// before the break at the file's size, black after it. Either way the name is
// forgotten, so that asking again reads the file again.
TEST(DwqLoader, ARefusedJpegKeepsThePictureAndABrokenScanKeepsWhatWasRead) {
  AllocateJpegWorkArea();
  testsupport::TempGameFolder folder;
  folder.Write("dwq/bg01.dwq", WriteDwq(Picture24(4, 2)));
  const std::vector<uint32_t> photo = testsupport::PhotoLikePicture(32, 32, 3);
  DwqPicture jpeg;
  jpeg.jpeg = testsupport::EncodeJpeg(photo, 32, 32, {});
  jpeg.jpegWidth = jpeg.jpegHeight = 32;
  folder.Write("dwq/whole.dwq", WriteDwq(jpeg));
  CPicture reference;
  ASSERT_EQ(reference.LoadDWQ("whole"), 1);

  DwqPicture progressive = jpeg;
  progressive.jpeg[size_t(testsupport::FindJpegMarker(jpeg.jpeg, 0xC0)) + 1] = 0xC2;
  folder.Write("dwq/progressive.dwq", WriteDwq(progressive));
  CPicture pic;
  ASSERT_EQ(pic.LoadDWQ("bg01"), 1);
  EXPECT_EQ(pic.LoadDWQ("progressive"), 0);
  EXPECT_EQ(pic.IsLoaded(), 1);
  EXPECT_EQ(pic.GetWidth(), 4);
  EXPECT_EQ(PixelsOf(pic), Gradient(4, 2));
  EXPECT_STREQ(pic.GetName(), "");

  DwqPicture broken = jpeg;
  const size_t scan = size_t(testsupport::FindJpegMarker(jpeg.jpeg, 0xDA));
  broken.jpeg.resize(scan + (jpeg.jpeg.size() - scan) * 2 / 5);
  folder.Write("dwq/broken.dwq", WriteDwq(broken));
  EXPECT_EQ(pic.LoadDWQ("broken"), 0);
  ASSERT_EQ(pic.IsLoaded(), 1);
  ASSERT_EQ(pic.GetWidth(), 32);
  ASSERT_EQ(pic.GetHeight(), 32);
  EXPECT_EQ(pic.HasMask(), 0);
  const std::vector<uint32_t> read = PixelsOf(pic), whole = PixelsOf(reference);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(read[size_t(y * 32 + x)], whole[size_t(y * 32 + x)]) << x << "," << y;
  for (int y = 24; y < 32; ++y)
    for (int x = 24; x < 32; ++x) ASSERT_EQ(read[size_t(y * 32 + x)] & 0xFFFFFF, 0u) << x << "," << y;
  EXPECT_EQ(pic.LoadDWQ("bg01"), 1);
  EXPECT_EQ(PixelsOf(pic), Gradient(4, 2));
  FreeJpegWorkArea();
}

TEST(Picture, SizedPicturesAndResize) {
  CPicture pic(10, 4, 1);
  EXPECT_EQ(pic.IsLoaded(), 1);
  EXPECT_EQ(pic.HasMask(), 1);
  ASSERT_NE(pic.GetMask(), nullptr);
  EXPECT_EQ(uintptr_t(pic.GetPixels()) % 64, 0u);
  EXPECT_EQ(uintptr_t(pic.GetMask()) % 64, 0u);
  Rect r;
  pic.GetRect(r);
  EXPECT_EQ(r.right, 10);
  EXPECT_EQ(r.bottom, 4);
  EXPECT_EQ(pic.TrimRight(), 10);

  // Smaller: the storage stays; larger: new storage and a mask that fits.
  uint32_t* before = pic.GetPixels();
  ASSERT_EQ(pic.Resize(5, 5), 1);
  EXPECT_EQ(pic.GetPixels(), before);
  EXPECT_EQ(pic.TrimBottom(), 5);
  ASSERT_EQ(pic.Resize(40, 30), 1);
  pic.GetPixels()[40 * 30 - 1] = 7;
  pic.GetMask()[40 * 30 - 1] = 7;
  Size s;
  pic.GetSize(s);
  EXPECT_EQ(s.cx, 40);
  EXPECT_EQ(s.cy, 30);
  EXPECT_EQ(pic.Resize(0, 5), 0);
  EXPECT_EQ(pic.Resize(kMaxPictureSide + 1, 1), 0);

  pic.Release();
  EXPECT_EQ(pic.IsLoaded(), 0);
  EXPECT_EQ(pic.HasMask(), 0);
  EXPECT_EQ(pic.GetPixels(), nullptr);
}

}  // namespace
