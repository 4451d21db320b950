// The whole-screen colour effects: defaults, weights and truncations on
// chosen pixels, and that exactly the visible screen is worked.
#include "graphics/colour_effects.h"

#include <gtest/gtest.h>

#include <functional>

#include "drawing_fixture.h"

namespace {

class ColourEffectsTest : public ScreenTest {};

TEST_F(ColourEffectsTest, NothingHappensWithoutAScreenBuffer) {
  FillScreen(1, 2, 3);
  NegateScreen();
  BlendScreenWithColor(50, 255);
  SUCCEED();  // reaching here without touching memory is the point
  MakeScreen(16, 8);
  const auto before = Copy();
  EXPECT_EQ(Copy(), before);
}

TEST_F(ColourEffectsTest, FormulasOnChosenPixels) {
  struct Case {
    const char* what;
    std::function<void()> effect;
    uint32_t before, after;
  };
  const Case cases[] = {
      {"fill, green and blue repeat red", [] { FillScreen(10); }, 0xFF123456u, 0x000A0A0Au},
      {"fill", [] { FillScreen(1, 2, 3); }, 0xFF123456u, 0x00010203u},
      {"blend 50 % white: black", [] { BlendScreenWithColor(50, 255); }, 0x00000000u, 0x007F7F7Fu},
      {"blend 50 % white: white", [] { BlendScreenWithColor(50, 255); }, 0xFFFFFFFFu, 0x7FFEFEFEu},
      {"blend 100 % screen maps 255 to 254", [] { BlendScreenWithColor(100, 0); }, 0xFFFFFFFFu, 0xFEFEFEFEu},
      {"blend colour percent given, clamped", [] { BlendScreenWithColor(150, 0, 0, 200, 30); }, 0xFFFFFFFFu,
       0xFEFEFEFFu},
      {"blend 0 %, full colour", [] { BlendScreenWithColor(0, 255, 0, 10); }, 0xFFFFFFFFu, 0x00FE0009u},
      {"scale 50 % halves and clears the spare byte", [] { ScaleScreenColor(50); }, 0xFFFFFFFFu, 0x007F7F7Fu},
      {"scale per channel", [] { ScaleScreenColor(100, 0, 1); }, 0xFFFFFFFFu, 0x00FF0001u},
      {"scale out of range clamps", [] { ScaleScreenColor(200, -5, 100); }, 0x11FFFFFFu, 0x00FF00FFu},
      {"add: red and green lose 20, blue gains 30", [] { AddScreenColor(-20, -9999, 30); }, 0x33105060u,
       0x33003C7Eu},
      {"add saturates", [] { AddScreenColor(300, -300, 255); }, 0x44808080u, 0x44FF00FFu},
      {"grey of white is 253", [] { GrayScreen(); }, 0xFFFFFFFFu, 0x00FDFDFDu},
      {"grey of red", [] { GrayScreen(); }, 0x00FF0000u, 0x004B4B4Bu},
      {"grey truncates twice", [] { GrayScreen(); }, 0x00010101u, 0x00000000u},
      {"negate keeps the spare byte", [] { NegateScreen(); }, 0xAB00FF10u, 0xABFF00EFu},
  };
  MakeScreen(24, 8);  // 192 pixels: whole vector steps and more
  for (const Case& c : cases) {
    for (size_t i = 0; i < Pixels(); ++i) Screen()[i] = c.before;
    c.effect();
    for (size_t i = 0; i < Pixels(); ++i) ASSERT_EQ(Screen()[i], c.after) << c.what << " at " << i;
  }
}

TEST_F(ColourEffectsTest, NegateTwiceRestoresTheScreen) {
  MakeScreen(40, 30);
  const auto before = Copy();
  NegateScreen();
  EXPECT_NE(Copy(), before);
  NegateScreen();
  EXPECT_EQ(Copy(), before);
}

TEST_F(ColourEffectsTest, WorkEveryVisiblePixelOnly) {
  // The spare rows are poisoned; a pass that reaches them stops the sanitizer
  // build, and every visible pixel must change.
  MakeScreen(800, 600);
  for (size_t i = 0; i < Pixels(); ++i) Screen()[i] = 0x00FFFFFFu;
  ScaleScreenColor(0);
  for (size_t i = 0; i < Pixels(); ++i) ASSERT_EQ(Screen()[i], 0u) << i;
  GrayScreen();
  AddScreenColor(1);
  for (size_t i = 0; i < Pixels(); ++i) ASSERT_EQ(Screen()[i], 0x00010101u) << i;
}

TEST(ColourEffectManagerTest, AScreenBufferMadeOverAnotherTakesTheEffectsOver) {
  // The leak checker of the sanitizer build fails this program if the first
  // buffer's effect objects are lost.
  auto first = std::make_unique<CScreenBuffer>(16, 8);
  {
    CScreenBuffer second(16, 8);
    FillScreen(9);
    EXPECT_EQ(GetScreenPixels()[0], 0x00090909u);
  }
  FillScreen(1);  // the second buffer's teardown removed the effects and the pixels
  EXPECT_EQ(GetScreenPixels(), nullptr);
  first.reset();
}

}  // namespace
