// The plain screen wave row, and the choice of the fastest version.
#include "effects/screen_wave_rows.h"

namespace {

uint32_t Mix(uint32_t kept, uint32_t taken) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= ((((kept >> shift) & 0xFF) * 5 >> 3) + (((taken >> shift) & 0xFF) * 3 >> 3)) << shift;
  return out;
}

// Walks away from the pixels it reads, so that each one is read before it
// is changed.
void PlainRow(uint32_t* row, int width, int o) {
  if (o >= 0) {
    for (int x = 0; x < width - o; ++x) row[x] = Mix(row[x], row[x + o]);
  } else {
    for (int x = width - 1; x >= -o; --x) row[x] = Mix(row[x], row[x + o]);
  }
}

}  // namespace

ScreenWaveRowKernel PlainScreenWaveRow() { return PlainRow; }

ScreenWaveRowKernel FastestScreenWaveRow() {
  static const ScreenWaveRowKernel fastest = Avx2ScreenWaveRow() ? Avx2ScreenWaveRow() : PlainRow;
  return fastest;
}
