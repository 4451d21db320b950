// libs: game_text
// Reads arbitrary bytes as a bitmap font file and decodes glyphs of codes
// taken from the data and from both lead-byte ranges' edges.
#include "fuzz_seeds.h"
#include "support/mft_writer.h"
#include "text/bitmap_font.h"

std::vector<std::vector<uint8_t>> FuzzSeeds() {
  std::vector<uint8_t> levels(12 * 12);
  for (size_t i = 0; i < levels.size(); ++i) levels[i] = uint8_t(i);
  std::vector<std::vector<uint8_t>> seeds;
  for (int bits : {2, 4, 8}) {
    std::vector<uint8_t> glyph(levels);
    for (auto& v : glyph) v = uint8_t(v % (1 << bits));
    seeds.push_back(testsupport::MftFile(12, bits, {{1, glyph}, {3, glyph}}));
  }
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CBitmapFont font(std::vector<uint8_t>(data, data + size));
  const uint16_t codes[] = {0x8140, 0x8141, 0x8143, 0x813F, 0x9FFC, 0xC03F, 0xC140, 0xE040, 0xEFFF, 0xFFFF, 0x0000,
                            uint16_t(size > 1 ? data[0] << 8 | data[1] : 0x8140)};
  unsigned sum = 0;
  for (uint16_t code : codes) {
    const uint8_t* g = font.GetGlyph(code);
    for (int i = 0; i < font.GetSize() * font.GetSize(); ++i) sum += g[i];
  }
  return sum == 0xFFFFFFFFu;
}
