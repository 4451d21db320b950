// libs: game_graphics
// Decodes arbitrary bytes as the JPEG main part of a picture, once with the
// plain kernels and once with each vector version, which must agree.
#include <cstdio>
#include <cstdlib>

#include "fuzz_seeds.h"
#include "graphics/jpeg_decoder.h"
#include "graphics/jpeg_rows.h"
#include "graphics/picture.h"
#include "support/jpeg_reference.h"
#include "support/jpeg_stream_writer.h"

std::vector<std::vector<uint8_t>> FuzzSeeds() {
  std::vector<std::vector<uint8_t>> seeds;
  auto photo = testsupport::PhotoLikePicture(40, 17, 2);
  const int layouts[4][2] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};
  for (const auto& layout : layouts) {
    testsupport::JpegOptions options;
    options.quality = 80;
    options.lumaH = layout[0];
    options.lumaV = layout[1];
    options.restartInterval = layout[0] == layout[1] ? 1 : 0;
    seeds.push_back(testsupport::EncodeJpeg(photo, 40, 17, options));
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

namespace {

// What a decode by one version of the kernels leaves in a fresh picture.
struct Outcome {
  int result, width, height;
  std::vector<uint32_t> pixels;
  bool operator==(const Outcome&) const = default;
};

Outcome DecodeWith(const JpegRows* rows, const uint8_t* data, size_t size) {
  UseJpegRows(rows);
  CPicture picture;
  Outcome o{DecodeJpeg(data, size, &picture), picture.GetWidth(), picture.GetHeight(), {}};
  if (picture.GetPixels())
    o.pixels.assign(picture.GetPixels(), picture.GetPixels() + size_t(o.width) * size_t(o.height));
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (AllocateJpegWorkArea(), true);
  (void)ready;
  // The plain kernels decide; every vector version must leave the same.
  const Outcome plain = DecodeWith(&ScalarJpegRows(), data, size);
  for (const JpegRows* rows : {Sse2JpegRows(), Avx2JpegRows()}) {
    if (rows && !(DecodeWith(rows, data, size) == plain)) {
      std::fprintf(stderr, "the vector kernels decode differently\n");
      std::abort();
    }
  }
  UseJpegRows(nullptr);
  return 0;
}
