// The demo game's configuration screen: its settings (the message speed and
// the five volumes with their switches, the screen, skip and auto menus, a
// voice switch for each speaker, the back button), the sample sounds the
// sliders play, and its pictures, drawn in code.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace demo {

// Each file of the configuration screen as its path in the game folder and its bytes.
std::vector<std::pair<std::string, std::vector<uint8_t>>> ConfigFiles();

}  // namespace demo
