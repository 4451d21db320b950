// Button groups (one held button at a time), state buttons with their looks,
// and menus with one selected entry, driven with synthetic input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_driver.h"
#include "ui/button_group.h"
#include "ui/button_result.h"
#include "ui/menu.h"
#include "ui/state_button.h"

namespace {

using uitest::FrameInput;
using uitest::InputDriver;
using uitest::TableOf;

// Holds the left button down at (x, y) for one frame only, so a press that lasts has to be fed
// again for each frame.
FrameInput Press(int x, int y) { return {x, y, true}; }

TEST(ButtonGroup, PrefixesAndChainedPositions) {
  // Only button 1 has a size and a file name, and the later buttons take both over. Without
  // position keys a button starts at the previous position plus the previous size on both axes,
  // which gives (0, 0), (20, 10) and (40, 20).
  auto table = TableOf({{"button1SizeX", "20"}, {"button1SizeY", "10"}, {"button1Filename", "sys_b"},
                        {"row2PrintX", "300"}, {"okPrintX", "7"}});
  CButtonGroup plain(table.get(), 3, nullptr, nullptr, nullptr);
  ASSERT_EQ(plain.GetCount(), 3);
  const int xs[] = {0, 20, 40}, ys[] = {0, 10, 20};
  for (int i = 0; i < 3; ++i) {
    EXPECT_STREQ(plain.GetSettings(i)->GetPrefix(), ("button" + std::to_string(i + 1)).c_str());
    EXPECT_EQ(plain.GetPosition(i).x, xs[i]);
    EXPECT_EQ(plain.GetPosition(i).y, ys[i]);
    EXPECT_STREQ(plain.GetFileName(i), "sys_b");
  }
  EXPECT_EQ(plain.GetPosition(3).x, 0);  // no such button
  EXPECT_EQ(plain.GetButton(-1), nullptr);

  // The prefix replaces the word button while the number still counts from 1, so index 1 reads
  // row2PrintX and its own key beats the chained position.
  CButtonGroup prefixed(table.get(), 2, nullptr, "row", nullptr);
  EXPECT_STREQ(prefixed.GetSettings(1)->GetPrefix(), "row2");
  EXPECT_EQ(prefixed.GetPosition(1).x, 300);

  const char* const names[] = {"ok", "cancel"};
  // A list of names wins over the prefix and is used without a number. Neither name has a size
  // key, so cancel stands one default width of 16 to the right of ok, at 23.
  CButtonGroup named(table.get(), 2, nullptr, "row", names);
  EXPECT_STREQ(named.GetSettings(1)->GetPrefix(), "cancel");
  EXPECT_EQ(named.GetPosition(0).x, 7);
  EXPECT_EQ(named.GetPosition(1).x, 7 + 16);
}

// Three 20 x 10 buttons side by side at y = 0 (button i at x = 20 i).
std::unique_ptr<CButtonGroup> RowOfThree(CTextTable* table) {
  auto group = std::make_unique<CButtonGroup>(table, 3, nullptr, nullptr, nullptr);
  for (int i = 0; i < 3; ++i) {
    // Chaining alone would place the buttons diagonally, so each one is moved onto the same line.
    group->SetPosition(i, 20 * i, 0);
    group->GetButton(i)->SetPrintMode(CButton::kOpaque);
    // The values differ from the indices, which shows what a result carries: a low byte of 0x81 is
    // 0x80 plus index 1, not value 41 (0x29).
    group->GetButton(i)->SetValue(40 + i);
  }
  return group;
}

TEST(ButtonGroup, OneHeldButtonUntilReset) {
  auto table = TableOf({{"button1SizeX", "20"}, {"button1SizeY", "10"}, {"button1ClickTime", "8"}});
  auto group = RowOfThree(table.get());
  InputDriver driver;
  auto frame = [&](const FrameInput& in) {
    const int32_t r = group->Calc(driver.Feed(in));
    driver.EndFrame();
    return r;
  };
  EXPECT_EQ(GetButtonResultCode(frame({5, 5})), kButtonEntered);
  EXPECT_EQ(GetButtonResultCode(frame({25, 5})), kButtonEntered);  // button 0 left, button 1 entered: the last wins
  // With a click time of 8 the click is the first frame, the next seven report the animation and
  // the ninth call is decided.
  const int32_t click = frame(Press(25, 5));
  EXPECT_EQ(GetButtonResultCode(click), kButtonClicked);
  EXPECT_EQ(click & 0xFF, 0x81);
  EXPECT_EQ(group->GetHeldIndex(), 1);
  // The pointer is pressed over button 2 all the while, yet button 1 keeps the group and its
  // animation runs on.
  for (int i = 1; i < 8; ++i) EXPECT_EQ(uint32_t(frame(Press(45, 5))), 0xF9000000u) << i;
  // The decision is repeated on each further call, so an owner that acts on it has to reset the
  // group or it will see the same decision again.
  for (int i = 0; i < 3; ++i) {
    const int32_t decided = frame(Press(5, 5));  // the others do not react
    EXPECT_EQ(GetButtonResultCode(decided), kButtonDecided);
    EXPECT_EQ(decided & 0xFF, 0x81);
  }
  EXPECT_EQ(group->GetButton(0)->GetState(), CButton::kNormal);
  group->Reset();
  EXPECT_EQ(group->IsHeld(), 0);
  // The left button has stayed down since the first click. After the reset a single frame over
  // button 2 is still enough for a click, with no entered result before it.
  const int32_t other = frame(Press(45, 5));
  EXPECT_EQ(GetButtonResultCode(other), kButtonClicked);
  EXPECT_EQ(other & 0xFF, 0x82);
}

TEST(ButtonGroup, ImmediateDecisionHoldsAndLaterButtonsGetNoInput) {
  auto table = TableOf({{"button1SizeX", "20"}, {"button1SizeY", "10"}, {"button1ClickTime", "0"},
                        {"button1IsCancelButton", "1"}, {"button3IsCancelButton", "1"}});
  auto group = RowOfThree(table.get());
  group->SetCancelButton(0, 1);
  InputDriver driver;
  // A right click presses both cancel buttons; the first one holds the group.
  const int32_t r = group->Calc(driver.Feed({70, 70, false, false, true}));
  // The pointer is outside all three buttons, so the right click alone causes this. A click time
  // of 0 decides in the same call, with no clicked result first.
  EXPECT_EQ(GetButtonResultCode(r), kButtonDecided);
  EXPECT_EQ(r & 0xFF, 0x80);
  EXPECT_EQ(group->GetButton(2)->GetState(), CButton::kNormal);

  // A held group would go on answering with its decision, so it is reset first and the -1 below
  // can only come from the disabled group.
  group->Reset();
  group->SetGroupEnabled(0);
  driver.EndFrame();
  EXPECT_EQ(group->CalcIfEnabled(driver.Feed({70, 70, false, false, true})), -1);
}

TEST(StateButton, OnlyTheCurrentLookAnswersWithItsIndex) {
  // Looks are numbered from 1 in the keys but from 0 in the calls, so sw3PrintY moves look index
  // 2. That look keeps x = 50 and the 20 x 10 size from the first one.
  auto table = TableOf({{"sw1SizeX", "20"}, {"sw1SizeY", "10"}, {"sw1PrintX", "50"}, {"sw1PrintY", "60"},
                        {"sw1ClickTime", "0"}, {"sw3PrintY", "0"}});
  CStateButton button(table.get(), nullptr, "sw", 3, nullptr, nullptr);
  // Every look stands where look 1 stands unless its own keys say otherwise.
  EXPECT_EQ(button.GetButton(1)->GetPosition().x, 50);
  EXPECT_EQ(button.GetButton(1)->GetPosition().y, 60);
  EXPECT_EQ(button.GetButton(2)->GetPosition().y, 0);
  EXPECT_EQ(button.GetSize(2).cx, 20);
  for (int k = 0; k < 3; ++k) button.GetButton(k)->SetPrintMode(CButton::kOpaque);

  InputDriver driver;
  int32_t r = button.Calc(driver.Feed(Press(55, 65)));
  EXPECT_EQ(GetButtonResultCode(r), kButtonDecided);
  EXPECT_EQ(GetButtonResultValue(r), 0);
  driver.EndFrame();
  button.SetState(2);
  button.Reset();
  EXPECT_EQ(button.Calc(driver.Feed(Press(55, 65))), -1);  // look 3 is elsewhere
  driver.EndFrame();
  r = button.Calc(driver.Feed(Press(55, 5)));
  EXPECT_EQ(GetButtonResultValue(r), 2);

  button.SetEnabled(0);
  EXPECT_EQ(button.GetButton(0)->IsEnabled(), 0);
  // A look's own flag is kept apart from the flag of the whole button. Enabling the button again
  // brings back look 0 but leaves look 1 off, since both flags have to be on.
  button.SetLookEnabled(1, 0);
  button.SetEnabled(1);
  EXPECT_EQ(button.GetButton(0)->IsEnabled(), 1);
  EXPECT_EQ(button.GetButton(1)->IsEnabled(), 0);
  // The press is at (55, 5), where the current look answered before, so the -1 is due to the
  // inactive button and not to a miss.
  button.SetActive(0);
  driver.EndFrame();
  EXPECT_EQ(button.Calc(driver.Feed(Press(55, 5))), -1);
  button.SetState(7);  // no such look: nothing answers
  button.SetActive(1);
  EXPECT_EQ(button.Calc(driver.Feed(Press(55, 5))), -1);
}

// Four entries 50 x 20; entry 0 at (10, 0); click time 2.
std::unique_ptr<CMenu> Tabs(CTextTable* table) {
  // Each entry is a state button with two looks, index 0 for normal and index 1 for selected.
  auto menu = std::make_unique<CMenu>(table, "tab", nullptr, 4, nullptr);
  for (int i = 0; i < 4; ++i)
    for (int look = 0; look < 2; ++look) menu->GetEntry(i)->GetButton(look)->SetPrintMode(CButton::kOpaque);
  menu->SetSelected(0);
  return menu;
}

auto TabTable() {
  // The first number in a key is the entry and the second the look, both from 1. The other entries
  // and looks derive their settings from this one record.
  return TableOf({{"tab1Button1SizeX", "50"}, {"tab1Button1SizeY", "20"}, {"tab1Button1PrintX", "10"},
                  {"tab1Button1ClickTime", "2"}});
}

TEST(Menu, DefaultPositionsStepFurtherWithEachEntry) {
  auto table = TabTable();
  auto menu = Tabs(table.get());
  // Entry i stands i widths after the entry before it, so the steps grow: 10, 10 + 50 = 60, 60 +
  // 100 = 160, 160 + 150 = 310.
  const int xs[] = {10, 60, 160, 310};
  for (int i = 0; i < 4; ++i) {
    for (int look = 0; look < 2; ++look)
      EXPECT_EQ(menu->GetEntry(i)->GetButton(look)->GetPosition().x, xs[i]) << i << " look " << look;
    EXPECT_STREQ(menu->GetEntry(i)->GetSettings(1)->GetPrefix(), ("tab" + std::to_string(i + 1) + "Button2").c_str());
  }
}

TEST(Menu, SelectionChangesByClickingAnotherEntry) {
  auto table = TabTable();
  auto menu = Tabs(table.get());
  InputDriver driver;
  auto frame = [&](const FrameInput& in) {
    const int32_t r = menu->Calc(driver.Feed(in));
    driver.EndFrame();
    return r;
  };
  EXPECT_EQ(frame(Press(15, 5)), -1);  // the selected entry cannot be clicked
  const int32_t click = frame(Press(165, 5));
  EXPECT_EQ(GetButtonResultCode(click), kButtonClicked);
  EXPECT_EQ(menu->GetPressed(), 2);
  EXPECT_EQ(GetButtonResultCode(frame(Press(65, 5))), kButtonAnimating);  // others get no input meanwhile
  // The left button is already up here, but a click once begun runs to its decision: clicked,
  // animating, decided for a click time of 2.
  const int32_t decided = frame({165, 5});
  EXPECT_EQ(GetButtonResultCode(decided), kButtonDecided);
  EXPECT_EQ(GetButtonResultValue(decided), 2);
  EXPECT_EQ(menu->GetSelected(), 2);
  EXPECT_EQ(frame(Press(65, 5)), -1);  // until the owner shows the selection
  // Passing the current selection back is not idle: it clears the pressed entry, switches the
  // looks and lets the menu take input again.
  menu->SetSelected(menu->GetSelected());
  EXPECT_EQ(menu->GetPressed(), -1);
  EXPECT_EQ(menu->GetEntry(2)->GetState(), CMenuButton::kSelectedLook);
  EXPECT_EQ(menu->GetEntry(0)->GetState(), CMenuButton::kNormalLook);
  // The same press on entry 0 gave -1 at the start, when that entry was the selected one.
  EXPECT_EQ(GetButtonResultCode(frame(Press(15, 5))), kButtonClicked);
}

// Entries are calculated in index order, and a later result replaces an earlier one only with a
// higher rank. The button group differs: there the last of two such results wins.
TEST(Menu, EqualRanksKeepTheFirstResult) {
  auto table = TabTable();
  auto menu = Tabs(table.get());
  InputDriver driver;
  menu->Calc(driver.Feed({165, 5}));  // entry 2 pointed
  driver.EndFrame();
  // Entry 1 is entered before entry 2 is left in the same pass.
  EXPECT_EQ(GetButtonResultCode(menu->Calc(driver.Feed({65, 5}))), kButtonEntered);
  driver.EndFrame();
  // Entry 1 is left before entry 2 is entered.
  EXPECT_EQ(GetButtonResultCode(menu->Calc(driver.Feed({165, 5}))), kButtonLeft);
}

TEST(Menu, FileNamesFollowTheSelection) {
  auto table = TableOf({{"m1Button1Filename", "plain"}, {"m1Button2Filename", "lit"}});
  CMenu menu(table.get(), "m", nullptr, 2, nullptr);
  // The selected entry answers with its second look's file name and the others with their first.
  // Entry 1 has no keys of its own and gets both names from entry 0.
  menu.SetSelected(1);
  EXPECT_STREQ(menu.GetFileName(0, -1), "plain");
  EXPECT_STREQ(menu.GetFileName(1, -1), "lit");
  EXPECT_STREQ(menu.GetFileName(1, 0), "lit");  // copied from the record before
  EXPECT_EQ(menu.GetFileName(5, -1), nullptr);
}

}  // namespace
