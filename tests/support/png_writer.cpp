/*
 * Builds a whole PNG in memory and writes it in one go. The pixels become filtered rows, the rows
 * a zlib stream of stored blocks with its checksum, and the stream the body of one IDAT chunk
 * between header and end chunks.
 */
#include "support/png_writer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace testsupport {
namespace {

// The value is inverted on entry and on return, so passing an earlier result as crc continues that
// sum over further bytes.
uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    // The subtraction makes a mask of all ones when the low bit is set and of zeros otherwise,
    // which applies the polynomial without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
  Put32(out, uint32_t(body.size()));
  // The checksum covers the type and the body but not the length, so these two are joined first.
  // The type must have four characters.
  std::vector<uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), body.begin(), body.end());
  out.insert(out.end(), typed.begin(), typed.end());
  Put32(out, Crc32(typed.data(), typed.size()));
}

}  // namespace

bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height, int stride) {
  std::vector<uint8_t> raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < width; ++x) {
      // Rows start stride pixels apart though only width are written; the top byte of a pixel is
      // dropped.
      const uint32_t p = pixels[size_t(y) * size_t(stride) + size_t(x)];
      raw.push_back(uint8_t(p >> 16));
      raw.push_back(uint8_t(p >> 8));
      raw.push_back(uint8_t(p));
    }
  }
  // zlib stream of stored blocks.
  std::vector<uint8_t> z = {0x78, 0x01};
  // A stored block has a 16-bit length, hence the limit of 65535 bytes. An 800 x 600 picture has
  // 1440600 raw bytes and takes 22 blocks. The test for at == 0 lets empty data still get its one
  // final block.
  for (size_t at = 0; at < raw.size() || at == 0;) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    const bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(uint8_t(n));
    z.push_back(uint8_t(n >> 8));
    // The length is repeated with its bits inverted, as the stored block format demands.
    z.push_back(uint8_t(~n));
    z.push_back(uint8_t(~n >> 8));
    z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + n));
    at += n;
    if (last) break;
  }
  // Adler-32 runs over the raw rows, not over the block headers, and is stored high byte first,
  // unlike the block lengths.
  uint32_t a = 1, b = 0;
  for (uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Put32(z, b << 16 | a);

  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  Put32(header, uint32_t(width));
  Put32(header, uint32_t(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB
  Chunk(file, "IHDR", header);
  Chunk(file, "IDAT", z);
  Chunk(file, "IEND", {});
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  // Closing comes first in the expression so that the file is closed even after a short write; a
  // failure on closing also gives false.
  return std::fclose(f) == 0 && ok;
}

}  // namespace testsupport
