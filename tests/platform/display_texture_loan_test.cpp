// The display's texture lent to hold the screen itself, headless under SDL's
// dummy video driver (whose renderer is the software one): only the texture
// written in place lends, the holder's rows are what the texture and the
// window show (the rows below the picture never), and the holder gets its
// pixels back, from memory still there, before the texture goes or stops
// taking writes in place.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/screen_buffer.h"
#include "host/window.h"
#include "platform/direct_draw_display.h"
#include "platform/pixel_converter.h"
#include "support/shown_picture.h"

using testsupport::PresentFrame;
using testsupport::ReadShownTexture;
using testsupport::ReadShownWindow;
using testsupport::ShownPicture;

namespace {

constexpr int kWidth = 160, kHeight = 120, kRows = kHeight + 2;
constexpr uint32_t kSpareColour = 0x00FF00FF;

std::unique_ptr<host::Window> MakeWindow() { return testsupport::MakeDisplayWindow("loan", kWidth, kHeight); }

uint32_t Pattern(int x, int y, int frame) { return uint32_t(x * 0x030507 + y * 0x0B0D11 + frame * 0x171D1F); }

// The picture's rows in the pattern, the rows below it in a colour that no
// pixel of the picture has: shown, scaled or read back, they would stand out.
void Paint(uint32_t* rows, int frame) {
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kWidth; ++x)
      rows[y * kWidth + x] = y < kHeight ? Pattern(x, y, frame) & 0x007F7F7F : kSpareColour;
}

::testing::AssertionResult SamePicture(const ShownPicture& a, const ShownPicture& b) {
  if (a.width == 0 || a.width != b.width || a.height != b.height)
    return ::testing::AssertionFailure() << a.width << "x" << a.height << " against " << b.width << "x" << b.height;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.At(x, y) != b.At(x, y))
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << ": " << std::hex << a.At(x, y) << " for "
                                             << b.At(x, y);
  return ::testing::AssertionSuccess();
}

class TextureLoan : public ::testing::Test {
 protected:
  CScreenBuffer screen_{kWidth, kHeight};
  CPixelConverter converter_;
  std::unique_ptr<host::Window> window_ = MakeWindow();
};

}  // namespace

TEST_F(TextureLoan, OnlyTheTextureWrittenInPlaceIsLent) {
  const DisplayFormat converted[] = {DisplayFormat::k565, DisplayFormat::k555, DisplayFormat::kBgr24,
                                     DisplayFormat::kRgb24, DisplayFormat::kSwapped32};
  for (DisplayFormat format : converted) {
    SCOPED_TRACE("format " + std::to_string(int(format)));
    CDirectDrawDisplay display(window_.get(), kWidth, kHeight, format);
    ASSERT_NE(display.GetDepth(), 0);
    EXPECT_EQ(display.LendTexture(kRows, [] {}), nullptr);
  }
  CDirectDrawDisplay windowless(nullptr, kWidth, kHeight, DisplayFormat::kPlain32);
  EXPECT_EQ(windowless.LendTexture(kRows, [] {}), nullptr);

  CDirectDrawDisplay display(window_.get(), kWidth, kHeight, DisplayFormat::kPlain32);
  EXPECT_EQ(display.LendTexture(kHeight - 1, [] {}), nullptr) << "fewer rows than the picture";
  display.SetClipSize(kWidth, kHeight - 1);
  EXPECT_EQ(display.LendTexture(kRows, [] {}), nullptr) << "a clip smaller than the picture";
  display.SetClipSize(kWidth, kHeight);
  uint32_t* lent = display.LendTexture(kRows, [] {});
  ASSERT_NE(lent, nullptr);
  EXPECT_EQ(display.LendTexture(kRows, [] {}), lent) << "lent again: the same memory";
  EXPECT_EQ(display.LendTexture(kHeight, [] {}), lent) << "fewer rows fit as well";
  ASSERT_EQ(display.Lock(), 1);
  EXPECT_EQ(display.GetLockedPixels(), lent);
  EXPECT_EQ(display.GetLockedPitch(), kWidth * 4);
  display.Unlock();
}

// Frames written straight into the lent texture, against a display of the
// same format given the same picture through the converter, at 1:1, scaled
// (smoothed) and wide: the same texture and window after each.
TEST_F(TextureLoan, TheHoldersRowsShowAsConvertedOnesWouldAndTheSpareRowsNever) {
  auto other = MakeWindow();
  CDirectDrawDisplay lent(window_.get(), kWidth, kHeight, DisplayFormat::kPlain32);
  CDirectDrawDisplay converted(other.get(), kWidth, kHeight, DisplayFormat::kPlain32);
  uint32_t* held = lent.LendTexture(kRows, [] {});
  ASSERT_NE(held, nullptr);
  struct Frame {
    int windowW, windowH;
  };
  const Frame frames[] = {{kWidth, kHeight}, {240, 180}, {400, 120}, {kWidth * 2, kHeight * 2}, {kWidth, kHeight}};
  for (int f = 0; f < int(std::size(frames)); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    window_->SetClientSize(frames[f].windowW, frames[f].windowH);
    other->SetClientSize(frames[f].windowW, frames[f].windowH);
    Paint(held, f);
    Paint(GetScreenPixels(), f);
    ASSERT_EQ(PresentFrame(converted, converter_, {}), 1);
    ASSERT_EQ(lent.Lock(), 1);
    ASSERT_EQ(lent.GetLockedPixels(), held);
    lent.Unlock();
    ASSERT_EQ(lent.Present(0, 0, kWidth, kHeight, 0), 1);
    ASSERT_EQ(lent.Flip(), 1);
    const ShownPicture texture = ReadShownTexture(lent);
    ASSERT_EQ(texture.height, kHeight);
    EXPECT_TRUE(SamePicture(texture, ReadShownTexture(converted)));
    EXPECT_TRUE(SamePicture(ReadShownWindow(lent), ReadShownWindow(converted)));
  }
}

// Each way the texture stops taking the holder's writes in place gives the
// holder its pixels back once, read from the texture before it goes (the
// address checker catches a read of freed memory), and no loan stands after.
TEST_F(TextureLoan, TheHolderTakesItsPixelsBackBeforeTheTextureGoes) {
  enum class End { kRelease, kDestroy, kDeviceReset, kSmallerClip, kTallerLoan };
  const struct {
    End end;
    const char* name;
  } cases[] = {{End::kRelease, "release"},
               {End::kDestroy, "destruction"},
               {End::kDeviceReset, "device reset"},
               {End::kSmallerClip, "smaller clip"},
               {End::kTallerLoan, "a loan of more rows"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto display = std::make_unique<CDirectDrawDisplay>(window_.get(), kWidth, kHeight, DisplayFormat::kPlain32);
    uint32_t* held = nullptr;
    std::vector<uint32_t> taken;
    int returns = 0;
    auto takeBack = [&] {
      ++returns;
      taken.assign(held, held + kWidth * kRows);
    };
    held = display->LendTexture(kRows, takeBack);
    ASSERT_NE(held, nullptr);
    Paint(held, 3);
    std::vector<uint32_t> painted(held, held + kWidth * kRows);
    switch (c.end) {
      case End::kRelease:
        display->Release();
        display->Release();
        EXPECT_EQ(display->LendTexture(kRows, [] {}), nullptr);
        break;
      case End::kDestroy:
        display.reset();
        break;
      case End::kDeviceReset:
        CDirectDrawDisplay::SimulateDeviceResetForTesting();
        EXPECT_EQ(display->WritesTexture(), 0);
        EXPECT_EQ(display->LendTexture(kRows, [] {}), nullptr);
        EXPECT_EQ(returns, 1);
        EXPECT_EQ(display->RestoreSurfaces(1), 1);
        EXPECT_NE(display->LendTexture(kRows, [] {}), nullptr) << "lent again once restored";
        break;
      case End::kSmallerClip:
        display->SetClipSize(kWidth - 8, kHeight);
        EXPECT_EQ(display->LendTexture(kRows, [] {}), nullptr);
        display->SetClipSize(kWidth, kHeight);
        EXPECT_NE(display->LendTexture(kRows, [] {}), nullptr) << "lent again with the clip given back";
        break;
      case End::kTallerLoan: {
        uint32_t* taller = display->LendTexture(kRows + 1, [] {});
        ASSERT_NE(taller, nullptr);
        taller[kWidth * (kRows + 1) - 1] = 0;  // the new last row is there
        break;
      }
    }
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(taken, painted);
    display.reset();  // a later loan's own holder only
    EXPECT_EQ(returns, 1);
  }
}

// A loan whose taller texture the renderer cannot make is refused, and the
// display goes on showing frames through the texture it had; a later loan,
// once textures can be made again, takes its place.
TEST_F(TextureLoan, ALoanWhoseTextureCannotBeMadeKeepsTheOldTexture) {
  CDirectDrawDisplay display(window_.get(), kWidth, kHeight, DisplayFormat::kPlain32);
  Paint(GetScreenPixels(), 1);
  ASSERT_EQ(PresentFrame(display, converter_, {}), 1);
  CDirectDrawDisplay::RefuseTexturesForTesting(true);
  uint32_t* refused = display.LendTexture(kRows, [] { ADD_FAILURE() << "nothing was lent"; });
  CDirectDrawDisplay::RefuseTexturesForTesting(false);
  EXPECT_EQ(refused, nullptr);
  Paint(GetScreenPixels(), 2);
  ASSERT_EQ(PresentFrame(display, converter_, {}), 1);
  const ShownPicture texture = ReadShownTexture(display);
  ASSERT_EQ(texture.width, kWidth);
  ASSERT_EQ(texture.height, kHeight);
  for (int y = 0; y < kHeight; y += 7)
    for (int x = 0; x < kWidth; x += 5) ASSERT_EQ(texture.At(x, y), Pattern(x, y, 2) & 0x007F7F7F) << x << "," << y;
  EXPECT_EQ(ReadShownWindow(display).At(kWidth / 2, kHeight / 2), Pattern(kWidth / 2, kHeight / 2, 2) & 0x007F7F7F);
  EXPECT_NE(display.LendTexture(kRows, [] {}), nullptr) << "a loan that fits";
}
