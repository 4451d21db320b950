// Pictures read and decoded ahead: a load that takes one gives what the load
// without it gives, bit for bit and with the same bookkeeping; a file that
// changed, went missing or is being written is read again; JPEG pictures,
// broken files and pictures past the budget are left to the usual load; the
// worker ends with the picture system.
#include "graphics/picture_preload.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/picture.h"
#include "graphics/picture_system.h"
#include "host/game_folder.h"
#include "support/dwq_writer.h"
#include "support/game_folder_fixture.h"
#include "support/jpeg_reference.h"
#include "support/picture_pack_writer.h"

namespace {

using testsupport::DwqPicture;

std::vector<uint32_t> Gradient(int width, int height, uint32_t seed) {
  std::vector<uint32_t> pixels(size_t(width) * size_t(height));
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint32_t(i * 2654435761u + seed) & 0xFFFFFF;
  return pixels;
}

std::vector<uint8_t> Alpha(int width, int height) {
  // Clear at the edges, so that the trim box the mask implies is not the whole picture.
  std::vector<uint8_t> mask(size_t(width) * size_t(height), 0);
  for (int y = 1; y < height - 1; ++y)
    for (int x = 2; x < width - 3; ++x) mask[size_t(y) * size_t(width) + size_t(x)] = uint8_t(x * 37 + y);
  return mask;
}

DwqPicture Picture24(int width, int height, uint32_t seed) {
  DwqPicture p;
  p.width = width;
  p.height = height;
  p.pixels = Gradient(width, height, seed);
  return p;
}

DwqPicture Picture8(int width, int height, bool packed) {
  DwqPicture p;
  p.width = width;
  p.height = height;
  p.bitsPerPixel = 8;
  p.packedRows = packed;
  for (int i = 0; i < 256; ++i) p.palette.push_back(uint32_t(i) * 0x010307 & 0xFFFFFF);
  for (int i = 0; i < width * height; ++i) p.indices.push_back(uint8_t(i * 7 / 3));
  if (packed) p.mask = Alpha(width, height);
  return p;
}

// Everything a load leaves a picture with that drawing or a later load sees.
void ExpectSameLoad(const CPicture& got, const CPicture& want) {
  ASSERT_EQ(got.IsLoaded(), want.IsLoaded());
  ASSERT_EQ(got.GetWidth(), want.GetWidth());
  ASSERT_EQ(got.GetHeight(), want.GetHeight());
  EXPECT_STREQ(got.GetName(), want.GetName());
  EXPECT_EQ(got.HasMask(), want.HasMask());
  EXPECT_EQ(got.HasMaskPart(), want.HasMaskPart());
  EXPECT_EQ(got.IsPaletteKept(), want.IsPaletteKept());
  EXPECT_EQ(got.TrimLeft(), want.TrimLeft());
  EXPECT_EQ(got.TrimRight(), want.TrimRight());
  EXPECT_EQ(got.TrimTop(), want.TrimTop());
  EXPECT_EQ(got.TrimBottom(), want.TrimBottom());
  const size_t count = size_t(want.GetWidth()) * size_t(want.GetHeight());
  ASSERT_EQ(got.HasPixels(), 1);
  EXPECT_EQ(std::memcmp(got.GetPixels(), want.GetPixels(), count * 4), 0);
  if (want.HasMask()) {
    EXPECT_EQ(std::memcmp(got.GetMask(), want.GetMask(), count), 0);
  }
}

class PicturePreloadTest : public ::testing::Test {
 protected:
  PicturePreloadTest() { Start(0); }
  ~PicturePreloadTest() override {
    ShutdownPictureSystem();
    SetPicturePackLevelCount(0);
  }
  void Start(int levels) {
    ShutdownPictureSystem();
    SetPicturePackLevelCount(levels);
    InitPictureSystem();
  }
  // Names the pictures and waits until the worker is done with them.
  static std::vector<std::string> PreloadNow(const std::vector<std::string>& names) {
    PreloadPictures(names);
    WaitForPicturePreloads();
    return PreloadedPictureNames();
  }
  testsupport::TempGameFolder folder_;
};

TEST_F(PicturePreloadTest, ATakenPictureIsTheUsualLoadWhateverThePictureHeldBefore) {
  struct Case {
    const char* what;
    DwqPicture picture;
  };
  DwqPicture masked = Picture24(40, 12, 3);
  masked.mask = Alpha(40, 12);
  DwqPicture trimmed = masked;
  trimmed.trimFromHeader = true;
  trimmed.trimTop = 2, trimmed.trimLeft = 5, trimmed.trimRightMargin = 4, trimmed.trimBottomMargin = 1;
  const Case cases[] = {
      {"24-bit rows", Picture24(33, 7, 1)},
      {"8-bit rows", Picture8(21, 9, false)},
      {"packed 8-bit rows with a mask", Picture8(64, 10, true)},
      {"a mask and its trim box", masked},
      {"a mask and the header's trim box", trimmed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder_.Write("dwq/sys/pic.dwq", testsupport::WriteDwq(c.picture));
    CPicture usual;
    ASSERT_EQ(usual.LoadDWQ("sys\\pic"), 1);
    // A picture with no storage takes the decoded storage; one with larger
    // planes (and a fill pending) is written over as the load would.
    for (const bool heldLarger : {false, true}) {
      SCOPED_TRACE(heldLarger ? "held a larger picture" : "held nothing");
      CPicture taken;
      if (heldLarger) {
        DwqPicture big = Picture24(90, 30, 9);
        big.mask = Alpha(90, 30);
        folder_.Write("dwq/big.dwq", testsupport::WriteDwq(big));
        ASSERT_EQ(taken.LoadDWQ("big"), 1);
        taken.FillLater(0x123456);
      }
      ASSERT_EQ(PreloadNow({"sys\\pic"}), std::vector<std::string>{"sys\\pic"});
      ASSERT_EQ(taken.LoadDWQ("sys\\pic"), 1);
      EXPECT_TRUE(PreloadedPictureNames().empty());  // taken, not held twice
      ExpectSameLoad(taken, usual);
      // Held as a load of its file: asking again keeps it, and a copy may be
      // made of it as of a picture read from the file.
      EXPECT_EQ(taken.LoadDWQ("sys\\pic"), 1);
      CPicture copy;
      ASSERT_EQ(copy.CopyLoaded("sys\\pic", taken), 1);
      ExpectSameLoad(copy, usual);
    }
  }
}

TEST_F(PicturePreloadTest, PicturesInPacksAreTakenAndThePackEntryIsTheOneRead) {
  const DwqPicture inPack = Picture24(16, 4, 5);
  auto pack = testsupport::WritePicturePack({{"bg01", testsupport::WriteDwq(inPack)}});
  folder_.Write("dwq/bg0.gtb", pack.index);
  folder_.Write("dwq/bg0.gpk", pack.data);
  folder_.Write("dwq/bg01.dwq", testsupport::WriteDwq(Picture24(16, 4, 6)));
  Start(1);
  CPicture usual;
  ASSERT_EQ(usual.LoadDWQ("bg01"), 1);
  ASSERT_EQ(PreloadNow({"bg01"}), std::vector<std::string>{"bg01"});
  CPicture taken;
  ASSERT_EQ(taken.LoadDWQ("bg01"), 1);
  ExpectSameLoad(taken, usual);
  EXPECT_EQ(taken.GetPixels()[0], inPack.pixels[0]);
}

// A file replaced or rewritten after the read ahead, or gone, gives what a
// load without the read ahead gives.
TEST_F(PicturePreloadTest, AFileThatChangedOrWentMissingIsLoadedAgain) {
  const DwqPicture before = Picture24(20, 5, 1);
  const DwqPicture replaced = Picture24(20, 5, 2);  // the same size of file
  const DwqPicture rewritten = Picture24(21, 5, 3);
  const auto expectLoadOf = [](const DwqPicture& picture) {
    CPicture got;
    ASSERT_EQ(got.LoadDWQ("bg"), 1);
    ASSERT_EQ(got.GetWidth(), picture.width);
    EXPECT_EQ(std::memcmp(got.GetPixels(), picture.pixels.data(), picture.pixels.size() * 4), 0);
  };

  folder_.Write("dwq/bg.dwq", testsupport::WriteDwq(before));
  ASSERT_EQ(PreloadNow({"bg"}).size(), 1u);
  ASSERT_TRUE(host::WriteGameFileReplacing("dwq\\bg.dwq", testsupport::WriteDwq(replaced)));
  expectLoadOf(replaced);

  ASSERT_EQ(PreloadNow({"bg"}).size(), 1u);
  folder_.Write("dwq/bg.dwq", testsupport::WriteDwq(rewritten));  // in place
  expectLoadOf(rewritten);

  ASSERT_EQ(PreloadNow({"bg"}).size(), 1u);
  std::filesystem::remove(folder_.Root() + "/dwq/bg.dwq");
  testsupport::RecordedBoxes boxes;
  SetMissingPictureMessage(1);
  CPicture held;
  folder_.Write("dwq/other.dwq", testsupport::WriteDwq(before));
  ASSERT_EQ(held.LoadDWQ("other"), 1);
  EXPECT_EQ(held.LoadDWQ("bg"), 0);
  SetMissingPictureMessage(0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "LOAD DWQ ERROR File Not Found");
  EXPECT_STREQ(held.GetName(), "");  // forgotten, as after any missing file
  EXPECT_EQ(held.GetWidth(), before.width);
}

// Until a queued write of the file is done, its readers get the queued
// bytes: so does the load of a picture read ahead before the write.
TEST_F(PicturePreloadTest, AQueuedWriteOfTheFileIsWhatTheLoadGives) {
  const DwqPicture before = Picture24(8, 8, 1), queued = Picture24(8, 8, 2);
  folder_.Write("dwq/bg.dwq", testsupport::WriteDwq(before));
  ASSERT_EQ(PreloadNow({"bg"}).size(), 1u);
  host::PauseQueuedWritesForTesting(true);
  ASSERT_TRUE(host::QueueGameFileReplacing("dwq\\bg.dwq", testsupport::WriteDwq(queued)));
  CPicture got;
  ASSERT_EQ(got.LoadDWQ("bg"), 1);
  EXPECT_EQ(std::memcmp(got.GetPixels(), queued.pixels.data(), queued.pixels.size() * 4), 0);
  // Read ahead while the write is queued, the bytes have no file to stamp:
  // nothing is kept.
  EXPECT_TRUE(PreloadNow({"bg"}).empty());
  host::WaitForQueuedWrites();
}

TEST_F(PicturePreloadTest, JpegBrokenAndOverBudgetPicturesAreLeftToTheUsualLoad) {
  DwqPicture jpeg;
  jpeg.jpeg = testsupport::EncodeJpeg(testsupport::PhotoLikePicture(16, 16, 3), 16, 16, {});
  jpeg.jpegWidth = jpeg.jpegHeight = 16;
  folder_.Write("dwq/photo.dwq", testsupport::WriteDwq(jpeg));
  std::vector<uint8_t> broken = testsupport::WriteDwq(Picture24(30, 30, 1));
  broken.resize(broken.size() / 2);
  folder_.Write("dwq/broken.dwq", broken);
  // 2000 x 1600 pixels take 12.8 MB as 32-bit pixels.
  DwqPicture large = Picture8(2000, 1600, false);
  folder_.Write("dwq/large.dwq", testsupport::WriteDwq(large));
  folder_.Write("dwq/small.dwq", testsupport::WriteDwq(Picture24(4, 4, 1)));
  EXPECT_EQ(PreloadNow({"photo", "broken", "large", "missing", "small"}), std::vector<std::string>{"small"});
  CPicture photo, part, whole;
  EXPECT_EQ(photo.LoadDWQ("photo"), 1);
  EXPECT_EQ(photo.GetWidth(), 16);
  EXPECT_EQ(part.LoadDWQ("broken"), 0);
  EXPECT_EQ(whole.LoadDWQ("large"), 1);
}

TEST_F(PicturePreloadTest, NamesNotNamedAgainAreDroppedAndShutdownEndsTheWorker) {
  for (const char* name : {"a", "b", "c"})
    folder_.Write(std::string("dwq/") + name + ".dwq", testsupport::WriteDwq(Picture24(300, 200, uint32_t(name[0]))));
  EXPECT_EQ(PreloadNow({"a", "b"}), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(PreloadNow({"b", "c"}), (std::vector<std::string>{"b", "c"}));
  // Ended with work queued and under way: nothing is kept or leaked, and
  // preloads start the worker again.
  PreloadPictures({"a"});
  ShutdownPictureSystem();
  EXPECT_TRUE(PreloadedPictureNames().empty());
  InitPictureSystem();
  EXPECT_EQ(PreloadNow({"a"}), std::vector<std::string>{"a"});
}

}  // namespace
