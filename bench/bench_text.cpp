// libs: game_text
// Printing a full message window: four lines of 30 two-byte characters at
// size 24 with a shadow. Cold: every print misses the line cache (the colour
// changes), so each line is rasterised and reduced; warm: the lines are
// cached and only drawn. And the load of a text table of 1 MB (about
// 130,000 tokens) from its file, the load of one of 60 MiB with the memory
// it takes at its peak and once loaded, and the settings look-up of a key.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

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

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"), 0 when unknown.
double StatusBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.compare(0, key.size(), key) == 0) return std::stod(line.substr(key.size())) * 1024;
  return 0;
}
// Starts the peak resident size of the process afresh at the present one.
void ResetPeakResident() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

// A table of 60 MiB: lines of a key and a value as in the 1 MB table
// (argument 0), or tokens of one byte each, the most tokens a file of its
// size can have (1). The counters give the memory the load took at its
// peak and what the loaded table keeps, each as a multiple of the file's size.
void BM_TextTableLoad60MB(benchmark::State& state) {
  testsupport::TempGameFolder folder;
  constexpr size_t kSize = size_t(60) << 20;
  std::string text;
  text.reserve(kSize + 32);
  for (int i = 0; text.size() < kSize; ++i) text += state.range(0) == 0 ? "key" + std::to_string(i) + ",1\r\n" : "a ";
  folder.Write("chart/chart1.xtx", text);
  const double fileBytes = double(text.size());
  text = std::string();
  double peak = 0, kept = 0;
  int32_t tokens = 0;
  for (auto _ : state) {
    const double before = StatusBytes("VmRSS");
    ResetPeakResident();
    CTextTable table;
    table.Load("chart\\chart1.xtx", 0);
    tokens = table.GetCount();
    benchmark::DoNotOptimize(tokens);
    peak = StatusBytes("VmHWM") - before;
    kept = StatusBytes("VmRSS") - before;
  }
  state.counters["tokens"] = tokens;
  state.counters["peak_x_file"] = peak / fileBytes;
  state.counters["kept_x_file"] = kept / fileBytes;
  state.SetBytesProcessed(state.iterations() * int64_t(fileBytes));
}
BENCHMARK(BM_TextTableLoad60MB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// A settings look-up: the keys of a screen's table of 400 keys, each asked
// for without regard to case as the settings holder asks.
void BM_TextTableFindKey(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 400; ++i) text += "settingKey" + std::to_string(i) + "," + std::to_string(i) + "\r\n";
  CTextTable table;
  table.Tokenize(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  std::vector<std::string> asked;
  for (int i = 0; i < 400; i += 7) asked.push_back("SETTINGKEY" + std::to_string(i));
  for (auto _ : state) {
    for (const std::string& key : asked) benchmark::DoNotOptimize(table.FindKey(key.c_str(), 1));
  }
  state.SetItemsProcessed(state.iterations() * int64_t(asked.size()));
}
BENCHMARK(BM_TextTableFindKey)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
