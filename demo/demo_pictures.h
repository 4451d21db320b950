// The demo game's pictures, drawn in code: three backgrounds (gradients,
// hills, a sun and stars), two characters with soft masks, and the message
// window, cursor and mouse pictures and the special glyphs.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "support/dwq_writer.h"

namespace demo {

class Words;

testsupport::DwqPicture MorningPark();
testsupport::DwqPicture EveningRiver();
testsupport::DwqPicture NightRoad();
// A figure of the given coat colour, 240 x 400, outside it transparent.
testsupport::DwqPicture Character(uint32_t coat, uint32_t hair);
testsupport::DwqPicture MessageWindow(int width, int height);
// Four patterns of a bouncing triangle side by side, 32 x 32 each.
testsupport::DwqPicture MessageCursor();
testsupport::DwqPicture MousePointer();
// The minigames' card sheet: 13 x 5 cells of 96 x 144 (the four suits, then
// the jokers, the back, the empty place, the highlight and the two marks).
testsupport::DwqPicture CardSheet();
// The picture the minigames play over (the CGs are kept out of them): the
// rotating-lines board, 4 x 4 tiles each of its own colour and number.
testsupport::DwqPicture PuzzlePicture();
// The rotating-lines puzzle's page of rules: the puzzle picture in its 4 x 4
// cells, the lines that turn lit, an arrow in each line's edge cell.
testsupport::DwqPicture LinesPuzzleRules();
// The minigames' exit button (four states of 80 x 32) and the picture that
// bounces over a cleared game.
testsupport::DwqPicture ExitButton();
testsupport::DwqPicture Congratulation();
// The petal sheet of the falling petals: rows of five 32-, 16- and 8-pixel
// cells, a petal turning over from cell to cell.
testsupport::DwqPicture PetalSheet();
// The 64 x 64 sparkle stamp: its blue byte is the light it adds, a four-armed
// star about the centre.
testsupport::DwqPicture SparkleStamp();
// The choice cursor: a soft bar of the given size, its patterns one under
// another, each a little stronger.
testsupport::DwqPicture ChoiceCursor(int width, int height, int patterns);
// The special glyphs (sys\spfont24): cells of 50 x 48 side by side, the
// ellipsis in the first and the three pieces of the long dash after it.
testsupport::DwqPicture SpecialGlyphs();

// The save and load screens: a full-screen background in two colours with a
// band at the top, the frame under each slot, the four looks (normal,
// pointed, clicked, disabled) side by side of a button with an up or down
// arrow, a back arrow, a tick or a cross, the overwrite warning's panel, and
// 13 digit cells (0-9, colon, slash, percent) for the save time and page.
testsupport::DwqPicture SaveLoadBackground(uint32_t top, uint32_t bottom);
testsupport::DwqPicture SlotFrame(int width, int height);
enum class ButtonMark { kUp, kDown };
testsupport::DwqPicture MarkButton(int width, int height, ButtonMark mark);
// A button's four looks side by side (normal, pointed, clicked, disabled),
// each a framed face of width x height, and the colour of the marks or words
// on each look.
testsupport::DwqPicture FramedLooks(int width, int height, const uint32_t (&faces)[4],
                                    uint32_t frame = 0xDCE1FF);
struct ButtonLooks {
  testsupport::DwqPicture picture;
  uint32_t ink[4];
};
ButtonLooks BlankButton(int width, int height);
// The digit cells in the ink given, each glyph glyphHeight rows tall from the
// cell's top (0: the cell's height less one), one column of space each side.
testsupport::DwqPicture DigitCells(int width, int height, uint32_t ink = 0xFFFFFF, int glyphHeight = 0);
// One of those glyphs (0-9, then kColonCell, kSlashCell, kPercentCell), w
// wide and glyphHeight tall, at (x0, y0).
constexpr int kColonCell = 10, kSlashCell = 11, kPercentCell = 12;
void DigitGlyph(testsupport::DwqPicture& p, int x0, int y0, int w, int glyphHeight, int cell, uint32_t ink);

// The start of the game: the logo (rings on white) and the title's
// background (a night sky over hills with a band for the menu).
testsupport::DwqPicture Logo();
testsupport::DwqPicture TitleBackground();

// The configuration screen: its background with a mark beside each volume
// row and the panels of its menus; an on/off switch (four looks side by
// side, a cross when off, a lamp when on); a menu entry with its name (plain
// or selected); a voice switch in a speaker's colour with the speaker's
// name, struck through when off; the volume bar.
testsupport::DwqPicture ConfigBackground(int rowX, int rowY, int rowStep, int rows);
testsupport::DwqPicture SwitchButton(int width, int height, bool on);
testsupport::DwqPicture ModeEntry(int width, int height, Words& words, std::string_view name, bool selected);
testsupport::DwqPicture VoiceSwitch(int width, int height, uint32_t colour, bool on, Words& words,
                                    std::string_view name);
testsupport::DwqPicture SliderBar(int width, int height);

}  // namespace demo
