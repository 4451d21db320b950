// A game made for a 1280x720 screen, through the real program headless:
// it starts without a box about the screen size (there is no desktop to
// measure), goes straight into its story and shows the first message, whose
// letters stand in the message window at the bottom right, where an 800x600
// screen would have no pixels, over the background picture, which is shown
// unchanged wherever the window does not stand.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/script_codes.h"
#include "game_run.h"
#include "support/dwq_writer.h"
#include "support/game_folder_fixture.h"
#include "support/game_harness.h"
#include "support/ppm_reader.h"
#include "support/script_assembler.h"
#include "support/table_writer.h"
#include "sysdata/system_file.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
// The message window and where its text starts: both past 800 columns and
// 600 rows.
constexpr int kWindowX = 760, kWindowY = 540, kWindowWidth = 500, kWindowHeight = 160;
constexpr int kTextX = 820, kTextY = 610, kFontSize = 32;
constexpr uint32_t kWindowColour = 0x101828;

// A background no letter could be mistaken for: every channel below 160,
// and no two neighbouring pixels alike.
testsupport::DwqPicture Background() {
  testsupport::DwqPicture p;
  p.width = kWidth;
  p.height = kHeight;
  p.pixels.resize(size_t(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      p.pixels[size_t(y) * kWidth + size_t(x)] =
          uint32_t(x % 150) << 16 | uint32_t(y % 140) << 8 | uint32_t((x + y) % 130 + 20);
  return p;
}

// A dark panel; its corner pixel is the colour key, left out where the
// window is drawn.
testsupport::DwqPicture Window() {
  testsupport::DwqPicture p;
  p.width = kWindowWidth;
  p.height = kWindowHeight;
  p.pixels.assign(size_t(kWindowWidth) * kWindowHeight, kWindowColour);
  p.pixels[0] = 0;
  return p;
}

std::string Int(int v) { return std::to_string(v); }

void WriteGame(const testsupport::TempGameFolder& folder) {
  testsupport::WriteMinimalGameFiles(folder);
  folder.Write("init/mainControl.xtx", testsupport::XtxFromPairs({{"windowSizeX", Int(kWidth)},
                                                                  {"windowSizeY", Int(kHeight)},
                                                                  {"windowSizeErrorMustAbortFlag", "1"},
                                                                  {"checkMutexFlag", "0"}}));
  // Straight from the start into the story.
  folder.Write("init/nothing.xtx", testsupport::XtxFromPairs({{"startupJumpScriptFlag", "1"}}));
  folder.Write("init/messageWindow.xtx", testsupport::XtxFromPairs({{"filenameWindow", "ta_meswin"},
                                                                    {"printX", Int(kWindowX)},
                                                                    {"printY", Int(kWindowY)},
                                                                    {"sizeX", Int(kWindowWidth)},
                                                                    {"sizeY", Int(kWindowHeight)}}));
  folder.Write("init/PrintMessage.xtx", testsupport::XtxFromPairs({{"fontSize", Int(kFontSize)},
                                                                   {"printX", Int(kTextX)},
                                                                   {"printY", Int(kTextY)},
                                                                   {"nameFlag", "0"},
                                                                   {"colorCustomFlag", "1"},
                                                                   {"colorR", "250"},
                                                                   {"colorG", "250"},
                                                                   {"colorB", "250"}}));
  folder.Write("dwq/sys/ta_meswin.dwq", testsupport::WriteDwq(Window()));
  folder.Write("dwq/bg/bg001.dwq", testsupport::WriteDwq(Background()));
  // The system file a game ships, read at the first start.
  const CSystemFile defaults;
  const auto image = defaults.GetImage();
  folder.Write("sav/sysfile.org", std::vector<uint8_t>(image.begin(), image.end()));
  testsupport::ScriptAssembler a;
  a.CommandText(kCommandLayerPicture, 0, "bg001");
  a.Command(kCommandLayerEffect, {0, 0});
  a.Message("\x82\xA0\x82\xA2\x82\xA4\x82\xA6", 1);  // あいうえ
  a.EndGame();
  folder.Write("spt/sys.spt", a.Build());
}

bool Light(uint32_t c) { return (c >> 16 & 0xFF) > 200 && (c >> 8 & 0xFF) > 200 && (c & 0xFF) > 200; }

TEST(WideScreen, TheFirstMessageStandsInItsWindowOverTheBackgroundAt1280x720) {
  testsupport::TempGameFolder folder;
  WriteGame(folder);
  e2e::RunOptions options;
  options.timeLimitSeconds = 600;
  const e2e::GameRun run = e2e::RunGame(folder.Root(), "frames 62; 60 dump shown.ppm", options);
  const std::vector<uint8_t> errors = folder.Read("stderr.txt");
  const std::string said(errors.begin(), errors.end());
  // A scripted run writes each box to stderr as "[caption] text".
  EXPECT_EQ(said.find("\n["), std::string::npos) << said;
  EXPECT_NE(said.rfind("[", 0), 0u) << said;
  EXPECT_EQ(run.exitCode, 0) << said;

  testsupport::RgbPicture screen;
  ASSERT_TRUE(testsupport::ReadPpm(folder.Root() + "/shown.ppm", &screen));
  ASSERT_EQ(screen.width, kWidth);
  ASSERT_EQ(screen.height, kHeight);
  const testsupport::DwqPicture background = Background();
  const auto inWindow = [](int x, int y) {
    return x >= kWindowX && x < kWindowX + kWindowWidth && y >= kWindowY && y < kWindowY + kWindowHeight;
  };
  int differing = 0, light = 0, lightInLine = 0, windowColour = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t shown = screen.pixels[size_t(y) * kWidth + size_t(x)] & 0xFFFFFF;
      if (Light(shown)) {
        ++light;
        // The four letters' line: from the text's start, a little more than
        // four letters wide and one high.
        if (x >= kTextX && x < kTextX + 5 * kFontSize && y >= kTextY && y < kTextY + kFontSize + 8) ++lightInLine;
      }
      if (!inWindow(x, y)) {
        if (shown != background.pixels[size_t(y) * kWidth + size_t(x)]) ++differing;
      } else if (shown == kWindowColour) {
        ++windowColour;
      }
    }
  EXPECT_EQ(differing, 0) << "background pixels not the picture's";
  // Four full-width letters of 32 pixels leave well over a hundred light
  // pixels, and all of them on their line.
  EXPECT_GT(lightInLine, 150);
  EXPECT_EQ(light, lightInLine);
  // The window itself is there around the letters.
  EXPECT_GT(windowColour, kWindowWidth * kWindowHeight / 2);
}

}  // namespace
