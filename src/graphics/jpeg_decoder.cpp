#include "graphics/jpeg_decoder.h"

#include <memory>

namespace {

struct JpegDecoder {};

std::unique_ptr<JpegDecoder> g_decoder;

}  // namespace

void AllocateJpegWorkArea() {
  if (!g_decoder) g_decoder = std::make_unique<JpegDecoder>();
}

void FreeJpegWorkArea() { g_decoder.reset(); }

int DecodeJpeg(const uint8_t*, size_t, CPicture*) { return 0; }
