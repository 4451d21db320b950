/*
 * Encodes and decodes through libjpeg and makes synthetic pictures to feed it. The library reports
 * a fatal error through a callback that must not return, so each wrapper calls setjmp before its
 * first use of the codec, and OnError jumps back there to release the codec and report failure by
 * the return value. Pixels are unpacked to and from three-byte RGB one row at a time.
 */
#include "support/jpeg_reference.h"

#include <csetjmp>
#include <cstdio>
#include <cmath>
#include <cstdlib>

#include <jpeglib.h>

namespace testsupport {
namespace {

// base must stay the first member: the library only knows the jpeg_error_mgr, and OnError casts
// that pointer back to the whole struct to reach the jump buffer.
struct ErrorExit {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorExit*>(info->err)->jump, 1); }
void Silent(j_common_ptr, int) {}

}  // namespace

std::vector<uint8_t> EncodeJpeg(const std::vector<uint32_t>& pixels, int width, int height, const JpegOptions& options) {
  jpeg_compress_struct c{};
  ErrorExit err{};
  c.err = jpeg_std_error(&err.base);
  err.base.error_exit = OnError;
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  std::vector<uint8_t> result;
  // The vectors are created before setjmp, since a longjmp must not skip the destructor of an
  // object made after it.
  std::vector<uint8_t> row(size_t(width) * 3);
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&c);
    std::free(out);
    return {};
  }
  jpeg_create_compress(&c);
  jpeg_mem_dest(&c, &out, &outSize);
  c.image_width = JDIMENSION(width);
  c.image_height = JDIMENSION(height);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // This call needs the input colour space already set, and it resets quality, sampling and
  // markers, so the test's options have to follow it.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, options.quality, TRUE);
  c.comp_info[0].h_samp_factor = options.lumaH;
  c.comp_info[0].v_samp_factor = options.lumaV;
  c.comp_info[1].h_samp_factor = c.comp_info[1].v_samp_factor = 1;
  c.comp_info[2].h_samp_factor = c.comp_info[2].v_samp_factor = 1;
  c.restart_interval = unsigned(options.restartInterval);
  c.write_Adobe_marker = options.adobeMarker ? TRUE : FALSE;
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    const uint32_t* src = &pixels[size_t(c.next_scanline) * size_t(width)];
    for (int x = 0; x < width; ++x) {
      row[size_t(x) * 3] = uint8_t(src[x] >> 16);
      row[size_t(x) * 3 + 1] = uint8_t(src[x] >> 8);
      row[size_t(x) * 3 + 2] = uint8_t(src[x]);
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  result.assign(out, out + outSize);
  // The memory destination allocated this buffer with malloc, and destroying the compressor does
  // not release it.
  std::free(out);
  return result;
}

bool DecodeJpegReference(const std::vector<uint8_t>& jpeg, std::vector<uint32_t>* pixels, int* width, int* height) {
  jpeg_decompress_struct d{};
  ErrorExit err{};
  d.err = jpeg_std_error(&err.base);
  err.base.error_exit = OnError;
  // Warnings about damaged data come through emit_message, not error_exit, so a stream the library
  // can patch up still decodes and returns true.
  err.base.emit_message = Silent;
  std::vector<uint8_t> row;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&d);
    return false;
  }
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&d, TRUE);
  // jpeg_read_header fills in the default decoding settings and jpeg_start_decompress acts on
  // them, so changes belong between the two.
  d.dct_method = JDCT_IFAST;
  d.do_fancy_upsampling = FALSE;
  d.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d);
  *width = int(d.output_width);
  *height = int(d.output_height);
  pixels->assign(size_t(*width) * size_t(*height), 0);
  row.resize(size_t(*width) * 3);
  while (d.output_scanline < d.output_height) {
    uint32_t* dst = &(*pixels)[size_t(d.output_scanline) * size_t(*width)];
    JSAMPROW r = row.data();
    jpeg_read_scanlines(&d, &r, 1);
    for (int x = 0; x < *width; ++x) {
      dst[x] = uint32_t(row[size_t(x) * 3]) << 16 | uint32_t(row[size_t(x) * 3 + 1]) << 8 | row[size_t(x) * 3 + 2];
    }
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return true;
}

std::vector<uint32_t> PhotoLikePicture(int width, int height, uint32_t seed) {
  std::vector<uint32_t> px(size_t(width) * size_t(height));
  uint32_t state = seed;
  auto noise = [&state]() {
    state = state * 1664525u + 1013904223u;
    // The top five bits give 0 to 31, shifted to -16 to 15; c halves that to -8 to 7. The same
    // seed starts the same sequence.
    return int(state >> 27) - 16;
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double fx = double(x) / width, fy = double(y) / height;
      double r = 128 + 100 * std::sin(fx * 6.3 + fy * 2.0);
      double g = 128 + 90 * std::cos(fy * 7.1 - fx * 1.3);
      double b = 60 + 150 * fx * fy;
      // A disc with a hard edge and a band of fine texture.
      double dx = fx - 0.6, dy = fy - 0.4;
      if (dx * dx + dy * dy < 0.03) {
        r = 240;
        g = 220 - 80 * fy;
        b = 40;
      }
      // The first 12 rows of every 64 get steps three pixels wide: at x = 3, y = 1 the step is (1
      // + 1) % 4 = 2, which adds 40 to blue.
      if (y % 64 < 12) b += ((x / 3 + y) % 4) * 20;
      auto c = [&](double v) {
        int i = int(v) + noise() / 2;
        return uint32_t(i < 0 ? 0 : (i > 255 ? 255 : i));
      };
      px[size_t(y) * size_t(width) + size_t(x)] = c(r) << 16 | c(g) << 8 | c(b);
    }
  }
  return px;
}

}  // namespace testsupport
