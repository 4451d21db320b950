// The demo game's configuration screen: its settings (the message speed and
// the five volumes with their switches, the screen, skip and auto menus, a
// voice switch for each speaker, the back button), the sample sounds the
// sliders play, and its pictures, drawn in code.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "demo/demo_text.h"

namespace demo {

struct WordFaces;

// Each file of the configuration screen as its path in the game folder and
// its bytes, its pictures naming the rows, menus and buttons in `words`.
std::vector<std::pair<std::string, std::vector<uint8_t>>> ConfigFiles(WordFaces& faces, const ScreenWords& words);

}  // namespace demo
