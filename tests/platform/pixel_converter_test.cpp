// The screen-to-surface conversion: values of every format, the spans that
// each depth writes (8-pixel groups, pixel pairs, exact rows), clipping at a
// screen edge that is not a multiple of 8, and the vector kernels against the
// per-pixel loops.
#include "platform/pixel_converter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pixel_converter_rows.h"

namespace {

constexpr uint8_t kSentinel = 0xA5;
constexpr int kBorder = 64;

enum class Format { k565, k555, kBgr24, kRgb24, kPlain32, kSwapped32 };

struct FormatInfo {
  const char* name;
  int depth, bytes, rgb565, redHigh24, redHigh32;
};

FormatInfo Info(Format f) {
  switch (f) {
    case Format::k565: return {"565", 16, 2, 1, 1, 1};
    case Format::k555: return {"555", 16, 2, 0, 1, 1};
    case Format::kBgr24: return {"bgr24", 24, 3, 1, 1, 1};
    case Format::kRgb24: return {"rgb24", 24, 3, 1, 0, 1};
    case Format::kPlain32: return {"plain32", 32, 4, 1, 1, 1};
    case Format::kSwapped32: return {"swapped32", 32, 4, 1, 1, 0};
  }
  return {};
}

// A locked surface as the display hands it out: rows with padding after
// them (pitch larger than a row) and sentinel bytes around the whole block.
struct Surface {
  Surface(int w, int h, int bytesPerPixel)
      : width(w), height(h), bytes(bytesPerPixel), pitch(((w * bytesPerPixel + 3) & ~3) + 12),
        memory(size_t(kBorder) * 2 + size_t(pitch) * h, kSentinel) {}
  uint8_t* Pixels() { return memory.data() + kBorder; }
  const uint8_t* At(int x, int y) const { return memory.data() + kBorder + y * pitch + x * bytes; }
  // Whether any byte outside the listed pixels moved.
  bool UntouchedExcept(int y, int x0, int x1) const {
    for (size_t i = 0; i < memory.size(); ++i) {
      long off = long(i) - kBorder;
      bool inside = off >= 0 && off < long(pitch) * height && off / pitch == y && off % pitch >= x0 * bytes &&
                    off % pitch < x1 * bytes;
      if (!inside && memory[i] != kSentinel) return false;
    }
    return true;
  }
  int width, height, bytes, pitch;
  std::vector<uint8_t> memory;
};

std::vector<uint8_t> Bytes(std::initializer_list<int> list) { return std::vector<uint8_t>(list.begin(), list.end()); }

std::vector<uint8_t> PixelBytes(const Surface& s, int x, int y) {
  return std::vector<uint8_t>(s.At(x, y), s.At(x, y) + s.bytes);
}

// The surface bytes of one screen pixel, from the channel formulas.
std::vector<uint8_t> Expected(Format f, uint32_t p) {
  uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  uint32_t v;
  switch (f) {
    case Format::k565: v = (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3); return Bytes({int(v & 0xFF), int(v >> 8)});
    case Format::k555: v = (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3); return Bytes({int(v & 0xFF), int(v >> 8)});
    case Format::kBgr24: return Bytes({int(b), int(g), int(r)});
    case Format::kRgb24: return Bytes({int(r), int(g), int(b)});
    case Format::kPlain32: return Bytes({int(b), int(g), int(r), int(p >> 24)});
    case Format::kSwapped32: return Bytes({int(r), int(g), int(b), 0});
  }
  return {};
}

CPixelConverter ConverterFor(Format f) {
  FormatInfo info = Info(f);
  CPixelConverter c;
  c.SetRgb565(info.rgb565);
  c.SetRedHigh24(info.redHigh24);
  c.SetRedHigh32(info.redHigh32);
  return c;
}

struct ValueCase {
  Format format;
  uint32_t pixel;
  std::vector<uint8_t> bytes;
};

TEST(PixelConverter, ValuesOfEveryFormat) {
  const ValueCase cases[] = {
      {Format::k565, 0x00FF8040, Bytes({0x08, 0xFC})},
      {Format::k555, 0x00FF8040, Bytes({0x08, 0x7E})},
      {Format::k565, 0x00FFFFFF, Bytes({0xFF, 0xFF})},
      {Format::k555, 0x00FFFFFF, Bytes({0xFF, 0x7F})},
      {Format::k565, 0xFFFFFFFF, Bytes({0xFF, 0xFF})},
      {Format::k555, 0xFFFFFFFF, Bytes({0xFF, 0x7F})},
      {Format::k565, 0xFF000000, Bytes({0x00, 0x00})},
      {Format::k555, 0x00070307, Bytes({0x00, 0x00})},  // below every step
      {Format::k565, 0x00000400, Bytes({0x20, 0x00})},  // green keeps 6 bits
      {Format::k555, 0x00000400, Bytes({0x00, 0x00})},  // and 5 here
      {Format::kBgr24, 0x00123456, Bytes({0x56, 0x34, 0x12})},
      {Format::kRgb24, 0x00123456, Bytes({0x12, 0x34, 0x56})},
      {Format::kBgr24, 0xFFFFFFFF, Bytes({0xFF, 0xFF, 0xFF})},
      {Format::kRgb24, 0xEE000000, Bytes({0x00, 0x00, 0x00})},
      {Format::kSwapped32, 0x00123456, Bytes({0x12, 0x34, 0x56, 0x00})},
      {Format::kSwapped32, 0xAB123456, Bytes({0x12, 0x34, 0x56, 0x00})},
      {Format::kSwapped32, 0xFFFFFFFF, Bytes({0xFF, 0xFF, 0xFF, 0x00})},
      {Format::kPlain32, 0x00123456, Bytes({0x56, 0x34, 0x12, 0x00})},
      {Format::kPlain32, 0xAB123456, Bytes({0x56, 0x34, 0x12, 0xAB})},  // the plain copy keeps the spare byte
      {Format::kPlain32, 0x00000000, Bytes({0x00, 0x00, 0x00, 0x00})},
  };
  for (const ValueCase& c : cases) {
    FormatInfo info = Info(c.format);
    SCOPED_TRACE(std::string(info.name) + " pixel " + std::to_string(c.pixel));
    std::vector<uint32_t> screen(16 * 3, c.pixel);
    Surface s(16, 3, info.bytes);
    CPixelConverter conv = ConverterFor(c.format);
    conv.SetSource(screen.data(), 16 * 4, 16, 3);
    conv.SetDestination(s.Pixels(), s.pitch);
    conv.Convert(info.depth, 5, 1, 1, 1);
    EXPECT_EQ(PixelBytes(s, 5, 1), c.bytes);
  }
}

// Distinct pixels with every byte in use, spare byte included.
uint32_t Pattern(int x, int y) {
  uint32_t v = uint32_t(x * 2654435761u) ^ uint32_t(y * 40503u);
  return v ^ (v >> 13) ^ 0x5A000000u;
}

std::vector<uint32_t> PatternScreen(int w, int h) {
  std::vector<uint32_t> screen(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) screen[size_t(y) * w + x] = Pattern(x, y);
  return screen;
}

// What each depth covers of the rectangle (x, w) on a row of the given width.
void CoveredSpan(Format f, int x, int w, int width, int& x0, int& x1) {
  switch (f) {
    case Format::kPlain32: x0 = x; x1 = x + w; break;
    case Format::kSwapped32: x0 = x & ~1; x1 = std::min(x0 + ((w + (x & 1) + 1) & ~1), width); break;
    default: x0 = x & ~7; x1 = std::min(x0 + 8 * (((x & 7) + w + 7) / 8), width); break;
  }
}

// Converts (x, 1, w, 1) and checks that exactly the covered span of row 1
// changed, each pixel to its own value.
void CheckSpan(Format f, int width, int x, int w) {
  FormatInfo info = Info(f);
  SCOPED_TRACE(std::string(info.name) + " x " + std::to_string(x) + " w " + std::to_string(w) + " of " +
               std::to_string(width));
  std::vector<uint32_t> screen = PatternScreen(width, 3);
  Surface s(width, 3, info.bytes);
  CPixelConverter conv = ConverterFor(f);
  conv.SetSource(screen.data(), width * 4, width, 3);
  conv.SetDestination(s.Pixels(), s.pitch);
  conv.Convert(info.depth, x, 1, w, 1);
  int x0, x1;
  CoveredSpan(f, x, w, width, x0, x1);
  for (int px = x0; px < x1; ++px) ASSERT_EQ(PixelBytes(s, px, 1), Expected(f, Pattern(px, 1))) << "pixel " << px;
  EXPECT_TRUE(s.UntouchedExcept(1, x0, x1));
}

const Format kAllFormats[] = {Format::k565,     Format::k555,     Format::kBgr24,
                              Format::kRgb24,   Format::kPlain32, Format::kSwapped32};

TEST(PixelConverter, SpansAtEveryPositionOfAGroup) {
  for (Format f : kAllFormats)
    for (int x = 0; x < 16; ++x)
      for (int w = 1; x + w <= 32 && w <= 17; ++w) CheckSpan(f, 32, x, w);
}

TEST(PixelConverter, WidenedSpansOfTheExamples) {
  int x0, x1;
  CoveredSpan(Format::k565, 13, 2, 800, x0, x1);
  EXPECT_EQ(x0, 8);
  EXPECT_EQ(x1, 16);
  CoveredSpan(Format::kSwapped32, 3, 2, 800, x0, x1);
  EXPECT_EQ(x0, 2);
  EXPECT_EQ(x1, 6);
  CheckSpan(Format::k565, 800, 13, 2);
  CheckSpan(Format::kSwapped32, 800, 3, 2);
}

// A screen width that is not a multiple of 8 (or odd, for the pairs): the
// widened span stops at the row's end instead of reading and writing past it.
TEST(PixelConverter, WidenedSpanStopsAtTheScreenEdge) {
  for (Format f : kAllFormats) {
    CheckSpan(f, 21, 17, 4);
    CheckSpan(f, 21, 20, 1);
    CheckSpan(f, 21, 0, 21);
    CheckSpan(f, 5, 3, 2);
  }
}

TEST(PixelConverter, RectangleOutsideTheScreenIsCutToIt) {
  for (Format f : kAllFormats) {
    FormatInfo info = Info(f);
    std::vector<uint32_t> screen = PatternScreen(24, 3);
    Surface s(24, 3, info.bytes);
    CPixelConverter conv = ConverterFor(f);
    conv.SetSource(screen.data(), 24 * 4, 24, 3);
    conv.SetDestination(s.Pixels(), s.pitch);
    conv.Convert(info.depth, 20, 1, 100, 1);  // runs past the right edge
    conv.Convert(info.depth, 0, 5, 24, 4);    // below the last row
    EXPECT_TRUE(s.UntouchedExcept(1, f == Format::kPlain32 || f == Format::kSwapped32 ? 20 : 16, 24)) << info.name;
  }
}

TEST(PixelConverter, RowsFollowThePitches) {
  // Source rows padded to 40 pixels, destination rows padded as the surface is.
  const int width = 16, height = 4, sourceStride = 40;
  std::vector<uint32_t> screen(size_t(sourceStride) * height, 0xFFFFFFFFu);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) screen[size_t(y) * sourceStride + x] = Pattern(x, y);
  for (Format f : kAllFormats) {
    FormatInfo info = Info(f);
    Surface s(width, height, info.bytes);
    CPixelConverter conv = ConverterFor(f);
    conv.SetSource(screen.data(), sourceStride * 4, width, height);
    conv.SetDestination(s.Pixels(), s.pitch);
    conv.Convert(info.depth, 0, 1, width, 2);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        if (y == 1 || y == 2) {
          ASSERT_EQ(PixelBytes(s, x, y), Expected(f, Pattern(x, y))) << info.name << " " << x << "," << y;
        } else {
          ASSERT_EQ(PixelBytes(s, x, y), std::vector<uint8_t>(size_t(info.bytes), kSentinel)) << info.name;
        }
      }
    // Padding after every row and the borders stay as they were.
    for (int y = 0; y < height; ++y)
      for (int i = width * info.bytes; i < s.pitch; ++i) ASSERT_EQ(s.At(0, y)[i], kSentinel) << info.name;
  }
}

TEST(PixelConverter, OtherDepthsAndMissingBuffersChangeNothing) {
  std::vector<uint32_t> screen = PatternScreen(16, 2);
  Surface s(16, 2, 4);
  CPixelConverter conv;
  conv.SetDestination(s.Pixels(), s.pitch);
  conv.Convert(32, 0, 0, 16, 2);  // no source yet
  conv.SetSource(screen.data(), 16 * 4, 16, 2);
  for (int depth : {0, 8, 15, 31}) conv.Convert(depth, 0, 0, 16, 2);
  EXPECT_TRUE(s.UntouchedExcept(-1, 0, 0));
}

TEST(PixelConverter, ProcessorQuery) {
#if defined(__x86_64__)
  EXPECT_EQ(IsMmxPresent(), 1);  // every 64-bit x86 processor has it
#endif
  EXPECT_EQ(CPixelConverter().HasMmx(), IsMmxPresent());
}

// The vector kernels against the per-pixel loops, bit for bit, on every
// length around their step sizes and at every destination alignment.
TEST(PixelConverterRows, VectorFormsEqualThePlainLoops) {
  std::vector<uint32_t> source(900);
  uint32_t state = 12345;
  for (uint32_t& p : source) {
    state = state * 1103515245u + 12345u;
    p = state ^ (state >> 16) << 8;
  }
  source[0] = 0xFFFFFFFF;
  source[1] = 0;
  source[2] = 0x80808080;
  using pixel_rows::RowFunction;
  const pixel_rows::RowSet& plain = pixel_rows::PlainRows();
  const pixel_rows::RowSet& fast = pixel_rows::FastRows();
  const struct {
    const char* name;
    RowFunction plain, fast;
    int bytes;
  } kernels[] = {{"565", plain.to565, fast.to565, 2},
                 {"555", plain.to555, fast.to555, 2},
                 {"bgr24", plain.toBgr24, fast.toBgr24, 3},
                 {"rgb24", plain.toRgb24, fast.toRgb24, 3},
                 {"swapped32", plain.toSwapped32, fast.toSwapped32, 4}};
  for (const auto& k : kernels) {
    for (int count : {0, 1, 3, 4, 7, 8, 9, 15, 16, 17, 31, 32, 33, 47, 48, 63, 64, 65, 800, 899}) {
      for (int align = 0; align < 4; ++align) {
        std::vector<uint8_t> a(size_t(count) * k.bytes + 8, kSentinel), b = a;
        k.plain(source.data() + 1, a.data() + align, count);
        k.fast(source.data() + 1, b.data() + align, count);
        ASSERT_EQ(a, b) << k.name << " count " << count << " align " << align;
      }
    }
  }
}

}  // namespace
