// The demo's pictures that carry words: the menus' buttons in four looks
// (normal, pointed, clicked, disabled) with their names, the warnings'
// panels with their questions, and the faces of the sizes they are drawn in.
#pragma once

#include <memory>
#include <string_view>

#include "demo/demo_words.h"
#include "support/dwq_writer.h"

namespace demo {

// The faces the demo's pictures are drawn in, opened once per generation.
struct WordFaces {
  std::unique_ptr<Words> large;   // the title's and extras' buttons, headings
  std::unique_ptr<Words> medium;  // the system menu, the warnings' questions, the configuration's rows
  std::unique_ptr<Words> small;   // the small buttons and the configuration's entries
  // Opens the three faces of `language`; false, the reason on stderr, when
  // its font is not installed.
  bool Open(Language language);
};

// A button of width x height per look, four looks side by side, its name
// centred on each look in that look's ink.
testsupport::DwqPicture WordButton(int width, int height, Words& words, std::string_view name);
// A warning's panel: a framed dark face with the question centred in its
// upper part, above the place of its buttons.
testsupport::DwqPicture WarningPanel(int width, int height, Words& words, std::string_view question);

}  // namespace demo
