// The screen widgets driven frame by frame with synthetic input: the slider's
// value mapping, dragging and redraw, the up/down pair at the first, the last
// and a single page, and the page control's decided values.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "input_driver.h"
#include "ui/back_button.h"
#include "ui/button_result.h"
#include "ui/page_control.h"
#include "ui/slider.h"
#include "ui/up_down_buttons.h"

namespace {

using uitest::FrameInput;
using uitest::InputDriver;
using uitest::TableOf;

// Sends the press message only. The button stays down in later frames until a Release is fed, but
// it counts as newly pressed just until the driver ends the frame.
FrameInput Press(int x, int y) {
  FrameInput f{x, y};
  f.leftDown = true;
  return f;
}
FrameInput Release(int x, int y) {
  FrameInput f{x, y};
  f.leftUp = true;
  return f;
}

// ---- Slider ----

TEST(Slider, ValueAtRoundsToTheNearestStepAndHoldsToTheBar) {
  // Maximum 10 on a bar at x = 100, 200 pixels wide, so one step is 20 pixels. Adding half the
  // width before dividing makes the value change midway between two steps, at 110 and not at 120.
  CSlider slider(nullptr, 10, 100, 50, 200, 8, 0, 0, 0, nullptr, 0);
  struct Case {
    int x, value;
  } cases[] = {
      {50, 0},    // left of the bar
      {100, 0},   // its left edge
      {109, 0},   // (9 x 10 + 100) / 200 = 0
      {110, 1},   // (10 x 10 + 100) / 200 = 1
      {289, 9},   // 1990 / 200
      {290, 10},  // 2000 / 200
      {300, 10},  // its right edge
      {700, 10},  // right of it
  };
  for (const Case& c : cases) EXPECT_EQ(slider.ValueAt(c.x), c.value) << "x " << c.x;
}

// A bar of width 0 must not lead to a division by zero and gives 0 for every x tried. A maximum of
// 0 is raised to 1, and SetValue holds to that as well.
TEST(Slider, AZeroWidthOrMaximumStaysDefined) {
  CSlider flat(nullptr, 10, 100, 50, 0, 8, 0, 0, 0, nullptr, 0);
  EXPECT_EQ(flat.ValueAt(100), 0);
  EXPECT_EQ(flat.ValueAt(500), 0);
  CSlider noMax(nullptr, 0, 0, 0, 100, 8, 0, 0, 0, nullptr, 0);  // the maximum becomes 1
  EXPECT_EQ(noMax.ValueAt(100), 1);
  noMax.SetValue(7);
  EXPECT_EQ(noMax.GetValue(), 1);
}

// The steps share one slider and one driver, so their order matters. Calc returns the value while
// a drag runs and in the frame that ends it, and -1 otherwise. The right and bottom edges still
// belong to the bar: 100 + 200 = 300 and 50 + 8 = 58. Once dragging, only x counts: 120 gives (20
// x 10 + 100) / 200 = 1, and the release at 160 gives 700 / 200 = 3.
TEST(Slider, APressStartsADragThatFollowsThePointerUntilTheRelease) {
  CSlider slider(nullptr, 10, 100, 50, 200, 8, 0, 0, 0, nullptr, 0);
  InputDriver driver;
  struct Step {
    const char* what;
    FrameInput in;
    int32_t result;
    int dragging;
  } steps[] = {
      {"hover only", {150, 54}, -1, 0},
      {"press above the bar", Press(150, 49), -1, 0},
      {"release", Release(150, 49), -1, 0},
      {"press on the bottom-right edge", Press(300, 58), 10, 1},
      {"move left, off the bar", {120, 200}, 1, 1},
      {"move further left", {20, 200}, 0, 1},
      {"release reports the value", Release(160, 200), 3, 0},
      {"after the release", {250, 54}, -1, 0},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(slider.Calc(*driver.Feed(s.in)->GetMouse()), s.result) << s.what;
    EXPECT_EQ(slider.IsDragging(), s.dragging) << s.what;
    // Ending the frame clears the pressed mark; without it the next step would see the same press
    // again.
    driver.EndFrame();
  }
  EXPECT_EQ(slider.GetValue(), 3);
}

// The knob starts 4 rows above the bar's row 20 and is 12 high, so row 16 takes a press and row 15
// does not. The value comes from x alone: (20 x 4 + 20) / 40 = 2. The release in between ends the
// drag, so the last press is judged by its position only.
TEST(Slider, TheKnobStretchesTheHitAreaUpAndDown) {
  CSlider slider(nullptr, 4, 10, 20, 40, 4, 0, 0, 0, nullptr, 0);
  CPicture knob(6, 12, 0);
  slider.SetKnob(&knob, -3, -4, 6, 12);  // rows 16..28
  InputDriver driver;
  EXPECT_EQ(slider.Calc(*driver.Feed(Press(30, 16))->GetMouse()), 2);
  driver.EndFrame();
  EXPECT_EQ(slider.Calc(*driver.Feed(Release(30, 16))->GetMouse()), 2);
  driver.EndFrame();
  EXPECT_EQ(slider.Calc(*driver.Feed(Press(30, 15))->GetMouse()), -1);
}

class SliderPrint : public ::testing::Test {
 protected:
  static constexpr int kW = 64, kH = 32;
  static constexpr uint32_t kScreen = 0x00FFFFFFu, kBar = 0x00AA0000u, kKnob = 0x000000BBu;
  void SetUp() override {
    screen_ = std::make_unique<CScreenBuffer>(kW, kH);
    background_ = std::make_unique<CPicture>(kW, kH, 0);
    // Each pixel gets its own value, so a restore from the wrong place is noticed, and none equals
    // the bar, knob or screen colour.
    for (int i = 0; i < kW * kH; ++i) background_->GetPixels()[i] = 0x00010000u * uint32_t(i % 7) + uint32_t(i);
    bar_ = std::make_unique<CPicture>(40, 4, 0);
    std::fill_n(bar_->GetPixels(), 40 * 4, kBar);
    knob_ = std::make_unique<CPicture>(4, 8, 1);
    std::fill_n(knob_->GetPixels(), 4 * 8, kKnob);
    // A full mask, as the checks expect the knob's colour unblended.
    std::fill_n(knob_->GetMask(), 4 * 8, uint8_t(255));
    Fill();
  }
  static void Fill() { std::fill_n(GetScreenPixels(), kW * kH, kScreen); }
  uint32_t At(int x, int y) const { return GetScreenPixels()[y * kW + x]; }
  uint32_t Under(int x, int y) const { return background_->GetPixels()[y * kW + x]; }
  // Every pixel is the bar, the knob, the background or untouched, as given.
  template <typename F>
  void ExpectScreen(F expected) const {
    // ASSERT_EQ leaves only this helper at the first wrong pixel, which avoids a flood of
    // messages; the calling test goes on.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) ASSERT_EQ(At(x, y), expected(x, y)) << x << ", " << y;
  }
  std::unique_ptr<CScreenBuffer> screen_;
  std::unique_ptr<CPicture> background_, bar_, knob_;
};

// One step is 40 / 4 = 10 pixels. At value 3 the bar is filled up to x = 40, the rest of its
// rectangle shows the background, and the knob covers x 38 to 41. The expectations ask for the
// knob first because it is drawn over the bar.
TEST_F(SliderPrint, PrintRestoresExactlyTheBarAndKnobRectangles) {
  // Bar (10, 12) 40 x 4, maximum 4; the knob 4 x 8 at value x - 2, 2 rows up.
  CSlider slider(bar_.get(), 4, 10, 12, 40, 4, 0, 0, 0, background_.get(), 0);
  slider.SetKnob(knob_.get(), -2, -2, 4, 8);
  slider.SetValue(3);
  // Emptied first so that the count below covers this Print alone.
  ResetUpdateRects();
  slider.Print(0, 0);
  auto inKnob = [](int x, int y, int v) { return x >= 8 + v * 10 && x < 12 + v * 10 && y >= 10 && y < 18; };
  auto inBar = [](int x, int y) { return x >= 10 && x < 50 && y >= 12 && y < 16; };
  ExpectScreen([&](int x, int y) {
    if (inKnob(x, y, 3)) return kKnob;
    if (inBar(x, y)) return x < 40 ? kBar : Under(x, y);
    return kScreen;
  });
  EXPECT_GE(GetUpdateRectCount(), 2);

  // Nothing changed in the next frame: nothing is drawn.
  InputDriver driver;
  // The screen is painted over so that anything the next Print draws would stand out.
  Fill();
  SetFullUpdate(0);
  EXPECT_EQ(slider.Calc(*driver.Feed({20, 13})->GetMouse()), -1);
  driver.EndFrame();
  slider.Print(0, 0);
  ExpectScreen([](int, int) { return kScreen; });

  // A drag to value 1 restores the knob at 3 and draws it at 1.
  EXPECT_EQ(slider.Calc(*driver.Feed(Press(20, 13))->GetMouse()), 1);
  slider.Print(0, 0);
  ExpectScreen([&](int x, int y) {
    if (inKnob(x, y, 1)) return kKnob;
    if (inBar(x, y)) return x < 20 ? kBar : Under(x, y);
    // Rows of the old knob above and below the bar must be restored too, or the knob would leave a
    // trail. Checked after the new knob and the bar, which have their own colours.
    if (inKnob(x, y, 3)) return Under(x, y);
    return kScreen;
  });
}

// At the maximum the whole bar is drawn, and there is no knob, so the bar's rectangle is all that
// changes. Comparing with the picture's own 50 percent blend spares the test from working out
// rounded colours by hand.
TEST_F(SliderPrint, TheDimmedBarIsDrawnAtHalfStrength) {
  CSlider slider(bar_.get(), 4, 10, 12, 40, 4, 0, 0, 0, background_.get(), 0);
  slider.SetValue(4);
  slider.Print(1, 1);
  // Copied out because the reference image is drawn into the same screen memory.
  const std::vector<uint32_t> dimmed(GetScreenPixels(), GetScreenPixels() + kW * kH);
  // The same half-strength blend over the restored background.
  Fill();
  background_->BltRect(10, 12, 10, 12, 40, 4, 0);
  bar_->BltTranslucent(10, 12, 0, 0, 40, 4, 50);
  EXPECT_EQ(dimmed, std::vector<uint32_t>(GetScreenPixels(), GetScreenPixels() + kW * kH));
  // The reference alone could match by drawing nothing or the full bar, so one pixel is checked to
  // be neither.
  EXPECT_NE(dimmed[13 * kW + 20], kBar);
  EXPECT_NE(dimmed[13 * kW + 20], Under(20, 13));
}

// ---- Up/down pair and page control ----

class PageButtons : public ::testing::Test {
 protected:
  // up at (10, 10), down at (40, 10), back at (70, 10), each 20 x 20,
  // two frames from the click to the decision.
  PageButtons()
      : table_(TableOf({{"upSizeX", "20"},
                        {"upSizeY", "20"},
                        {"upPrintX", "10"},
                        {"upPrintY", "10"},
                        {"upClickTime", "2"},
                        {"downPrintX", "40"},
                        {"backSizeX", "20"},
                        {"backSizeY", "20"},
                        {"backPrintX", "70"},
                        {"backPrintY", "10"},
                        {"backClickTime", "2"}})),
        pair_(table_.get(), nullptr),
        back_(table_.get(), "back", nullptr),
        control_(&back_, &pair_) {}

  // The count must be set before the page, because the page is held to the last one: after a
  // single page, asking for page 2 first would leave page 0. Reset then drops any press left from
  // an earlier case.
  void Pages(int32_t page, int32_t count) {
    control_.SetPageMax(count);
    control_.SetPage(page);
    control_.Reset();
  }
  // One whole frame through the page control. Tests that call the pair directly must end the frame
  // themselves.
  int32_t Frame(const FrameInput& in) {
    const int32_t r = control_.Calc(driver_.Feed(in));
    driver_.EndFrame();
    return r;
  }
  // Members are built in this order and destroyed in reverse: the buttons read the table, and the
  // control holds pointers to both button objects.
  std::unique_ptr<CTextTable> table_;
  CUpDownButtons pair_;
  CBackButton back_;
  CPageControl control_;
  InputDriver driver_;
};

// Page 5 of 3 is held to page 2, so it behaves like the last page. A single page leaves both
// buttons inactive.
TEST_F(PageButtons, OnlyTheButtonsThatCanStepAreShownAndAnswer) {
  struct Case {
    int32_t page, count;
    int up, down;
  } cases[] = {{0, 1, 0, 0}, {0, 3, 0, 1}, {1, 3, 1, 1}, {2, 3, 1, 0}, {5, 3, 1, 0}};
  for (const Case& c : cases) {
    Pages(c.page, c.count);
    EXPECT_EQ(pair_.CanStepUp(), c.up) << c.page << "/" << c.count;
    EXPECT_EQ(pair_.CanStepDown(), c.down) << c.page << "/" << c.count;
    EXPECT_EQ(pair_.GetButton(CUpDownButtons::kUp)->IsActive(), c.up);
    EXPECT_EQ(pair_.GetButton(CUpDownButtons::kDown)->IsActive(), c.down);
    EXPECT_EQ(pair_.GetPage(), std::min(c.page, c.count - 1));
    // Clicks and wheel turns on a button that cannot step do nothing.
    FrameInput wheelUp{0, 0};
    wheelUp.wheel = 1;
    FrameInput wheelDown{0, 0};
    wheelDown.wheel = -1;
    // The wheel is turned only towards a button that cannot step; otherwise an empty frame is fed,
    // so that the page stays put for the second half.
    const int32_t up = pair_.Calc(driver_.Feed(c.up ? FrameInput{} : wheelUp));
    driver_.EndFrame();
    if (!c.up) {
      EXPECT_EQ(up, -1);
    }
    pair_.Reset();
    const int32_t down = pair_.Calc(driver_.Feed(c.down ? FrameInput{} : wheelDown));
    driver_.EndFrame();
    if (!c.down) {
      EXPECT_EQ(down, -1);
    }
  }
}

// The value in the result depends on its code: a click carries the index of the button, a decision
// carries the new page. The table gives only downPrintX for the lower button, whose size, row and
// click time match those of up, so the decision comes two frames after the click.
TEST_F(PageButtons, AStepIsClickedThenDecidedWithTheNewPage) {
  Pages(0, 3);
  const int32_t clicked = pair_.Calc(driver_.Feed(Press(45, 15)));
  driver_.EndFrame();
  EXPECT_EQ(GetButtonResultCode(clicked), kButtonClicked);
  EXPECT_EQ(GetButtonResultValue(clicked), CUpDownButtons::kDown);
  EXPECT_EQ(pair_.GetPressedIndex(), CUpDownButtons::kDown);
  EXPECT_EQ(GetButtonResultCode(pair_.Calc(driver_.Feed({45, 15}))), kButtonAnimating);
  driver_.EndFrame();
  const int32_t decided = pair_.Calc(driver_.Feed({45, 15}));
  EXPECT_EQ(GetButtonResultCode(decided), kButtonDecided);
  EXPECT_EQ(GetButtonResultValue(decided), 1);
  EXPECT_EQ(pair_.GetPage(), 1);
  EXPECT_FALSE(pair_.IsPressed());
}

// The pointer is at (0, 0), off both buttons, so the wheel works without hovering. Turning it
// forward means up, towards the lower page, and the step goes through the same two frames as a
// click.
TEST_F(PageButtons, TheWheelStepsBothWays) {
  Pages(1, 3);
  FrameInput forward{0, 0};
  forward.wheel = 1;
  EXPECT_EQ(GetButtonResultValue(pair_.Calc(driver_.Feed(forward))), CUpDownButtons::kUp);
  driver_.EndFrame();
  pair_.Calc(driver_.Feed({}));
  driver_.EndFrame();
  EXPECT_EQ(GetButtonResultValue(pair_.Calc(driver_.Feed({}))), 0);
  driver_.EndFrame();
  EXPECT_EQ(pair_.GetPage(), 0);
}

// One button at a time owns the input: while a step or back is animating, presses on the other are
// ignored. Zero is taken by back, so pages are reported one higher; from page 1 the step leads to
// page 2 and the value 3.
TEST_F(PageButtons, ThePageControlDecidesZeroForBackAndTheNewPagePlusOne) {
  Pages(1, 4);
  EXPECT_EQ(GetButtonResultCode(Frame(Press(45, 15))), kButtonClicked);
  EXPECT_EQ(control_.GetState(), CPageControl::kDownPressed);
  // While the step animates, the back button gets no input.
  EXPECT_EQ(GetButtonResultCode(Frame(Press(75, 15))), kButtonAnimating);
  EXPECT_EQ(back_.GetState(), CButton::kNormal);
  const int32_t step = Frame({45, 15});
  EXPECT_EQ(GetButtonResultCode(step), kButtonDecided);
  EXPECT_EQ(GetButtonResultValue(step), 3);
  EXPECT_EQ(control_.GetPage(), 2);
  EXPECT_EQ(control_.GetState(), CPageControl::kIdle);

  driver_.EndFrame();
  EXPECT_EQ(GetButtonResultCode(Frame(Press(75, 15))), kButtonClicked);
  EXPECT_EQ(control_.GetState(), CPageControl::kBackPressed);
  // Up could step from page 2, so it is the pending back press that keeps it quiet. This frame
  // still counts towards back's two.
  Frame(Press(15, 15));  // the pair gets no input meanwhile
  EXPECT_EQ(pair_.IsPressed(), 0);
  const int32_t back = Frame({75, 15});
  EXPECT_EQ(GetButtonResultCode(back), kButtonDecided);
  EXPECT_EQ(GetButtonResultValue(back), 0);
}

// The right button presses back wherever the pointer is, here away from all buttons, and ends in
// the value 0 after the same two frames.
TEST_F(PageButtons, ARightClickPressesBackAndPageCountsFitTheResultWord) {
  Pages(0, 2);
  FrameInput right{0, 0};
  right.rightDown = true;
  EXPECT_EQ(GetButtonResultCode(Frame(right)), kButtonClicked);
  Frame({});
  EXPECT_EQ(GetButtonResultValue(Frame({})), 0);

  pair_.SetPageMax(500);
  EXPECT_EQ(pair_.GetPageMax(), CUpDownButtons::kMaxPages);
  pair_.SetPage(1000);
  // Page 1000 is held to the last page, 126, so the largest value the control has to report is
  // 127.
  EXPECT_EQ(pair_.GetPage() + 1, 127);
}

}  // namespace
