#include "demo/demo_music_room.h"

#include <algorithm>
#include <cstdlib>

#include "demo/demo_drawing.h"
#include "demo/demo_pictures.h"
#include "support/dwq_writer.h"
#include "support/table_writer.h"

namespace demo {
namespace {

using testsupport::DwqPicture;

constexpr int kButtonW = 48, kButtonH = 32, kButtonY = 410, kButtonX = 110, kButtonStep = 60;
constexpr int kRowX = 76, kRowY = 199, kRowW = 294, kRowH = 27, kCursorPatterns = 8;
constexpr int kDigitW = 16, kDigitH = 22;
constexpr int kBarW = 338, kBarH = 17;
constexpr const char* kButtons[5] = {"rew", "play", "ff", "pause", "stop"};

// A triangle pointing right (or left) inside the box.
void Triangle(DwqPicture& p, int x0, int y0, int w, int h, bool right, uint32_t colour) {
  for (int y = 0; y < h; ++y) {
    const int len = w * (h / 2 - std::abs(y - h / 2)) * 2 / h;
    if (right) {
      Box(p, x0, y0 + y, x0 + len, y0 + y + 1, colour);
    } else {
      Box(p, x0 + w - len, y0 + y, x0 + w, y0 + y + 1, colour);
    }
  }
}

// The icon of a transport button in the cell at x0.
void Icon(DwqPicture& p, int button, int x0, uint32_t colour) {
  const int top = 8, h = kButtonH - 16;
  switch (button) {
    case 0:  // rewind
      Triangle(p, x0 + 8, top, 16, h, false, colour);
      Triangle(p, x0 + 24, top, 16, h, false, colour);
      break;
    case 1:  // play
      Triangle(p, x0 + 16, top, 18, h, true, colour);
      break;
    case 2:  // fast forward
      Triangle(p, x0 + 8, top, 16, h, true, colour);
      Triangle(p, x0 + 24, top, 16, h, true, colour);
      break;
    case 3:  // pause
      Box(p, x0 + 16, top, x0 + 21, top + h, colour);
      Box(p, x0 + 27, top, x0 + 32, top + h, colour);
      break;
    default:  // stop
      Box(p, x0 + 16, top, x0 + 32, top + h, colour);
  }
}

// Normal, pointed, clicked and disabled side by side; the second look is lit.
DwqPicture TransportButton(int button, bool lit) {
  DwqPicture p = Blank(4 * kButtonW, kButtonH, true);
  const uint32_t faces[4] = {Rgb(50, 60, 110), Rgb(80, 90, 150), Rgb(120, 130, 200), Rgb(40, 40, 50)};
  for (int state = 0; state < 4; ++state) {
    const int x0 = state * kButtonW;
    Box(p, x0, 0, x0 + kButtonW, kButtonH, Rgb(200, 210, 255));
    Box(p, x0 + 2, 2, x0 + kButtonW - 2, kButtonH - 2, faces[state]);
    Icon(p, button, x0, state == 3 ? Rgb(90, 90, 100) : lit ? Rgb(255, 220, 90) : Rgb(230, 230, 240));
  }
  return p;
}

// Eight patterns one under another, from faint to strong.
DwqPicture RowCursor() {
  DwqPicture p = Blank(kRowW, kRowH * kCursorPatterns, true);
  for (int pattern = 0; pattern < kCursorPatterns; ++pattern) {
    const int strength = pattern < kCursorPatterns / 2 ? pattern : kCursorPatterns - 1 - pattern;
    Box(p, 0, pattern * kRowH, kRowW, (pattern + 1) * kRowH, Rgb(120, 170, 255), uint8_t(60 + 30 * strength));
    Box(p, 0, pattern * kRowH + kRowH - 2, kRowW, (pattern + 1) * kRowH, Rgb(200, 230, 255), 255);
  }
  return p;
}

constexpr uint32_t kPanel = 0x1E235A;  // under the track number and the time
constexpr uint32_t kDigitInk = 0xFFE696;

// One digit in the cell at (x0, y0): the demo's seven-segment glyph, 3
// pixels in from each side.
void Digit(DwqPicture& p, int x0, int y0, int d) {
  DigitGlyph(p, x0 + 3, y0 + 1, kDigitW - 6, kDigitH - 2, d, kDigitInk);
}

// The digits 0-9 side by side, each on a cell of the panel's colour: the
// room prints numbers without leading zeros, so a tens digit covers the zero
// that the background shows in the seconds' first cell.
DwqPicture Digits() {
  DwqPicture p = Blank(10 * kDigitW, kDigitH, true);
  Box(p, 0, 0, 10 * kDigitW, kDigitH, kPanel);
  for (int d = 0; d < 10; ++d) Digit(p, d * kDigitW, 0, d);
  return p;
}

DwqPicture VolumeBar() {
  DwqPicture p = Blank(kBarW, kBarH, true);
  for (int x = 0; x < kBarW; ++x) Box(p, x, 2, x + 1, kBarH - 2, Rgb(80 + 150 * x / kBarW, 200, 120));
  return p;
}

DwqPicture Background() {
  DwqPicture p = Blank(800, 600, false);
  for (int y = 0; y < 600; ++y) Box(p, 0, y, 800, y + 1, Rgb(20 + y / 20, 20, 60 + y / 8));
  Box(p, kRowX - 6, kRowY - 6, kRowX + kRowW + 6, kRowY + 8 * 26 + 6, Rgb(30, 35, 90));
  Box(p, 150, 95, 380, 129, kPanel);  // track and time
  Box(p, 312, 110, 316, 114, kDigitInk);  // the colon between minutes and seconds
  Box(p, 312, 118, 316, 122, kDigitInk);
  Digit(p, kSecondPrintX, kTimePrintY, 0);  // the seconds' tens until a digit covers it
  Box(p, 50, 461, 394, 484, Rgb(30, 35, 90));  // under the volume bar
  return p;
}

// A four-state page button with a triangle pointing up (kind 1) or down.
DwqPicture PageButton(int w, int h, int kind) {
  DwqPicture p = Blank(4 * w, h, true);
  for (int state = 0; state < 4; ++state) {
    const int x0 = state * w;
    Box(p, x0, 0, x0 + w, h, Rgb(200, 210, 255));
    Box(p, x0 + 2, 2, x0 + w - 2, h - 2, state == 1 ? Rgb(80, 90, 150) : Rgb(50, 60, 110));
    const uint32_t c = Rgb(230, 230, 240);
    for (int y = 0; y < h - 10; ++y) {
      const int half = kind == 1 ? y * (w / 2 - 6) / (h - 10) : (h - 11 - y) * (w / 2 - 6) / (h - 10);
      Box(p, x0 + w / 2 - half, 5 + y, x0 + w / 2 + half + 1, 6 + y, c);
    }
  }
  return p;
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> MusicRoomFiles(const DemoText& text) {
  using testsupport::WriteDwq;
  std::vector<std::pair<std::string, std::string>> keys = {
      {"checklisten", "1"},       {"cursorAnimeSpeed", "4"},   {"backPrintX", "680"}, {"backPrintY", "540"},
      {"backSizeX", std::to_string(kMusicBackW)}, {"backSizeY", std::to_string(kMusicBackH)},
      {"backClickTime", "4"},     {"upPrintX", "380"},
      {"upPrintY", "199"},        {"downPrintX", "380"},       {"downPrintY", "383"}, {"upSizeX", "32"},
      {"upSizeY", "24"},          {"upClickTime", "4"},
      {"minutePrintX", std::to_string(kMinutePrintX)}, {"minutePrintY", std::to_string(kTimePrintY)},
      {"secondPrintX", std::to_string(kSecondPrintX)}, {"secondPrintY", std::to_string(kTimePrintY)},
      // The room cross-fades in from the extras menu (transition pattern 0);
      // the music before it fades out with the game's default fade.
      {"enterFadeInType", "1"},   {"enterFadeInTime", "12"}};
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  for (int b = 0; b < 5; ++b) {
    const std::string p = kButtons[b];
    keys.insert(keys.end(), {{p + "1PrintX", std::to_string(kButtonX + b * kButtonStep)},
                             {p + "1PrintY", std::to_string(kButtonY)}, {p + "1SizeX", std::to_string(kButtonW)},
                             {p + "1SizeY", std::to_string(kButtonH)}, {p + "1ClickTime", "4"},
                             {p + "1Filename", "bgm_" + p + "1"}, {p + "2Filename", "bgm_" + p + "2"}});
    for (int look = 0; look < 2; ++look)
      files.emplace_back("dwq/sys/bgm_" + p + std::to_string(look + 1) + ".dwq",
                         WriteDwq(TransportButton(b, look == 1)));
  }
  files.emplace_back("init/ListenBGM.xtx", Bytes(testsupport::XtxFromPairs(keys)));
  // Name, music, minutes, seconds, the name while unheard, three unused.
  // The morning's and the evening's piece, each with another name until heard.
  const std::string unheard = text.unheard;
  files.emplace_back("kel/listenbgmlist.xtx", Bytes(std::string(text.morningPiece) + ",day,0,3," + unheard +
                                                    ",0,0,0\r\n" + text.eveningPiece + ",evening,0,4," + unheard +
                                                    ",0,0,0\r\n"));
  files.emplace_back("dwq/sys/bgm_bg.dwq", WriteDwq(Background()));
  files.emplace_back("dwq/sys/ta_bgm_selc.dwq", WriteDwq(RowCursor()));
  files.emplace_back("dwq/sys/ta_bgm_num1.dwq", WriteDwq(Digits()));
  files.emplace_back("dwq/sys/ta_opt_bar.dwq", WriteDwq(VolumeBar()));
  files.emplace_back("dwq/sys/ta_upButton.dwq", WriteDwq(PageButton(32, 24, 1)));
  files.emplace_back("dwq/sys/ta_downButton.dwq", WriteDwq(PageButton(32, 24, 2)));
  return files;
}

}  // namespace demo
