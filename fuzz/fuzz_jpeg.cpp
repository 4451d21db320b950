// libs: game_graphics
// Decodes arbitrary bytes as the JPEG main part of a picture.
#include "fuzz_seeds.h"
#include "graphics/jpeg_decoder.h"
#include "graphics/picture.h"
#include "support/jpeg_reference.h"
#include "support/jpeg_stream_writer.h"

std::vector<std::vector<uint8_t>> FuzzSeeds() {
  std::vector<std::vector<uint8_t>> seeds;
  auto photo = testsupport::PhotoLikePicture(24, 17, 2);
  const int layouts[4][2] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};
  for (const auto& layout : layouts) {
    testsupport::JpegOptions options;
    options.quality = 80;
    options.lumaH = layout[0];
    options.lumaV = layout[1];
    options.restartInterval = layout[0] == layout[1] ? 1 : 0;
    seeds.push_back(testsupport::EncodeJpeg(photo, 24, 17, options));
  }
  testsupport::JpegStream st;
  st.wideQuant = true;
  st.restartInterval = 1;
  st.width = 16;
  for (int mcu = 0; mcu < 2; ++mcu) {
    st.blocks.push_back({{0, 100}, {1, 10}, {63, -2}});
    st.blocks.push_back({{0, -40}});
    st.blocks.push_back({{0, 60}, {30, 1}});
  }
  seeds.push_back(testsupport::WriteJpegStream(st));
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (AllocateJpegWorkArea(), true);
  (void)ready;
  CPicture picture;
  DecodeJpeg(data, size, &picture);
  return 0;
}
