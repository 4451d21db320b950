// libs: game_graphics
// Loads arbitrary bytes as a DWQ picture file, keeping 8-bit palettes or not.
#include "fuzz_seeds.h"
#include "graphics/jpeg_decoder.h"
#include "graphics/picture.h"
#include "support/dwq_writer.h"
#include "support/jpeg_reference.h"

std::vector<std::vector<uint8_t>> FuzzSeeds() {
  using testsupport::DwqPicture;
  std::vector<std::vector<uint8_t>> seeds;
  DwqPicture rgb;
  rgb.width = 7;
  rgb.height = 3;
  // The three channels grow by 1, 3 and 5 a pixel without carrying into each other; the last pixel
  // is 0x143C64.
  for (int i = 0; i < 21; ++i) rgb.pixels.push_back(uint32_t(i * 0x010305));
  seeds.push_back(testsupport::WriteDwq(rgb));
  rgb.mask.assign(21, 0);
  // One opaque pixel among transparent ones: index 9 is row 1, column 2 of the 7-wide picture.
  rgb.mask[9] = 255;
  seeds.push_back(testsupport::WriteDwq(rgb));
  DwqPicture indexed;
  indexed.width = 5;
  indexed.height = 4;
  indexed.bitsPerPixel = 8;
  indexed.palette = {0x102030, 0x405060, 0xFFFFFF};
  for (int i = 0; i < 20; ++i) indexed.indices.push_back(uint8_t(i % 3));
  seeds.push_back(testsupport::WriteDwq(indexed));
  // The same object is changed and written again, so this seed keeps the palette and indices of
  // the one before.
  indexed.packedRows = true;
  indexed.mask.assign(20, 77);
  indexed.trimFromHeader = true;
  indexed.trimLeft = 1;
  seeds.push_back(testsupport::WriteDwq(indexed));
  DwqPicture jpeg;
  jpeg.jpeg = testsupport::EncodeJpeg(testsupport::PhotoLikePicture(20, 12, 1), 20, 12, {});
  jpeg.jpegWidth = 20;
  jpeg.jpegHeight = 12;
  seeds.push_back(testsupport::WriteDwq(jpeg));
  jpeg.mask.assign(240, 200);
  seeds.push_back(testsupport::WriteDwq(jpeg));
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Done once, before the first load, because a file's main part may be a JPEG.
  static bool ready = (AllocateJpegWorkArea(), true);
  (void)ready;
  std::span<const uint8_t> file(data, size);
  CPicture picture;
  picture.LoadDWQData(file, 0);
  // Loads into the same picture again, so this call also meets whatever the first one left, even
  // after a failure. Both results are ignored, as a refused file is a normal outcome here.
  picture.LoadDWQData(file, 1);
  return 0;
}
