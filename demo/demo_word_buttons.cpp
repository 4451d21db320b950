/*
 * Draws words onto the demo's blank buttons and warning panels, and opens the three sizes of
 * lettering used for them.
 */
#include "demo/demo_word_buttons.h"

#include "demo/demo_drawing.h"
#include "demo/demo_pictures.h"

namespace demo {
namespace {

constexpr int kLarge = 22, kMedium = 20, kSmall = 16;

}  // namespace

// Each size is tried only if the one before it opened, so a non-null small means all three are
// ready.
bool WordFaces::Open(Language language) {
  large = Words::Open(language, kLarge, true);
  medium = large ? Words::Open(language, kMedium, true) : nullptr;
  small = medium ? Words::Open(language, kSmall, true) : nullptr;
  return small != nullptr;
}

testsupport::DwqPicture WordButton(int width, int height, Words& words, std::string_view name) {
  ButtonLooks looks = BlankButton(width, height);
  for (int look = 0; look < 4; ++look)
    words.DrawCentred(looks.picture, name, look * width, 0, (look + 1) * width, height, looks.ink[look]);
  // A member is not moved out implicitly on return, hence the move.
  return std::move(looks.picture);
}

testsupport::DwqPicture WarningPanel(int width, int height, Words& words, std::string_view question) {
  testsupport::DwqPicture p = Blank(width, height, true);
  Box(p, 0, 0, width, height, Rgb(250, 230, 150), 255);
  Box(p, 4, 4, width - 4, height - 4, Rgb(40, 30, 60), 230);
  // The question is centred in the upper part, down to row 80 of a panel 140 high, which leaves
  // the rest free of words.
  words.DrawCentred(p, question, 4, 4, width - 4, height * 4 / 7, Rgb(250, 240, 210));
  return p;
}

}  // namespace demo
