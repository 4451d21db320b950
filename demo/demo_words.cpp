/*
 * Opens an installed font at a checked size and paints lines of text into a picture's pixels and
 * mask. Open is the one way to get an object and gives none without a font, so the measuring and
 * drawing methods use font_ unchecked. DrawCentred measures the line and passes the resulting
 * corner to Draw, which does all the painting and clipping.
 */
#include "demo/demo_words.h"

#include <cstdio>
#include <vector>

#include "host/glyph_rasterizer.h"

namespace demo {
namespace {

constexpr int kMinSize = 8, kMaxSize = 200;
constexpr uint32_t kPaper = 0, kInk = 1;

}  // namespace

const char* WordsFamily(Language language) {
  return language == Language::kChinese ? "WenQuanYi Zen Hei" : "IPAGothic";
}

std::unique_ptr<Words> Words::Open(Language language, int size, bool bold) {
  if (size < kMinSize || size > kMaxSize) {
    std::fprintf(stderr, "make-demo: words of %d pixels are outside %d..%d\n", size, kMinSize, kMaxSize);
    return nullptr;
  }
  auto font = host::GlyphFont::Open(WordsFamily(language), size, size / 2, bold ? 700 : 400);
  if (!font) {
    std::fprintf(stderr,
                 "make-demo: the font family \"%s\" is not installed; the demo's pictures need it for their "
                 "words (scripts/install-deps.sh installs it)\n",
                 WordsFamily(language));
    return nullptr;
  }
  return std::unique_ptr<Words>(new Words(std::move(font), size));
}

Words::Words(std::unique_ptr<host::GlyphFont> font, int size) : font_(std::move(font)), size_(size) {}
// Defined here, where GlyphFont is complete; the header only declares it, and unique_ptr cannot
// delete an incomplete type.
Words::~Words() = default;

int Words::Width(std::string_view utf8) const { return font_->Utf8Width(utf8); }

void Words::Draw(testsupport::DwqPicture& p, std::string_view utf8, int x, int y, uint32_t colour) {
  // The line is drawn into a sheet of its own with a margin of one size all
  // round (a glyph may reach a little outside its cell), then its ink is
  // copied into the picture and its mask.
  const int margin = size_;
  const int sheetWidth = Width(utf8) + 2 * margin, sheetHeight = 3 * size_;
  std::vector<uint32_t> sheet(size_t(sheetWidth) * size_t(sheetHeight), kPaper);
  font_->DrawUtf8(utf8, kInk, sheet.data(), sheetWidth, sheetHeight, margin, margin);
  for (int sy = 0; sy < sheetHeight; ++sy) {
    const int py = y - margin + sy;
    if (py < 0 || py >= p.height) continue;
    for (int sx = 0; sx < sheetWidth; ++sx) {
      const int px = x - margin + sx;
      if (px < 0 || px >= p.width || sheet[size_t(sy) * size_t(sheetWidth) + size_t(sx)] != kInk) continue;
      const size_t i = size_t(py) * size_t(p.width) + size_t(px);
      p.pixels[i] = colour;
      if (!p.mask.empty()) p.mask[i] = 255;
    }
  }
}

void Words::DrawCentred(testsupport::DwqPicture& p, std::string_view utf8, int x0, int y0, int x1, int y1,
                        uint32_t colour) {
  Draw(p, utf8, x0 + (x1 - x0 - Width(utf8)) / 2, y0 + (y1 - y0 - size_) / 2, colour);
}

}  // namespace demo
