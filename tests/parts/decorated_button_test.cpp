// The decorated button: the decorations drawn from the last to the first and
// the button over them, each keeping the screen under it.
#include <gtest/gtest.h>

#include "parts/decorated_button.h"
#include "parts/work_picture_pool.h"
#include "parts_fixture.h"

namespace {

// Runs a real button over a real picture pool and judges it by screen pixels and counts. One test
// prints two decorations and the button, nested so that every layer leaves a rim visible, then has
// the pool put the screen back and compares checksums. The other asks for more or fewer
// decorations than its slot range can hold and reads back the count that was kept.
class DecoratedButtonTest : public partstest::PartsTest {};

TEST_F(DecoratedButtonTest, DecorationsDrawLastToFirstUnderTheButtonAndComeBackExactly) {
  partstest::WriteSolidPicture(folder_, "face", 8, 8, 0xFF0000);
  partstest::WriteSolidPicture(folder_, "k1", 12, 12, 0x00FF00);
  partstest::WriteSolidPicture(folder_, "k2", 16, 16, 0x0000FF);
  // Decoration 1 lies over decoration 2, the button over both.
  WriteSection("optionButton", {{"optionButtonPrintX", "20"}, {"optionButtonPrintY", "10"},
                                {"optionButtonSizeX", "8"}, {"optionButtonSizeY", "8"},
                                {"optionButtonFilename", "face"}, {"addPartsNumber", "2"},
                                {"kazari1PrintX", "-2"}, {"kazari1PrintY", "-2"}, {"kazari1SizeX", "12"},
                                {"kazari1SizeY", "12"}, {"kazari1FileName", "k1"}, {"kazari2PrintX", "-4"},
                                {"kazari2PrintY", "-4"}, {"kazari2FileName", "k2"}});
  CWorkPicturePool pool;
  CDecoratedButton button("optionButton", &pool, 4, CWorkPicturePool::kSlotCount - 1);
  ASSERT_EQ(button.GetDecorationCount(), 2);
  FillPattern();
  const uint64_t before = Checksum();
  ResetUpdateRects();
  button.Print(1);
  // Offsets count from the button's own place: 20 - 4 and 10 - 4 give (16, 6), where only
  // decoration 2 reaches.
  EXPECT_EQ(Pixel(16, 6), 0x0000FFu);   // decoration 2 alone
  EXPECT_EQ(Pixel(18, 8), 0x00FF00u);   // decoration 1 over 2
  EXPECT_EQ(Pixel(20, 10), 0xFF0000u);  // the button over both
  EXPECT_EQ(Pixel(27, 17), 0xFF0000u);
  pool.RestoreAll();
  EXPECT_EQ(Checksum(), before);
}

TEST_F(DecoratedButtonTest, DecorationCountsAreHeldToThePoolsSlots) {
  WriteSection("sceneButton", {{"addPartsNumber", "100"}});
  CWorkPicturePool pool;
  CDecoratedButton tooMany("sceneButton", &pool, 8, CWorkPicturePool::kSlotCount - 1);
  EXPECT_EQ(tooMany.GetDecorationCount(), CWorkPicturePool::kSlotCount - 1 - 8);
  CDecoratedButton upTo("sceneButton", &pool, 8, 12);
  // Slots 8 to 12 are five; one goes to the button, which leaves four for decorations.
  EXPECT_EQ(upTo.GetDecorationCount(), 4) << "slots 8 to 12";
  // A last slot past the pool is held to the pool's own last slot, so the count equals that of
  // tooMany.
  CDecoratedButton pastThePool("sceneButton", &pool, 8, 100);
  EXPECT_EQ(pastThePool.GetDecorationCount(), CWorkPicturePool::kSlotCount - 1 - 8);
  WriteSection("sceneButton", {{"addPartsNumber", "-3"}});
  CDecoratedButton none("sceneButton", &pool, 8, CWorkPicturePool::kSlotCount - 1);
  EXPECT_EQ(none.GetDecorationCount(), 0);
  none.Print(1);
  tooMany.Print(1);
}

}  // namespace
