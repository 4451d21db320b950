// The plain display, fill and snapshot effects on the harness: what the
// screen holds after their first, middle and last frames, their parameter
// defaults, and which of them stand until another effect replaces them.
#include <gtest/gtest.h>

#include <vector>

#include "effects/effect_layer_manager.h"
#include "support/effect_harness.h"

namespace {

using testsupport::CodedPixel;
using testsupport::EffectHarness;

// The colour bytes keep only their low 8 bits, and a missing one repeats the one before: 300 is
// 0x12C and gives 0x2C three times, while 0x1FF, 0x80 gives FF, 80, 80. Effect 54 takes its colour
// from the second parameter on.
TEST(ColourFills, FillTheWholeScreenWithTheLowBytesAndRepeatedDefaults) {
  struct Case {
    int effect;
    std::vector<int32_t> params;
    uint32_t colour;
  } cases[] = {
      {62, {}, 0x000000}, {62, {300}, 0x2C2C2C}, {62, {1, 2, 3}, 0x010203}, {95, {0x1FF, 0x80}, 0xFF8080},
      {88, {4, 5, 6, 7}, 0x040506}, {54, {50, 255}, 0xFFFFFF}, {54, {}, 0x000000}, {54, {0, 1, 2, 3}, 0x010203},
  };
  for (const Case& c : cases) {
    EffectHarness h;
    h.ShowCodedPicture(5, 5, 16, 16);  // 88 draws it first, then covers it
    ASSERT_EQ(h.Start(5, c.effect, c.params), 1);
    for (int frame : {1, 5000, 20000}) {
      // The runs add up to 1 + 2500 + 10000 = 12501 frames, so the last check lies beyond the
      // duration of 9999.
      h.RunFrames(frame == 1 ? 1 : frame / 2);
      for (auto [x, y] : {std::pair{0, 0}, {3, 3}, {63, 47}}) EXPECT_EQ(h.At(x, y), c.colour) << c.effect;
    }
    const EffectLayer& r = *h.Facade().GetLayerState(5);
    EXPECT_EQ(r.effect, c.effect);  // lasts until another effect
    EXPECT_EQ(r.active, 1);
    // The duration is the same for all the fills, even for effect 54 started with 50 or 0 as its
    // first parameter.
    EXPECT_EQ(r.duration, 9999);
    EXPECT_TRUE(h.GuardsIntact());
  }
}

TEST(PlainDisplay, ShowsThePictureAndKeepsTheParametersOfTheEffectBefore) {
  EffectHarness h;
  h.ShowCodedPicture(6, 6, 16, 16);
  h.Start(6, 62, {7, 8, 9});
  ASSERT_EQ(h.Start(6, 0, {1, 2}), 1);
  const EffectLayer& r = *h.Facade().GetLayerState(6);
  EXPECT_EQ(r.duration, 99999);
  // Plain display ignores the 1 and 2 passed to it, so the 7 of the fill before it is still
  // stored.
  EXPECT_EQ(r.params[0], 7);
  for (int i = 0; i < 3; ++i) {
    h.RunFrame();
    EXPECT_EQ(h.At(15, 15), CodedPixel(6, 15, 15));
    EXPECT_EQ(h.At(16, 16), 0u);
  }
}

// The parameter 3 is the duration. Six frames run past it, and the counter stops at 3 without
// ending the effect or showing the picture.
TEST(PlainDisplay, HiddenLayerStaysActiveAndUndrawnPastItsDuration) {
  EffectHarness h;
  h.ShowCodedPicture(6, 6, 16, 16);
  ASSERT_EQ(h.Start(6, 66, {3}), 1);
  for (int i = 0; i < 6; ++i) {
    h.RunFrame();
    EXPECT_EQ(h.At(1, 1), 0u) << i;
  }
  const EffectLayer& r = *h.Facade().GetLayerState(6);
  EXPECT_EQ(r.effect, 66);
  EXPECT_EQ(r.active, 1);
  EXPECT_EQ(r.counter, 3);
}

TEST(PlainDisplay, MoveDrawsThePictureAtTheFirstMiddleAndLastPositions) {
  EffectHarness h;
  h.ShowCodedPicture(6, 6, 8, 8);
  h.SetRect(6, 3, 20, 10, 8, 8);
  ASSERT_EQ(h.Start(6, 52, {4}), 1);
  // Drawn at counters 0..4 (halves away from zero), then as plain display.
  // The first pixel is the colour key of a picture without a mask.
  const int expectedX[] = {0, 5, 10, 15, 20, 20}, expectedY[] = {0, 3, 5, 8, 10, 10};
  // Frame 4 draws the end position at counter 4. Frame 5 repeats it, since the move has by then
  // become plain display there.
  for (int frame = 0; frame < 6; ++frame) {
    h.RunFrame();
    const int x = expectedX[frame], y = expectedY[frame];
    EXPECT_EQ(h.At(x + 1, y + 1), CodedPixel(6, 1, 1)) << frame;
    EXPECT_EQ(h.At(x + 7, y + 7), CodedPixel(6, 7, 7)) << frame;
    // The column just right of the picture must be black, which also shows that an earlier
    // position leaves no trail.
    EXPECT_EQ(h.At(x + 8, y + 7), 0u) << frame;
  }
  EXPECT_EQ(h.Facade().GetLayerState(6)->effect, 0);
}

// The copy is made while layer 5 draws, so it holds layers 0 and 5 but not layer 6, although layer
// 6 covers the same pixel on the screen.
TEST(ScreenSnapshot, TakeSnapshotHoldsTheLayersBelowAndItsOwnPicture) {
  EffectHarness h;
  h.ShowCodedPicture(0, 1, 64, 48);
  h.ShowCodedPicture(5, 5, 8, 8);
  h.ShowCodedPicture(6, 6, 4, 4);
  ASSERT_EQ(h.Start(5, 73, {}), 1);
  h.RunFrame();
  const uint32_t* snap = h.Facade().Manager()->GetSnapshotPixels();
  // The snapshot has 64 pixels a row, so 64 + 1 is (1, 1) inside layer 5, and 9 * 64 + 9 is (9,
  // 9), past its 8 x 8 picture, where the background shows.
  EXPECT_EQ(snap[64 + 1], CodedPixel(5, 1, 1));
  EXPECT_EQ(snap[9 * 64 + 9], CodedPixel(1, 9, 9));
  EXPECT_EQ(h.At(1, 1), CodedPixel(6, 1, 1));  // drawn after the copy
}

TEST(ScreenSnapshot, ShowSnapshotDrawsItsColourOrPictureFirstThenTheSnapshot) {
  struct Case {
    bool picture;
    std::vector<int32_t> params;
    uint32_t first;
  } cases[] = {
      {false, {20, 255}, 0xFFFFFF},
      {false, {20, 1, 2, 3, 1}, 0xABCDEF},  // p4: the snapshot at once
      {true, {20}, CodedPixel(7, 0, 0)},
  };
  for (const Case& c : cases) {
    EffectHarness h;
    h.ClearScreen(0xABCDEF);
    // The snapshot must be taken before the effect starts, as effect 2 only shows what is already
    // stored.
    h.Facade().TakeSnapshot();
    if (c.picture) h.ShowCodedPicture(7, 7, 8, 8);
    ASSERT_EQ(h.Start(7, 2, c.params), 1);
    h.RunFrame();
    EXPECT_EQ(h.At(0, 0), c.first);
    h.RunFrame();
    EXPECT_EQ(h.At(0, 0), 0xABCDEFu);
    EXPECT_EQ(h.At(63, 47), 0xABCDEFu);
    // Thirty frames go past the duration of 20, and the snapshot goes on being drawn.
    h.RunFrames(30);  // its end changes nothing
    EXPECT_EQ(h.At(0, 0), 0xABCDEFu);
    EXPECT_EQ(h.Facade().GetLayerState(7)->effect, 2);
  }
}

TEST(EffectParameters, SixteenAreStoredAndTheWordsAfterThemKept) {
  EffectHarness h;
  EffectLayer& r = *h.Facade().GetLayerState(4);
  // This word lies right after the parameters in the record, so a seventeenth parameter, here 116,
  // would overwrite it if the list were not cut at 16.
  r.privateWords[0] = 1234;
  std::vector<int32_t> params(20);
  for (int k = 0; k < 20; ++k) params[k] = 100 + k;
  ASSERT_EQ(h.Start(4, 73, params), 1);
  EXPECT_EQ(r.params[15], 115);
  EXPECT_EQ(r.privateWords[0], 1234);
  EXPECT_EQ(r.duration, 100);
  ASSERT_EQ(h.Start(4, 73, {}), 1);
  // Without parameters the duration falls back to 20, not to the 100 of the start before.
  EXPECT_EQ(r.duration, 20);
}

}  // namespace
