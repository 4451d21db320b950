// libs: game_text
// Printing a full message window: four lines of 30 two-byte characters at
// size 24 with a shadow. Cold: every print misses the line cache (the colour
// changes), so each line is rasterised and reduced; warm: the lines are
// cached and only drawn. And the load of a text table of 1 MB (about
// 130,000 tokens) from its file.
#include <benchmark/benchmark.h>

#include <string>

#include "support/game_folder_fixture.h"
#include "support/text_render_fixture.h"
#include "text/text_table.h"

namespace {

std::string WindowLine(int line) {
  // 30 kanji and kana of the common ranges, different on each line.
  std::string s;
  for (int i = 0; i < 30; ++i) {
    const int code = 0x889F + (line * 37 + i * 11) % 94;
    s += char(code >> 8);
    s += char(code & 0xFF);
  }
  return s;
}

void PrintWindow(testsupport::TextRenderFixture& f, const std::string* lines, int red) {
  for (int i = 0; i < 4; ++i)
    f.writer->Print(40, 440 + 30 * i, lines[i].c_str(), 24, red, 255, 255, 1, -1, 0x000000);
}

void BM_MessageWindowCold(benchmark::State& state) {
  testsupport::TextRenderFixture f;
  const std::string lines[4] = {WindowLine(0), WindowLine(1), WindowLine(2), WindowLine(3)};
  int red = 0;
  for (auto _ : state) {
    PrintWindow(f, lines, red);
    red = (red + 1) & 0xFF;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 120);
}
BENCHMARK(BM_MessageWindowCold)->Unit(benchmark::kMicrosecond);

void BM_MessageWindowWarm(benchmark::State& state) {
  testsupport::TextRenderFixture f;
  const std::string lines[4] = {WindowLine(0), WindowLine(1), WindowLine(2), WindowLine(3)};
  PrintWindow(f, lines, 255);
  for (auto _ : state) {
    PrintWindow(f, lines, 255);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 120);
}
BENCHMARK(BM_MessageWindowWarm)->Unit(benchmark::kMicrosecond);

void BM_TextTableLoad1MB(benchmark::State& state) {
  testsupport::TempGameFolder folder;
  std::string text;
  for (int i = 0; text.size() < (size_t(1) << 20); ++i) text += "key" + std::to_string(i) + ",1\r\n";
  folder.Write("spt/big.xtx", text);
  int32_t tokens = 0;
  for (auto _ : state) {
    CTextTable table;
    table.Load("spt\\big.xtx", 0);
    tokens = table.GetCount();
    benchmark::DoNotOptimize(tokens);
  }
  state.counters["tokens"] = tokens;
  state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_TextTableLoad1MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
