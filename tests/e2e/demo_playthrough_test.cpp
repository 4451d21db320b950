// The demo played through as a player plays it, by the real program headless
// (SDL's dummy video driver, the sound through the disk driver into a file):
// a first start goes from the logo and the title into the story, saves by the
// river, takes the first answer of the choice, opens the history and the
// system menu, passes the flow chart, lets the timed choice run out, plays
// the card game, reaches the end and the title again, looks through the
// extras and quits; a second start loads the saved game from the title and
// takes the other answers and the puzzle. Screens are compared by checksum
// at chosen points; the same play gives the same checksums on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "demo/demo_game.h"
#include "demo/demo_play.h"
#include "game_run.h"
#include "support/disk_audio.h"
#include "support/game_folder_fixture.h"
#include "support/table_writer.h"

namespace {

using demo::Play;

// The checksums a run reported for a mark of its play.
std::vector<uint64_t> Seen(const e2e::GameRun& run, const Play& play, const std::string& name) {
  std::vector<uint64_t> sums;
  const int from = play.MarkFrame(name);
  for (int f = from; f < from + Play::kMarkFrames; ++f)
    if (run.checksums.count(f)) sums.push_back(run.checksums.at(f));
  return sums;
}

// Two marks show the same screen when one frame of each has the same checksum.
bool Meet(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
  return std::any_of(a.begin(), a.end(), [&](uint64_t v) { return std::find(b.begin(), b.end(), v) != b.end(); });
}

// A build of the program and the demo's text it plays.
struct Build {
  const char* name;
  const char* program;
  demo::Language language;
};
void PrintTo(const Build& build, std::ostream* out) { *out << build.name; }

void WriteGame(testsupport::TempGameFolder& folder, const Build& build) {
  std::filesystem::remove_all(folder.Root() + "/sav");
  ASSERT_TRUE(demo::WriteDemoGame(folder.Root(), build.language));
  // Other runs (and a player's demo) may be going at once.
  folder.Write("init/mainControl.xtx", testsupport::XtxFromPairs({{"checkMutexFlag", "0"}}));
}

e2e::GameRun RunPlay(testsupport::TempGameFolder& folder, const Build& build, const Play& play, int lastFrame = 0) {
  std::filesystem::remove(folder.Root() + "/audio.raw");
  return e2e::RunGame(folder.Root(), play.Script(lastFrame),
                      {.program = build.program, .audioFile = folder.Root() + "/audio.raw", .timeLimitSeconds = 300});
}

// A scripted run writes each message box to stderr as a line "[caption] text".
std::string Boxes(testsupport::TempGameFolder& folder) {
  const std::vector<uint8_t> bytes = folder.Read("stderr.txt");
  std::string boxes, line;
  for (const uint8_t c : bytes) {
    if (c != '\n') {
      line += char(c);
      continue;
    }
    if (!line.empty() && line[0] == '[') boxes += line + "\n";
    line.clear();
  }
  return boxes;
}

// The loudness of the sound written (RMS of the 16-bit samples).
double Loudness(testsupport::TempGameFolder& folder) {
  const std::vector<int16_t> samples = testsupport::ReadDiskAudio(folder.Root() + "/audio.raw");
  double sum = 0;
  for (const double s : samples) sum += s * s;
  return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

class DemoPlaythrough : public ::testing::TestWithParam<Build> {
 protected:
  void SetUp() override { WriteGame(folder, GetParam()); }
  testsupport::TempGameFolder folder;
};

TEST_P(DemoPlaythrough, TheFirstStartPlaysToTheEndAndThroughTheExtrasTheSameOnEveryRun) {
  const Play play = demo::FirstPlay();
  const e2e::GameRun run = RunPlay(folder, GetParam(), play);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(Boxes(folder), "");
  EXPECT_GT(Loudness(folder), 100.0) << "no sound was produced";
  auto seen = [&](const char* name) { return Seen(run, play, name); };
  // Each screen was reached and differs from the one before it.
  const char* const order[] = {"logo", "title", "river", "save screen", "river after saving", "choice",
                               "first answer", "stars", "history", "after the history", "system menu",
                               "after the system menu", "map", "timed choice", "promise", "cards",
                               "a card drawn", "title at the end", "configuration",
                               "title after the configuration", "extras", "CG cards", "CG page",
                               "CG picture", "next CG picture", "scene cards", "scene page", "music room"};
  for (size_t i = 0; i < std::size(order); ++i) {
    EXPECT_EQ(seen(order[i]).size(), 24u) << order[i];
    if (i > 0) {
      EXPECT_FALSE(Meet(seen(order[i - 1]), seen(order[i]))) << order[i - 1] << " / " << order[i];
    }
  }
  // The story's end returns to the title; its quit ends the program.
  EXPECT_TRUE(Meet(seen("title"), seen("title at the end")));
  EXPECT_TRUE(Meet(seen("title"), seen("title after the configuration")));
  EXPECT_TRUE(seen("after quitting").empty());
  EXPECT_TRUE(folder.Exists("sav/data15.sav"));

  // The same play again from a fresh folder, up to the timed choice, gives
  // the same screens.
  testsupport::TempGameFolder fresh;
  WriteGame(fresh, GetParam());
  const int last = play.MarkFrame("promise");
  const e2e::GameRun again = RunPlay(fresh, GetParam(), play, last);
  ASSERT_EQ(again.exitCode, 0);
  std::map<int, uint64_t> before(run.checksums.begin(), run.checksums.upper_bound(last));
  EXPECT_GT(before.size(), 300u);
  EXPECT_EQ(again.checksums, before);
}

TEST_P(DemoPlaythrough, TheSecondStartLoadsTheSavedGameAndTakesTheOtherWays) {
  // The first start up to the save by the river and a little after.
  const Play firstPlay = demo::FirstPlay();
  const e2e::GameRun first = RunPlay(folder, GetParam(), firstPlay, firstPlay.MarkFrame("stars"));
  ASSERT_EQ(first.exitCode, 0);
  ASSERT_TRUE(folder.Exists("sav/data15.sav"));
  const Play play = demo::SecondPlay();
  const e2e::GameRun run = RunPlay(folder, GetParam(), play);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(Boxes(folder), "");
  EXPECT_GT(Loudness(folder), 100.0) << "no sound was produced";
  auto seen = [&](const char* name) { return Seen(run, play, name); };
  auto seenFirst = [&](const char* name) { return Seen(first, firstPlay, name); };
  // Each screen was reached and differs from the one before it: the loaded
  // game goes on from the river, and the other answers lead to other lines.
  const char* const order[] = {"title",    "river loaded", "choice", "second answer", "map",
                               "umbrella", "puzzle",       "title at the end"};
  for (size_t i = 0; i < std::size(order); ++i) {
    EXPECT_EQ(seen(order[i]).size(), 24u) << order[i];
    if (i > 0) {
      EXPECT_FALSE(Meet(seen(order[i - 1]), seen(order[i]))) << order[i - 1] << " / " << order[i];
    }
  }
  EXPECT_TRUE(Meet(seen("title"), seenFirst("title")));
  EXPECT_FALSE(Meet(seen("second answer"), seenFirst("first answer")));
  EXPECT_TRUE(Meet(seen("title at the end"), seenFirst("title")));
  EXPECT_TRUE(seen("after quitting").empty()) << "Esc ended the program";
}

INSTANTIATE_TEST_SUITE_P(Builds, DemoPlaythrough,
                         ::testing::Values(Build{"sjis", GAME_SJIS_PATH, demo::Language::kJapanese},
                                           Build{"gb", GAME_GB_PATH, demo::Language::kChinese}),
                         [](const ::testing::TestParamInfo<Build>& build) { return std::string(build.param.name); });

}  // namespace
