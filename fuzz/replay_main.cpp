// Replay driver for builds without libFuzzer: runs a target's seeds, then a
// fixed number of deterministic mutations of them (bit flips, byte changes,
// cuts, duplicated and removed ranges), so every run covers the same inputs.
// With --write-seeds <folder> it writes the seeds there as files instead, the
// starting corpus of the libFuzzer build.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_seeds.h"

namespace {

uint32_t g_state = 12345;
uint32_t Next() {
  g_state = g_state * 1103515245u + 12345u;
  return g_state >> 8;
}

std::vector<uint8_t> Mutate(std::vector<uint8_t> d) {
  int edits = 1 + int(Next() % 4);
  for (int e = 0; e < edits; ++e) {
    size_t n = d.size();
    switch (Next() % 6) {
      case 0:
        if (n) d[Next() % n] ^= uint8_t(1u << (Next() % 8));
        break;
      case 1:
        if (n) d[Next() % n] = uint8_t(Next());
        break;
      case 2:
        if (n) d.resize(Next() % n);
        break;
      case 3: {
        static const uint8_t kSpecial[] = {0x00, 0xFF, 0x7F, 0x80, 0x01, 0xFE};
        if (n) d[Next() % n] = kSpecial[Next() % sizeof kSpecial];
        break;
      }
      case 4:
        if (n) {
          size_t at = Next() % n, len = 1 + Next() % 16;
          if (at + len > n) len = n - at;
          std::vector<uint8_t> chunk(d.begin() + long(at), d.begin() + long(at + len));
          d.insert(d.begin() + long(Next() % (n + 1)), chunk.begin(), chunk.end());
        }
        break;
      case 5:
        if (n >= 4) {
          size_t at = Next() % (n - 3);
          uint32_t v = (Next() & 1) ? 0xFFFFFFFFu : (Next() % 2 ? 0x7FFFFFFFu : 0x80000000u);
          std::memcpy(&d[at], &v, 4);
        }
        break;
    }
  }
  return d;
}

int WriteSeeds(const std::vector<std::vector<uint8_t>>& seeds, const char* folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (size_t i = 0; i < seeds.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "seed-%03zu", i);
    std::ofstream out(std::filesystem::path(folder) / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(seeds[i].data()), std::streamsize(seeds[i].size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s/%s\n", folder, name);
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::strcmp(argv[1], "--write-seeds") == 0) return WriteSeeds(FuzzSeeds(), argv[2]);
  long iterations = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000;
  std::vector<std::vector<uint8_t>> seeds = FuzzSeeds();
  seeds.push_back({});
  for (const auto& s : seeds) LLVMFuzzerTestOneInput(s.data(), s.size());
  for (long i = 0; i < iterations; ++i) {
    std::vector<uint8_t> m = Mutate(seeds[Next() % seeds.size()]);
    LLVMFuzzerTestOneInput(m.data(), m.size());
  }
  std::printf("ran %zu seeds and %ld mutations\n", seeds.size(), iterations);
  return 0;
}
