// The demo game's music room: its settings, its list of the two pieces of
// the story (each shown as question marks until the story has played it) and
// its pictures, drawn in code: the background, the five transport buttons,
// the row cursor, the digits, the volume bar and the page buttons (the back
// button, which carries its word, is among the demo's word buttons).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "demo/demo_text.h"

namespace demo {

// The places of the time's digit cells (16 x 22 each, two for the minutes
// and two for the seconds, the colon between them in the background).
constexpr int kMinutePrintX = 276, kSecondPrintX = 320, kTimePrintY = 101;

// The back button's size.
constexpr int kMusicBackW = 96, kMusicBackH = 40;
// Each file of the music room as its path in the game folder and its bytes.
std::vector<std::pair<std::string, std::vector<uint8_t>>> MusicRoomFiles(const DemoText& text);

}  // namespace demo
