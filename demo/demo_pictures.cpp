#include "demo/demo_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>

#include "demo/demo_drawing.h"
#include "demo/demo_words.h"

namespace demo {
namespace {

using testsupport::DwqPicture;

constexpr int kWidth = 800, kHeight = 600;

int Channel(uint32_t c, int shift) { return int((c >> shift) & 0xFF); }
uint32_t Mix(uint32_t a, uint32_t b, int t, int range) {
  auto mix = [&](int shift) { return Channel(a, shift) + (Channel(b, shift) - Channel(a, shift)) * t / range; };
  return Rgb(mix(16), mix(8), mix(0));
}

uint32_t& At(DwqPicture& p, int x, int y) { return p.pixels[size_t(y) * size_t(p.width) + size_t(x)]; }

void VerticalGradient(DwqPicture& p, uint32_t top, uint32_t bottom) {
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) At(p, x, y) = Mix(top, bottom, y, p.height - 1);
}

// Hills: everything below a sum of two waves takes the colour, darker lower down.
void Hills(DwqPicture& p, int base, int amplitude, double period, uint32_t colour) {
  for (int x = 0; x < p.width; ++x) {
    const int top = base + int(amplitude * std::sin(x / period) + amplitude / 2 * std::sin(x / (period / 2.7) + 1.0));
    for (int y = std::max(top, 0); y < p.height; ++y) At(p, x, y) = Mix(colour, 0, y - top, 3 * p.height);
  }
}

void Disc(DwqPicture& p, int cx, int cy, int r, uint32_t colour) {
  for (int y = std::max(cy - r, 0); y <= std::min(cy + r, p.height - 1); ++y)
    for (int x = std::max(cx - r, 0); x <= std::min(cx + r, p.width - 1); ++x)
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) At(p, x, y) = colour;
}

// A disc into the mask as well, with a soft one-pixel rim.
void MaskedDisc(DwqPicture& p, int cx, int cy, int r, uint32_t colour) {
  for (int y = std::max(cy - r - 1, 0); y <= std::min(cy + r + 1, p.height - 1); ++y)
    for (int x = std::max(cx - r - 1, 0); x <= std::min(cx + r + 1, p.width - 1); ++x) {
      const double d = std::sqrt(double((x - cx) * (x - cx) + (y - cy) * (y - cy))) - r;
      if (d >= 1) continue;
      const size_t i = size_t(y) * size_t(p.width) + size_t(x);
      const uint8_t a = d <= 0 ? 255 : uint8_t(255 * (1 - d));
      if (a >= p.mask[i]) {
        p.mask[i] = a;
        p.pixels[i] = colour;
      }
    }
}

}  // namespace

DwqPicture MorningPark() {
  DwqPicture p = Blank(kWidth, kHeight, false);
  VerticalGradient(p, Rgb(90, 160, 235), Rgb(225, 240, 255));
  Disc(p, 640, 110, 50, Rgb(255, 250, 215));
  Hills(p, 400, 40, 130.0, Rgb(110, 185, 90));
  Hills(p, 470, 25, 70.0, Rgb(70, 150, 70));
  return p;
}

DwqPicture EveningRiver() {
  DwqPicture p = Blank(kWidth, kHeight, false);
  VerticalGradient(p, Rgb(70, 50, 120), Rgb(250, 150, 80));
  Disc(p, 70, 230, 55, Rgb(255, 200, 120));
  Hills(p, 270, 24, 110.0, Rgb(90, 60, 80));
  // The river from the foot of the hills down, in sight above the message
  // window: a band of the sky's colours, mirrored, with streaks of the low
  // sun's light on it (from a fixed sequence, the same on every run).
  constexpr int kRiverTop = 310;
  for (int y = kRiverTop; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      At(p, x, y) = Mix(Rgb(250, 150, 80), Rgb(70, 50, 120), y - kRiverTop, kHeight - kRiverTop);
  uint32_t seed = 2024;
  for (int i = 0; i < 90; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int x = int((seed >> 8) % kWidth);
    seed = seed * 1103515245u + 12345u;
    const int y = kRiverTop + 4 + int((seed >> 8) % (kHeight - kRiverTop - 8));
    Box(p, x - 14, y, x + 14, y + 2, Rgb(255, 215, 150));
  }
  return p;
}

DwqPicture NightRoad() {
  DwqPicture p = Blank(kWidth, kHeight, false);
  VerticalGradient(p, Rgb(5, 10, 40), Rgb(40, 50, 110));
  // Stars from a fixed sequence, so the picture is the same on every run.
  uint32_t seed = 12345;
  for (int i = 0; i < 120; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int x = int((seed >> 8) % kWidth);
    seed = seed * 1103515245u + 12345u;
    const int y = int((seed >> 8) % 360);
    Disc(p, x, y, (i % 7 == 0) ? 2 : 1, Rgb(255, 255, 220));
  }
  Disc(p, 150, 100, 40, Rgb(250, 245, 200));
  Disc(p, 165, 90, 36, Rgb(10, 16, 52));  // the crescent's shadow
  Hills(p, 430, 20, 90.0, Rgb(30, 40, 60));
  for (int y = 520; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) At(p, x, y) = Rgb(60, 60, 70);
  return p;
}

DwqPicture Character(uint32_t coat, uint32_t hair) {
  DwqPicture p = Blank(240, 400, true);
  const uint32_t skin = Rgb(250, 220, 195);
  // Body: a coat widening downwards.
  for (int y = 150; y < 400; ++y) {
    const int half = 45 + (y - 150) * 60 / 250;
    Box(p, 120 - half, y, 120 + half, y + 1, Mix(coat, 0, y - 150, 900), 255);
  }
  MaskedDisc(p, 120, 90, 62, hair);
  MaskedDisc(p, 120, 100, 50, skin);
  Box(p, 70, 40, 170, 70, hair, 255);  // fringe
  MaskedDisc(p, 100, 105, 6, Rgb(40, 30, 30));
  MaskedDisc(p, 140, 105, 6, Rgb(40, 30, 30));
  Box(p, 108, 128, 132, 132, Rgb(200, 90, 90), 255);
  return p;
}

DwqPicture MessageWindow(int width, int height) {
  DwqPicture p = Blank(width, height, true);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool rim = x < 3 || y < 3 || x >= width - 3 || y >= height - 3;
      const size_t i = size_t(y) * size_t(width) + size_t(x);
      p.pixels[i] = rim ? Rgb(230, 230, 255) : Mix(Rgb(20, 30, 80), Rgb(10, 10, 30), y, height);
      p.mask[i] = rim ? 255 : 190;
    }
  return p;
}

DwqPicture MessageCursor() {
  DwqPicture p = Blank(4 * 32, 32, true);
  for (int pattern = 0; pattern < 4; ++pattern) {
    const int lift = (pattern == 1 || pattern == 3) ? 2 : pattern == 2 ? 4 : 0;
    for (int y = 0; y < 14; ++y) {
      const int half = 10 - y * 10 / 14;
      Box(p, pattern * 32 + 16 - half, 10 + y - lift, pattern * 32 + 16 + half, 11 + y - lift,
                Rgb(255, 230, 120), 255);
    }
  }
  return p;
}

DwqPicture ChoiceCursor(int width, int height, int patterns) {
  DwqPicture p = Blank(width, height * patterns, true);
  for (int pattern = 0; pattern < patterns; ++pattern)
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // Brightest in the middle row, fading to the ends of the bar; the
        // patterns pulse from faint to strong.
        const int edge = std::min({x, width - 1 - x, 24}) * 255 / 24;
        const int row = 255 - std::abs(2 * y - height + 1) * 255 / height;
        const size_t i = (size_t(pattern) * size_t(height) + size_t(y)) * size_t(width) + size_t(x);
        p.pixels[i] = Rgb(120, 170, 255);
        p.mask[i] = uint8_t(edge * row / 255 * (80 + 40 * pattern) / 255);
      }
  return p;
}

DwqPicture SpecialGlyphs() {
  constexpr int kCell = 50, kCells = 20;
  DwqPicture p = Blank(kCell * kCells, 48, false);
  for (int dot = 0; dot < 3; ++dot) Disc(p, 8 + 17 * dot, 28, 3, Rgb(255, 255, 255));
  // Start, middle and end of the dash: the start and end leave a gap outside.
  const int from[3] = {4, 0, 0}, to[3] = {kCell, kCell, kCell - 4};
  for (int piece = 0; piece < 3; ++piece)
    for (int y = 22; y < 26; ++y)
      for (int x = from[piece]; x < to[piece]; ++x) At(p, kCell * (piece + 1) + x, y) = Rgb(255, 255, 255);
  return p;
}

DwqPicture MousePointer() {
  DwqPicture p = Blank(32, 32, true);
  for (int y = 0; y < 20; ++y) Box(p, 0, y, y * 3 / 4 + 1, y + 1, y == 19 ? 0 : Rgb(255, 255, 255), 255);
  for (int y = 0; y < 20; ++y) Box(p, y * 3 / 4, y, y * 3 / 4 + 1, y + 1, 0, 255);
  return p;
}

namespace {

// The rank letters and figures, 5 x 7, one string per row ('#' ink).
struct RankGlyph {
  char name;
  const char* rows[7];
};
constexpr RankGlyph kRankGlyphs[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
};

// A rank's name on a card, each pixel of the glyphs scale x scale, the
// glyphs scale apart; upside down for the card's lower corner.
void RankName(DwqPicture& p, int x0, int y0, int rank, int scale, bool upsideDown, uint32_t ink) {
  static constexpr const char* kNames[13] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
  const std::string name = kNames[rank];
  const int width = int(name.size()) * 6 * scale - scale;
  for (size_t c = 0; c < name.size(); ++c) {
    const RankGlyph* glyph = std::find_if(std::begin(kRankGlyphs), std::end(kRankGlyphs),
                                          [&](const RankGlyph& g) { return g.name == name[c]; });
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 5; ++x) {
        if (glyph->rows[y][x] != '#') continue;
        int gx = int(c) * 6 + x, gy = y;
        if (upsideDown) {
          gx = width / scale - 1 - gx;
          gy = 6 - gy;
        }
        Box(p, x0 + gx * scale, y0 + gy * scale, x0 + (gx + 1) * scale, y0 + (gy + 1) * scale, ink, 255);
      }
  }
}

// The suit's sign about (cx, cy), r its half size: 0 hearts, 1 spades,
// 2 diamonds, 3 clubs; upside down for the card's lower corner.
void SuitSign(DwqPicture& p, int cx, int cy, int r, int suit, bool upsideDown, uint32_t ink) {
  const int flip = upsideDown ? -1 : 1;
  auto disc = [&](int x, int y, int radius) { Disc(p, cx + x, cy + flip * y, radius, ink); };
  auto row = [&](int y, int half) { Box(p, cx - half, cy + flip * y, cx + half + 1, cy + flip * y + 1, ink, 255); };
  switch (suit) {
    case 0:  // a heart: two lobes over a point
      disc(-r / 2, -r / 3, r / 2);
      disc(r / 2, -r / 3, r / 2);
      for (int y = -r / 3; y <= r; ++y) row(y, r * (r - y) / (r + r / 3));
      break;
    case 1:  // a spade: a point over two lobes and a stem
      disc(-r / 2, r / 3, r / 2);
      disc(r / 2, r / 3, r / 2);
      for (int y = -r; y <= r / 3; ++y) row(y, r * (y + r) / (r + r / 3));
      for (int y = r / 3; y <= r; ++y) row(y, std::max(1, (y - r / 3) / 2));
      break;
    case 2:  // a diamond
      for (int y = -r; y <= r; ++y) row(y, (r - std::abs(y)) * 3 / 4);
      break;
    default:  // a club: three leaves and a stem
      disc(0, -r / 2, r / 2 - 1);
      disc(-r / 2, r / 6, r / 2 - 1);
      disc(r / 2, r / 6, r / 2 - 1);
      for (int y = 0; y <= r; ++y) row(y, std::max(1, y / 2));
      break;
  }
}

// A five-pointed star about (cx, cy), r the points' distance from the
// centre: the wild card's sign.
void Star(DwqPicture& p, int cx, int cy, int r, uint32_t ink) {
  constexpr double kPi = 3.14159265358979323846;
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x) {
      // In polar terms the star's edge runs between its points (at r) and the
      // notches between them (at 0.38 r), straight across each fifth.
      const double d = std::hypot(x, y);
      if (d > r) continue;
      const double a = std::fmod(std::atan2(x, -y) + 2 * kPi + kPi / 5, 2 * kPi / 5) - kPi / 5;
      const double inner = 0.38 * r, half = kPi / 5;
      // The edge from the point (angle 0, radius r) to the notch (angle half).
      const double px = r, qx = inner * std::cos(half), qy = inner * std::sin(half);
      const double ax = d * std::cos(std::abs(a)), ay = d * std::sin(std::abs(a));
      if ((qx - px) * ay - qy * (ax - px) >= 0) Box(p, cx + x, cy + y, cx + x + 1, cy + y + 1, ink, 255);
    }
}

}  // namespace

DwqPicture CardSheet() {
  constexpr int w = 96, h = 144;
  DwqPicture p = Blank(13 * w, 5 * h, true);
  const uint32_t suitColours[4] = {Rgb(200, 30, 40), Rgb(30, 30, 40), Rgb(220, 90, 20), Rgb(30, 70, 160)};
  auto card = [&](int col, int row, uint32_t face, uint32_t ink, bool frameOnly) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int px = col * w + x, py = row * h + y;
        const bool edge = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
        const bool corner = (x < 6 || x >= w - 6) && (y < 6 || y >= h - 6);
        if (corner) continue;
        if (frameOnly && !edge) continue;
        At(p, px, py) = edge ? ink : face;
        p.mask[size_t(py) * size_t(p.width) + size_t(px)] = 255;
      }
  };
  // A card's rank and suit in its upper left corner and, upside down, in its
  // lower right; the suit's sign large in the middle.
  for (int suit = 0; suit < 4; ++suit)
    for (int rank = 0; rank < 13; ++rank) {
      const int x0 = rank * w, y0 = suit * h;
      const uint32_t ink = suitColours[suit];
      card(rank, suit, Rgb(250, 248, 240), ink, false);
      RankName(p, x0 + 8, y0 + 9, rank, 2, false, ink);
      SuitSign(p, x0 + 16, y0 + 38, 7, suit, false, ink);
      const int nameW = (rank == 9 ? 12 : 6) * 2 - 2;
      RankName(p, x0 + w - 8 - nameW, y0 + h - 9 - 14, rank, 2, true, ink);
      SuitSign(p, x0 + w - 16, y0 + h - 38, 7, suit, true, ink);
      SuitSign(p, x0 + w / 2, y0 + h / 2, 22, suit, false, ink);
    }
  // The jokers, wild cards: a large star in the middle, a small one in two corners.
  for (const auto& [col, face] : {std::pair{0, Rgb(250, 240, 120)}, std::pair{1, Rgb(120, 240, 250)}}) {
    const uint32_t ink = Rgb(160, 40, 160);
    card(col, 4, face, ink, false);
    const int x0 = col * w, y0 = 4 * h;
    Star(p, x0 + w / 2, y0 + h / 2 + 4, 34, ink);
    Star(p, x0 + 17, y0 + 20, 10, ink);
    Star(p, x0 + w - 17, y0 + h - 20, 10, ink);
  }
  card(2, 4, Rgb(60, 90, 170), Rgb(230, 230, 250), false);  // back
  card(3, 4, 0, Rgb(200, 200, 200), true);                  // empty place
  card(4, 4, 0, Rgb(255, 230, 60), true);                   // hover highlight
  card(5, 4, 0, Rgb(60, 220, 90), true);                    // selected mark
  card(6, 4, 0, Rgb(220, 40, 40), true);                    // no redeal left
  return p;
}

DwqPicture PuzzlePicture() {
  // Each tile of the 4 x 4 board its own colour in a darker frame, with its
  // number (1 to 16, row by row) large in the middle: a tile out of place is
  // seen at once.
  static constexpr uint32_t kTileColours[16] = {
      0xE65046, 0xF5A032, 0xF0E146, 0x96D746, 0x3CAA5A, 0x3CBEB4, 0x5AAAEB, 0x4664D2,
      0x8C5AD2, 0xD25ABE, 0xF5A0BE, 0xA06E46, 0x969696, 0xF0F0EB, 0x828C32, 0x283278};
  constexpr int kSide = 4, tw = kWidth / kSide, th = kHeight / kSide;
  constexpr int kDigitW = 44, kDigitH = 80, kDigitGap = 12;
  DwqPicture p = Blank(kWidth, kHeight, false);
  for (int tile = 0; tile < kSide * kSide; ++tile) {
    const int x0 = tile % kSide * tw, y0 = tile / kSide * th;
    const uint32_t colour = kTileColours[tile];
    const int r = int(colour >> 16), g = int(colour >> 8 & 0xFF), b = int(colour & 0xFF);
    Box(p, x0, y0, x0 + tw, y0 + th, Mix(colour, 0, 1, 2));
    Box(p, x0 + 6, y0 + 6, x0 + tw - 6, y0 + th - 6, colour);
    const uint32_t ink = r * 3 + g * 6 + b > 1300 ? Rgb(20, 20, 30) : Rgb(250, 250, 250);
    const int number = tile + 1, digits = number < 10 ? 1 : 2;
    int x = x0 + (tw - digits * kDigitW - (digits - 1) * kDigitGap) / 2;
    const int y = y0 + (th - kDigitH) / 2;
    if (digits == 2) {
      DigitGlyph(p, x, y, kDigitW, kDigitH, number / 10, ink);
      x += kDigitW + kDigitGap;
    }
    DigitGlyph(p, x, y, kDigitW, kDigitH, number % 10, ink);
  }
  return p;
}

DwqPicture LinesPuzzleRules() {
  // The puzzle picture, dimmed, in its 4 x 4 cells; the two middle columns
  // and rows that turn lighter, with an arrow in each of their edge cells
  // that points the way a click there moves the line.
  constexpr int kCells = 4, cw = kWidth / kCells, ch = kHeight / kCells;
  DwqPicture p = PuzzlePicture();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const int col = x / cw, row = y / ch;
      const bool turns = (col == 1 || col == 2) || (row == 1 || row == 2);
      At(p, x, y) = Mix(At(p, x, y), Rgb(10, 10, 30), turns ? 1 : 3, 4);
    }
  for (int i = 1; i < kCells; ++i) {
    Box(p, i * cw - 1, 0, i * cw + 1, kHeight, Rgb(230, 230, 250));
    Box(p, 0, i * ch - 1, kWidth, i * ch + 1, Rgb(230, 230, 250));
  }
  const uint32_t ink = Rgb(255, 230, 90);
  // An arrow about the cell's centre: a shaft and a head, along (dx, dy).
  auto arrow = [&](int col, int row, int dx, int dy) {
    const int cx = col * cw + cw / 2, cy = row * ch + ch / 2;
    for (int t = -40; t <= 40; ++t) {
      const int half = t < 5 ? 6 : (40 - t) * 30 / 35;  // the shaft, then the head narrowing to its point
      const int x = cx + dx * t, y = cy + dy * t;
      if (dx != 0)
        Box(p, x, y - half, x + 1, y + half + 1, ink);
      else
        Box(p, x - half, y, x + half + 1, y + 1, ink);
    }
  };
  for (const int line : {1, 2}) {
    arrow(line, 0, 0, 1);
    arrow(line, kCells - 1, 0, -1);
    arrow(0, line, 1, 0);
    arrow(kCells - 1, line, -1, 0);
  }
  return p;
}

DwqPicture ExitButton() {
  // Four patterns (normal, pointed, clicked, disabled) of 80 x 32 side by side.
  DwqPicture p = Blank(4 * 80, 32, false);
  const uint32_t faces[4] = {Rgb(70, 70, 110), Rgb(110, 110, 170), Rgb(40, 40, 70), Rgb(90, 90, 90)};
  for (int s = 0; s < 4; ++s)
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 80; ++x) {
        const bool edge = x < 2 || y < 2 || x >= 78 || y >= 30;
        const bool cross = std::abs((x - 40) - (y - 16)) < 2 || std::abs((x - 40) + (y - 16)) < 2;
        At(p, s * 80 + x, y) = edge ? Rgb(230, 230, 250) : (cross && std::abs(y - 16) < 9) ? Rgb(250, 250, 250) : faces[s];
      }
  return p;
}

DwqPicture Congratulation() {
  DwqPicture p = Blank(160, 48, true);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 160; ++x) {
      const bool inside = (x - 80) * (x - 80) * 9 + (y - 24) * (y - 24) * 100 < 80 * 80 * 9;
      if (!inside) continue;
      At(p, x, y) = Mix(Rgb(255, 220, 60), Rgb(255, 120, 40), y, 47);
      p.mask[size_t(y) * 160 + size_t(x)] = 255;
    }
  // Three stars.
  for (int i = 0; i < 3; ++i) Disc(p, 40 + i * 40, 24, 8, Rgb(255, 255, 255));
  return p;
}

DwqPicture FramedLooks(int width, int height, const uint32_t (&faces)[4], uint32_t frame) {
  DwqPicture p = Blank(4 * width, height, true);
  for (int look = 0; look < 4; ++look) {
    const int x0 = look * width;
    Box(p, x0, 0, x0 + width, height, frame, 255);
    Box(p, x0 + 2, 2, x0 + width - 2, height - 2, faces[look], 255);
  }
  return p;
}

DwqPicture SaveLoadBackground(uint32_t top, uint32_t bottom) {
  DwqPicture p = Blank(kWidth, kHeight, false);
  VerticalGradient(p, top, bottom);
  for (int y = 20; y < 70; ++y)
    for (int x = 0; x < kWidth; ++x) At(p, x, y) = Mix(Rgb(250, 250, 255), top, y - 20, 120);
  return p;
}

DwqPicture SlotFrame(int width, int height) {
  DwqPicture p = Blank(width, height, true);
  Box(p, 0, 0, width, height, Rgb(240, 240, 255), 255);
  Box(p, 3, 3, width - 3, height - 3, Rgb(20, 20, 40), 150);
  return p;
}

ButtonLooks BlankButton(int width, int height) {
  const uint32_t faces[4] = {Rgb(60, 80, 150), Rgb(90, 130, 220), Rgb(250, 220, 120), Rgb(90, 90, 100)};
  return {FramedLooks(width, height, faces, Rgb(230, 230, 255)),
          {Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(60, 40, 10), Rgb(150, 150, 150)}};
}

DwqPicture MarkButton(int width, int height, ButtonMark mark) {
  ButtonLooks looks = BlankButton(width, height);
  DwqPicture& p = looks.picture;
  for (int look = 0; look < 4; ++look) {
    const int cx = look * width + width / 2, cy = height / 2, r = std::min(width, height) / 3;
    for (int t = 0; t <= r; ++t) {  // the triangle, row by row
      const int y = cy - r / 2 + t, half = (mark == ButtonMark::kUp ? t : r - t) / 2;
      Box(p, cx - half, y, cx + half + 1, y + 1, looks.ink[look], 255);
    }
  }
  return std::move(p);
}

DwqPicture Logo() {
  DwqPicture p = Blank(kWidth, kHeight, false);
  VerticalGradient(p, Rgb(255, 255, 255), Rgb(235, 240, 250));
  Disc(p, 340, 300, 90, Rgb(60, 110, 200));
  Disc(p, 340, 300, 62, Rgb(255, 255, 255));
  Disc(p, 460, 300, 90, Rgb(230, 120, 60));
  Disc(p, 460, 300, 62, Rgb(255, 255, 255));
  return p;
}

DwqPicture TitleBackground() {
  DwqPicture p = NightRoad();
  for (int y = 470; y < 560; ++y)
    for (int x = 0; x < kWidth; ++x) At(p, x, y) = Mix(At(p, x, y), Rgb(10, 10, 30), 2, 3);
  Disc(p, 400, 200, 70, Rgb(250, 230, 150));
  Disc(p, 430, 180, 64, At(p, 600, 200));
  return p;
}

void DigitGlyph(DwqPicture& p, int x0, int y0, int w, int glyphHeight, int cell, uint32_t ink) {
  // Seven segments a-g of each digit, then the colon, slash and percent
  // cells; the strokes a quarter of the glyph's width thick, so that the
  // figures read at a glance.
  static constexpr uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const int t = std::max(1, w / 4), h = (glyphHeight - t) / 2, bottom = y0 + 2 * h + t;
  auto box = [&](int left, int top, int right, int low) { Box(p, left, top, right, low, ink, 255); };
  if (cell >= 0 && cell < 10) {
    const uint8_t s = kSegments[cell];
    if (s & 0x01) box(x0, y0, x0 + w, y0 + t);
    if (s & 0x02) box(x0 + w - t, y0, x0 + w, y0 + h + t);
    if (s & 0x04) box(x0 + w - t, y0 + h, x0 + w, bottom);
    if (s & 0x08) box(x0, bottom - t, x0 + w, bottom);
    if (s & 0x10) box(x0, y0 + h, x0 + t, bottom);
    if (s & 0x20) box(x0, y0, x0 + t, y0 + h + t);
    if (s & 0x40) box(x0, y0 + h, x0 + w, y0 + h + t);
  } else if (cell == kColonCell) {
    const int x = x0 + (w - t) / 2;
    box(x, y0 + h / 2, x + t, y0 + h / 2 + t);
    box(x, y0 + h + h / 2 + t, x + t, y0 + h + h / 2 + 2 * t);
  } else {
    for (int y = 0; y < bottom - y0; ++y) {
      const int x = x0 + (w - t) - y * (w - t) / std::max(bottom - y0 - 1, 1);
      box(x, y0 + y, x + t, y0 + y + 1);
    }
    if (cell == kPercentCell) {
      box(x0, y0, x0 + t + 1, y0 + t + 1);
      box(x0 + w - t - 1, bottom - t - 1, x0 + w, bottom);
    }
  }
}

DwqPicture DigitCells(int width, int height, uint32_t ink, int glyphHeight) {
  DwqPicture p = Blank(13 * width, height, true);
  const int glyph = glyphHeight > 0 ? std::min(glyphHeight, height) : height - 1;
  for (int cell = 0; cell < 13; ++cell) DigitGlyph(p, cell * width + 1, 0, width - 2, glyph, cell, ink);
  return p;
}

DwqPicture PetalSheet() {
  DwqPicture p = Blank(160, 56, true);
  const int sides[3] = {32, 16, 8}, tops[3] = {0, 32, 48};
  for (int kind = 0; kind < 3; ++kind) {
    const int side = sides[kind];
    for (int cell = 0; cell < 5; ++cell) {
      // An ellipse that narrows as the petal turns edge-on.
      const double rx = side * (0.45 - 0.08 * cell), ry = side * 0.3;
      const double cx = cell * side + side / 2.0, cy = tops[kind] + side / 2.0;
      for (int y = tops[kind]; y < tops[kind] + side; ++y)
        for (int x = cell * side; x < (cell + 1) * side; ++x) {
          const double d = (x + 0.5 - cx) * (x + 0.5 - cx) / (rx * rx) + (y + 0.5 - cy) * (y + 0.5 - cy) / (ry * ry);
          if (d > 1) continue;
          const size_t i = size_t(y) * size_t(p.width) + size_t(x);
          p.pixels[i] = Mix(Rgb(255, 235, 240), Rgb(240, 150, 180), int(d * 100), 100);
          p.mask[i] = uint8_t(d < 0.7 ? 230 : 230 * (1 - d) / 0.3);
        }
    }
  }
  return p;
}

DwqPicture SparkleStamp() {
  DwqPicture p = Blank(64, 64, false);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const int dx = std::abs(x - 32), dy = std::abs(y - 32);
      const int glow = 255 - 12 * int(std::sqrt(double(dx * dx + dy * dy)));
      const int arms = std::min(dx, dy) < 2 ? 255 - 8 * std::max(dx, dy) : 0;
      At(p, x, y) = uint32_t(std::clamp(std::max(glow, arms), 0, 255));
    }
  return p;
}

DwqPicture ConfigBackground(int rowX, int rowY, int rowStep, int rows) {
  DwqPicture p = Blank(kWidth, kHeight, false);
  VerticalGradient(p, Rgb(30, 50, 90), Rgb(10, 15, 35));
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < 56; ++y) At(p, x, y) = Rgb(50, 80, 140);
  // A mark per row, from one bar (the message speed) to six, in the row's colour.
  for (int r = 0; r < rows; ++r) {
    const int y = rowY + r * rowStep;
    const uint32_t colour = Mix(Rgb(250, 210, 110), Rgb(120, 200, 255), r, std::max(rows - 1, 1));
    for (int b = 0; b <= r; ++b)
      for (int yy = y + 18 - 3 * b; yy < y + 22; ++yy)
        for (int xx = rowX + b * 10; xx < rowX + b * 10 + 7; ++xx) At(p, xx, yy) = colour;
  }
  return p;
}

DwqPicture SwitchButton(int width, int height, bool on) {
  const uint32_t faces[4] = {Rgb(50, 60, 100), Rgb(80, 100, 160), Rgb(240, 210, 120), Rgb(70, 70, 80)};
  DwqPicture p = FramedLooks(width, height, faces);
  for (int look = 0; look < 4; ++look) {
    const int cx = look * width + width / 2, cy = height / 2, r = height / 3;
    for (int d = -r; d <= r; ++d) {
      if (on) {  // a lamp
        const int half = int(std::lround(std::sqrt(double(r * r - d * d))));
        Box(p, cx - half, cy + d, cx + half + 1, cy + d + 1, Rgb(120, 255, 140), 255);
      } else {  // a cross
        Box(p, cx + d - 1, cy + d, cx + d + 2, cy + d + 1, Rgb(230, 90, 90), 255);
        Box(p, cx + d - 1, cy - d, cx + d + 2, cy - d + 1, Rgb(230, 90, 90), 255);
      }
    }
  }
  return p;
}

DwqPicture ModeEntry(int width, int height, Words& words, std::string_view name, bool selected) {
  const uint32_t plain[4] = {Rgb(45, 55, 90), Rgb(75, 95, 150), Rgb(230, 200, 110), Rgb(70, 70, 80)};
  const uint32_t lit[4] = {Rgb(200, 160, 60), Rgb(230, 190, 90), Rgb(250, 230, 150), Rgb(70, 70, 80)};
  DwqPicture p = FramedLooks(width, height, selected ? lit : plain);
  const uint32_t ink[4] = {selected ? Rgb(40, 30, 10) : Rgb(235, 235, 245), selected ? Rgb(40, 30, 10) : Rgb(255, 255, 255),
                           Rgb(60, 40, 10), Rgb(150, 150, 150)};
  for (int look = 0; look < 4; ++look) words.DrawCentred(p, name, look * width, 0, (look + 1) * width, height, ink[look]);
  return p;
}

DwqPicture VoiceSwitch(int width, int height, uint32_t colour, bool on, Words& words, std::string_view name) {
  const uint32_t dim = Mix(colour, Rgb(40, 40, 50), 3, 4);
  const uint32_t faces[4] = {on ? colour : dim, Mix(on ? colour : dim, Rgb(255, 255, 255), 1, 3), Rgb(240, 210, 120),
                             Rgb(70, 70, 80)};
  DwqPicture p = FramedLooks(width, height, faces);
  const uint32_t ink[4] = {Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(60, 40, 10), Rgb(150, 150, 150)};
  for (int look = 0; look < 4; ++look) words.DrawCentred(p, name, look * width, 0, (look + 1) * width, height, ink[look]);
  for (int look = 0; look < 4 && !on; ++look) {  // off: struck through
    const int x0 = look * width;
    Box(p, x0 + 6, height / 2 - 2, x0 + width - 6, height / 2 + 2, Rgb(230, 90, 90), 255);
  }
  return p;
}

DwqPicture SliderBar(int width, int height) {
  DwqPicture p = Blank(width, height, true);
  for (int x = 0; x < width; ++x)
    Box(p, x, 2, x + 1, height - 2, Mix(Rgb(80, 200, 120), Rgb(250, 220, 90), x, std::max(width - 1, 1)), 255);
  return p;
}

}  // namespace demo
