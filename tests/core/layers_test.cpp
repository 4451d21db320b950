// The effect layers inside the game: scripts put pictures on layers, move
// them and fill the screen; the layers draw in order every frame, hidden
// layers stay away, a skip lands running effects on their end, and layer
// commands that fail or carry bad numbers leave the layers as they were.
#include <gtest/gtest.h>

#include "core/script_codes.h"
#include "graphics/picture.h"
#include "layer_stage.h"

using coretest::kBackgroundTag;
using coretest::kCharacterTag;
using coretest::kOtherBackgroundTag;
using coretest::kOtherCharacterTag;
using coretest::BackgroundAndMovingCharacter;
using coretest::Pause;
using testsupport::CodedPixel;
using testsupport::ScriptAssembler;
using namespace testsupport::sx;

namespace {

// Plays short scripts in a 64 x 48 game and reads single pixels back to learn which layer ended up
// on top. Each picture carries its own tag in the red byte and its coordinates are coded into the
// pixels, so one pixel tells both the picture and its offset. Pauses split a script into parts:
// RunScriptStep runs one part, and RunFrames then lets effects advance and the screen be drawn.
// Tests of refused commands compare the stored bytes of the layers before and after, which catches
// changes that a pixel would not show.
constexpr int kFramedTag = 5;

class Layers : public coretest::LayerStage {};

// Builds a colour in the order screen pixels have, with red in bits 16 to 23: Rgb(10, 20, 30) is
// 0x0A141E.
constexpr uint32_t Rgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

}  // namespace

TEST_F(Layers, AScriptShowsABackgroundAndAMovingCharacterThenAColourFill) {
  ScriptAssembler a;
  a.Command(kCommandLayerEffect, {0, 0});  // plain display, also before its picture comes
  BackgroundAndMovingCharacter(a, 10, 30, 4);
  a.Command(kCommandLayerEffect, {0, 54, 0, 10, 20, 30});  // the background becomes one colour
  Pause(a);
  Start(a);

  RunScriptStep();
  EXPECT_STREQ(game->GetBufferPicture(0)->GetName(), "bg\\BG001");
  // Where the character stands in the frames after the commands: the
  // position glides by counter / duration, halves away from zero.
  struct Step {
    int x, y;
  };
  // With a duration of 4, x runs 0, 2.5, 5, 7.5, 10 and y runs 0, 7.5, 15, 22.5, 30, rounded to
  // the values here. The start is seen for one frame because the stage's screen draws before it
  // advances the time.
  const Step path[] = {{0, 0}, {3, 8}, {5, 15}, {8, 23}, {10, 30}};
  for (size_t frame = 0; frame < std::size(path); ++frame) {
    SCOPED_TRACE(frame);
    h.RunFrames(1);
    const auto [x, y] = path[frame];
    // Column 1 lies in the opaque left half of the 16 x 16 character, and column 12 in the
    // transparent right half.
    EXPECT_EQ(At(x + 1, y + 1), CodedPixel(kCharacterTag, 1, 1));
    // The mask's transparent half and the row below show the background.
    EXPECT_EQ(At(x + 12, y + 1), CodedPixel(kBackgroundTag, x + 12, y + 1));
    // Row 17 is just below the character. At the last step it is screen row 30 + 17 = 47, the
    // bottom one of the 48.
    EXPECT_EQ(At(x + 1, y + 17), CodedPixel(kBackgroundTag, x + 1, y + 17));
    EXPECT_EQ(At(63, 0), CodedPixel(kBackgroundTag, 63, 0));
  }
  EXPECT_EQ(Layer(5).effect, 0);  // the move ended as plain display
  const std::vector<uint32_t> still = Screen();
  // Two more frames must change nothing: a finished move stays at its end and does not start over.
  h.RunFrames(2);
  EXPECT_EQ(Screen(), still);

  RunScriptStep();
  h.RunFrames(1);
  EXPECT_EQ(At(0, 0), Rgb(10, 20, 30));
  EXPECT_EQ(At(63, 47), Rgb(10, 20, 30));
  // The fill belongs to layer 0, so layer 5 still draws over it, and the new colour shows through
  // the transparent half at x = 10 + 12 = 22.
  EXPECT_EQ(At(11, 31), CodedPixel(kCharacterTag, 1, 1));
  EXPECT_EQ(At(22, 31), Rgb(10, 20, 30));
}

TEST_F(Layers, HigherLayersDrawOverLowerOnesAndHiddenLayersStayAway) {
  ScriptAssembler a;
  a.CommandText(kCommandLayerPicture, 2, "bg002");
  a.CommandText(kCommandLayerPicture, 5, "ch002");
  a.CommandText(kCommandLayerPicture, 7, "ch001");
  // Layer 14 draws without the mask; layer 15 comes in the second pass.
  a.CommandText(kCommandLayerPicture, 14, "ch003");
  // After the layer number come two rectangles, the place a move starts from and the place it
  // ends. Both are the same here, so the picture stands still at (32, 0).
  a.Command(kCommandLayerRects, {14, 32, 0, 16, 16, 32, 0, 16, 16});
  a.CommandText(kCommandLayerPicture, 15, "ch002");
  a.Command(kCommandLayerRects, {15, 32, 24, 16, 16, 32, 24, 16, 16});
  Pause(a);
  // Function 3 is "layer" through the function.xtx given to Start. It comes after the first pause
  // so that the checks before it see layer 7 shown.
  a.UserFunction(3, {Num(7), Num(0)});  // "layer": hide layer 7
  Pause(a);
  // ch003's mask is open only inside a frame of opaque pixels.
  const std::vector<uint8_t> framed = testsupport::CodedPictureFile(
      kFramedTag, 16, 16, [](int x, int y) -> uint8_t { return x >= 4 && x < 12 && y >= 4 && y < 12 ? 0 : 255; });
  Start(a, {},
        {{"spt/function.xtx", "adjustdate 0 setscene 1 savesystemfile 2 layer 3 stopf5 4"},
         {"dwq/ch/ch003.dwq", std::string(framed.begin(), framed.end())}});

  RunScriptStep();
  h.RunFrames(1);
  // Layers 5 and 7 both stand at (0, 0). Layer 7 wins in the opaque half, and at x = 12 both masks
  // let layer 2 through.
  EXPECT_EQ(At(1, 1), CodedPixel(kCharacterTag, 1, 1));
  EXPECT_EQ(At(12, 1), CodedPixel(kOtherBackgroundTag, 12, 1));
  // (38, 6) is pixel (6, 6) of ch003, where its mask is transparent. Seeing the picture there
  // proves that layer 14 ignores the mask.
  EXPECT_EQ(At(38, 6), CodedPixel(kFramedTag, 6, 6));
  EXPECT_EQ(At(33, 25), CodedPixel(kOtherCharacterTag, 1, 1));
  // On layer 15 the mask counts again: 44 - 32 = 12 is in the transparent half.
  EXPECT_EQ(At(44, 25), CodedPixel(kOtherBackgroundTag, 44, 25));

  struct Case {
    // Bit n set means layer n is hidden, so 0 shows them all.
    uint32_t hidden;
    int backScript;
    int tagAt11;
  };
  // Taking away layer 7 uncovers ch002 on layer 5, and taking away both uncovers bg002 on layer 2.
  // Layer 3 holds no picture, so hiding it changes nothing.
  const Case cases[] = {
      {0, 0, kCharacterTag},
      {1u << 7, 0, kOtherCharacterTag},
      {1u << 7 | 1u << 5, 0, kOtherBackgroundTag},
      {1u << 7 | 1u << 5, 1, kCharacterTag},  // a back script draws every layer
      {1u << 3, 0, kCharacterTag},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hidden " << c.hidden << " back script " << c.backScript);
    game->SetLayerVisibility(c.hidden);
    game->SetBackScriptFlag(c.backScript);
    game->RequestFullScreenUpdate();
    h.RunFrames(1);
    // The shift leaves the red byte, which is the picture's tag.
    EXPECT_EQ(At(1, 1) >> 16, uint32_t(c.tagAt11));
  }
  // Both are put back because a back script draws hidden layers too, and because the bit checked
  // below must come from the script alone.
  game->SetBackScriptFlag(0);
  game->SetLayerVisibility(0);

  RunScriptStep();
  h.RunFrames(1);
  EXPECT_EQ(game->GetLayerVisibility(), 1u << 7);
  EXPECT_EQ(At(1, 1), CodedPixel(kOtherCharacterTag, 1, 1));
  // A new game shows every layer again.
  game->NewGame(0, 0, -1, 0);
  EXPECT_EQ(game->GetLayerVisibility(), 0u);
}

TEST_F(Layers, SkippingLandsARunningMoveOnItsEnd) {
  ScriptAssembler a;
  BackgroundAndMovingCharacter(a, 40, 20, 20);
  Start(a);
  RunScriptStep();
  h.RunFrames(3);
  // The move must still be under way, 3 of its 20 frames in, for the skip to have something to
  // finish.
  EXPECT_LT(Layer(5).destination.x, 40);
  EXPECT_EQ(Layer(5).effect, 52);

  game->SkipLayerEffects();
  // The skip acts at once, without a frame: the counter reaches the duration and the effect turns
  // to plain display, as at the normal end of a move.
  EXPECT_EQ(Layer(5).counter, Layer(5).duration);
  EXPECT_EQ(Layer(5).effect, 0);
  game->RequestFullScreenUpdate();
  h.RunFrames(1);
  EXPECT_EQ(At(41, 21), CodedPixel(kCharacterTag, 1, 1));
  EXPECT_EQ(At(1, 1), CodedPixel(kBackgroundTag, 1, 1));
}

TEST_F(Layers, FastSkipLeavesPicturesAndEffectsOutAndSkippingAllEmptiesTheLayers) {
  ScriptAssembler a;
  BackgroundAndMovingCharacter(a, 10, 10, 2);
  a.CommandText(kCommandLayerPicture, 0, "bg002");
  a.Command(kCommandLayerEffect, {1, 54, 0, 1, 2, 3});
  Pause(a);
  Start(a);
  RunScriptStep();

  game->StartSkip(1);  // F4: unread messages only; the layers stay
  h.RunFrames(1);
  // The script's second part names bg002 for layer 0 and a colour fill for layer 1. Neither has
  // taken hold, while layer 0 stays active from the first part.
  EXPECT_STREQ(game->GetBufferPicture(0)->GetName(), "bg\\BG001");
  EXPECT_EQ(Layer(1).active, 0);
  EXPECT_EQ(Layer(0).active, 1);

  game->StartSkip(0);  // F5: everything, from empty layers
  // No frame runs in between, so StartSkip itself empties the 16 layers.
  for (int n = 0; n < 16; ++n) EXPECT_EQ(Layer(n).active, 0) << n;
}

TEST_F(Layers, APictureThatCannotBeLoadedIsReportedAndLeavesTheLayerAsItWas) {
  struct Case {
    const char* what;
    int layer;
    const char* name;
    const char* boxText;  // null: no box
  };
  // The folder comes from the first two letters in lower case, so "ZZ001" is looked up as
  // zz\ZZ001. A name of one character has no such folder and is reported as written. Layer numbers
  // outside 0 to 15 are dropped without a box.
  const Case cases[] = {
      {"missing", 0, "ZZ001", "zz\\ZZ001"},
      {"broken", 0, "br001", "br\\br001"},
      {"one character", 0, "a", "a"},
      {"layer past the last", 16, "bg002", nullptr},
      {"negative layer", -1, "bg002", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptAssembler a;
    BackgroundAndMovingCharacter(a, 10, 10, 2);
    a.CommandText(kCommandLayerPicture, c.layer, c.name);
    Pause(a);
    const std::vector<uint8_t> good = testsupport::CodedPictureFile(9, 8, 8);
    // The file is cut to its first 70 bytes, so it is found but cannot be read as a picture.
    Start(a, {}, {{"dwq/br/br001.dwq", std::string(good.begin(), good.begin() + 70)}});
    RunScriptStep();
    h.RunFrames(3);
    // Taken after the two-frame move has ended, so that nothing but the failing command could
    // change the bytes. Layers 0 and 15 are the neighbours of the bad numbers -1 and 16.
    const std::vector<uint8_t> layer0 = LayerBytes(0), layer15 = LayerBytes(15);
    h.Boxes().boxes.clear();

    RunScriptStep();
    h.RunFrames(1);
    EXPECT_EQ(LayerBytes(0), layer0);
    EXPECT_EQ(LayerBytes(15), layer15);
    const std::vector<std::string> boxes = BoxTexts("SystemCommand LOADDWQ ERROR");
    if (c.boxText)
      EXPECT_EQ(boxes, std::vector<std::string>{c.boxText});
    else
      EXPECT_TRUE(h.BoxLines().empty());
  }
}

TEST_F(Layers, LayerCommandsWithTooFewValuesOrBadNumbersChangeNothing) {
  struct Case {
    const char* what;
    SystemCommandCode code;
    std::vector<int32_t> values;
  };
  // The effect command needs a layer and an effect number, and the rectangles need nine values, of
  // which the short case gives eight. Effect 3 is inside the table without an object, and 256 is
  // the first number past it.
  const std::vector<Case> cases = {
      {"effect without its number", kCommandLayerEffect, {0}},
      {"effect on layer 16", kCommandLayerEffect, {16, 0}},
      {"effect without an object", kCommandLayerEffect, {0, 3}},
      {"effect past the table", kCommandLayerEffect, {0, 256}},
      {"rectangles cut short", kCommandLayerRects, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"rectangles of layer -1", kCommandLayerRects, {-1, 1, 2, 3, 4, 5, 6, 7, 8}},
      {"reset without a layer", kCommandResetLayer, {}},
      {"reset of layer 99", kCommandResetLayer, {99}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptAssembler a;
    BackgroundAndMovingCharacter(a, 10, 10, 2);
    a.Command(c.code, c.values);
    Pause(a);
    Start(a);
    RunScriptStep();
    h.RunFrames(3);
    std::vector<std::vector<uint8_t>> before;
    for (int n = 0; n < 16; ++n) before.push_back(LayerBytes(n));
    RunScriptStep();
    // All 16 layers are compared, since a bad layer number could just as well spoil a layer other
    // than the one named.
    for (int n = 0; n < 16; ++n) EXPECT_EQ(LayerBytes(n), before[size_t(n)]) << "layer " << n;
  }
}

TEST_F(Layers, TheGameSectionSizesAndLoadsLayerPictures) {
  ScriptAssembler a;
  Pause(a);
  Start(a, {{"pictureBufferInitSizeFlag", "1"},
            {"pictureBufferSizeX4", "32"},
            {"pictureBufferSizeY4", "24"},
            {"pictureBufferSizeX5", "32"},  // no height: left alone
            {"pictureBufferInitLoadFlag", "1"},
            {"pictureBufferFileName3", "bg\\bg002"}});
  // The keys count from 1 and the buffers from 0: X4 and Y4 size buffer 3, and FileName3 fills
  // buffer 2.
  EXPECT_EQ(game->GetBufferPicture(3)->GetWidth(), 32);
  EXPECT_EQ(game->GetBufferPicture(3)->GetHeight(), 24);
  // X5 comes without Y5, so buffer 4 must keep the same width as buffer 6, which no key mentions.
  EXPECT_EQ(game->GetBufferPicture(4)->GetWidth(), game->GetBufferPicture(6)->GetWidth());
  EXPECT_STREQ(game->GetBufferPicture(2)->GetName(), "bg\\bg002");
  EXPECT_EQ(game->GetBufferPicture(2)->GetWidth(), coretest::kStageWidth);
}
