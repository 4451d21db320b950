// libs: game_text
// Lays out arbitrary bytes with the '#' markup: the first four bytes choose
// the font size, spacing and printed range; the rest is the text. Lines go to
// a recorder and to the real font renderer.
#include <algorithm>
#include <memory>
#include <string>

#include "fuzz_seeds.h"
#include "support/recording_line_renderer.h"
#include "support/text_render_fixture.h"

using testsupport::CodeText;

std::vector<std::vector<uint8_t>> FuzzSeeds() {
  const std::string texts[] = {
      // "あ#改い#赤う#〔１注〕え"
      CodeText({24, 0, 0, 4, 0x82A0, '#', 0x89FC, 0x82A2, '#', 0x90D4, 0x82A4, '#', 0x816B, 0x8250, 0x928D, 0x816C,
                0x82A6}),
      // "#姓#名#花#３#心―――……ABCｱ\r\n"
      CodeText({16, 2, 1, 9, '#', 0x90A9, '#', 0x96BC, '#', 0x89D4, '#', 0x8252, '#', 0x9053, 0x815C, 0x815C, 0x815C,
                0x8163, 0x8163, 'A', 'B', 'C', 0xB1, '\r', '\n', 0x82A0}),
      CodeText({64, 200, 0, 255, '#', 0x816B, 0x8251, 'x', '\r', '\n', '#', 0x95C9, 0x82A0, '#'}),
  };
  std::vector<std::vector<uint8_t>> seeds;
  for (const auto& t : texts) seeds.emplace_back(t.begin(), t.end());
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto fixture = std::make_unique<testsupport::TextRenderFixture>();
  if (size < 4) return 0;
  const int fontSize = data[0] % 80 - 4;
  const int spacing = int(int8_t(data[1])) / 2;
  const int first = data[2] % 40 - 4, count = data[3];
  // The text in a block of its own size, so that a read past its end is caught.
  auto text = std::make_unique<char[]>(size - 4 + 1);
  std::copy(data + 4, data + size, text.get());
  text[size - 4] = 0;
  testsupport::RecordingLineRenderer recorder;
  CTextWriter(&recorder).PrintRange(first, count, 0, 0, text.get(), fontSize, -1, -1, -1, spacing, -1, -1);
  CTextWriter& writer = *fixture->writer;
  writer.PrintRange(first, count, int(data[1]) * 4 - 200, int(data[2]) * 3 - 100, text.get(), fontSize, 255, 0, 0,
                    spacing, -1, data[3] & 1 ? -1 : 0x00FF00);
  writer.PrintClipped(first, count % 70, 700, 580, text.get(), fontSize, -1, 5, -1, spacing, 30, 0);
  return 0;
}
