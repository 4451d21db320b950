// Whole drawing operations under the plain row loops and under each vector
// version: random pictures, masks, weights and rectangles (crossing every
// edge of the screen and the picture) must give the same screen bit for bit.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "graphics/blitters_rows.h"
#include "graphics/colour_effects.h"
#include "graphics/colour_effects_rows.h"
#include "graphics/picture.h"
#include "graphics/primitives.h"

namespace {

// The two row tables of one instruction set, switched together so that blits and colour effects
// are compared under the same version.
struct Version {
  std::string name;
  const BlitRows* blit;
  const ColourRows* colour;
};

// The row tables are global, so TearDown drops the chosen ones, also after a failed or skipped
// test, and later tests do not inherit them. The base TearDown must still run to unpoison the
// spare rows before the buffer is freed.
class DrawingVersionsTest : public ScreenTest {
 protected:
  void TearDown() override {
    UseBlitRows(nullptr);
    UseColourRows(nullptr);
    ScreenTest::TearDown();
  }
};

// About a sixth of the pixels or more are 0, the key colour of unmasked pictures. Mask values come
// in runs of 1 to 20, which may cross row ends, so vector steps meet both uniform and mixed
// stretches. Half of the runs take a value from kEdges, where rounding and shortcuts are most
// likely to differ.
std::unique_ptr<CPicture> RandomPicture(std::mt19937& rng, int w, int h) {
  auto p = std::make_unique<CPicture>(w, h, 1);
  static constexpr uint8_t kEdges[] = {0, 1, 2, 127, 128, 254, 255};
  for (int i = 0; i < w * h; ++i) p->GetPixels()[i] = (rng() % 6 == 0) ? 0u : uint32_t(rng());
  uint8_t* m = p->GetMask();
  for (int i = 0; i < w * h;) {
    const uint8_t value = (rng() & 1) ? kEdges[rng() % 7] : uint8_t(rng());
    for (int run = int(rng() % 20) + 1; run > 0 && i < w * h; --run) m[i++] = value;
  }
  return p;
}

TEST_F(DrawingVersionsTest, EveryVersionDrawsTheSameScreens) {
  constexpr int kW = 72, kH = 40;
  MakeScreen(kW, kH);
  std::vector<Version> versions;
  // A null table means that the version is not available here, and the blit table's answer stands
  // for the colour table too.
  if (Sse2BlitRows()) versions.push_back({"sse2", Sse2BlitRows(), Sse2ColourRows()});
  if (Avx2BlitRows()) versions.push_back({"avx2", Avx2BlitRows(), Avx2ColourRows()});
  if (versions.empty()) GTEST_SKIP() << "no vector version on this processor";

  std::mt19937 rng(77);
  auto first = RandomPicture(rng, 50, 30), second = RandomPicture(rng, 45, 33);
  // full1 is 5 columns and 3 rows larger than the screen, so the offsets ox (0 to 5) and oy (0 to
  // 3) still leave it covering every screen pixel.
  auto full1 = RandomPicture(rng, kW + 5, kH + 3), full2 = RandomPicture(rng, kW, kH);
  // Without a mask plane: its first pixel, 0 like a sixth of the others, is the key.
  auto keyed = std::make_unique<CPicture>(50, 30, 0);
  for (int i = 0; i < 50 * 30; ++i) keyed->GetPixels()[i] = (i == 0 || rng() % 6 == 0) ? 0u : uint32_t(rng());
  // 71 is the last screen column and 72 the first one past it. The count of 11 is repeated in pick
  // below and has to follow any change here.
  const int extremes[] = {INT_MIN, -60, -1, 0, 1, 7, 33, 71, 72, 1000, INT_MAX};

  for (int round = 0; round < 400; ++round) {
    // One value in four is an extreme, and the rest run from -50 to 89, which makes sizes negative
    // or zero at times.
    auto pick = [&] { return (rng() % 4 == 0) ? extremes[rng() % 11] : int(rng() % 140) - 50; };
    const int dx = pick(), dy = pick(), sx = pick(), sy = pick(), w = pick(), h = pick();
    const int p = int(rng() % 101), q = int(rng() % 101), r = int(rng() % 256), g = int(rng() % 256),
              b = int(rng() % 256);
    const int dR = int(rng() % 511) - 255, dG = int(rng() % 511) - 255, dB = int(rng() % 511) - 255;
    const int ox = int(rng() % 6), oy = int(rng() % 4);
    std::vector<int32_t> edges(64);
    for (auto& e : edges) e = int(rng() % 70) - 10;
    // The lambdas hold references to this round's values and draw no random numbers themselves, so
    // running one again repeats exactly the same operation.
    const std::vector<std::pair<const char*, std::function<void()>>> ops = {
        {"mask", [&] { first->BltRect(dx, dy, sx, sy, w, h, 1); }},
        {"keyed", [&] { keyed->BltRect(dx, dy, sx, sy, w, h, 1); }},
        {"translucent keyed", [&] { keyed->BltTranslucentKeyed(dx, dy, sx, sy, w, h, p); }},
        {"translucent", [&] { first->BltTranslucent(dx, dy, sx, sy, w, h, p); }},
        {"translucent masked", [&] { second->BltTranslucentMasked(dx, dy, sx, sy, w, h, p); }},
        {"add", [&] { second->BltAdd(dx, dy, sx, sy, w, h); }},
        {"cross-fade", [&] { first->BltCrossFade(dx, dy, sx, sy, w, h, p, q, second.get(), sx + 3, sy - 2); }},
        {"left of edges", [&] { first->BltLeftOfEdges(dx, dy, sx, sy, w, h, 1, edges); }},
        {"blend onto screen", [&] { full1->BlendOntoScreen(p, ox, oy); }},
        {"cross-fade to screen", [&] { full1->CrossFadeToScreen(full2.get(), p, ox, oy, 0, 0); }},
        {"fill", [&] { FillRect(dx, dy, w, h, r, g, b); }},
        {"blend rect", [&] { BlendRect(dx, dy, w, h, r, g, b, p); }},
        {"add rect", [&] { AddRectColor(dx, dy, w, h, dR, dG, dB); }},
        {"ellipse", [&] { AddEllipseColor(dx, dy, w % 90, h % 90, dR, dG, dB); }},
        {"screen blend", [&] { BlendScreenWithColor(p, r, g, b, q); }},
        {"screen scale", [&] { ScaleScreenColor(p, q, 100 - p); }},
        {"screen add", [&] { AddScreenColor(dR, dG, dB); }},
        {"screen grey", [&] { GrayScreen(); }},
        {"screen negate", [&] { NegateScreen(); }},
    };
    // The operations take turns: 400 rounds over 19 entries give each 21 rounds, and the first one
    // 22.
    const auto& op = ops[size_t(round) % ops.size()];
    // Drawing changes the screen and many operations read it back, so the same seeded pattern is
    // restored before every run. The plain loops' result is the reference.
    FillPattern(uint32_t(round));
    UseBlitRows(&ScalarBlitRows());
    UseColourRows(&ScalarColourRows());
    op.second();
    const auto expect = Copy();
    for (const Version& v : versions) {
      FillPattern(uint32_t(round));
      UseBlitRows(v.blit);
      UseColourRows(v.colour);
      op.second();
      // The message names the version, operation, round and rectangle, because the seeds are fixed
      // and a failing round can be replayed.
      ASSERT_EQ(Copy(), expect) << v.name << " " << op.first << " round " << round << " (" << dx << "," << dy << ","
                                << sx << "," << sy << "," << w << "," << h << ") p=" << p;
    }
  }
}

// The scaled draw through the mask under every version: random pictures and
// masks, destination and source rectangles of either sign crossing every
// edge (enlarged, reduced, mirrored), every opacity class.
TEST_F(DrawingVersionsTest, EveryVersionZoomsTheSameScreens) {
  constexpr int kW = 72, kH = 40;
  MakeScreen(kW, kH);
  // Blit tables are enough here, as the zoom is the one operation compared.
  std::vector<const BlitRows*> versions;
  for (const BlitRows* v : {Sse2BlitRows(), Avx2BlitRows()})
    if (v) versions.push_back(v);
  if (versions.empty()) GTEST_SKIP() << "no vector version on this processor";
  std::mt19937 rng(78);
  auto picture = RandomPicture(rng, 50, 30);
  for (int round = 0; round < 400; ++round) {
    // Gives low to low + span - 1. The source width thus runs from -50 to 50 and its height from
    // -30 to 30, zero included, while the destination size stays at least 1.
    auto pick = [&](int span, int low) { return int(rng() % uint32_t(span)) + low; };
    const int dx = pick(120, -40), dy = pick(70, -20), dw = pick(150, 1), dh = pick(90, 1);
    const int sx = pick(50, 0), sy = pick(30, 0), sw = pick(101, -50), sh = pick(61, -30);
    // Every third round is fully opaque, which a plain draw from 0 to 100 would hit about once in
    // 101 rounds.
    const int percent = round % 3 == 0 ? 100 : pick(101, 0);
    FillPattern(uint32_t(round));
    UseBlitRows(&ScalarBlitRows());
    picture->BltZoom(dx, dy, dw, dh, sx, sy, sw, sh, percent, 1);
    const auto expect = Copy();
    for (const BlitRows* v : versions) {
      // Restores the background the plain run started from, since a translucent zoom mixes with
      // what is already on the screen.
      FillPattern(uint32_t(round));
      UseBlitRows(v);
      picture->BltZoom(dx, dy, dw, dh, sx, sy, sw, sh, percent, 1);
      ASSERT_EQ(Copy(), expect) << "round " << round << " (" << dx << "," << dy << "," << dw << "," << dh << ") from ("
                                << sx << "," << sy << "," << sw << "," << sh << ") p=" << percent;
    }
  }
}

}  // namespace
