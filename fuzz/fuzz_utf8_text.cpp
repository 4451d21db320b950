// libs: game_host
// Reads arbitrary bytes as UTF-8 text: each code point read moves on and is a
// scalar value, and the text is drawn in a face at places in and around a
// small surface, its width what the drawing advances over.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_seeds.h"
#include "host/glyph_rasterizer.h"
#include "host/text_codec.h"

std::vector<std::vector<uint8_t>> FuzzSeeds() {
  const std::string texts[] = {"AB", "\xE8\xA8\xAD\xE5\xAE\x9A", "\xE8\xBF\x99\xF0\x9F\x8C\xB8 x",
                               "\xE3\x81\x82\xE3\x81\xE3"};
  std::vector<std::vector<uint8_t>> seeds;
  for (const std::string& t : texts) seeds.emplace_back(t.begin(), t.end());
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int64_t cells = 0;
  for (size_t pos = 0; pos < size;) {
    const size_t before = pos;
    const uint32_t cp = host::NextCodePoint(text, &pos);
    if (pos <= before || pos > size || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) std::abort();
    cells += cp < 0x80 ? 1 : 2;
  }
  static std::unique_ptr<host::GlyphFont> font = host::GlyphFont::Open("WenQuanYi Zen Hei", 16, 8, 400);
  if (!font) return 0;
  if (font->Utf8Width(text) != int(std::min<int64_t>(cells * 8, INT32_MAX))) std::abort();
  std::vector<uint32_t> surface(24 * 20, 0);
  for (const int place : {-9, 0, 11}) font->DrawUtf8(text, 0xFFFFFF, surface.data(), 24, 20, place, place);
  return 0;
}
