// The stage of the screen effect tests: a screen-sized coded picture on
// layer 0 under the effect's layer, and its pixels.
#pragma once

#include <cstdint>

#include "support/effect_harness.h"

namespace screenstage {

using testsupport::CodedPixel;
using testsupport::EffectHarness;

inline void Background(EffectHarness& h) { h.ShowCodedPicture(0, 1, h.Width(), h.Height()); }
inline uint32_t Bg(int x, int y) { return CodedPixel(1, x, y); }
inline uint8_t FullMask(int, int) { return 255; }

}  // namespace screenstage
