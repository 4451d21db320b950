// Button settings read by key prefix: the plain defaults, each key, and the
// defaults a record takes from the previous one.
#include <gtest/gtest.h>

#include <cstring>

#include "input_driver.h"
#include "ui/button.h"
#include "ui/button_settings.h"

namespace {

using uitest::TableOf;

TEST(ButtonSettings, DefaultsWithoutKeys) {
  // The one key belongs to another prefix, so the record must ignore it and keep its width of 16.
  auto table = TableOf({{"otherSizeX", "99"}});
  CButtonSettings s(table.get(), "b", nullptr, nullptr);
  EXPECT_EQ(s.clickTime, 8);
  EXPECT_EQ(s.sizeX, 16);
  EXPECT_EQ(s.sizeY, 16);
  EXPECT_EQ(s.printX, 0);
  EXPECT_EQ(s.checkSizeX, 16);
  EXPECT_EQ(s.printMode, 2);
  EXPECT_EQ(s.cancelButton, 0);
  EXPECT_EQ(s.accelKeys[0], 0);
  for (int k = 0; k < CButtonSettings::kStates; ++k) {
    EXPECT_EQ(s.looks[size_t(k)].patterns, 1);
    EXPECT_EQ(s.looks[size_t(k)].speed, 1);
    EXPECT_EQ(s.looks[size_t(k)].type, 1);
    // The default sources lie side by side, one button width apart, so state 3 starts at x 48.
    EXPECT_EQ(s.looks[size_t(k)].srcX, k * 16);
    EXPECT_EQ(s.looks[size_t(k)].srcY, 0);
  }
  EXPECT_EQ(s.GetFileName(), nullptr);
}

TEST(ButtonSettings, EveryKeyOfThePrefix) {
  // The last key starts with "ok" too, but what follows is not a setting's name. A loose prefix
  // match would turn the click time of 3 into 50.
  auto table = TableOf({
      {"okClickTime", "3"},      {"okSizeX", "40"},          {"okSizeY", "20"},
      {"okPrintX", "100"},       {"okPrintY", "-7"},         {"okcheckDeltaX", "2"},
      {"okcheckDeltaY", "3"},    {"okcheckPicX", "4"},       {"okcheckPicY", "5"},
      {"okcheckSizeX", "30"},    {"okcheckSizeY", "10"},     {"okPrintMode", "1"},
      {"okIsCancelButton", "1"}, {"okIsUpButton", "1"},      {"okIsDownButton", "1"},
      {"okUpDownReverse", "1"},  {"okAccelKey1", "A"},       {"okAccelKey2", "13"},
      {"okAccelKey3", "0"},      {"okAnimePattern1", "4"},   {"okAnimeSpeed1", "2"},
      {"okAnimeType1", "3"},     {"okAnimePattern3", "6"},   {"okPicSrcX2", "7"},
      {"okPicSrcY2", "8"},       {"okTateYoko", "1"},        {"okClickSound", "11"},
      {"okBadSound", "12"},      {"okEnterSound", "13"},     {"okExitSound", "14"},
      {"okVolumeType", "3"},     {"okEnterWait", "5"},       {"okExitWait", "6"},
      {"okFilename", "sys_ok"},  {"okayClickTime", "50"},
  });
  CButtonSettings s(table.get(), "ok", nullptr, nullptr);
  EXPECT_EQ(s.clickTime, 3);
  EXPECT_EQ(s.sizeX, 40);
  EXPECT_EQ(s.sizeY, 20);
  EXPECT_EQ(s.printX, 100);
  EXPECT_EQ(s.printY, -7);
  EXPECT_EQ(s.checkDeltaX, 2);
  EXPECT_EQ(s.checkDeltaY, 3);
  EXPECT_EQ(s.checkPicX, 4);
  EXPECT_EQ(s.checkPicY, 5);
  EXPECT_EQ(s.checkSizeX, 30);
  EXPECT_EQ(s.checkSizeY, 10);
  EXPECT_EQ(s.printMode, 1);
  EXPECT_EQ(s.cancelButton, 1);
  EXPECT_EQ(s.upButton, 1);
  EXPECT_EQ(s.downButton, 1);
  EXPECT_EQ(s.upDownReverse, 1);
  EXPECT_EQ(s.accelKeys[0], 65);  // the letter's code
  // Digits are read as a number, so "13" is key code 13 and "0" is 0, not the code of the
  // character.
  EXPECT_EQ(s.accelKeys[1], 13);
  EXPECT_EQ(s.accelKeys[2], 0);
  // States after the first animate like the state before unless told otherwise.
  const int patterns[] = {4, 4, 6, 6};
  // The keys count states from 1 and the looks from 0. Pattern count 4 is given for the first
  // state and reaches the second; the third has its own 6, which passes on to the fourth. Speed
  // and type are given once and reach all four.
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(s.looks[size_t(k)].patterns, patterns[k]) << k;
    EXPECT_EQ(s.looks[size_t(k)].speed, 2) << k;
    EXPECT_EQ(s.looks[size_t(k)].type, 3) << k;
  }
  EXPECT_EQ(s.looks[1].srcX, 7);
  EXPECT_EQ(s.looks[1].srcY, 8);
  EXPECT_EQ(s.looks[2].srcX, 80);  // (state - 1) x SizeX
  EXPECT_EQ(s.tateYoko, 1);
  EXPECT_EQ(s.clickSound, 11);
  EXPECT_EQ(s.badSound, 12);
  EXPECT_EQ(s.enterSound, 13);
  EXPECT_EQ(s.exitSound, 14);
  EXPECT_EQ(s.volumeType, 3);
  EXPECT_EQ(s.enterWait, 5);
  EXPECT_EQ(s.exitWait, 6);
  ASSERT_NE(s.GetFileName(), nullptr);
  EXPECT_STREQ(s.GetFileName(), "sys_ok");

  // Applied to a button, the record's hit area and sources win over the size's defaults.
  CButton button(table.get(), "ok");
  EXPECT_EQ(button.GetPosition().x, 100);
  EXPECT_EQ(button.GetWidth(), 40);
  EXPECT_EQ(button.GetLook(1).srcX, 7);
  EXPECT_EQ(button.GetLook(0).patterns, 4);
  EXPECT_STREQ(button.GetFileName(), "sys_ok");
  // Opaque mode leaves the decision to the hit rectangle, as this button has no picture whose
  // pixels could be asked.
  button.SetPrintMode(CButton::kOpaque);
  // The hit area starts at the print position plus the check delta, (102, -4), and is 30 x 10. Its
  // last pixel is therefore (131, 5); x 132 is past it and x 101 lies before the delta.
  EXPECT_TRUE(button.IsPointOn(100 + 2 + 29, -7 + 3 + 9));
  EXPECT_FALSE(button.IsPointOn(100 + 2 + 30, -7 + 3));
  EXPECT_FALSE(button.IsPointOn(100 + 1, -7 + 3));
}

// The hit size has no keys here and must take the 40 x 24 read for the button, not the built-in 16
// x 16. This needs the size to be read first.
TEST(ButtonSettings, HitSizeFollowsTheSizeJustRead) {
  auto table = TableOf({{"bSizeX", "40"}, {"bSizeY", "24"}});
  CButtonSettings s(table.get(), "b", nullptr, nullptr);
  EXPECT_EQ(s.checkSizeX, 40);
  EXPECT_EQ(s.checkSizeY, 24);
}

TEST(ButtonSettings, PreviousRecordGivesTheDefaults) {
  auto table = TableOf({
      {"a1SizeX", "30"},         {"a1SizeY", "12"},      {"a1PrintX", "10"},      {"a1PrintY", "20"},
      {"a1ClickSound", "4"},     {"a1IsCancelButton", "1"}, {"a1AnimePattern2", "3"},
      {"a1Filename", "sys_row"}, {"a1checkSizeX", "9"},  {"a1AccelKey1", "B"},
      {"a2PrintY", "5"},         {"a3SizeX", "50"},
  });
  CButtonSettings a1(table.get(), "a1", nullptr, nullptr);
  // Each record is built from the one before it, so a1 has to be complete before a2 reads its
  // defaults from it.
  CButtonSettings a2(table.get(), "a2", &a1, nullptr);
  EXPECT_EQ(a2.sizeX, 30);
  EXPECT_EQ(a2.printX, 40);  // one previous width right
  EXPECT_EQ(a2.printY, 5);   // its own key
  EXPECT_EQ(a2.clickSound, 4);
  EXPECT_EQ(a2.cancelButton, 0);  // not copied
  EXPECT_EQ(a2.looks[1].patterns, 3);
  EXPECT_EQ(a2.checkSizeX, 9);
  EXPECT_EQ(a2.accelKeys[0], 'B');
  EXPECT_STREQ(a2.GetFileName(), "sys_row");

  // The position moves by the previous size, then by the given offset.
  CButtonSettings a3(table.get(), "a3", &a2, nullptr);
  // Without an offset both coordinates move by the size of a2: 40 + 30 = 70 and 5 + 12 = 17.
  EXPECT_EQ(a3.printX, 70);
  EXPECT_EQ(a3.printY, 17);
  EXPECT_EQ(a3.sizeX, 50);
  EXPECT_EQ(a3.checkSizeX, 9);  // the copied hit size, not the new size
  const Point offset{0, 100};
  // A given offset takes the place of the previous size: 70 + 0 = 70 and 17 + 100 = 117. The width
  // of 50 in a3 is not added.
  CButtonSettings a4(table.get(), "a4", &a3, &offset);
  EXPECT_EQ(a4.printX, 70);
  EXPECT_EQ(a4.printY, 117);
  // The table has no position keys for a4, so the two defaults passed here come back unchanged.
  a4.ReadPosition(1, 2);
  EXPECT_EQ(a4.printX, 1);
  EXPECT_EQ(a4.printY, 2);
}

TEST(ButtonSettings, LongPrefixesAreCut) {
  const std::string prefix(300, 'p');
  auto table = TableOf({});
  CButtonSettings s(table.get(), prefix.c_str(), nullptr, nullptr);
  // The kept length is counted without the terminator, so the full kMaxPrefix characters must
  // survive the cut.
  EXPECT_EQ(std::strlen(s.GetPrefix()), CButtonSettings::kMaxPrefix);
}

}  // namespace
