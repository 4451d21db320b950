// The demo played through as a player plays it, by the real program headless
// (SDL's dummy video driver, the sound through the disk driver into a file):
// a first start goes from the logo and the title into the story, saves by the
// river, takes the first answer of the choice, opens the history and the
// system menu, passes the flow chart, saves the timed choice and lets it run
// out, plays the card game, reaches the end and the title again, looks
// through the extras and quits; a second start loads the saved game from the
// title, takes the other answers and the puzzle after its page of rules
// (solved from the board read off the screen, as a player reads it, and the
// story says so), and then loads the timed choice, whose texts, time left and
// answer come back as saved. Screens are compared by checksum at chosen
// points and by their pixels where a player reads them; the same play gives
// the same checksums on every run.
// After each minigame the story's scene is back behind its message (a dumped
// screen's sky is the night road's).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "demo/demo_game.h"
#include "demo/demo_pictures.h"
#include "demo/demo_play.h"
#include "game_run.h"
#include "lines_puzzle_solver.h"
#include "support/disk_audio.h"
#include "support/game_folder_fixture.h"
#include "support/ppm_reader.h"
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

e2e::GameRun RunPlay(testsupport::TempGameFolder& folder, const Build& build, const Play& play, int lastFrame = 0,
                     const std::string& dumps = "") {
  std::filesystem::remove(folder.Root() + "/audio.raw");
  return e2e::RunGame(folder.Root(), play.Script(lastFrame) + dumps,
                      {.program = build.program, .audioFile = folder.Root() + "/audio.raw", .timeLimitSeconds = 600});
}

// The average red, green and blue of the sky behind the figures (the top 150
// rows) of a dumped mark; -1s when the dump is missing.
std::array<int, 3> Sky(testsupport::TempGameFolder& folder, const std::string& mark) {
  testsupport::RgbPicture screen;
  if (!testsupport::ReadPpm(folder.Root() + "/" + Play::DumpName(mark), &screen)) return {-1, -1, -1};
  std::array<int64_t, 3> sum{};
  const int rows = std::min(150, screen.height);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < screen.width; ++x)
      for (int c = 0; c < 3; ++c) sum[size_t(c)] += screen.pixels[size_t(y * screen.width + x)] >> (16 - 8 * c) & 0xFF;
  const int64_t n = int64_t(rows) * screen.width;
  return {int(sum[0] / n), int(sum[1] / n), int(sum[2] / n)};
}

// Two marks show the same scene behind their messages: their skies are
// within 24 steps of each other on every channel (the stars twinkle and the
// curtain of light wavers; the morning park's sky is some 100 steps brighter
// than the night road's on every channel).
void ExpectSameScene(testsupport::TempGameFolder& folder, const std::string& a, const std::string& b) {
  const std::array<int, 3> skyA = Sky(folder, a), skyB = Sky(folder, b);
  ASSERT_GE(skyA[0], 0) << a;
  ASSERT_GE(skyB[0], 0) << b;
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(skyA[size_t(c)], skyB[size_t(c)], 24) << a << " / " << b << ", channel " << c;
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

// Parts of the message window: the speaker's name, and the rows of a
// line's text or of a choice's two answers under it.
struct Band {
  int x0, y0, x1, y1;
};
constexpr Band kNameBand = {40, 405, 300, 440}, kTextBand = {60, 436, 740, 520};

// The share of the band's pixels in which two dumped marks differ by more
// than 40 steps on a channel (1 when a dump is missing).
double Share(testsupport::TempGameFolder& folder, const std::string& a, const std::string& b, Band band) {
  testsupport::RgbPicture pa, pb;
  if (!testsupport::ReadPpm(folder.Root() + "/" + Play::DumpName(a), &pa) ||
      !testsupport::ReadPpm(folder.Root() + "/" + Play::DumpName(b), &pb) || pa.width != pb.width)
    return 1;
  int differing = 0;
  for (int y = band.y0; y < band.y1; ++y)
    for (int x = band.x0; x < band.x1; ++x) {
      const uint32_t u = pa.pixels[size_t(y * pa.width + x)], v = pb.pixels[size_t(y * pb.width + x)];
      for (const int s : {16, 8, 0})
        if (std::abs(int(u >> s & 0xFF) - int(v >> s & 0xFF)) > 40) {
          ++differing;
          break;
        }
    }
  return double(differing) / ((band.x1 - band.x0) * (band.y1 - band.y0));
}

// The length in pixels of the timed choice's bar (at 450, 420, 300 long) in
// a dumped mark: its pixels are green to red over the window's blue.
int TimerBar(testsupport::TempGameFolder& folder, const std::string& mark) {
  testsupport::RgbPicture screen;
  if (!testsupport::ReadPpm(folder.Root() + "/" + Play::DumpName(mark), &screen)) return -1;
  int length = 0;
  for (int x = 450; x < 750; ++x) {
    const uint32_t c = screen.pixels[size_t(424 * screen.width + x)];
    length += int(c >> 16 & 0xFF) + int(c >> 8 & 0xFF) > 2 * int(c & 0xFF) + 120;
  }
  return length;
}

class DemoPlaythrough : public ::testing::TestWithParam<Build> {
 protected:
  void SetUp() override { WriteGame(folder, GetParam()); }
  testsupport::TempGameFolder folder;
};

TEST_P(DemoPlaythrough, TheFirstStartPlaysToTheEndAndThroughTheExtrasTheSameOnEveryRun) {
  const Play play = demo::FirstPlay();
  const e2e::GameRun run =
      RunPlay(folder, GetParam(), play, 0, play.Dumps({"first line", "promise", "back from the cards"}));
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(Boxes(folder), "");
  EXPECT_GT(Loudness(folder), 100.0) << "no sound was produced";
  auto seen = [&](const char* name) { return Seen(run, play, name); };
  // Each screen was reached and differs from the one before it.
  const char* const order[] = {"logo", "title", "first line", "river", "save screen", "river after saving", "choice",
                               "first answer", "stars", "history", "after the history", "system menu",
                               "after the system menu", "map", "timed choice", "promise", "cards",
                               "a card drawn", "back from the cards", "title at the end", "configuration",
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
  // The morning faded in behind the first line before its click.
  EXPECT_GT(Sky(folder, "first line")[2], 150);
  // The card game played over pictures of its own; the night road is back after it.
  ExpectSameScene(folder, "promise", "back from the cards");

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

TEST_P(DemoPlaythrough, TheSecondStartLoadsTheSavedGamesAndTakesTheOtherWays) {
  // The first start up to the timed choice, saved half way through its time
  // and then run out.
  const Play firstPlay = demo::FirstPlay();
  const e2e::GameRun first = RunPlay(folder, GetParam(), firstPlay, firstPlay.MarkFrame("promise") + Play::kMarkFrames,
                                     firstPlay.Dumps({"timed choice after saving", "promise"}));
  ASSERT_EQ(first.exitCode, 0);
  ASSERT_TRUE(folder.Exists("sav/data15.sav"));
  ASSERT_TRUE(folder.Exists("sav/data16.sav"));
  auto seenFirst = [&](const char* name) { return Seen(first, firstPlay, name); };
  EXPECT_FALSE(Meet(seenFirst("timed choice after saving"), seenFirst("promise")));

  // The second start up to the puzzle, whose board is read off the screen;
  // the saves are put back as they were for the play that solves it.
  const std::string saves = folder.Root() + "/sav", kept = folder.Root() + "/sav-kept";
  std::filesystem::copy(saves, kept, std::filesystem::copy_options::recursive);
  const Play reading = demo::SecondPlay();
  const e2e::GameRun read =
      RunPlay(folder, GetParam(), reading, reading.MarkFrame("puzzle") + Play::kMarkFrames, reading.Dumps({"puzzle"}));
  ASSERT_EQ(read.exitCode, 0);
  const e2e::LinesBoard home = [] {
    e2e::LinesBoard b{};
    for (int32_t i = 0; i < 16; ++i) b[size_t(i)] = i;
    return b;
  }();
  auto board = [&](const std::string& mark) {
    testsupport::RgbPicture screen;
    EXPECT_TRUE(testsupport::ReadPpm(folder.Root() + "/" + Play::DumpName(mark), &screen)) << mark;
    return screen.pixels.empty() ? e2e::LinesBoard{} : e2e::ReadLinesBoard(screen, demo::PuzzlePicture());
  };
  const e2e::LinesBoard scrambled = board("puzzle");
  e2e::LinesBoard sorted = scrambled;
  std::sort(sorted.begin(), sorted.end());
  ASSERT_EQ(sorted, home) << "every tile is told apart on the board";
  EXPECT_NE(scrambled, home);
  const auto cells = e2e::SolveLinesBoard(scrambled);
  ASSERT_TRUE(cells.has_value());
  std::filesystem::remove_all(saves);
  std::filesystem::rename(kept, saves);

  const Play play = demo::SecondPlay(*cells);
  const e2e::GameRun run =
      RunPlay(folder, GetParam(), play, 0,
              play.Dumps({"umbrella", "puzzle solved", "back from the puzzle", "timed choice loaded",
                          "promise after loading", "next time"}));
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(Boxes(folder), "");
  EXPECT_GT(Loudness(folder), 100.0) << "no sound was produced";
  auto seen = [&](const char* name) { return Seen(run, play, name); };
  // Each screen was reached and differs from the one before it: the loaded
  // game goes on from the river, and the other answers lead to other lines.
  const char* const order[] = {"title",  "river loaded", "choice",        "second answer",
                               "map",    "umbrella",     "puzzle rules",  "puzzle",
                               "puzzle solved", "back from the puzzle", "title at the end",
                               "timed choice loaded", "promise after loading", "next time", "title at the second end"};
  for (size_t i = 0; i < std::size(order); ++i) {
    EXPECT_EQ(seen(order[i]).size(), 24u) << order[i];
    if (i > 0) {
      EXPECT_FALSE(Meet(seen(order[i - 1]), seen(order[i]))) << order[i - 1] << " / " << order[i];
    }
  }
  EXPECT_TRUE(Meet(seen("title"), seenFirst("title")));
  EXPECT_TRUE(Meet(seen("title at the end"), seenFirst("title")));
  EXPECT_TRUE(Meet(seen("title at the second end"), seenFirst("title")));
  EXPECT_TRUE(seen("after quitting").empty()) << "Esc ended the program";
  ExpectSameScene(folder, "umbrella", "back from the puzzle");

  // The puzzle met the board that was read, and the clicks brought every
  // tile home; the story then takes the line of a cleared game, not the one
  // that follows no game.
  EXPECT_TRUE(Meet(seen("puzzle"), Seen(read, reading, "puzzle")));
  EXPECT_EQ(board("puzzle solved"), home);
  EXPECT_LT(Share(folder, "back from the puzzle", "next time", kNameBand), 0.02) << "the speaker's name differs";
  EXPECT_GT(Share(folder, "back from the puzzle", "next time", kTextBand), 0.01) << "the line after the puzzle";

  // The timed choice comes back from its save with its texts and the time
  // that was left, and runs out into its first answer as in the first start.
  EXPECT_LT(Share(folder, "timed choice loaded", "timed choice after saving", kTextBand), 0.005);
  const int barSaved = TimerBar(folder, "timed choice after saving"), barLoaded = TimerBar(folder, "timed choice loaded");
  EXPECT_GT(barSaved, 60);
  EXPECT_LT(barSaved, 240);
  EXPECT_NEAR(barLoaded, barSaved, 6);
  EXPECT_LT(Share(folder, "promise after loading", "promise", kTextBand), 0.005);
}

INSTANTIATE_TEST_SUITE_P(Builds, DemoPlaythrough,
                         ::testing::Values(Build{"sjis", GAME_SJIS_PATH, demo::Language::kJapanese},
                                           Build{"gb", GAME_GB_PATH, demo::Language::kChinese}),
                         [](const ::testing::TestParamInfo<Build>& build) { return std::string(build.param.name); });

}  // namespace
