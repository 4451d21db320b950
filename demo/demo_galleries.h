// The demo game's CG and scene galleries: a CG list per speaker (the
// story's backgrounds as its CGs, the evening a variant of the morning), a
// scene of each speaker that the story marks seen as it plays it, and the
// five gallery screens' settings and pictures, drawn in code: backgrounds,
// the speakers' name cards, the lid of an unseen cell, the thumbnails and
// the digits.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "demo/demo_text.h"

namespace demo {

// The story's labels at which the two scenes start (label numbers of the
// story script).
struct GalleryScenes {
  int32_t morning = 0, river = 0;
};

// CG lists (from 1) and index (from 1) of the story's CGs, as the story's
// CG command gives them.
struct CGMark {
  int32_t list, index;
};
constexpr CGMark kCGMorning = {1, 1}, kCGEvening = {1, 2}, kCGNight = {2, 1};

// Each file of the galleries as its path in the game folder and its bytes.
std::vector<std::pair<std::string, std::vector<uint8_t>>> GalleryFiles(const GalleryScenes& scenes, const DemoText& text);

}  // namespace demo
