// The demo game: a small sample game folder written from code with the test
// support writers (settings, tables, compiled scripts and pictures). The
// run command, the screenshot script and the end-to-end test play it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "demo/demo_text.h"

namespace demo {

// The start screen's colour (0x00RRGGBB), the screen of the first frame.
constexpr uint32_t kStartColour = 0x00182860;
// The frame time the demo's settings give, in milliseconds.
constexpr int kFrameTime = 33;
// The centre of the ring that spreads over the river: on the water between
// the two figures, above the message window (whose top is at y 400).
constexpr int kRingX = 400, kRingY = 345;

// Writes the whole game under root (created when missing), its words in the
// language given: Japanese for game-sjis, Chinese for game-gb. False when a
// file could not be written; the reason goes to stderr.
bool WriteDemoGame(const std::string& root, Language language = Language::kJapanese);

// The story's lines in the order of its script (each branch's in turn): the
// id of the message, who says it, with the speaker's voice, and its text (in
// the language's encoding, as demo_text.h has it).
enum class Speaker { kNone, kHaru, kYuki };
struct StoryLine {
  int32_t message = 0;
  Speaker speaker = Speaker::kNone;
  std::string text;
};
std::vector<StoryLine> StoryLines(Language language = Language::kJapanese);

}  // namespace demo
