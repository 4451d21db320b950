// The pictures that some effects load from the game folder when the effect
// layers are made (the snow and petal sprite sheets, the sparkle stamp) and
// the frame files of the animation-file effect, written as coded pictures
// into a test's game folder; and what tests read back of sprite effects.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "effects/effect_layer_manager.h"
#include "support/effect_harness.h"

namespace testsupport {

class TempGameFolder;

// The effect table's object of an effect number, as its class.
template <typename T>
T& EffectObject(EffectHarness& h, int number) {
  return *static_cast<T*>(h.Facade().Manager()->GetEffect(number));
}

// The rows of a coded sheet tagged `tag` (their green byte) that the screen shows.
std::set<int> SheetRowsShown(const EffectHarness& h, int tag);

// Tags (red byte) of the coded sheets.
constexpr int kSnowSheetTag = 9;
constexpr int kPetalSheetTag = 7;

// "sys\eff_snow" (256 x 192), "sys\eff_saku" (160 x 56) and "sys\kirakira"
// (64 x 64 without mask, blue = the stamp's intensity: 255 on row 32,
// 8 less for each row away from it), the sheets with full masks.
void WriteEffectSheets(const TempGameFolder& folder);

// An animation frame file of w x h: even columns in palette entry 0
// (`colour`), odd columns in entry 1 (0x102030), stored top row first.
std::vector<uint8_t> AnimationFrameFile(int w, int h, uint32_t colour, bool zeroColourCount = false);

}  // namespace testsupport
