// The button menu: its layout and flags inherited from button to button and
// row to row, the overrides and the row choice, the calc with the column as
// value, its redraw, and the appear animations frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "input_driver.h"
#include "ui/button_menu.h"
#include "ui/button_result.h"

namespace {

using uitest::FrameInput;
using uitest::InputDriver;
using uitest::TableOf;

TEST(ButtonMenuSetting, ARowOfBasicButtonsStepsFromButtonToButton) {
  auto table = TableOf({{"basicButtonNumber", "4"}, {"menu1Button1SizeX", "30"}, {"menu1Button1SizeY", "12"},
                        {"menu1button1PrintX", "100"}, {"menu1button1PrintY", "200"}, {"menuNextX", "5"},
                        {"menu1button3PrintX", "400"}});
  // The number passed in is only the default for basicButtonNumber: the table's 4 wins over 2
  // here, while the empty table below leaves 5.
  CButtonMenuSetting s(table.get(), 2);
  EXPECT_EQ(s.GetColumns(), 4);
  EXPECT_EQ(s.GetRows(), 1);
  struct Want {
    // Each button steps from the one before, by menuNextX = 5 and the height of 12. The key for
    // button 3 replaces only its x, and button 4 goes on from there: 400 + 5 = 405.
    int32_t x, y;
  } want[] = {{100, 200}, {105, 212}, {400, 224}, {405, 236}};  // menuNextY defaults to the height
  for (int32_t c = 0; c < 4; ++c) {
    const CButtonSettings* b = s.GetButtonSettings(c, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->printX, want[c].x) << c;
    EXPECT_EQ(b->printY, want[c].y) << c;
    EXPECT_EQ(b->sizeX, 30);
    EXPECT_EQ(s.IsButtonExist(c, 0), 1);
  }
  EXPECT_EQ(s.GetButtonSettings(4, 0), nullptr);
  EXPECT_EQ(s.IsButtonExist(0, 1), 0);
  EXPECT_EQ(s.GetExtButtonSpecialMode(0), 0);
  // The temporary table is gone after this statement, so the column count has to come from what
  // the constructor has already read.
  CButtonMenuSetting defaults(TableOf({}).get(), 5);
  EXPECT_EQ(defaults.GetColumns(), 5);
}

TEST(ButtonMenuSetting, ExtendedRowsInheritFlagsAndLooks) {
  auto table = TableOf({{"basicButtonNumber", "4"},
                        {"extModeNumber", "2"},
                        {"extButtonSpecialMode1", "13"},
                        {"extModeCheckVarName", "check"},
                        {"menu1Button2EnableFlag", "0"},
                        {"menu2Button3ExistFlag", "0"},
                        {"menu2button1PrintX", "77"}});
  CButtonMenuSetting s(table.get(), 5);
  // Extended rows bring one extra button beside the basic ones, so there are 4 + 1 columns, and 1
  // + 2 rows counting the basic row.
  EXPECT_EQ(s.GetColumns(), 5);
  EXPECT_EQ(s.GetRows(), 3);
  EXPECT_EQ(s.GetExtButtonSpecialMode(0), 13);
  // Unlike the flags and positions, a special mode is not taken over from the row before: without
  // its own key it is 0.
  EXPECT_EQ(s.GetExtButtonSpecialMode(1), 0);
  EXPECT_EQ(s.GetCheckVarName(), "check");
  // Keys count rows and buttons from 1 and the calls from 0, so menu1Button2EnableFlag is column 1
  // in row 0 and menu2Button3ExistFlag is column 2 in row 1.
  struct Flags {
    int32_t column, row, exist, enable;
  } flags[] = {
      {4, 0, 0, 0},  // extended: absent in row 0
      {4, 1, 1, 1},  // present from row 1
      {4, 2, 1, 1},  // and after
      {1, 0, 1, 0},  // disabled in row 0
      {1, 1, 1, 0},  // the row before's enable flag
      {2, 1, 0, 0},  // hidden in row 1: not enabled either
      {2, 2, 0, 0},  // the row before's exist flag
  };
  for (const Flags& f : flags) {
    EXPECT_EQ(s.IsButtonExist(f.column, f.row), f.exist) << f.column << ", " << f.row;
    EXPECT_EQ(s.IsButtonEnabled(f.column, f.row), f.enable) << f.column << ", " << f.row;
  }
  EXPECT_EQ(s.GetButtonSettings(0, 1)->printX, 77);
  EXPECT_EQ(s.GetButtonSettings(0, 2)->printX, 77);  // unmoved from the row before
}

// A menu of three basic buttons at x = 10, 40 and 70, all at y = 10, plus an extended button that
// exists only in row 1. Tests read the drawn result from the global screen pixels, so the screen
// buffer is made before anything is drawn.
class ButtonMenu : public ::testing::Test {
 protected:
  static constexpr int kW = 200, kH = 100;
  void SetUp() override {
    screen_ = std::make_unique<CScreenBuffer>(kW, kH);
    background_ = std::make_unique<CPicture>(kW, kH, 0);
    // The values are multiples of 7 up to 139993, so a background pixel can never be mistaken for
    // the white fill or for the button colour 0x40.
    for (int i = 0; i < kW * kH; ++i) background_->GetPixels()[i] = uint32_t(i * 7) & 0xFFFFFF;
    // Four states of 20 x 10 side by side, state s in colour 0x40 x (s + 1).
    picture_ = std::make_unique<CPicture>(80, 10, 1);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 80; ++x) picture_->GetPixels()[y * 80 + x] = 0x40u * uint32_t(x / 20 + 1);
    // A full mask lets the picture's colours reach the screen unmixed, which the tests need
    // because they compare for exactly 0x40.
    std::fill_n(picture_->GetMask(), 80 * 10, uint8_t(255));
    table_ = TableOf({{"basicButtonNumber", "3"},
                      {"extModeNumber", "1"},
                      {"menu1Button1SizeX", "20"},
                      {"menu1Button1SizeY", "10"},
                      {"menu1button1PrintX", "10"},
                      {"menu1button1PrintY", "10"},
                      {"menuNextX", "30"},
                      {"menuNextY", "0"},
                      {"menu1button1ClickTime", "2"},
                      {"menu1button1PrintMode", "0"}});
    setting_ = std::make_unique<CButtonMenuSetting>(table_.get(), 3);
    menu_ = std::make_unique<CButtonMenu>(setting_.get(), background_.get());
    for (int32_t c = 0; c < setting_->GetColumns(); ++c) menu_->SetButtonPicture(c, picture_.get(), -1);
    Fill();
  }
  static void Fill() { std::fill_n(GetScreenPixels(), kW * kH, 0x00FFFFFFu); }
  static uint32_t At(int x, int y) { return GetScreenPixels()[y * kW + x]; }
  std::unique_ptr<CScreenBuffer> screen_;
  std::unique_ptr<CPicture> background_, picture_;
  std::unique_ptr<CTextTable> table_;
  std::unique_ptr<CButtonMenuSetting> setting_;
  // Members are destroyed in reverse order, so the menu goes before the setting and the pictures
  // whose raw pointers it was given.
  std::unique_ptr<CButtonMenu> menu_;
  InputDriver driver_;
};

TEST_F(ButtonMenu, RowsAndOverridesDecideWhatIsShown) {
  // Rows are held to the range that exists, here 0 and 1: 5 becomes 1, and -2 below acts as row 0.
  menu_->SetRow(5);
  EXPECT_EQ(menu_->GetRow(), 1);
  menu_->Reset();
  EXPECT_TRUE(menu_->GetButton(3, 1)->IsActive());
  menu_->SetRow(-2);
  menu_->Reset();
  EXPECT_FALSE(menu_->GetButton(3, 0)->IsActive());
  EXPECT_TRUE(menu_->GetButton(2, 0)->IsActive());

  // The arguments are the column, the flag and the row, where row -1 stands for every row. Column
  // 2 is therefore hidden in both rows, while column 1 is disabled in row 0 only and still enabled
  // in row 1.
  menu_->SetButtonExist(2, 0, -1);
  menu_->SetButtonEnable(1, 0, 0);
  menu_->SetButtonExist(99, 0, -1);  // outside the menu: ignored
  EXPECT_TRUE(menu_->GetButton(2, 0)->IsActive());  // until the next reset
  // Overrides and the row choice reach the buttons' active and enabled flags only through a reset.
  menu_->Reset();
  EXPECT_FALSE(menu_->GetButton(2, 0)->IsActive());
  EXPECT_FALSE(menu_->GetButton(1, 0)->IsEnabled());
  menu_->SetRow(1);
  menu_->Reset();
  EXPECT_FALSE(menu_->GetButton(2, 1)->IsActive());
  EXPECT_TRUE(menu_->GetButton(1, 1)->IsEnabled());
}

TEST_F(ButtonMenu, AClickIsDecidedWithItsColumnAsValue) {
  menu_->Reset();
  // The point lies in column 1, which covers x from 40 to 59. Its click time of 2 comes from the
  // first button and gives one animating frame between the click and the decision.
  FrameInput press{45, 15};
  press.leftDown = true;
  const int32_t clicked = menu_->Calc(driver_.Feed(press));
  driver_.EndFrame();
  EXPECT_EQ(GetButtonResultCode(clicked), kButtonClicked);
  EXPECT_EQ(menu_->GetPressedColumn(), 1);
  // Meanwhile the other buttons get no input.
  FrameInput other{15, 15};
  other.leftDown = true;
  EXPECT_EQ(GetButtonResultCode(menu_->Calc(driver_.Feed(other))), kButtonAnimating);
  driver_.EndFrame();
  EXPECT_EQ(menu_->GetButton(0, 0)->GetState(), CButton::kNormal);
  const int32_t decided = menu_->Calc(driver_.Feed({45, 15}));
  EXPECT_EQ(GetButtonResultCode(decided), kButtonDecided);
  EXPECT_EQ(GetButtonResultValue(decided), 1);
  menu_->SetActive(0);
  EXPECT_EQ(menu_->Calc(driver_.Feed({45, 15})), -1);
}

TEST_F(ButtonMenu, PrintRestoresAndDrawsExactlyTheShownButtons) {
  menu_->SetButtonExist(1, 0, 0);
  menu_->Reset();
  menu_->Print(1);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool inRow = y >= 10 && y < 20;
      // Column 1 is switched off and the extended button is absent in row 0, which leaves columns
      // 0 and 2. The other pixels must keep the white fill, so the background may not be painted
      // where a hidden button would stand.
      const bool shown = inRow && ((x >= 10 && x < 30) || (x >= 70 && x < 90));
      ASSERT_EQ(At(x, y), shown ? 0x40u : 0x00FFFFFFu) << x << ", " << y;
    }
}

TEST(MenuAppear, OffsetsAlphaAndZoomFollowTheFrame) {
  using namespace menu_appear;
  struct Case {
    int32_t t, duration, type;
    int32_t x, y, alpha, zoom;
  } cases[] = {
      {0, 10, 0, 40, -20, 100, 0},  {5, 10, 0, 20, -10, 100, 50}, {10, 10, 0, 0, 0, 100, 100},
      {3, 10, 1, 28, -14, 30, 30},  {12, 10, 1, -8, 4, 100, 100}, {0, 0, 1, 40, -20, 0, 0},
      {1, 0, 1, 0, 0, 100, 100},    {1, 1, 1, 0, 0, 100, 100},   {-2, 10, 3, 48, -24, 0, -20},
  };
  for (const Case& c : cases) {
    const Offset o = SlideOffset(c.t, c.duration, 40, -20);
    EXPECT_EQ(o.x, c.x) << c.t << "/" << c.duration;
    EXPECT_EQ(o.y, c.y) << c.t << "/" << c.duration;
    EXPECT_EQ(Alpha(c.t, c.duration, c.type), c.alpha) << c.t << "/" << c.duration << " type " << c.type;
    EXPECT_EQ(ZoomPercent(c.t, c.duration), c.zoom) << c.t << "/" << c.duration;
  }
  // A quarter turn per button of four (away from the half-pixel boundaries).
  const Offset turned = Turned({10, 3}, 1, 4, 0, 10, false);
  // A quarter turn takes (10, 3) to (-3, 10). Adding a half and truncating does not round negative
  // values to the nearest, hence -2 and not -3.
  EXPECT_EQ(turned.x, -2);  // -3 + 0.5 truncated toward zero
  EXPECT_EQ(turned.y, 10);
  const Offset spun = Turned({10, 3}, 0, 4, 5, 10, true);  // half a turn
  // The last argument adds a turn that follows the frame: 5 of 10 is half a turn, so (10, 3)
  // becomes (-10, -3), and -9.5 and -2.5 truncate to -9 and -2.
  EXPECT_EQ(spun.x, -9);
  EXPECT_EQ(spun.y, -2);
}

TEST(MenuAppear, StaggeredButtonsStartOneStepApart) {
  using menu_appear::StaggerPercent;
  // Three buttons: step 10000 / 7 = 1428, g = 10000 - 3 x 1428 = 5716.
  struct Case {
    int32_t t, i, percent;
  } cases[] = {{0, 0, 0}, {0, 1, -1}, {10, 0, 17}, {10, 1, -1}, {20, 1, 10}, {60, 2, 55}, {100, 2, 100}, {150, 0, 100}};
  for (const Case& c : cases) EXPECT_EQ(StaggerPercent(c.t, 100, c.i, 3), c.percent) << c.t << " button " << c.i;
  EXPECT_EQ(StaggerPercent(5, 0, 0, 3), 100);  // a duration of 0 counts as 1
}

TEST_F(ButtonMenu, TheAppearAnimationDrawsEachFrameAtItsOffset) {
  menu_->Reset();
  for (int32_t t = 0; t <= 4; ++t) {
    // Each frame starts from the plain fill, so the three pixels below show this frame's drawing
    // alone. They pin the top left corner of the first button: (18, 50) in frame 0 and (10, 10) in
    // frame 4.
    Fill();
    menu_->PrintAppear(t, 4, 0, 8, 40);
    const menu_appear::Offset o = menu_appear::SlideOffset(t, 4, 8, 40);
    EXPECT_EQ(At(10 + o.x, 10 + o.y), 0x40u) << "frame " << t;
    EXPECT_EQ(At(9 + o.x, 10 + o.y), 0x00FFFFFFu) << "frame " << t;
    EXPECT_EQ(At(10 + o.x, 9 + o.y), 0x00FFFFFFu) << "frame " << t;
  }
  // Staggered: in frame 0 of 70 only the first button has begun.
  Fill();
  menu_->PrintAppear(0, 70, 12, 0, 0);
  menu_->PrintAppear(0, 70, 12, 0, 0);
  // The slide distance is 0, so button 1 would already cover this point at its resting place if it
  // had been drawn.
  EXPECT_EQ(At(45, 15), 0x00FFFFFFu);
}

}  // namespace
