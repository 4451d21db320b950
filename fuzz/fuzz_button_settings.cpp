// libs: game_ui
// Builds buttons, a group, a state button and a menu from arbitrary settings
// text (sizes, counts, speeds, types, sources and positions of any value) and
// drives them for some frames with input taken from the same bytes, printing
// every frame onto a small screen.
#include <memory>
#include <string>

#include "fuzz_seeds.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "host/message_box.h"
#include "text/text_table.h"
#include "ui/button_group.h"
#include "ui/input_state.h"
#include "ui/keyboard_state.h"
#include "ui/menu.h"
#include "ui/mouse_state.h"
#include "ui/number_display.h"
#include "ui/state_button.h"

std::vector<std::vector<uint8_t>> FuzzSeeds() {
  // The values include edge cases: a pattern count and speeds of 0, a negative source and one far
  // outside the 48 x 40 picture.
  const std::string a =
      "b1SizeX,20\r\nb1SizeY,10\r\nb1AnimePattern1,4\r\nb1AnimeSpeed1,2\r\nb1AnimeType1,8\r\nb1PrintMode,2\r\n"
      "b2AnimePattern2,0\r\nb2AnimeSpeed2,0\r\nb2TateYoko,1\r\nb3PicSrcX1,-40\r\nb3checkPicX,99999\r\n"
      "m1Button1SizeX,30\r\nm1Button1ClickTime,0\r\ns1AnimeType1,4\r\ns1AnimePattern1,1\r\n"
      "b1AccelKey1,A\r\n\x01\x10\x20\x30\x40\x50";
  return {std::vector<uint8_t>(a.begin(), a.end())};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The handler answers 1 at once, so no message box can hold up a run. The static makes this
  // happen on the first input only.
  static bool quiet = (host::SetMessageBoxHandler([](auto, auto, int) { return 1; }), true);
  (void)quiet;
  static CScreenBuffer screen(64, 48);
  static CPicture picture(48, 40, 1);
  // Painted once and shared by all inputs, so a case draws from the same pixels whichever inputs
  // ran before it. The unsigned product wraps, which spreads the colours over all 32 bits.
  static bool painted = [] {
    for (int i = 0; i < 48 * 40; ++i) {
      picture.GetPixels()[i] = uint32_t(i) * 2654435761u;
      picture.GetMask()[i] = uint8_t(i * 37);
    }
    return true;
  }();
  (void)painted;

  CTextTable table(4);
  table.Tokenize(data, size);
  // The group comes before the state button and the number display, since both are built from its
  // settings.
  CButtonGroup group(&table, 3, &picture, "b", nullptr);
  CStateButton state(&table, &picture, "s", 3, nullptr, group.GetSettings(2));
  CMenu menu(&table, "m", &picture, 3, nullptr);
  CButton single(&table, "b1", nullptr);
  for (int i = 0; i < 3; ++i) group.SetPicture(i, &picture);
  state.SetPicture(&picture, -1);
  menu.SetPicture(&picture, -1, -1);
  single.SetPicture(&picture);
  // The display's sizes come from the parsed text too, so they can be zero, negative or huge.
  CNumberDisplay number(&picture, group.GetSettings(0)->sizeX, group.GetSettings(0)->sizeY,
                        group.GetSettings(1)->clickTime, group.GetSettings(1)->printX, 1, 1, size & 1);

  CMouseState mouse;
  mouse.Reset(1);
  CKeyboardState keyboard;
  CInputState input(&mouse, &keyboard);
  for (size_t frame = 0; frame < 40; ++frame) {
    // One byte steers a whole frame. With 10 bytes the frames read bytes 0, 7, 4, 1 and so on;
    // empty input gives 0 and avoids a remainder by zero.
    const uint8_t b = size ? data[(frame * 7) % size] : 0;
    // Both coordinates run from -4 to 59, so the pointer also leaves the 64 x 48 screen at the
    // left, the top and the bottom.
    mouse.SetPosition(int(b & 0x3F) - 4, int(b >> 2) - 4);
    if (b & 0x40) mouse.SetButton(CMouseState::kLeft, 1);
    // The right button needs both top bits, so it is never pressed without the left one: 0x40
    // presses left alone, 0xC0 both.
    if ((b & 0xC0) == 0xC0) mouse.SetButton(CMouseState::kRight, 1);
    mouse.SetWheel((b & 3) - 1);
    keyboard.SetKey(b, 1);
    // Bit 7 set with bit 0 clear, as in 0x80, passes no input at all, so each Calc must also cope
    // with null.
    const CInputState* in = (b & 0x80) && !(b & 1) ? nullptr : &input;
    group.Calc(in);
    state.Calc(in);
    if (menu.Calc(in) != -1 && (b & 8)) menu.SetSelected(menu.GetSelected());
    single.Calc(in);
    group.Print();
    state.Print();
    menu.Print();
    single.Print();
    // Runs from -64 to 191, which takes the effects' arguments below zero as well as above.
    const int32_t p = int32_t(b) - 64;
    single.PrintZoom(p * 3, p, b & 7, -3, p);
    single.PrintTranslucent(-2, 1, p);
    single.PrintSlideFromRight(p);
    single.PrintOpenVertical(p);
    single.PrintOpenHorizontal(p);
    // The largest product, 255 * 1000003, still fits in 32 bits.
    number.Print(int(b & 31) - 8, 2, int32_t(b) * 1000003, (b & 4) ? -1 : int32_t(b & 15), b & 1);
    if (b & 0x20) group.Reset();
    state.SetState(b % 4);
    mouse.EndFrame();
    keyboard.ClearAll();
  }
  return 0;
}
