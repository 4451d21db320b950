// CButton driven frame by frame with synthetic input: every state change and
// the result word of each frame, sounds with and without waits, the other
// ways to press it, and its animation and drawing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "input_driver.h"
#include "support/dwq_writer.h"
#include "ui/button.h"
#include "ui/button_result.h"

namespace {

using uitest::FrameInput;
using uitest::InputDriver;

constexpr int kVolume = 2;
// The four sounds differ from one another, so a result word shows which of them was chosen.
constexpr int kClick = 5, kBad = 6, kEnter = 7, kExit = 8;

// The defaults leave the sound and value fields empty. The volume type is packed only along with a
// sound, so a word without either holds just its code.
int32_t Word(int32_t code, int32_t sound = 0, int32_t value = -1) {
  return PackButtonResult(code, sound, 0, value, kVolume);
}

// A 20 x 10 button at (100, 50), value 9, with all four sounds.
std::unique_ptr<CButton> TestButton(int clickTime) {
  auto button = std::make_unique<CButton>();
  button->SetSize(20, 10);
  button->SetPosition(100, 50);
  // The button has no picture, so the hit test has to rest on its rectangle alone.
  button->SetPrintMode(CButton::kOpaque);
  button->SetClickTime(clickTime);
  button->SetSounds(kClick, kBad, kEnter, kExit, kVolume);
  button->SetValue(9);
  return button;
}

// One frame of a test: the input fed in, then the result word and the state expected after that
// frame's Calc.
struct Step {
  const char* what;
  FrameInput in;
  int32_t result;
  int32_t state;
};

// Runs one Feed, Calc and EndFrame for each step, in that order. Button and driver belong to the
// caller and keep their state between calls, so a second list of steps goes on where the first one
// stopped.
void Drive(CButton& button, InputDriver& driver, const std::vector<Step>& steps) {
  for (size_t i = 0; i < steps.size(); ++i) {
    const int32_t r = button.Calc(driver.Feed(steps[i].in));
    // The words are compared unsigned to match the layout of the packed bits. A mismatch does not
    // stop the run, so later frames are still reported.
    EXPECT_EQ(uint32_t(r), uint32_t(steps[i].result)) << "frame " << i << ": " << steps[i].what;
    EXPECT_EQ(button.GetState(), steps[i].state) << "frame " << i << ": " << steps[i].what;
    driver.EndFrame();
  }
}

// The button covers x 100 to 119 and y 50 to 59. (119, 59) is its last pixel and x 120 the first
// one past it.
const FrameInput kOutside{10, 10};
const FrameInput kInside{105, 55};
const FrameInput kEdgeInside{119, 59};
const FrameInput kJustOutside{120, 55};
// The point is taken by value, so the shared constants stay unpressed; the comma expression sets
// the flag and then returns the changed copy.
FrameInput Press(FrameInput at) { return at.leftDown = true, at; }
FrameInput Release(FrameInput at) { return at.leftUp = true, at; }

TEST(Button, EveryStateChangeFrameByFrame) {
  InputDriver driver;
  auto button = TestButton(3);
  // A button held down outside and moved in merely counts as entering: the press itself must
  // happen inside. After the click the pointer no longer matters, so leaving does not stop the
  // decision. With click time 3 the frames read clicked, animating, animating, decided, and the
  // value 9 comes with the decision.
  Drive(*button, driver,
      {
          {"away", kOutside, -1, CButton::kNormal},
          {"enter", kInside, Word(kButtonEntered, kEnter), CButton::kPointed},
          {"stay at the last pixel", kEdgeInside, -1, CButton::kPointed},
          {"leave past the edge", kJustOutside, Word(kButtonLeft, kExit), CButton::kNormal},
          {"press outside", Press(kOutside), -1, CButton::kNormal},
          {"held outside, moving in", kInside, Word(kButtonEntered, kEnter), CButton::kPointed},
          {"release inside", Release(kInside), -1, CButton::kPointed},
          {"press inside", Press(kInside), Word(kButtonClicked, kClick), CButton::kClicked},
          {"animating", kInside, Word(kButtonAnimating), CButton::kClicked},
          {"animating, leaving", kOutside, Word(kButtonAnimating), CButton::kClicked},
          {"decided", Release(kOutside), Word(kButtonDecided, 0, 9), CButton::kClicked},
          {"stays decided", kOutside, Word(kButtonDecided, 0, 9), CButton::kClicked},
      });
  // A decided button repeats its decision on each further frame, so it must be reset before it can
  // be used again.
  button->Reset();
  // When the pointer arrives and presses in the same frame, the click wins: no entered result and
  // no enter sound come first.
  Drive(*button, driver,
      {
          {"after reset", kOutside, -1, CButton::kNormal},
          {"press at once inside", Press(kEdgeInside), Word(kButtonClicked, kClick), CButton::kClicked},
      });
}

TEST(Button, DisabledAnswersAClickWithItsBadSoundOnly) {
  InputDriver driver;
  auto button = TestButton(3);
  button->SetEnabled(0);
  // A disabled button does not report the pointer entering it. A click on it gives the bad sound
  // under the sound-only code, which callers can tell from a real click.
  Drive(*button, driver,
      {
          {"pointer on it", kInside, -1, CButton::kDisabled},
          {"click", Press(kInside), Word(kButtonSoundOnly, kBad), CButton::kDisabled},
          {"click beside it", Press(kOutside), -1, CButton::kDisabled},
      });
  // With no bad sound there is nothing to report, so the click must give -1 and not a sound-only
  // word with an empty sound.
  button->SetSounds(kClick, 0, kEnter, kExit, kVolume);
  Drive(*button, driver, {{"click without bad sound", Press(kInside), -1, CButton::kDisabled}});
  button->SetEnabled(1);
  EXPECT_EQ(button->GetState(), CButton::kNormal);
  // Enabling puts the state back to normal, so a pointer that was already on the button counts as
  // entering again.
  Drive(*button, driver, {{"enabled again", kInside, Word(kButtonEntered, kEnter), CButton::kPointed}});
}

TEST(Button, ClickTimesGiveTheDecisionAfterThatManyFrames) {
  for (int clickTime : {0, 1, 8}) {
    InputDriver driver;
    auto button = TestButton(clickTime);
    std::vector<Step> steps;
    // At click time 0 the click and the decision share one frame, so a single word has to carry
    // both the click sound and the value.
    if (clickTime == 0) {
      steps.push_back({"click decides", Press(kInside), Word(kButtonDecided, kClick, 9), CButton::kClicked});
    } else {
      steps.push_back({"click", Press(kInside), Word(kButtonClicked, kClick), CButton::kClicked});
      // The click frame is the first of the count, which leaves clickTime - 1 animating frames:
      // none for 1, seven for 8.
      for (int i = 1; i < clickTime; ++i) steps.push_back({"animating", kInside, Word(kButtonAnimating), 2});
    }
    // The click sound was given once already, so this decision carries the value without a sound.
    steps.push_back({"decided", kInside, Word(kButtonDecided, 0, 9), CButton::kClicked});
    SCOPED_TRACE(clickTime);
    Drive(*button, driver, steps);
  }
}

TEST(Button, EnterAndExitSoundsWaitTheirFrames) {
  InputDriver driver;
  auto button = TestButton(3);
  // With waits set, the entered and left words carry no sound. The sound follows in a word of its
  // own, 2 frames after entering or 3 after leaving, and is given once.
  button->SetSoundWaits(2, 3);
  Drive(*button, driver,
      {
          {"enter, sound waits", kInside, Word(kButtonEntered), CButton::kPointed},
          {"1 frame", kInside, -1, CButton::kPointed},
          {"2 frames: enter sound", kInside, Word(kButtonSoundOnly, kEnter), CButton::kPointed},
          {"3 frames", kInside, -1, CButton::kPointed},
          {"leave, sound waits", kOutside, Word(kButtonLeft), CButton::kNormal},
          {"1 frame", kOutside, -1, CButton::kNormal},
          {"2 frames", kOutside, -1, CButton::kNormal},
          {"3 frames: exit sound", kOutside, Word(kButtonSoundOnly, kExit), CButton::kNormal},
          {"4 frames", kOutside, -1, CButton::kNormal},
      });
  // Left before the wait was over: the enter sound never comes.
  Drive(*button, driver,
      {
          {"enter", kInside, Word(kButtonEntered), CButton::kPointed},
          {"leave", kOutside, Word(kButtonLeft), CButton::kNormal},
          {"1", kOutside, -1, CButton::kNormal},
          {"2", kOutside, -1, CButton::kNormal},
          {"3: exit sound", kOutside, Word(kButtonSoundOnly, kExit), CButton::kNormal},
      });
}

TEST(Button, NoInputReturnsItToItsRestingState) {
  InputDriver driver;
  auto button = TestButton(3);
  button->Calc(driver.Feed(Press(kInside)));
  ASSERT_EQ(button->GetState(), CButton::kClicked);
  // A null input stands for a frame without input: even a running click is dropped and the button
  // goes back to normal.
  EXPECT_EQ(button->Calc(nullptr), -1);
  EXPECT_EQ(button->GetState(), CButton::kNormal);
  button->SetEnabled(0);
  button->SetEnabled(1);
  // Inactive differs from disabled: the press below would give a disabled button's bad sound, but
  // here it gives -1.
  button->SetActive(0);
  driver.EndFrame();
  EXPECT_EQ(button->Calc(driver.Feed(Press(kInside))), -1);  // inactive: nothing at all
  EXPECT_EQ(button->GetState(), CButton::kNormal);
}

// Apart from the right click on an ordinary button, the pointer stays at (10, 10), well outside,
// so these presses cannot come from pointing.
TEST(Button, CancelWheelAndAcceleratorKeysPressIt) {
  struct Case {
    const char* what;
    int cancel, up, down, reverse, key;
    FrameInput in;
    bool pressed;
  };
  // The numbers after the text are cancel, up, down, reverse and key, with -1 for no key.
  // Reversing swaps the wheel directions: a down button then answers +1 and ignores -1.
  const Case cases[] = {
      {"right click on a cancel button", 1, 0, 0, 0, -1, {10, 10, false, false, true}, true},
      {"right click on another button", 0, 0, 0, 0, -1, {105, 55, false, false, true}, false},
      {"wheel up on an up button", 0, 1, 0, 0, -1, {10, 10, false, false, false, 1}, true},
      {"wheel down on an up button", 0, 1, 0, 0, -1, {10, 10, false, false, false, -1}, false},
      {"wheel down on a down button", 0, 0, 1, 0, -1, {10, 10, false, false, false, -1}, true},
      {"wheel up on a reversed down button", 0, 0, 1, 1, -1, {10, 10, false, false, false, 1}, true},
      {"wheel down on a reversed down button", 0, 0, 1, 1, -1, {10, 10, false, false, false, -1}, false},
      {"accelerator key", 0, 0, 0, 0, 'A', {10, 10, false, false, false, 0, 'A'}, true},
      {"another key", 0, 0, 0, 0, 'A', {10, 10, false, false, false, 0, 'B'}, false},
  };
  for (const Case& c : cases) {
    // A new driver and button for each case keep one case's click from running on into the next.
    InputDriver driver;
    auto button = TestButton(3);
    button->SetCancelButton(c.cancel);
    button->SetUpDownButton(c.up, c.down, c.reverse);
    button->SetAccelKey(1, c.key);
    const int32_t r = button->Calc(driver.Feed(c.in));
    // Only the clicked code is compared, because a frame that presses nothing may still report
    // something else, such as the pointer entering.
    EXPECT_EQ(GetButtonResultCode(r) == kButtonClicked, c.pressed) << c.what;
  }
}

TEST(Button, KeyOfTheKeyboardNeedsAKeyboardState) {
  CMouseState mouse;
  mouse.Reset(1);
  // The keyboard pointer is null, so Calc must pass over the accelerator key set above without
  // reading a key state.
  CInputState noKeyboard(&mouse, nullptr);
  auto button = TestButton(3);
  button->SetAccelKey(0, 'A');
  EXPECT_EQ(button->Calc(&noKeyboard), -1);
}

// ---- Animation and drawing ----

class ButtonPrintTest : public ::testing::Test {
 protected:
  // Width and height differ so that a mix-up of the two axes shows in the results.
  static constexpr int kW = 8, kH = 10;
  void SetUp() override {
    // The screen buffer must exist before GetScreenPixels is used for the fill below.
    screen_ = std::make_unique<CScreenBuffer>(64, 48);
    // No cell colour equals this fill, so a pixel that still holds it was not drawn.
    std::fill(GetScreenPixels(), GetScreenPixels() + 64 * 48, 0xFFFFFFFFu);
  }
  // A picture of columns x rows cells of the button's size, each cell one
  // colour: 0x10000 x column + row.
  static std::unique_ptr<CPicture> Cells(int columns, int rows) {
    auto p = std::make_unique<CPicture>(columns * kW, rows * kH, 0);
    for (int y = 0; y < rows * kH; ++y)
      for (int x = 0; x < columns * kW; ++x)
        p->GetPixels()[y * columns * kW + x] = 0x10000u * uint32_t(x / kW) + uint32_t(y / kH);
    // A row of the picture is columns x kW pixels long. In a 3 x 3 picture the cell at column 2,
    // row 1 gets the colour 0x20001.
    return p;
  }
  // The cell the button's top-left pixel shows, as column * 10 + row.
  static int ShownCell(const CButton& b) {
    const uint32_t v = GetScreenPixels()[b.GetPosition().y * 64 + b.GetPosition().x];
    // The upper half of the colour is the column and the lower half the row, so 0x20001 gives 21.
    // An undrawn pixel gives 720885, which no expected cell matches.
    return int(v >> 16) * 10 + int(v & 0xFFFF);
  }
  std::unique_ptr<CScreenBuffer> screen_;
};

TEST_F(ButtonPrintTest, AnimationTypesRunTheirPatterns) {
  struct Case {
    int patterns, speed, type;
    std::vector<int> shown;
  };
  // Type 3 runs there and back: 4 patterns make 6 steps, 0 1 2 3 2 1, which at speed 2 take 12
  // prints before 0 returns. Type 2 stops on the last pattern, and type 4 goes there and back once
  // and then rests on 0. Types 0 and 1 loop.
  const Case cases[] = {
      {4, 2, 3, {0, 0, 1, 1, 2, 2, 3, 3, 2, 2, 1, 1, 0, 0, 1}},
      {3, 1, 1, {0, 1, 2, 0, 1, 2, 0}},
      {3, 1, 0, {0, 1, 2, 0}},
      {3, 2, 2, {0, 0, 1, 1, 2, 2, 2, 2, 2}},
      {3, 1, 4, {0, 1, 2, 1, 0, 0, 0, 0}},
      // One pattern, or counts and speeds of zero, never leave pattern 0.
      {1, 1, 3, {0, 0, 0, 0}},
      {1, 1, 4, {0, 0, 0, 0}},
      {1, 1, 8, {0, 0, 0, 0}},
      {0, 0, 3, {0, 0, 0}},
      {2, 0, 1, {0, 1, 0, 1}},
      {-5, -5, 2, {0, 0, 0}},
      {2, 1, 99, {0, 1, 0}},  // an unknown type loops
  };
  // The four cells lie one below the other, the default direction for patterns. The buttons get a
  // plain pointer, so the picture stays owned here and must outlive their prints.
  auto picture = Cells(1, 4);
  for (const Case& c : cases) {
    CButton button;
    button.SetSize(kW, kH);
    button.SetPrintMode(CButton::kOpaque);
    button.SetPicture(picture.get());
    // Without a Calc the button stays in its normal state, so this is the look that gets drawn.
    button.SetLook(CButton::kNormal, {c.patterns, c.speed, c.type, 0, 0});
    std::vector<int> shown;
    for (size_t i = 0; i < c.shown.size(); ++i) {
      // Print draws the current pattern and then moves the count on, so the first print shows
      // pattern 0.
      button.Print();
      shown.push_back(ShownCell(button));
    }
    EXPECT_EQ(shown, c.shown) << c.patterns << " patterns, speed " << c.speed << ", type " << c.type;
  }
}

TEST_F(ButtonPrintTest, PatternsWrapAtThePictureEdge) {
  // Three cells per column: the fourth pattern is the top of the next column;
  // with the layout flag the patterns run across and wrap to the next row.
  auto picture = Cells(3, 3);
  for (int across : {0, 1}) {
    CButton button;
    button.SetTateYoko(across);
    button.SetSize(kW, kH);
    button.SetPrintMode(CButton::kOpaque);
    button.SetPicture(picture.get());
    // The run starts one cell away from the edge, so it is the third pattern that wraps. It goes
    // on at the picture's edge, not at the source's own offset: down, cell 2 is followed by 10;
    // across, cell 20 is followed by 1.
    button.SetLook(CButton::kNormal, {5, 1, 1, across ? kW : 0, across ? 0 : kH});
    std::vector<int> shown;
    for (int i = 0; i < 5; ++i) {
      button.Print();
      shown.push_back(ShownCell(button));
    }
    const std::vector<int> expected = across ? std::vector<int>{10, 20, 1, 11, 21} : std::vector<int>{1, 2, 10, 11, 12};
    EXPECT_EQ(shown, expected) << "across " << across;
  }
}

TEST_F(ButtonPrintTest, StatesDrawFromTheirOwnSourcesAndRestartTheirAnimation) {
  auto picture = Cells(4, 2);
  InputDriver driver;
  CButton button;
  button.SetSize(kW, kH);  // sources (state x width, 0)
  button.SetPrintMode(CButton::kOpaque);
  button.SetPicture(picture.get());
  for (int s = 0; s < CButton::kStates; ++s) {
    // The look is copied, changed and set again, so the source position that SetSize gave each
    // state is kept.
    ButtonLook look = button.GetLook(s);
    look.patterns = 2;
    button.SetLook(s, look);
  }
  button.Print();
  EXPECT_EQ(ShownCell(button), 0);
  // The button sits at (0, 0), so (2, 2) points on it and the next print uses the pointed state's
  // column.
  button.Calc(driver.Feed({2, 2}));
  button.Print();
  EXPECT_EQ(ShownCell(button), 10);  // pointed, its first pattern
  button.Print();
  EXPECT_EQ(ShownCell(button), 11);
  driver.EndFrame();
  // The normal state was printed once before, so a count left standing would now show its second
  // pattern, cell 1.
  button.Calc(driver.Feed({30, 30}));
  button.Print();
  EXPECT_EQ(ShownCell(button), 0);  // the normal state's counter was cleared on leaving it
  button.SetEnabled(0);
  button.Print();
  // Disabled is state 3, and its source begins at 3 x kW, which is column 3.
  EXPECT_EQ(ShownCell(button), 30);
}

TEST_F(ButtonPrintTest, CrossFadeTypesBlendTheNextPattern) {
  CButton button;
  button.SetSize(kW, kH);
  // Type 5 at speed 4 holds a pattern for four prints, and the percentage falls by 100 / 4 with
  // each. On the fifth print the next pattern takes over at 100.
  button.SetLook(CButton::kNormal, {3, 4, 5, 0, 0});
  // Percents within each pattern's four frames: 100, 75, 50, 25.
  const int expected[][3] = {{0, 1, 100}, {0, 1, 75}, {0, 1, 50}, {0, 1, 25}, {1, 2, 100}, {1, 2, 75}};
  auto picture = Cells(1, 3);
  button.SetPicture(picture.get());
  for (const auto& e : expected) {
    // CurrentFrame only reads the animation; it is the Print at the end of the loop that moves it
    // on.
    const CButton::Frame f = button.CurrentFrame();
    EXPECT_EQ(f.pattern, e[0]);
    EXPECT_EQ(f.next, e[1]);
    EXPECT_EQ(f.percent, e[2]);
    button.Print();
  }
}

TEST_F(ButtonPrintTest, NothingIsDrawnWithoutAPictureAndTheBackgroundGoesUnder) {
  CButton button;
  button.SetSize(kW, kH);
  button.SetPosition(4, 6);
  // The list of update rectangles is shared, so it is cleared to make the count below that of this
  // one print.
  ResetUpdateRects();
  button.Print();
  EXPECT_EQ(GetScreenPixels()[6 * 64 + 4], 0xFFFFFFFFu);
  // Without a picture the print must leave both the pixels and the list of update rectangles
  // alone.
  EXPECT_EQ(GetUpdateRectCount(), 0);

  // A masked pattern whose left half is transparent shows the background there.
  testsupport::DwqPicture d;
  d.width = kW, d.height = kH;
  d.pixels.assign(kW * kH, 0x00ABCDEFu);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) d.mask.push_back(x < kW / 2 ? 0 : 255);
  CPicture masked;
  // The checks below need the loaded mask, so a failed load ends the test here.
  ASSERT_EQ(masked.LoadDWQData(testsupport::WriteDwq(d), 0), 1);
  auto background = std::make_unique<CPicture>(64, 48, 0);
  std::fill(background->GetPixels(), background->GetPixels() + 64 * 48, 0x00123456u);
  button.SetPicture(&masked);
  button.SetBackground(background.get());
  button.SetPrintMode(CButton::kMasked);
  button.Print();
  // The first pixel of the button lies in the transparent half and so shows the background's
  // colour.
  EXPECT_EQ(GetScreenPixels()[6 * 64 + 4], 0x00123456u);
  // The top byte is masked off, so the check covers the three colour bytes alone.
  EXPECT_EQ(GetScreenPixels()[6 * 64 + 4 + kW - 1] & 0xFFFFFF, 0x00ABCDEFu);
  // The background fills the whole screen size but is drawn only within the button: the pixel just
  // right of it is untouched.
  EXPECT_EQ(GetScreenPixels()[6 * 64 + 4 + kW], 0xFFFFFFFFu);
  int x, y, w, h;
  // The print without a picture added no rectangle, so entry 0 is the one from the masked print.
  ASSERT_EQ(GetUpdateRect(0, x, y, w, h), 1);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 6);
  EXPECT_EQ(w, kW);
  EXPECT_EQ(h, kH);

  // The pointer counts as on a masked button only over its present pixels.
  InputDriver driver;
  // (5, 7) falls in the transparent left half and gives nothing, while (11, 7) below is on a
  // present pixel and enters the button.
  EXPECT_EQ(button.Calc(driver.Feed({4 + 1, 6 + 1})), -1);
  driver.EndFrame();
  EXPECT_EQ(GetButtonResultCode(button.Calc(driver.Feed({4 + kW - 1, 6 + 1}))), kButtonEntered);
  button.SetPrintMode(CButton::kOpaque);
  // The same point that missed in masked mode counts here, since opaque mode looks at the
  // rectangle alone.
  EXPECT_TRUE(button.IsPointOn(4 + 1, 6 + 1));
}

TEST_F(ButtonPrintTest, SlidesShowThePartThatHasComeIn) {
  // Opaque through its mask; every pixel its own colour so the drawn source shows.
  auto picture = std::make_unique<CPicture>(kW, kH, 1);
  // A mask of 255 everywhere lets all pixels through, so gaps on the screen can only come from the
  // slide.
  std::fill(picture->GetMask(), picture->GetMask() + kW * kH, 255);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) picture->GetPixels()[y * kW + x] = uint32_t(x + 1) * 0x100u + uint32_t(y + 1);
  struct Case {
    const char* what;
    void (CButton::*print)(int32_t);
    int percent;
    int dx, dy, sx, sy, w, h;  // expected destination offset, source and size
  };
  // A slide shows the picture's leading part at the side it comes from. From the top at 30
  // percent, 3 of 10 rows are in, the picture's rows 7 to 9. Opening grows from the middle: 60
  // percent gives 6 rows from row 2. Percentages above 100 count as 100.
  const Case cases[] = {
      {"from right", &CButton::PrintSlideFromRight, 50, 4, 0, 0, 0, 4, kH},
      {"from left", &CButton::PrintSlideFromLeft, 50, 0, 0, 4, 0, 4, kH},
      {"from top", &CButton::PrintSlideFromTop, 30, 0, 0, 0, 7, kW, 3},
      {"from bottom", &CButton::PrintSlideFromBottom, 30, 0, 7, 0, 0, kW, 3},
      {"open vertical", &CButton::PrintOpenVertical, 60, 0, 2, 0, 2, kW, 6},
      {"open horizontal", &CButton::PrintOpenHorizontal, 50, 2, 0, 2, 0, 4, kH},
      {"whole", &CButton::PrintSlideFromRight, 100, 0, 0, 0, 0, kW, kH},
      {"beyond whole", &CButton::PrintSlideFromLeft, 250, 0, 0, 0, 0, kW, kH},
      {"nothing", &CButton::PrintOpenVertical, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // All cases draw on the same screen, so what the last one drew must be cleared first.
    std::fill(GetScreenPixels(), GetScreenPixels() + 64 * 48, 0xFFFFFFFFu);
    CButton button;
    button.SetSize(kW, kH);
    button.SetPosition(20, 20);
    button.SetPicture(picture.get());
    (button.*c.print)(c.percent);
    // The 16 x 16 window is larger than the 8 x 10 button, so drawing too far to the right or
    // below is caught as well.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const bool in = x >= c.dx && x < c.dx + c.w && y >= c.dy && y < c.dy + c.h;
        // Adding the source offset turns the screen position back into the picture's pixel. The +
        // 1 matches the colours set above, where no pixel is 0.
        const uint32_t want = in ? uint32_t(x - c.dx + c.sx + 1) * 0x100u + uint32_t(y - c.dy + c.sy + 1) : 0xFFFFFFFFu;
        // Drawn pixels are compared without their top byte, untouched ones in full. The assertion
        // stops at the first wrong pixel instead of reporting the rest of the window.
        ASSERT_EQ(GetScreenPixels()[(20 + y) * 64 + 20 + x] & (in ? 0xFFFFFFu : 0xFFFFFFFFu), want)
            << c.what << " at " << x << "," << y;
      }
  }
}

TEST_F(ButtonPrintTest, ZoomHalvesAboutTheCentre) {
  auto picture = Cells(1, 1);
  CButton button;
  button.SetSize(kW, kH);
  button.SetPosition(20, 20);
  button.SetPicture(picture.get());
  ResetUpdateRects();
  // The 1 and 0 move the centre, which goes from (24, 25) to (25, 25).
  button.PrintZoom(50, 50, 1, 0, 100);
  int x, y, w, h;
  ASSERT_EQ(GetUpdateRect(0, x, y, w, h), 1);
  // At 50 percent the width is 4, two pixels on either side of the centre, so x is 25 - 2 = 23.
  EXPECT_EQ(x, 20 + 1 + 4 - 2);
  EXPECT_EQ(y, 20 + 5 - 2);
  EXPECT_EQ(w, 4);
  // Half of the height 10 is 5, but the result is 4: two whole pixels above the centre and two
  // below.
  EXPECT_EQ(h, 4);
}

}  // namespace
