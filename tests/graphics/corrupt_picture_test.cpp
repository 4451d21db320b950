// Broken DWQ files and JPEG streams: each fails the load cleanly and leaves
// the picture as it was or with what was read of the file, never a mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "base/bytes.h"
#include "graphics/jpeg_decoder.h"
#include "graphics/picture.h"
#include "support/dwq_writer.h"
#include "support/jpeg_reference.h"
#include "support/jpeg_stream_writer.h"

namespace {

using testsupport::DwqPicture;
using testsupport::WriteDwq;

// The baseline picture that ExpectRefused loads first, so its 5 x 4 size has to match the numbers
// tested there. No channel carries into the next: the last pixel is 19 * 0x030507, which gives 57,
// 95 and 133 per byte, and the last mask value is 19 * 13 = 247.
DwqPicture Masked24() {
  DwqPicture p;
  p.width = 5;
  p.height = 4;
  for (int i = 0; i < 20; ++i) p.pixels.push_back(uint32_t(i * 0x030507));
  for (int i = 0; i < 20; ++i) p.mask.push_back(uint8_t(i * 13));
  return p;
}

// Each row holds 0 1 2 0 1 2, because the width of 6 is a multiple of 3. After the XOR with the
// row above, the second and third rows are therefore a single run of six zeros each.
DwqPicture Packed8() {
  DwqPicture p;
  p.width = 6;
  p.height = 3;
  p.bitsPerPixel = 8;
  p.packedRows = true;
  p.palette = {0x112233, 0x445566, 0x778899};
  for (int i = 0; i < 18; ++i) p.indices.push_back(uint8_t(i % 3));
  p.mask.assign(18, 255);
  return p;
}

// Leaves width, height and pixels alone: the main part is the JPEG stream, and the mask has one
// byte for each of its 24 x 16 pixels.
DwqPicture JpegMasked() {
  DwqPicture p;
  p.jpeg = testsupport::EncodeJpeg(testsupport::PhotoLikePicture(24, 16, 5), 24, 16, {});
  p.jpegWidth = 24;
  p.jpegHeight = 16;
  p.mask.assign(24 * 16, 128);
  return p;
}

// Holds the JPEG work area for the whole of each test, since gtest builds a new fixture object per
// test and destroys it even after a failed assertion.
class CorruptPictureTest : public ::testing::Test {
 protected:
  CorruptPictureTest() { AllocateJpegWorkArea(); }
  ~CorruptPictureTest() override { FreeJpegWorkArea(); }

  // Loads a good picture first: a file refused before its pixels are read
  // leaves it whole, one that breaks in its pixels leaves what was read of
  // them (at the file's size, without a mask); never anything in between.
  static void ExpectRefused(const std::vector<uint8_t>& file, const std::string& what) {
    // Two pictures get the same baseline. The bad file is loaded over pic, while good stays
    // untouched for the comparison. A failed ASSERT leaves just this helper, and the caller's loop
    // goes on with its next case.
    CPicture pic, good;
    ASSERT_EQ(pic.LoadDWQData(WriteDwq(Masked24()), 0), 1);
    ASSERT_EQ(good.LoadDWQData(WriteDwq(Masked24()), 0), 1);
    EXPECT_EQ(pic.LoadDWQData(file, 0), 0) << what;
    ASSERT_EQ(pic.IsLoaded(), 1) << what;
    ASSERT_NE(pic.GetPixels(), nullptr) << what;
    const size_t n = size_t(pic.GetWidth()) * size_t(pic.GetHeight());
    // The size tests must come first: they cut the && chain short before std::equal could read
    // beyond the 20 pixels and mask bytes of good.
    const bool kept = pic.GetWidth() == 5 && pic.GetHeight() == 4 && pic.HasMask() &&
                      std::equal(pic.GetPixels(), pic.GetPixels() + n, good.GetPixels()) &&
                      std::equal(pic.GetMask(), pic.GetMask() + n, good.GetMask()) &&
                      pic.TrimRight() == good.TrimRight();
    // The baseline has a mask, so a picture without one shows that the load got as far as
    // replacing it.
    const bool partlyRead = !pic.HasMask() && !pic.HasMaskPart();
    EXPECT_TRUE(kept || partlyRead) << what;
  }
};

TEST_F(CorruptPictureTest, TruncatedAtEverySectionBoundary) {
  struct Source {
    const char* name;
    DwqPicture picture;
  } sources[] = {{"24-bit with mask", Masked24()}, {"packed 8-bit", Packed8()}, {"JPEG with mask", JpegMasked()}};
  for (const Source& s : sources) {
    std::vector<uint8_t> file = WriteDwq(s.picture);
    testsupport::DwqLayout l = testsupport::LayoutOf(s.picture);
    // The DWQ header takes 64 bytes, followed by a 14-byte BMP file header and a 40-byte info
    // header, hence 64 + 54. The cuts fall on these borders, just beside them, or inside a
    // section: maskPart + 54 + 512 is halfway through the 1024 bytes of the mask's 256-entry
    // palette.
    std::vector<size_t> cuts = {0, 1, 57, 63, 64, 64 + 14, 64 + 53, 64 + 54, l.rows, l.rows + 1, l.maskPart,
                                l.maskPart + 14, l.maskPart + 54, l.maskPart + 54 + 512, l.maskRows, l.maskRows + 1,
                                (l.maskRows + l.end) / 2, l.end - 1};
    // Palette entries take four bytes, so this cuts inside the second one. An offset of 0 stands
    // for a picture without a palette.
    if (l.palette) cuts.push_back(l.palette + 5);
    if (!s.picture.jpeg.empty()) {
      // Inside the JPEG stream: the main part's size no longer fits the file.
      for (size_t k = 2; k < s.picture.jpeg.size(); k += s.picture.jpeg.size() / 7) cuts.push_back(64 + k);
    }
    for (size_t cut : cuts) {
      // Guards the table itself: a cut at or beyond the file's size would drop nothing, and the
      // load would rightly succeed.
      ASSERT_LT(cut, file.size());
      ExpectRefused(std::vector<uint8_t>(file.begin(), file.begin() + long(cut)),
                    std::string(s.name) + " cut at " + std::to_string(cut));
    }
  }
}

// Packed rows that break off part way into storage the picture takes anew:
// the rows read show, the rest is black, whatever the memory held before (a
// freed picture of the same size comes back with its old pixels).
TEST_F(CorruptPictureTest, PackedRowsThatBreakOffLeaveTheRestOfANewPictureBlack) {
  // The width has to fit the one-byte run count, and so does kW + 1, which is written into the
  // file below.
  constexpr int kW = 200, kH = 100, kBreak = 50;
  DwqPicture p;
  p.width = kW;
  p.height = kH;
  p.bitsPerPixel = 8;
  p.packedRows = true;
  p.palette = {0x000000, 0x445566};
  p.indices.assign(size_t(kW) * kH, 1);  // the first row as it is, then runs of 200 zeros
  p.mask.assign(size_t(kW) * kH, 255);
  std::vector<uint8_t> file = WriteDwq(p);
  const testsupport::DwqLayout l = testsupport::LayoutOf(p);
  // Row 0 takes 200 literal bytes, and each later row two bytes, a zero and its count. Row 50 thus
  // starts at 200 + 2 * 49 = 298 from l.rows, and its count is at 299.
  const size_t count = l.rows + kW + 2 * (kBreak - 1) + 1;  // row kBreak's run of zeros
  // Confirms that the writer laid the rows out as computed, before the byte is overwritten.
  ASSERT_EQ(file[count], kW);
  file[count] = kW + 1;  // runs past the row

  CPicture good, dirty, pic;
  ASSERT_EQ(good.LoadDWQData(WriteDwq(p), 0), 1);
  ASSERT_EQ(dirty.LoadDWQData(WriteDwq(p), 0), 1);
  // White differs from both palette colours, so stale pixels in reused storage could not pass for
  // rows read or for black. Release comes before pic loads so that this memory is free to be
  // handed out again.
  std::fill(dirty.GetPixels(), dirty.GetPixels() + size_t(kW) * kH, 0xFFFFFFFFu);
  dirty.Release();
  EXPECT_EQ(pic.LoadDWQData(file, 0), 0);
  ASSERT_EQ(pic.IsLoaded(), 1);
  ASSERT_EQ(pic.GetWidth(), kW);
  ASSERT_EQ(pic.GetHeight(), kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const size_t i = size_t(y) * kW + x;
      // Rows 0 to 49 must match the intact load, which is 0x445566 throughout, and rows 50 to 99
      // must be exactly 0, spare byte included.
      ASSERT_EQ(pic.GetPixels()[i], y < kBreak ? good.GetPixels()[i] : 0u) << x << "," << y;
    }
}

TEST_F(CorruptPictureTest, BadFieldsOfTheDwqAndBmpParts) {
  struct Case {
    const char* what;
    DwqPicture (*source)();
    std::function<void(std::vector<uint8_t>&, const testsupport::DwqLayout&)> edit;
  };
  // Start of the BMP info header. The edits use its standard fields: width at 4, height at 8, bits
  // per pixel at 14 and colours used at 32.
  const size_t info = 64 + 14;
  // Several values are chosen for arithmetic: 0x40000000 rows times 4 wraps to 0 in 32 bits, and
  // INT32_MIN has no positive counterpart. Others pass a limit by one, such as 257 palette entries
  // for 8-bit indices or a run of 6 in a mask row 5 wide.
  const Case cases[] = {
      {"width 0", Masked24, [&](auto& f, auto&) { base::StoreI32(&f[info + 4], 0); }},
      {"negative width", Masked24, [&](auto& f, auto&) { base::StoreI32(&f[info + 4], -5); }},
      {"huge width", Masked24, [&](auto& f, auto&) { base::StoreI32(&f[info + 4], 0x7FFFFFFF); }},
      {"huge height", Masked24, [&](auto& f, auto&) { base::StoreI32(&f[info + 8], 0x40000000); }},
      {"most negative height", Masked24, [&](auto& f, auto&) { base::StoreI32(&f[info + 8], INT32_MIN); }},
      {"rows past the file", Masked24, [&](auto& f, auto&) { base::StoreI32(&f[info + 8], 4000); }},
      {"16 bits per pixel", Masked24, [&](auto& f, auto&) { base::StoreU16(&f[info + 14], 16); }},
      {"4 bits per pixel", Packed8, [&](auto& f, auto&) { base::StoreU16(&f[info + 14], 4); }},
      {"packed 24-bit rows", Masked24, [&](auto& f, auto&) { f[57] = '3'; }},
      {"257 palette entries", Packed8, [&](auto& f, auto&) { base::StoreU32(&f[info + 32], 257); }},
      {"palette count -1", Packed8, [&](auto& f, auto&) { base::StoreU32(&f[info + 32], 0xFFFFFFFF); }},
      {"palette past the file", Packed8, [&](auto& f, auto&) { base::StoreU32(&f[info + 32], 200); }},
      {"packed part size negative", Packed8, [&](auto& f, auto&) { base::StoreI32(&f[32], 10); }},
      {"packed part size huge", Packed8, [&](auto& f, auto&) { base::StoreI32(&f[32], 0x7FFFFFFF); }},
      {"packed rows run past the row", Packed8, [&](auto& f, auto& l) { f[l.rows] = 0, f[l.rows + 1] = 200; }},
      {"mask rows run past the row", Masked24, [&](auto& f, auto& l) { f[l.maskRows] = 0, f[l.maskRows + 1] = 6; }},
      {"mask palette count 300", Masked24, [&](auto& f, auto& l) { base::StoreU32(&f[l.maskPart + 14 + 32], 300); }},
      {"JPEG size negative", JpegMasked, [&](auto& f, auto&) { base::StoreI32(&f[32], -1); }},
      {"JPEG size huge", JpegMasked, [&](auto& f, auto&) { base::StoreI32(&f[32], 0x7FFFFFFF); }},
      {"JPEG size past the file", JpegMasked, [&](auto& f, auto& l) { base::StoreI32(&f[32], int32_t(l.end)); }},
      {"JPEG size 0", JpegMasked, [&](auto& f, auto&) { base::StoreI32(&f[32], 0); }},
  };
  for (const Case& c : cases) {
    DwqPicture p = c.source();
    std::vector<uint8_t> file = WriteDwq(p);
    // The layout comes from the unedited picture, so the offsets stay those of the good file
    // whatever the edit does to its fields.
    c.edit(file, testsupport::LayoutOf(p));
    ExpectRefused(file, c.what);
  }
}

// Stream edits of a known 16 x 16 4:2:0 JPEG.
TEST_F(CorruptPictureTest, JpegStreamsOutsideTheProfileOrBroken) {
  testsupport::JpegStream st;
  st.width = st.height = 16;
  st.lumaH = st.lumaV = 2;
  // One 4:2:0 unit covers the whole 16 x 16 picture: four luminance blocks, then one for each
  // chroma component.
  st.blocks = {{{0, 10}, {1, 3}}, {{0, 20}}, {{0, 30}}, {{0, 40}}, {{0, 5}}, {{0, -5}}};
  const std::vector<uint8_t> good = testsupport::WriteJpegStream(st);
  // Offsets of the 0xFF that opens each marker, so + 1 is the marker code, + 2 and + 3 the segment
  // length, and + 4 the first byte of content.
  const size_t sof = size_t(testsupport::FindJpegMarker(good, 0xC0));
  const size_t dht = size_t(testsupport::FindJpegMarker(good, 0xC4));
  const size_t sos = size_t(testsupport::FindJpegMarker(good, 0xDA));
  const size_t dqt = size_t(testsupport::FindJpegMarker(good, 0xDB));
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> edit;
  };
  // A segment length counts its own two bytes, which makes 1 impossible. Turning the frame marker
  // into 0xE1 makes it an application segment, so the scan arrives with no frame declared.
  const Case cases[] = {
      {"progressive frame", [&](auto& j) { j[sof + 1] = 0xC2; }},
      {"arithmetic-coded frame", [&](auto& j) { j[sof + 1] = 0xC9; }},
      {"12-bit samples", [&](auto& j) { j[sof + 4] = 12; }},
      {"one component", [&](auto& j) { j[sof + 9] = 1; }},
      {"width 0", [&](auto& j) { j[sof + 7] = 0, j[sof + 8] = 0; }},
      {"65535 x 65535", [&](auto& j) { j[sof + 5] = j[sof + 6] = j[sof + 7] = j[sof + 8] = 0xFF; }},
      {"luminance sampled 3 x 2", [&](auto& j) { j[sof + 11] = 0x32; }},
      {"luminance sampled 0 x 1", [&](auto& j) { j[sof + 11] = 0x01; }},
      {"chroma sampled 2 x 2", [&](auto& j) { j[sof + 14] = 0x22; }},
      {"quantisation table 4", [&](auto& j) { j[sof + 12] = 4; }},
      {"Huffman table number 2", [&](auto& j) { j[dht + 4] = 0x02; }},
      {"Huffman class 2", [&](auto& j) { j[dht + 4] = 0x20; }},
      {"Huffman counts past the segment", [&](auto& j) { j[dht + 8] = 200; }},
      {"segment length past the data", [&](auto& j) { j[dqt + 2] = 0xFF; }},
      {"segment length 1", [&](auto& j) { j[dqt + 2] = 0, j[dqt + 3] = 1; }},
      {"scan of one component", [&](auto& j) { j[sos + 4] = 1; }},
      {"no frame before the scan", [&](auto& j) { j[sof + 1] = 0xE1; }},
      {"scan data cut short", [&](auto& j) { j.resize(j.size() - 6); }},
      {"no markers at all", [&](auto& j) { j.assign(40, 0x00); }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> jpeg = good;
    c.edit(jpeg);
    CPicture direct;
    // Each stream is tried twice, straight through the decoder into an empty picture and then
    // wrapped in a DWQ file over a loaded one.
    EXPECT_EQ(DecodeJpeg(jpeg.data(), jpeg.size(), &direct), 0) << c.what;
    DwqPicture p;
    p.jpeg = jpeg;
    p.jpegWidth = p.jpegHeight = 16;
    ExpectRefused(WriteDwq(p), c.what);
  }
  // A code that no table holds within 16 bits ends the decoding.
  std::vector<uint8_t> jpeg = good;
  // A scan header for three components is 14 bytes long, so this fills the coded data and spares
  // the two-byte end marker. 0xFE is nearly all ones but, unlike 0xFF, cannot begin a marker.
  for (size_t i = sos + 14; i + 2 < jpeg.size(); ++i) jpeg[i] = 0xFE;
  CPicture pic;
  EXPECT_EQ(DecodeJpeg(jpeg.data(), jpeg.size(), &pic), 0);
  EXPECT_EQ(DecodeJpeg(good.data(), good.size(), nullptr), 0);
}

}  // namespace
