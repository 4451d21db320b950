// The demo's save screen through the headless game: the page number in the
// light band at the top stands out from the band.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "core/mode_table.h"
#include "e2e/demo_story.h"
#include "support/game_harness.h"
#include "sysdata/system_file.h"

namespace {

int Brightness(uint32_t c) { return int((c >> 16 & 0xFF) * 30 + (c >> 8 & 0xFF) * 59 + (c & 0xFF) * 11) / 100; }

TEST(DemoSavePage, ThePageNumberStandsOutFromTheBandBehindIt) {
  testsupport::GameHarness h;
  ASSERT_TRUE(e2e::WriteDemoStory(h.Folder()));
  CSystemFile file;
  CGame& game = h.Start({.systemFile = &file});
  h.RunFrames(30);
  game.SetNextMode(mode::kSave);
  game.ChangeMode();
  h.RunFrames(40);
  ASSERT_EQ(game.GetCurrentMode(), mode::kSave);
  // The page number's place (its digits 16 x 24 each; the page, the slash
  // and the page count); the band behind it changes only from row to row,
  // so the screen's left edge shows each row's band.
  constexpr int kX = 352, kY = 33, kW = 5 * 16, kH = 24;
  int ink = 0, weak = 0;
  for (int y = kY; y < kY + kH; ++y) {
    const uint32_t band = h.Pixel(2, y);
    for (int x = kX; x < kX + kW; ++x) {
      const uint32_t c = h.Pixel(x, y);
      if (c == band) continue;
      ++ink;
      if (std::abs(Brightness(c) - Brightness(band)) < 100) ++weak;
    }
  }
  EXPECT_GT(ink, 40) << "the page number is drawn";
  EXPECT_EQ(weak, 0) << "of " << ink << " pixels of the page number";
}

}  // namespace
