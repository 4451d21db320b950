// CPicture's drawing operations on a small screen whose spare rows are
// poisoned: clipping to the trim box, the clip rectangle and the picture for
// any rectangle (checked pixel by pixel against a direct model), the
// cross-fade's two source windows, row-shifted and edge-bounded drawing,
// whole-screen blends, captures and the hit test.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <random>

#include "drawing_fixture.h"
#include "graphics/blitters_rows.h"
#include "graphics/picture.h"
#include "support/dwq_writer.h"
#include "support/game_folder_fixture.h"

namespace {

using testsupport::DwqPicture;

// The tests compare the screen pixel by pixel after each of hundreds of rounds, so it is kept
// small. The value 64 also appears as a literal among the extreme coordinates below and has to
// follow a change of the width.
constexpr int kScreenW = 64, kScreenH = 48;

// The encoded bytes are loaded straight from memory. EXPECT is used because an ASSERT cannot stand
// in a function that returns a value, so a failed load is reported and the picture still handed
// back.
std::unique_ptr<CPicture> FromDwq(const DwqPicture& d, int keep8bit = 0) {
  auto p = std::make_unique<CPicture>();
  EXPECT_EQ(p->LoadDWQData(testsupport::WriteDwq(d), keep8bit), 1);
  return p;
}

// A 24-bit picture with an opaque mask and the trim box given by its margins.
DwqPicture TrimmedPicture(int w, int h, int top, int left, int rightMargin, int bottomMargin, uint32_t seed) {
  // The arguments go top before left, while Window goes left first. The margins count inward from
  // the far sides: width 40 with a right margin of 5 ends the box at column 35, exclusive.
  DwqPicture d;
  d.width = w;
  d.height = h;
  std::mt19937 rng(seed);
  for (int i = 0; i < w * h; ++i) d.pixels.push_back(rng() & 0x00FFFFFFu);
  // With an opaque mask the masked operations have the plane they need and skip nothing, so
  // clipping alone decides which pixels change.
  d.mask.assign(size_t(w) * size_t(h), 255);
  d.trimFromHeader = true;
  d.trimTop = top, d.trimLeft = left, d.trimRightMargin = rightMargin, d.trimBottomMargin = bottomMargin;
  return d;
}

// A blank 32-bit picture filled with a counting pattern, optionally masked.
std::unique_ptr<CPicture> Counting(int w, int h, bool withMask, uint8_t maskValue = 255) {
  // Pixel (x, y) holds 0x00100000 + y * w + x. The values are all different and none is 0, so a
  // wrong source position shows, as does any write onto a screen cleared to 0.
  auto p = std::make_unique<CPicture>(w, h, withMask ? 1 : 0);
  for (int i = 0; i < w * h; ++i) p->GetPixels()[i] = 0x00100000u + uint32_t(i);
  if (withMask) std::fill(p->GetMask(), p->GetMask() + w * h, maskValue);
  return p;
}

class PictureDrawTest : public ScreenTest {
 protected:
  void SetUp() override { MakeScreen(kScreenW, kScreenH); }
  void Clear(uint32_t v) { std::fill(Screen(), Screen() + Pixels(), v); }
};

// The coordinates are 64-bit so that sums such as sx + w stay exact when both are near INT_MAX. A
// window whose right is not beyond its left, or whose bottom is not below its top, holds no pixel.
struct Window {
  int64_t left, top, right, bottom;  // right and bottom exclusive
  bool Holds(int64_t x, int64_t y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The five operations share one clipping model and differ only in the function that gives the
// resulting pixel. With 600 rounds each operation gets 120 random rectangles.
TEST_F(PictureDrawTest, ClippedDrawingMatchesAPixelModel) {
  const DwqPicture d = TrimmedPicture(40, 30, 2, 3, 5, 4, 11);
  auto picture = FromDwq(d);
  // From the margins above: left 3, top 2, right 40 - 5 = 35, bottom 30 - 4 = 26.
  const Window trim{3, 2, 35, 26};
  // The values sit at the int limits and around the picture's width of 40 and the screen's width
  // of 64. There are 13 of them, the number pick() takes its remainder by, so the two must change
  // together.
  const int extremes[] = {INT_MIN, INT_MIN + 1, -1000000, -41, -1, 0, 1, 39, 40, 64, 1000000, INT_MAX - 1, INT_MAX};
  std::mt19937 rng(5);
  // About a third of the values are extremes and the rest lie in -50 to 79, near enough to the
  // screen and the picture that many rounds do draw something.
  auto pick = [&] { return (rng() % 3 == 0) ? extremes[rng() % 13] : int(rng() % 130) - 50; };
  struct Op {
    const char* name;
    std::function<void(CPicture&, int, int, int, int, int, int)> draw;
    std::function<uint32_t(uint32_t, uint32_t)> pixel;  // (source, screen) -> result
  };
  // At 100 percent with an opaque mask the translucent blit must give the source pixel exactly.
  // The add saturates each byte at 255. Grey repeats the green byte three times, so 0x00123456
  // becomes 0x00343434.
  const Op ops[] = {
      {"copy", [](CPicture& p, int a, int b, int c, int e, int f, int g) { p.BltRect(a, b, c, e, f, g, 0); },
       [](uint32_t s, uint32_t) { return s; }},
      {"mask", [](CPicture& p, int a, int b, int c, int e, int f, int g) { p.BltRect(a, b, c, e, f, g, 1); },
       [](uint32_t s, uint32_t) { return s; }},
      {"translucent", [](CPicture& p, int a, int b, int c, int e, int f, int g) { p.BltTranslucent(a, b, c, e, f, g, 100); },
       [](uint32_t s, uint32_t) { return s; }},
      {"add", [](CPicture& p, int a, int b, int c, int e, int f, int g) { p.BltAdd(a, b, c, e, f, g); },
       [](uint32_t s, uint32_t dd) { return PerByte(s, dd, [](uint32_t x, uint32_t y) { return std::min(x + y, 255u); }); }},
      {"grey", [](CPicture& p, int a, int b, int c, int e, int f, int g) { p.BltGray(a, b, c, e, f, g, 0); },
       [](uint32_t s, uint32_t) { return ((s >> 8) & 0xFF) * 0x010101u; }},
  };
  for (int round = 0; round < 600; ++round) {
    const int dx = pick(), dy = pick(), sx = pick(), sy = pick(), w = pick(), h = pick();
    const Op& op = ops[size_t(round) % std::size(ops)];
    FillPattern(uint32_t(round));
    // The old screen is needed twice: as the second operand of the add, and as the value that
    // every pixel outside the clipped rectangle must still have.
    const auto before = Copy();
    op.draw(*picture, dx, dy, sx, sy, w, h);
    const Window source{sx, sy, int64_t(sx) + w, int64_t(sy) + h};
    for (int y = 0; y < kScreenH; ++y)
      for (int x = 0; x < kScreenW; ++x) {
        // This maps a screen pixel back to its source pixel: with dx = 10 and sx = 5, screen
        // column 12 shows picture column 7. The cast comes before the subtraction, so an extreme
        // dx cannot overflow.
        const int64_t px = int64_t(x) - dx + sx, py = int64_t(y) - dy + sy;
        const uint32_t old = before[size_t(y) * kScreenW + size_t(x)];
        // The trim box lies inside the picture, so a pixel that passes this test is also a valid
        // index into d.pixels. The next line reads the source only in that case.
        const bool drawn = w > 0 && h > 0 && source.Holds(px, py) && trim.Holds(px, py);
        const uint32_t expect = drawn ? op.pixel(d.pixels[size_t(py) * 40 + size_t(px)], old) : old;
        ASSERT_EQ(At(x, y), expect) << op.name << " (" << dx << "," << dy << "," << sx << "," << sy << "," << w << ","
                                    << h << ") at " << x << "," << y;
      }
  }
}

TEST_F(PictureDrawTest, CrossFadeDrawsWhereBothSourceWindowsLie) {
  const DwqPicture d1 = TrimmedPicture(30, 20, 1, 2, 3, 4, 1), d2 = TrimmedPicture(25, 35, 5, 0, 0, 2, 2);
  auto first = FromDwq(d1), second = FromDwq(d2);
  // The first box is 30 - 3 = 27 and 20 - 4 = 16 at its far sides, the second 25 - 0 = 25 and 35 -
  // 2 = 33.
  const Window trim1{2, 1, 27, 16}, trim2{0, 5, 25, 33};
  std::mt19937 rng(9);
  auto pick = [&] { return (rng() % 5 == 0) ? (rng() & 1 ? INT_MAX : INT_MIN) : int(rng() % 100) - 40; };
  for (int round = 0; round < 400; ++round) {
    const int dx = pick(), dy = pick(), sx = pick(), sy = pick(), w = pick(), h = pick(), ox = pick(), oy = pick();
    FillPattern(uint32_t(round));
    const auto before = Copy();
    // 100 % of the first and 0 % of the second, both opaque: the first's pixels.
    const int drawnResult = first->BltCrossFade(dx, dy, sx, sy, w, h, 100, 0, second.get(), ox, oy);
    bool any = false;
    for (int y = 0; y < kScreenH; ++y)
      for (int x = 0; x < kScreenW; ++x) {
        const int64_t p1x = int64_t(x) - dx + sx, p1y = int64_t(y) - dy + sy;
        const int64_t p2x = int64_t(x) - dx + ox, p2y = int64_t(y) - dy + oy;
        // The second picture's window has the same w and h. Once the first window holds the pixel,
        // x - dx lies in 0 to w - 1 for both pictures, so only the second trim box remains to be
        // tested.
        const bool drawn = w > 0 && h > 0 && Window{sx, sy, int64_t(sx) + w, int64_t(sy) + h}.Holds(p1x, p1y) &&
                           trim1.Holds(p1x, p1y) && trim2.Holds(p2x, p2y);
        any |= drawn;
        const uint32_t old = before[size_t(y) * kScreenW + size_t(x)];
        ASSERT_EQ(At(x, y), drawn ? d1.pixels[size_t(p1y) * 30 + size_t(p1x)] : old)
            << "(" << dx << "," << dy << "," << sx << "," << sy << "," << w << "," << h << "," << ox << "," << oy
            << ") at " << x << "," << y;
      }
    // The result is checked only for rounds that drew. What is returned when nothing is visible is
    // left open here.
    if (any) {
      EXPECT_EQ(drawnResult, 1);
    }
  }
}

TEST_F(PictureDrawTest, WhatEachOperationNeeds) {
  auto plain = Counting(8, 8, false);
  auto released = Counting(8, 8, true);
  released->Release();
  // The pictures hold no zero pixel and the silhouette colour is not black, so anything drawn by
  // the calls below would leave a nonzero screen pixel.
  Clear(0);
  // Masked operations need a mask plane; released pictures draw nothing.
  plain->BltMasked(0, 0, 0, 0, 8, 8);
  plain->BltSilhouette(0, 0, 0, 0, 8, 8, 1, 1, 1);
  plain->BltTranslucentMasked(0, 0, 0, 0, 8, 8, 100);
  EXPECT_EQ(plain->BltCrossFade(0, 0, 0, 0, 8, 8, 50, 50, plain.get(), 0, 0), 0);
  EXPECT_EQ(released->Blt(0, 0, 0), 0);
  released->BltZoom(0, 0, 8, 8, 0, 0, 8, 8, 100, 0);
  // The table has an entry for each of the eight rows, so a lack of offsets cannot be the reason
  // that nothing is drawn.
  released->BltRowShift(0, 0, 0, 0, 8, 8, 0, std::vector<int32_t>(8, 0));
  for (size_t i = 0; i < Pixels(); ++i) ASSERT_EQ(Screen()[i], 0u);

  // A keyed translucent blit of a masked picture blends through the mask.
  auto masked = Counting(8, 1, true, 255);
  masked->GetMask()[3] = 0;
  // If the key decided, pixel 5 would be skipped for having the colour of pixel 0. Its mask value
  // of 255 must get it drawn, while pixel 3 is left out by its mask value of 0.
  masked->GetPixels()[5] = masked->GetPixels()[0];  // the key colour, but opaque
  masked->BltTranslucentKeyed(0, 0, 0, 0, 8, 1, 100);
  EXPECT_EQ(At(3, 0), 0u);
  EXPECT_EQ(At(5, 0), masked->GetPixels()[0]);
  EXPECT_EQ(At(4, 0), masked->GetPixels()[4]);
}

TEST_F(PictureDrawTest, KeptPalettePicturesDrawThroughThePalette) {
  DwqPicture d;
  d.width = 4, d.height = 1, d.bitsPerPixel = 8;
  d.indices = {2, 1, 2, 0};
  d.palette = {0x00000011u, 0x00000022u, 0x00000033u};
  auto p = FromDwq(d, 1);
  ASSERT_EQ(p->IsPaletteKept(), 1);
  // 7 is not a palette colour, so a skipped pixel can be told from a drawn one.
  Clear(7);
  p->BltRect(0, 0, 0, 0, 4, 1, 1);  // index 2, the first, is the key
  EXPECT_EQ(At(0, 0), 7u);
  EXPECT_EQ(At(1, 0), 0x22u);
  EXPECT_EQ(At(2, 0), 7u);
  EXPECT_EQ(At(3, 0), 0x11u);
  // Neither the add nor the zoom draws a picture that keeps its palette. Index 2 is colour 0x33,
  // so an add would have left 0x3A at (0, 1) and a zoom 0x33.
  p->BltAdd(0, 1, 0, 0, 4, 1);
  p->BltZoom(0, 1, 4, 1, 0, 0, 4, 1, 100, 0);
  EXPECT_EQ(At(0, 1), 7u);
  // The last two arguments name the background pixel. Its index is 2, so index 1 at column 1 is a
  // hit and index 2 at column 2 is not.
  EXPECT_EQ(p->HitTest(1, 0, 0, 0), 1);
  EXPECT_EQ(p->HitTest(2, 0, 0, 0), 0);
}

TEST_F(PictureDrawTest, RowShiftDropsOnlyWhatLeavesTheScreen) {
  auto p = Counting(8, 4, false);
  Clear(0);
  // Row 0 is above the screen; row 1 goes wholly right of it; row 2 starts
  // 3 left of it; row 3 has no offset entry.
  const std::vector<int32_t> offsets = {0, kScreenW, -3};
  // With dy = -1 picture row r lands on screen row r - 1, but its offset is still entry r. Rows
  // cut off at the top must therefore advance the table too.
  p->BltRowShift(0, -1, 0, 0, 8, 4, 0, offsets);
  auto src = [&](int x, int y) { return p->GetPixels()[y * 8 + x]; };
  for (int x = 0; x < kScreenW; ++x) ASSERT_EQ(At(x, 0), 0u);  // picture row 1 went off the screen
  // Row 2 is moved 3 to the left, so its columns 3 to 7 fill screen columns 0 to 4 and column 5
  // stays clear.
  for (int x = 0; x < 5; ++x) EXPECT_EQ(At(x, 1), src(x + 3, 2)) << x;
  EXPECT_EQ(At(5, 1), 0u);
  for (int x = 0; x < kScreenW; ++x) ASSERT_EQ(At(x, 2), 0u);

  // Through the mask: 0 skips, 255 copies, else (s * m >> 8) + (d * (255 - m) >> 8).
  auto m = Counting(4, 1, true, 128);
  m->GetPixels()[0] = 0x00FF00FFu;
  m->GetMask()[1] = 0;
  m->GetMask()[2] = 255;
  Clear(0x00FFFFFFu);
  m->BltRowShift(kScreenW - 2, 10, 0, 0, 4, 1, 1, std::vector<int32_t>{0});
  // 255 * 128 >> 8 is 127 and 255 * 127 >> 8 is 126. Each product is rounded down by itself, so
  // white over white gives 253 and not 255.
  EXPECT_EQ(At(kScreenW - 2, 10), 0x00FD7EFDu);  // 127 + 126 in blue and red, 0 + 126 in green
  EXPECT_EQ(At(kScreenW - 1, 10), 0x00FFFFFFu);
  // Source rows and columns past the picture are not read.
  Clear(0);
  // From (6, 2) an 8 by 4 picture has only two columns and two rows left, although 8 by 8 are
  // asked for.
  p->BltRowShift(0, 0, 6, 2, 8, 8, 0, std::vector<int32_t>(8, 0));
  EXPECT_EQ(At(0, 0), src(6, 2));
  EXPECT_EQ(At(1, 1), src(7, 3));
  EXPECT_EQ(At(2, 0), 0u);
  EXPECT_EQ(At(0, 2), 0u);
}

TEST_F(PictureDrawTest, LeftAndRightOfEdges) {
  auto p = Counting(10, 3, true, 255);
  auto src = [&](int x, int y) { return p->GetPixels()[y * 10 + x]; };
  // Edges are in picture columns. Less the source column 2 they give e = 2, -2 and 18 for a width
  // of 6: the left side draws two columns, none and the whole row, and the right side draws the
  // complement.
  const std::vector<int32_t> edges = {4, 0, 20};
  Clear(0);
  p->BltLeftOfEdges(0, 0, 2, 0, 6, 3, 1, edges);  // e = edge - 2
  EXPECT_EQ(At(0, 0), src(2, 0));
  EXPECT_EQ(At(1, 0), src(3, 0));
  EXPECT_EQ(At(2, 0), 0u);
  EXPECT_EQ(At(0, 1), 0u);  // e < 1
  EXPECT_EQ(At(5, 2), src(7, 2));
  Clear(0);
  p->BltRightOfEdges(0, 0, 2, 0, 6, 3, 1, edges);
  EXPECT_EQ(At(1, 0), 0u);
  EXPECT_EQ(At(2, 0), src(4, 0));
  EXPECT_EQ(At(5, 0), src(7, 0));
  EXPECT_EQ(At(0, 1), src(2, 1));  // e < 0: the whole row
  EXPECT_EQ(At(0, 2), 0u);         // e >= w
  // Rows cut at the top take the edge table along.
  Clear(0);
  // Picture row 1, whose edge is 0, is now at the top of the screen and draws nothing. Were the
  // table not moved along, edge 4 would apply and two pixels would appear there.
  p->BltLeftOfEdges(0, -1, 2, 0, 6, 3, 1, edges);
  EXPECT_EQ(At(0, 0), 0u);
  EXPECT_EQ(At(0, 1), src(2, 2));
  // Without useMask nothing is drawn.
  Clear(0);
  // Row 1 is the one checked because it was drawn whole in the same call with useMask set.
  p->BltRightOfEdges(0, 0, 2, 0, 6, 3, 0, edges);
  EXPECT_EQ(At(0, 1), 0u);
}

TEST_F(PictureDrawTest, WholeScreenBlends) {
  // Two spare columns and one spare row make (2, 1) the largest offset at which the picture still
  // covers the screen.
  auto big = std::make_unique<CPicture>(kScreenW + 2, kScreenH + 1, 0);
  std::fill(big->GetPixels(), big->GetPixels() + (kScreenW + 2) * (kScreenH + 1), 0x00FFFFFFu);
  big->GetPixels()[(kScreenH) * (kScreenW + 2) + kScreenW + 1] = 0;  // reached only at offset (2, 1)
  Clear(0);
  big->BlendOntoScreen(50, 2, 1);
  EXPECT_EQ(At(kScreenW - 1, kScreenH - 1), 0u);
  EXPECT_EQ(At(0, 0), 0x007F7F7Fu);
  Clear(0);
  // 3 + 64 columns exceed the picture's 66, and a negative offset would start before its first
  // column. Both calls are refused as a whole, not clipped.
  big->BlendOntoScreen(50, 3, 0);  // past the picture: nothing
  big->BlendOntoScreen(50, -1, 0);
  EXPECT_EQ(At(0, 0), 0u);
  big->BlendOntoScreen(150);  // clamped to 100 %
  EXPECT_EQ(At(0, 0), 0x00FFFFFFu);
  auto black = std::make_unique<CPicture>(kScreenW, kScreenH, 0);
  std::fill(black->GetPixels(), black->GetPixels() + kScreenW * kScreenH, 0u);
  black->CrossFadeToScreen(big.get(), 30);
  // 30 percent of 256, rounded down, is 76, the weight of the picture passed in. The black one
  // adds nothing, so each byte is 255 * 76 >> 8 = 75.
  EXPECT_EQ(At(5, 5), ((255u * 76) >> 8) * 0x010101u);
  Clear(1);
  black->CrossFadeToScreen(nullptr, 30);
  auto small = std::make_unique<CPicture>(kScreenW - 1, kScreenH, 0);
  // One column narrower than the screen is enough for the fade to be refused, as it is without a
  // second picture, so the screen keeps its 1.
  small->CrossFadeToScreen(big.get(), 30);
  EXPECT_EQ(At(5, 5), 1u);
}

TEST_F(PictureDrawTest, CaptureScreenRectPlacesTheVisiblePart) {
  auto p = Counting(20, 20, true);
  const auto before = std::vector<uint32_t>(p->GetPixels(), p->GetPixels() + 400);
  // Screen pixel (0, 0) lands on picture pixel (5, 5). The first five rows and columns have no
  // screen behind them and keep what they held, and the mask plane is gone afterwards.
  ASSERT_EQ(p->CaptureScreenRect(-5, -5, 20, 20), 1);
  EXPECT_EQ(p->HasMask(), 0);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const uint32_t expect = (x >= 5 && y >= 5) ? At(x - 5, y - 5) : before[size_t(y) * 20 + size_t(x)];
      ASSERT_EQ(p->GetPixels()[y * 20 + x], expect) << x << "," << y;
    }
  // Off the screen: nothing copied, still 1; larger than the picture: 0.
  EXPECT_EQ(p->CaptureScreenRect(kScreenW, 0, 20, 20), 1);
  EXPECT_EQ(p->CaptureScreenRect(0, 0, 21, 20), 0);
  EXPECT_EQ(p->CaptureScreenRect(0, 0, 0, 5), 0);
  // A size of -1 is accepted, unlike 0. With the origin at the int limits the far edges must be
  // worked out without overflow for this to count as merely off the screen.
  EXPECT_EQ(p->CaptureScreenRect(INT_MAX, INT_MIN, -1, -1), 1);
  ASSERT_EQ(p->CaptureScreenRect(kScreenW - 4, kScreenH - 3, -1, -1), 1);
  // From (60, 45) only 4 by 3 pixels are visible, so the screen's last pixel is picture pixel (3,
  // 2).
  EXPECT_EQ(p->GetPixels()[2 * 20 + 3], At(kScreenW - 1, kScreenH - 1));
}

TEST_F(PictureDrawTest, CaptureScreenResizesAndForgetsTheName) {
  auto p = FromDwq(TrimmedPicture(4, 4, 0, 0, 0, 0, 3));
  ASSERT_EQ(p->CaptureScreen(), 1);
  EXPECT_EQ(p->GetWidth(), kScreenW);
  EXPECT_EQ(p->GetHeight(), kScreenH);
  EXPECT_STREQ(p->GetName(), "");
  EXPECT_EQ(std::vector<uint32_t>(p->GetPixels(), p->GetPixels() + Pixels()), Copy());
  // A wider picture keeps its row length.
  auto wide = Counting(kScreenW + 3, kScreenH, false);
  ASSERT_EQ(wide->CaptureScreen(), 1);
  // Rows stay 67 pixels apart, so screen row 2 starts at index 134, and column 64 of the first row
  // keeps its old value.
  EXPECT_EQ(wide->GetPixels()[(kScreenW + 3) * 2], At(0, 2));
  EXPECT_EQ(wide->GetPixels()[kScreenW], 0x00100000u + uint32_t(kScreenW));
}

// A fill left for later is what every reader finds, the drawing, a partial
// capture, a load that keeps storage and breaks off; a capture that writes
// every pixel, or a copy of a loaded picture, replaces it.
TEST_F(PictureDrawTest, APendingFillIsWhatEveryReaderFindsUntilAllItsPixelsAreReplaced) {
  constexpr uint32_t kFill = 0x00123456u;
  auto pixelsOf = [](const CPicture& p) {
    return std::vector<uint32_t>(p.GetPixels(), p.GetPixels() + size_t(p.GetWidth()) * size_t(p.GetHeight()));
  };
  // The counting pattern lies under the pending fill, so a reader that misses the fill finds
  // counting values. No picture here is large enough for the pattern to reach kFill.
  auto filled = [&](int w, int h) {
    auto p = Counting(w, h, false);
    p->FillLater(kFill);
    return p;
  };
  {
    SCOPED_TRACE("drawn");
    auto p = filled(kScreenW, kScreenH);
    p->Blt(0, 0, 0);
    EXPECT_EQ(Copy(), std::vector<uint32_t>(size_t(Pixels()), kFill));
  }
  Clear(0);
  // The block above left the screen full of kFill. Captured pixels could not be told from a
  // pending fill without a pattern that differs from both kFill and the counting values.
  for (size_t i = 0; i < size_t(Pixels()); ++i) Screen()[i] = 0x00300000u + uint32_t(i);
  {
    SCOPED_TRACE("the whole screen captured");
    auto p = filled(kScreenW, kScreenH);
    ASSERT_EQ(p->CaptureScreen(), 1);
    EXPECT_EQ(pixelsOf(*p), Copy());
  }
  {
    SCOPED_TRACE("captured into a wider picture, a part of a picture");
    auto wide = filled(kScreenW + 3, kScreenH);
    ASSERT_EQ(wide->CaptureScreen(), 1);
    auto part = filled(20, 20);
    ASSERT_EQ(part->CaptureScreenRect(-5, -5, 20, 20), 1);
    for (int y = 0; y < kScreenH; ++y)
      for (int x = 0; x < kScreenW + 3; ++x)
        ASSERT_EQ(wide->GetPixels()[y * (kScreenW + 3) + x], x < kScreenW ? At(x, y) : kFill) << x << "," << y;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x)
        ASSERT_EQ(part->GetPixels()[y * 20 + x], x >= 5 && y >= 5 ? At(x - 5, y - 5) : kFill) << x << "," << y;
  }
  {
    SCOPED_TRACE("a load into its storage that breaks off in the last row");
    DwqPicture d;
    d.width = 9, d.height = 6, d.bitsPerPixel = 8, d.packedRows = true;
    d.palette = {0x000A0B0Cu, 0x00FFEEDDu};
    for (int i = 0; i < 54; ++i) d.indices.push_back(uint8_t(i % 3 == 0));
    d.mask.assign(54, 255);
    std::vector<uint8_t> file = testsupport::WriteDwq(d);
    file[32] = uint8_t(file[32] - 1);  // the packed rows one byte short
    auto p = filled(9, 6);
    EXPECT_EQ(p->LoadDWQData(file, 0), 0);
    ASSERT_EQ(p->GetWidth(), 9);
    const std::vector<uint32_t> read = pixelsOf(*p);
    // The first five rows of nine, 45 pixels, were decoded before the data ran out. The sixth must
    // show the fill and not the old counting values.
    for (int i = 0; i < 54; ++i) ASSERT_EQ(read[size_t(i)], i < 45 ? d.palette[d.indices[size_t(i)]] : kFill) << i;
  }
  {
    SCOPED_TRACE("resized in its storage");
    auto p = Counting(8, 4, false);
    // The fill is asked for while the picture has 8 pixels and so covers only those. After growing
    // back to 32 the other 24 must still hold the counting pattern.
    ASSERT_EQ(p->Resize(4, 2), 1);
    p->FillLater(kFill);
    ASSERT_EQ(p->Resize(8, 4), 1);
    const std::vector<uint32_t> kept = pixelsOf(*p);
    for (size_t i = 0; i < 32; ++i) ASSERT_EQ(kept[i], i < 8 ? kFill : 0x00100000u + uint32_t(i)) << i;
  }
  {
    SCOPED_TRACE("a loaded picture copied over it");
    testsupport::TempGameFolder folder;
    folder.Write("dwq/src.dwq", testsupport::WriteDwq(TrimmedPicture(6, 5, 0, 0, 0, 0, 5)));
    CPicture source;
    ASSERT_EQ(source.LoadDWQ("src"), 1);
    auto p = filled(6, 5);
    ASSERT_EQ(p->CopyLoaded("other", source), 0);
    EXPECT_EQ(pixelsOf(*p), std::vector<uint32_t>(30, kFill)) << "a refused copy leaves the fill";
    // The comparison above has already read the pixels, so the fill is asked for again to have one
    // pending when the accepted copy arrives.
    p->FillLater(kFill);
    ASSERT_EQ(p->CopyLoaded("src", source), 1);
    EXPECT_EQ(pixelsOf(*p), pixelsOf(source));
  }
}

TEST_F(PictureDrawTest, HitTest) {
  DwqPicture d = TrimmedPicture(4, 2, 0, 0, 0, 0, 4);
  // Any nonzero mask value counts as a hit, even 1. The background point given for column 2 plays
  // no part when there is a mask.
  d.mask = {0, 255, 1, 0, 0, 0, 0, 9};
  d.trimFromHeader = false;
  auto masked = FromDwq(d);
  EXPECT_EQ(masked->HitTest(0, 0, 0, 0), 0);
  EXPECT_EQ(masked->HitTest(1, 0, 0, 0), 1);
  EXPECT_EQ(masked->HitTest(2, 0, 1, 0), 1);
  EXPECT_EQ(masked->HitTest(3, 1, 0, 0), 1);
  EXPECT_EQ(masked->HitTest(4, 0, 0, 0), 0);
  EXPECT_EQ(masked->HitTest(-1, 0, 0, 0), 0);
  auto plain = Counting(4, 2, false);
  // Pixel 5 is (1, 1). Without a mask a hit means differing from the background pixel, here (0,
  // 0), so giving it that colour makes it a miss.
  plain->GetPixels()[5] = plain->GetPixels()[0];
  EXPECT_EQ(plain->HitTest(1, 0, 0, 0), 1);
  EXPECT_EQ(plain->HitTest(1, 1, 0, 0), 0);
  EXPECT_EQ(plain->HitTest(1, 0, 9, 9), 0);  // no background to compare with
  EXPECT_EQ(plain->HitTest(0, 2, 0, 0), 0);
}

}  // namespace
