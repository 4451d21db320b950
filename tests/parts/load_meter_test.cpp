// The load meter: the digits of the last frame's duration held to 1..99, the
// blinking marker and the full-update marker, drawn from its font picture's
// cells at its configured place, its defaults, and the game drawing it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graphics/screen_buffer.h"
#include "parts/load_meter.h"
#include "product/game.h"
#include "parts/system_picture_cache.h"
#include "support/dwq_writer.h"
#include "support/game_folder_fixture.h"
#include "support/game_harness.h"
#include "support/table_writer.h"
#include "text/config_file.h"

namespace {

// Checks the meter by reading cell numbers back from the screen. The fixture writes a font picture
// in which every pixel of a cell holds that cell's number, so the colour at each place tells which
// cell was drawn there. It also makes the screen and installs the global picture cache, both of
// which have to be there before a meter prints, and takes the cache away again afterwards. The
// last test does the same with a whole game, where the durations are real and only the range of
// digits can be checked.
constexpr int kW = 80, kH = 40;
constexpr int kCellW = 4, kCellH = 3, kX = 5;
constexpr int kY = kH - kCellH;  // the default place: the bottom edge

// The base keeps cell 0 apart from a black screen, which would otherwise look the same; readers
// subtract it again. Cell 25 becomes 0x100019.
uint32_t CellColour(int cell) { return 0x100000u + uint32_t(cell); }

class LoadMeterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 16 cells a row, two rows; every pixel of a cell holds its number.
    testsupport::DwqPicture font;
    font.width = 16 * kCellW;
    font.height = 2 * kCellH;
    // Cells are numbered along the row and then down: pixel (13, 4) is in row 1, column 3, which
    // is cell 19.
    for (int y = 0; y < font.height; ++y)
      for (int x = 0; x < font.width; ++x) font.pixels.push_back(CellColour(y / kCellH * 16 + x / kCellW));
    folder_.Write("dwq/sys/meterfont.dwq", testsupport::WriteDwq(font));
    folder_.Write("init/fuka.xtx", testsupport::XtxFromPairs({{"fukaFontSizeX", "4"},
                                                              {"fukaFuntSizeY", "3"},
                                                              {"fukaPrintX", "5"},
                                                              {"fukaFileName", "meterfont"}}));
    screen_ = std::make_unique<CScreenBuffer>(kW, kH);
    SetGlobalSystemPictureCache(&cache_);
    settings_.Load("fuka", 16);
    ResetUpdateRects();
    ResetUpdateRects();  // past any full update of the screen's making
  }
  // The global holds the address of a member of this fixture, so it must be cleared before the
  // fixture is destroyed.
  void TearDown() override { SetGlobalSystemPictureCache(nullptr); }

  // The cells drawn at the marker, tens and units places.
  std::vector<int> Shown() const {
    std::vector<int> cells;
    // The places begin at x 5, 21 and 37. Each is read from its first pixel, and the loops below
    // then require the whole cell to match it, so a cell drawn shifted or cut short fails too.
    for (int place = 0; place < 3; ++place) {
      const int x = kX + 16 * place;
      const uint32_t p = GetScreenPixels()[kY * kW + x];
      for (int dy = 0; dy < kCellH; ++dy)
        for (int dx = 0; dx < kCellW; ++dx) EXPECT_EQ(GetScreenPixels()[(kY + dy) * kW + x + dx] & 0xFFFFFF, p);
      cells.push_back(int(p & 0xFFFFFF) - 0x100000);
    }
    return cells;
  }

  testsupport::TempGameFolder folder_;
  std::unique_ptr<CScreenBuffer> screen_;
  CSystemPictureCache cache_;
  CConfigFile settings_;
};

}  // namespace

TEST_F(LoadMeterTest, ShowsTheLastDurationHeldToTwoDigits) {
  CLoadMeter meter(settings_.GetTable());
  ASSERT_EQ(meter.GetY(), kY);
  // A value of -1 shows the measured duration, and other values are shown in its stead: 250 is
  // held to 99 and -5 to 1. In the wrapped case 0x10 - 0xFFFFFFF0 is 0x20 in unsigned arithmetic,
  // so 32 is shown.
  const struct {
    uint32_t start, end;
    int32_t value;
    int tens, units;
  } cases[] = {
      {1000, 1250, -1, 9, 9},  {1000, 1001, -1, 0, 1}, {1000, 1000, -1, 0, 1}, {1000, 1047, -1, 4, 7},
      {0xFFFFFFF0u, 0x10, -1, 3, 2},                    // the clock wrapped
      {1000, 1047, 250, 9, 9}, {1000, 1047, -5, 0, 1}, {1000, 1047, 38, 3, 8},
  };
  for (const auto& c : cases) {
    meter.SetStartTime(c.start);
    meter.EndFrame(c.end);
    meter.Print(c.value);
    const std::vector<int> cells = Shown();
    // The digits fill the font's second row from its first cell, so digit d is cell 16 + d.
    EXPECT_EQ(cells[1], 16 + c.tens) << c.end - c.start << " " << c.value;
    EXPECT_EQ(cells[2], 16 + c.units) << c.end - c.start << " " << c.value;
  }
  int x, y, w, h;
  ASSERT_GE(GetUpdateRectCount(), 1);
  ASSERT_TRUE(GetUpdateRect(0, x, y, w, h));
  EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({kX, kY, 3 * kCellW, kCellH}));
}

TEST_F(LoadMeterTest, MarkerBlinksEveryTenFramesAndMarksFullUpdates) {
  CLoadMeter meter(settings_.GetTable());
  std::vector<int> markers;
  for (int i = 0; i < 21; ++i) {
    meter.Print(5);
    markers.push_back(Shown()[0]);
  }
  // The tenth print already shows the other state, so the first run is 9 long and the next one a
  // full 10; two prints of the third run make up the 21.
  std::vector<int> expected(9, 13);
  expected.insert(expected.end(), 10, 0);
  expected.insert(expected.end(), {13, 13});
  EXPECT_EQ(markers, expected);

  // The 22nd print would still show cell 13 by the blink alone; the pending full update puts cell
  // 11 there instead.
  RequestFullUpdate();
  meter.Print(5);
  EXPECT_EQ(Shown()[0], 11);
}

TEST_F(LoadMeterTest, DefaultsAndAMissingFontDrawNothing) {
  // With no settings table the meter falls back to 16 x 16 cells at the left edge, resting on the
  // bottom of the screen: y is 40 - 16 = 24.
  CLoadMeter meter(nullptr);
  EXPECT_EQ(meter.GetCellWidth(), 16);
  EXPECT_EQ(meter.GetCellHeight(), 16);
  EXPECT_EQ(meter.GetX(), 0);
  EXPECT_EQ(meter.GetY(), kH - 16);
  meter.Print(-1);  // sys\nekofont is not there
  for (int i = 0; i < kW * kH; ++i) ASSERT_EQ(GetScreenPixels()[i], 0u);
}

TEST(LoadMeterInGameTest, TheGameMakesItWhenAskedAndEachFrameDrawsIt) {
  for (const char* flag : {"0", "1"}) {
    testsupport::GameHarness h;
    testsupport::DwqPicture font;  // 16 x 16 cells, each pixel its cell number
    font.width = 16 * 16;
    font.height = 2 * 16;
    for (int y = 0; y < font.height; ++y)
      for (int x = 0; x < font.width; ++x) font.pixels.push_back(CellColour(y / 16 * 16 + x / 16));
    h.Folder().Write("dwq/sys/nekofont.dwq", testsupport::WriteDwq(font));
    testsupport::WriteMinimalGameFiles(h.Folder(), {{"fukaPrintFlag", flag}});
    CGame& game = h.Start();
    ASSERT_EQ(game.GetLoadMeter() != nullptr, flag[0] == '1');
    h.RunFrames(2);
    // The default cells are 16 high and the screen ends at row 599, so the meter's top row is 584.
    // The samples are taken from the marker, the tens and the units.
    const std::vector<uint32_t> corner = {h.Pixel(0, 584), h.Pixel(16, 584), h.Pixel(32, 599)};
    if (!game.GetLoadMeter()) {
      for (uint32_t p : corner) EXPECT_EQ(p, h.Pixel(400, 300));  // the start screen's own colour
      continue;
    }
    const int marker = int(corner[0] & 0xFFFFFF) - 0x100000;
    // Two frames are too few to reach the blink's other state at the tenth print, so cell 0 cannot
    // appear; whether a full update was pending decides between the two.
    EXPECT_TRUE(marker == 11 || marker == 13) << marker;
    for (int place : {1, 2}) {
      const int cell = int(corner[size_t(place)] & 0xFFFFFF) - 0x100000;
      // The duration is a real one and differs from run to run, so any digit from 0 to 9 is
      // accepted.
      EXPECT_GE(cell, 16) << place;
      EXPECT_LE(cell, 25) << place;
    }
  }
}
