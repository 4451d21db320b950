// The number display's cells (right- and left-aligned, with and without zero
// fill, rows and steps) read back from the screen, and the picture pool.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "ui/number_display.h"
#include "ui/picture_pool.h"

namespace {

constexpr int kScreenW = 64, kScreenH = 16;
constexpr int kDigitW = 4, kDigitH = 5;

class NumberDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_ = std::make_unique<CScreenBuffer>(kScreenW, kScreenH);
    // Digit d of row r is one colour: 0x100 x (r + 1) + d.
    digits_ = std::make_unique<CPicture>(10 * kDigitW, 2 * kDigitH, 0);
    for (int y = 0; y < 2 * kDigitH; ++y)
      for (int x = 0; x < 10 * kDigitW; ++x)
        digits_->GetPixels()[y * 10 * kDigitW + x] = 0x100u * uint32_t(y / kDigitH + 1) + uint32_t(x / kDigitW);
    Clear();
  }
  void Clear() { std::fill(GetScreenPixels(), GetScreenPixels() + kScreenW * kScreenH, 0xFFFFFFFFu); }
  // The digits of the cells from (x, y) on, '.' for an empty cell.
  static std::string Cells(int x, int y, int count, int step = kDigitW) {
    std::string s;
    for (int i = 0; i < count; ++i) {
      const uint32_t v = GetScreenPixels()[y * kScreenW + x + i * step];
      s += v == 0xFFFFFFFFu ? '.' : char('0' + (v & 0xFF));
    }
    return s;
  }
  std::unique_ptr<CScreenBuffer> screen_;
  std::unique_ptr<CPicture> digits_;
};

TEST_F(NumberDisplayTest, DigitsPaddingAndAlignment) {
  struct Case {
    int value, cells, zeroFill, leftAligned;
    const char* shown;  // six cells from x = 0
  };
  const Case cases[] = {
      {0, 5, 0, 0, "....0."},     {507, 5, 0, 0, "..507."},    {507, 5, 1, 0, "00507."},
      {123456, 3, 0, 0, "456..."}, {100, 3, 0, 0, "100..."},   {0, 5, 1, 0, "00000."},
      {507, 5, 0, 1, "507..."},    {42, 4, 0, 1, "42...."},     {42, 4, 1, 1, "0042.."},
      {0, 4, 0, 1, "0....."},      {1000, 4, 0, 1, "1000.."},  {123456, 3, 0, 1, "456..."},
      {-1, 5, 1, 0, "......"},     {-1, 5, 1, 1, "......"},    {5, 0, 1, 0, "......"},
      {2147483647, 6, 0, 0, "483647"}, {2147483647, 6, 0, 1, "483647"},
  };
  for (const Case& c : cases) {
    Clear();
    CNumberDisplay display(digits_.get(), kDigitW, kDigitH, 9, CNumberDisplay::kDefaultStep, c.zeroFill, 0,
                           c.leftAligned);
    display.Print(0, 0, c.value, c.cells, 0);
    EXPECT_EQ(Cells(0, 0, 6), c.shown) << c.value << " in " << c.cells << " cells, fill " << c.zeroFill << " left "
                                       << c.leftAligned;
  }
}

TEST_F(NumberDisplayTest, DigitCountRowsStepsAndManyCells) {
  CNumberDisplay display(digits_.get(), kDigitW, kDigitH, 3, 6, 1, 0, 0);
  display.Print(2, 1, 7, -1, 1);
  EXPECT_EQ(Cells(2, 1, 3, 6), "007");
  EXPECT_EQ(GetScreenPixels()[1 * kScreenW + 2 + 12], 0x200u + 7);  // the second row of digits
  display.SetStep(0, kDigitH + 1);
  Clear();
  display.Print(0, 0, 45, 2, 0);
  EXPECT_EQ(GetScreenPixels()[0], 0x100u + 4);
  EXPECT_EQ(GetScreenPixels()[(kDigitH + 1) * kScreenW], 0x100u + 5);

  // Far more cells than any value has digits: zeros fill, nothing goes wrong.
  Clear();
  CNumberDisplay wide(digits_.get(), kDigitW, kDigitH, 1000000, 1, 1, 0, 1);  // cells overlap, step 1
  wide.Print(0, 0, 98, -1, 0);
  EXPECT_EQ(Cells(0, 0, CNumberDisplay::kMaxCells, 1), std::string(CNumberDisplay::kMaxCells - 2, '0') + "98");

  CNumberDisplay none(nullptr, kDigitW, kDigitH, 3, -9999, 1, 0, 0);
  Clear();
  none.Print(0, 0, 5, -1, 0);
  EXPECT_EQ(Cells(0, 0, 3), "...");
}

TEST(PicturePool, SharedPicturesCreatedOnFirstUse) {
  EXPECT_EQ(GetPoolPicture(0), nullptr);  // no pool yet
  {
    CPicturePool pool;
    CPicture* first = GetPoolPicture(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->IsLoaded(), 0);
    EXPECT_EQ(GetPoolPicture(250), first);
    EXPECT_EQ(GetPoolPicture(-3), first);
    CPicture* last = GetPoolPicture(199);
    EXPECT_NE(last, first);
    EXPECT_EQ(GetPoolPicture(199), last);
  }
  EXPECT_EQ(GetPoolPicture(5), nullptr);  // freed with the holder
}

}  // namespace
