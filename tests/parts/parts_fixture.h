// What the tests of the parts drawn over every screen share: a small screen
// in a temporary game folder, sys pictures written there and a checksum of
// the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graphics/screen_buffer.h"
#include "host/scripted_input.h"
#include "support/dwq_writer.h"
#include "support/game_folder_fixture.h"
#include "support/table_writer.h"

namespace partstest {

constexpr int kW = 96, kH = 64;

// Writes sys\<name>.dwq: colour(x, y) everywhere, opaque unless alpha says otherwise.
inline void WriteSysPicture(const testsupport::TempGameFolder& folder, const std::string& name, int w, int h,
                            const std::function<uint32_t(int, int)>& colour,
                            const std::function<uint8_t(int, int)>& alpha = nullptr) {
  testsupport::DwqPicture dwq;
  dwq.width = w;
  dwq.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      dwq.pixels.push_back(colour(x, y));
      dwq.mask.push_back(alpha ? alpha(x, y) : 255);
    }
  folder.Write("dwq/sys/" + name + ".dwq", testsupport::WriteDwq(dwq));
}

inline void WriteSolidPicture(const testsupport::TempGameFolder& folder, const std::string& name, int w, int h,
                              uint32_t colour) {
  WriteSysPicture(folder, name, w, h, [colour](int, int) { return colour; });
}

class PartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_ = std::make_unique<CScreenBuffer>(kW, kH);
    Clear(0x000000);
    ResetUpdateRects();
  }
  void WriteSection(const std::string& section, const std::vector<std::pair<std::string, std::string>>& keys) {
    folder_.Write("init/" + section + ".xtx", testsupport::XtxFromPairs(keys));
  }
  static void Clear(uint32_t colour) {
    uint32_t* p = GetScreenPixels();
    for (int i = 0; i < kW * kH; ++i) p[i] = colour;
  }
  // A background that differs at every pixel, so a restore that misses one shows.
  static void FillPattern() {
    uint32_t* p = GetScreenPixels();
    for (int i = 0; i < kW * kH; ++i) p[i] = uint32_t(i * 2654435761u) & 0x00FFFFFF;
  }
  static uint32_t Pixel(int x, int y) { return GetScreenPixels()[y * kW + x]; }
  static uint64_t Checksum() { return host::ScreenChecksum(GetScreenPixels(), kW, kH); }
  // The pixels that differ from the colour, as a count.
  static int CountNot(uint32_t colour) {
    int n = 0;
    for (int i = 0; i < kW * kH; ++i) n += GetScreenPixels()[i] != colour;
    return n;
  }

  testsupport::TempGameFolder folder_;
  testsupport::RecordedBoxes boxes_;
  std::unique_ptr<CScreenBuffer> screen_;
};

}  // namespace partstest
