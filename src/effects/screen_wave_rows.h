// The screen wave's row: each pixel of a screen row mixed with the one o
// columns on, before the pass changes that one: 5/8 of each byte of the
// pixel plus 3/8 of the other's, each rounded down. The plain loop defines
// the result; the AVX2 form beside it gives the same bytes, and the fastest
// form the processor runs is chosen once.
#pragma once

#include <cstdint>

// |o| below width.
using ScreenWaveRowKernel = void (*)(uint32_t* row, int width, int o);

ScreenWaveRowKernel PlainScreenWaveRow();
// The AVX2 version, or null when the processor has none.
ScreenWaveRowKernel Avx2ScreenWaveRow();
// The fastest version available.
ScreenWaveRowKernel FastestScreenWaveRow();
