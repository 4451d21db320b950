/*
 * Reads BMP headers and turns stored rows into 32-bit pixels. A caller takes the size and palette
 * from ReadBmpHeaders, then either steps through plain rows by BmpRowStride or draws packed rows
 * from a RowUnpacker; index bytes become pixels through ConvertIndexRow. The unpacker carries its
 * read position and the last row from call to call, so rows must be taken in order, none skipped.
 */
#include "graphics/bmp_decoder.h"

#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

#include "base/bytes.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;

}  // namespace

// Clears out first, so a failed read never leaves values of an earlier one. Width and bit depth
// are handed on as read; the caller checks their range.
bool ReadBmpHeaders(std::span<const uint8_t> part, bool withPalette, BmpHeaders* out) {
  *out = BmpHeaders();
  if (part.size() < kFileHeaderSize + kInfoHeaderSize) return false;
  const uint8_t* info = part.data() + kFileHeaderSize;
  int32_t height = base::LoadI32(info + 8);
  // This value has no positive counterpart in 32 bits, so negating it below would overflow.
  if (height == INT32_MIN) return false;
  out->width = base::LoadI32(info + 4);
  out->height = height < 0 ? -height : height;
  out->bitsPerPixel = base::LoadU16(info + 14);
  uint32_t colours = base::LoadU32(info + 32);
  out->size = kFileHeaderSize + kInfoHeaderSize;
  if (!withPalette) return true;
  if (colours == 0) colours = 256;
  // The count is limited first, which keeps colours * 4 small and the loop inside palette. The
  // subtraction cannot wrap, since the header bytes were checked above.
  if (colours > 256 || part.size() - out->size < colours * 4) return false;
  out->colours = int32_t(colours);
  const uint8_t* p = part.data() + out->size;
  // The third byte of an entry goes to the top channel, the reverse of ConvertBgrRowPlain, and the
  // fourth is ignored.
  for (uint32_t i = 0; i < colours; ++i, p += 4) out->palette[i] = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  out->size += colours * 4;
  return true;
}

size_t BmpRowStride(int width, int bitsPerPixel) {
  // Three pixels of 24 bits take 9 bytes, and 9 + 3 with the low two bits cleared gives 12.
  return (size_t(width) * size_t(bitsPerPixel) / 8 + 3) & ~size_t(3);
}

void ConvertBgrRowPlain(const uint8_t* row, int width, uint32_t* out) {
  for (int x = 0; x < width; ++x, row += 3) out[x] = uint32_t(row[0]) << 16 | uint32_t(row[1]) << 8 | row[2];
}

namespace {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

// Four pixels per step: sixteen bytes are read where twelve are used, so the
// steps stop while the last read still lies within the row's bytes.
__attribute__((target("ssse3"))) void Ssse3BgrRow(const uint8_t* row, int width, uint32_t* out) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
  int x = 0;
  // Sixteen bytes reach into a sixth pixel, so six must remain. A width of 10 takes steps at 0 and
  // 4 and leaves two pixels to the plain loop.
  for (; x + 6 <= width; x += 4) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 3 * size_t(x)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_shuffle_epi8(bytes, order));
  }
  ConvertBgrRowPlain(row + 3 * size_t(x), width - x, out + x);
}

using BgrRowFunction = void (*)(const uint8_t*, int, uint32_t*);
// SSSE3 is not part of every x86-64 processor, so it is asked for at run time.
BgrRowFunction FastestBgrRow() { return __builtin_cpu_supports("ssse3") ? Ssse3BgrRow : ConvertBgrRowPlain; }

#else

auto FastestBgrRow() { return ConvertBgrRowPlain; }

#endif

}  // namespace

void ConvertBgrRow(const uint8_t* row, int width, uint32_t* out) {
  static const auto fastest = FastestBgrRow();
  fastest(row, width, out);
}

void ConvertIndexRow(const uint8_t* row, int width, const uint32_t* palette, uint32_t* out) {
  for (int x = 0; x < width; ++x) out[x] = palette[row[x]];
}

// Keeps a view of the packed bytes, not a copy, so they must outlive the unpacker.
RowUnpacker::RowUnpacker(std::span<const uint8_t> packed, int width)
    : packed_(packed), previous_(size_t(width), 0) {}

// With 5 6 7 8 as the previous row, the packed bytes 9 0 2 1 give 12 6 7 9. Position and previous
// row are stored only after a whole row, so a call after a failure starts at the same row again.
bool RowUnpacker::NextRow(uint8_t* out) {
  const size_t width = previous_.size();
  const uint8_t* in = packed_.data();
  const size_t end = packed_.size();
  const uint8_t* prev = previous_.data();
  // Unpacked and XORed in one pass: a literal byte comes out XORed with the
  // previous row's, a zero run as the previous row's bytes.
  size_t x = 0, pos = pos_;
  bool whole = true;
  while (x < width) {
    if (pos >= end) {
      whole = false;
      break;
    }
    if (in[pos]) {
      // Eight literal bytes at a time while no zero is among them.
      while (x + 8 <= width && pos + 8 <= end) {
        uint64_t bytes, above;
        std::memcpy(&bytes, in + pos, 8);
        // Nonzero exactly when one of the eight bytes is zero: subtracting 1 sets a zero byte's
        // top bit, and ~bytes drops bytes that had it already. The byte loop below then goes up to
        // that zero.
        if ((bytes - 0x0101010101010101u) & ~bytes & 0x8080808080808080u) break;
        std::memcpy(&above, prev + x, 8);
        bytes ^= above;
        std::memcpy(out + x, &bytes, 8);
        x += 8;
        pos += 8;
      }
      for (; x < width && pos < end && in[pos]; ++x) out[x] = in[pos++] ^ prev[x];
      continue;
    }
    // A zero with no count after it gets a run too long for any row, so the next test refuses it.
    // A count of 0 is accepted and writes nothing.
    const size_t run = pos + 1 < end ? in[pos + 1] : width + 1;
    if (run > width - x) {
      whole = false;
      break;
    }
    std::memcpy(out + x, prev + x, run);
    pos += 2;
    x += run;
  }
  // XOR with the same bytes a second time takes the previous row out again.
  if (!whole) {
    // A row that breaks off holds what was unpacked of it, not XORed.
    for (size_t i = 0; i < x; ++i) out[i] ^= prev[i];
    return false;
  }
  pos_ = pos;
  std::memcpy(previous_.data(), out, width);
  return true;
}
