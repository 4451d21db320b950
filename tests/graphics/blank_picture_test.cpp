// Blank pictures: made after a picture of the same size was drawn into and
// let go (whose storage the new one is given again), and after a file of
// that size was loaded into one, their pixels and mask are clear, as on
// fresh memory; a picture loaded into storage that was blank before shows
// the file's pixels whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/picture.h"
#include "support/dwq_writer.h"

namespace {

size_t NonZeroBytes(const uint8_t* data, size_t bytes) {
  size_t n = 0;
  for (size_t i = 0; i < bytes; ++i) n += data[i] != 0;
  return n;
}

struct Size2 {
  int w, h;
};
// A screen, a tall map layer, a mask plane's worth and a button.
const Size2 kSizes[] = {{800, 600}, {800, 1800}, {400, 300}, {120, 40}};

TEST(BlankPicture, IsClearInTheStorageOfAPictureDrawnIntoBefore) {
  for (const Size2 s : kSizes) {
    const size_t pixels = size_t(s.w) * size_t(s.h);
    for (int round = 0; round < 3; ++round) {
      auto picture = std::make_unique<CPicture>(s.w, s.h, 1);
      ASSERT_TRUE(picture->HasPixels()) << s.w << "x" << s.h;
      ASSERT_TRUE(picture->HasMask());
      EXPECT_EQ(NonZeroBytes(reinterpret_cast<const uint8_t*>(picture->GetPixels()), pixels * 4), 0u)
          << s.w << "x" << s.h << " round " << round;
      EXPECT_EQ(NonZeroBytes(picture->GetMask(), pixels), 0u) << s.w << "x" << s.h << " round " << round;
      // Drawn into all over; the next round's picture is given this storage again.
      for (size_t i = 0; i < pixels; ++i) picture->GetPixels()[i] = 0xFFA5C3E1u;
      for (size_t i = 0; i < pixels; ++i) picture->GetMask()[i] = 0x5A;
    }
  }
}

TEST(BlankPicture, IsClearAfterALoadedPictureOfItsSizeAndALoadFillsBlankStorageWhole) {
  testsupport::DwqPicture file;
  file.width = 800;
  file.height = 600;
  file.pixels.resize(size_t(800) * 600);
  for (size_t i = 0; i < file.pixels.size(); ++i) file.pixels[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;
  file.mask.assign(file.pixels.size(), 0xC0);
  const std::vector<uint8_t> bytes = testsupport::WriteDwq(file);
  for (int round = 0; round < 2; ++round) {
    {
      CPicture loaded(800, 600, 1);  // blank first, then the file into its storage
      ASSERT_EQ(loaded.LoadDWQData(bytes, 0), 1);
      size_t wrong = 0;
      for (size_t i = 0; i < file.pixels.size(); ++i) wrong += (loaded.GetPixels()[i] & 0xFFFFFF) != file.pixels[i];
      EXPECT_EQ(wrong, 0u) << "round " << round;
      ASSERT_TRUE(loaded.HasMask());
      EXPECT_EQ(NonZeroBytes(loaded.GetMask(), file.mask.size()), file.mask.size());
    }
    CPicture blank(800, 600, 1);
    EXPECT_EQ(NonZeroBytes(reinterpret_cast<const uint8_t*>(blank.GetPixels()), file.pixels.size() * 4), 0u)
        << "round " << round;
    EXPECT_EQ(NonZeroBytes(blank.GetMask(), file.mask.size()), 0u) << "round " << round;
  }
}

}  // namespace
