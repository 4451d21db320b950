// The movie screen through the headless game with a window: a script's
// command plays a movie whose pictures reach the display and the story goes
// on after it at the command; a click ends it unless the settings forbid
// it; a movie that cannot be played ends at once; movies switched off skip
// it; the movie the script variable names; the game's cached codec check.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/mode_table.h"
#include "host/window_messages.h"
#include "platform/direct_draw_display.h"
#include "platform/movie_player.h"
#include "product/game.h"
#include "support/game_harness.h"
#include "support/movie_files.h"
#include "support/script_assembler.h"
#include "support/table_writer.h"
#include "support/variable_names.h"

namespace {

using testsupport::GameHarness;
using testsupport::ScriptAssembler;
using namespace testsupport::sx;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Script variables named in spt\var.fxf beside the special ones.
constexpr int32_t kAfter = 300, kChoice = 301;

std::string VariableTable() {
  std::string text = testsupport::SpecialVariableTable();
  for (size_t n = testsupport::SpecialVariableNames().size(); n < size_t(kAfter); ++n)
    text += "spare" + std::to_string(n) + "\r\n";
  return text + "after\r\nwhich\r\n";
}

// A one-colour movie (0x00RRGGBB) of that many tenths of a second.
std::vector<uint8_t> ColourMovie(uint32_t colour, int tenths) {
  platform::MovieRecipe r;
  r.frameCount = tenths;
  r.draw = [colour, size = r.width * r.height](int, uint32_t* pixels) { std::fill(pixels, pixels + size, colour); };
  return testsupport::EncodeTestMovie(r);
}

// A ten-second movie container whose only stream no decoder takes: the
// player finds that out after it has started.
std::vector<uint8_t> NoDecoderMovie() {
  platform::MovieRecipe r;
  r.sound = false;
  r.frameCount = 100;
  std::vector<uint8_t> bytes = testsupport::EncodeTestMovie(r);
  if (testsupport::ReplaceBytes(&bytes, "WMV2", "QQQQ") == 0) ADD_FAILURE() << "no codec tag to spoil";
  return bytes;
}

// What happens at once happens within this many frames (a click, or a movie
// that cannot play, takes one or two).
constexpr int kFewFrames = 5;

bool Near(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 24) return false;
  return true;
}

class MovieScreen : public ::testing::Test {
 protected:
  // A story that plays movie `number` by the user command (none: no
  // values), then movie `then` by another when it is above 0, then sets
  // "after" and shows a line.
  void Start(Pairs movieSection = {}, Pairs gameKeys = {}, std::vector<int32_t> number = {1}, int32_t then = 0) {
    gameKeys.emplace_back("printmovieIsDefault", "1");
    testsupport::WriteMinimalGameFiles(h.Folder(), gameKeys);
    h.Folder().Write("spt/command.xtx", testsupport::XtxFromPairs({{"printmovie", "0"}}));
    h.Folder().Write("spt/var.fxf", testsupport::InvertBytes(VariableTable()));
    h.Folder().Write("spt/movielist.xtx", testsupport::XtxFromPairs({{"steps.wmv", "0"}, {"green.wmv", "0"},
                                                                    {"long.wmv", "0"}, {"noise.wmv", "0"},
                                                                    {"nodecoder.wmv", "0"}}));
    h.Folder().Write("init/PrintMovie.xtx", testsupport::XtxFromPairs(movieSection));
    h.Folder().Write("movie/steps.wmv", testsupport::EncodeTestMovie(testsupport::ColourStepRecipe(10, 10)));
    // Two seconds: a machine that stalls the test for a moment must not see
    // the movie end before its first picture was shown.
    h.Folder().Write("movie/green.wmv", ColourMovie(0x0020C020, 20));
    h.Folder().Write("movie/default.wmv", ColourMovie(0x00C02020, 20));
    h.Folder().Write("movie/long.wmv", ColourMovie(0x00C0C020, 100));
    h.Folder().Write("movie/noise.wmv", std::vector<uint8_t>(3000, 0x5A));
    h.Folder().Write("movie/nodecoder.wmv", NoDecoderMovie());
    ScriptAssembler a;
    std::vector<testsupport::ScriptExpr> values;
    for (int32_t n : number) values.push_back(Num(n));
    a.UserCommand(0, values);
    if (then > 0) a.UserCommand(0, {Num(then)});
    a.Expression(Set(Var(kAfter), Num(1)));
    a.Message("after", 9);
    h.Folder().Write("spt/sys.spt", a.Build());
    testsupport::GameStart start;
    start.window = true;
    game = &h.Start(start);
  }
  // Runs frames in real time (the movie keeps the machine's time), handing
  // the window's messages to the game before each, until done holds; false
  // when the limit, there only to end a broken run, is reached. What must
  // happen at once is counted in frames.
  bool RunUntil(const std::function<bool()>& done, int limitMs = 120000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < end) {
      h.DispatchMessages();
      h.RunFrames(1, 20);
      ++frames;
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  void StartStory() {
    game->NewGame(0, 0, -1, 0);
    ASSERT_TRUE(RunUntil([this] { return Mode() == mode::kPrintMovie; }));
  }
  int32_t Mode() { return game->GetCurrentMode(); }
  // The centre of the movie picture on the display, 0 when none is shown.
  uint32_t ShownCentre() {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (!game->GetDisplay() || !game->GetDisplay()->ReadVideo(&pixels, &w, &h)) return 0;
    return pixels[size_t(h / 2) * size_t(w) + size_t(w / 2)] & 0xFFFFFF;
  }
  void Click() {
    game->WindowProc(nullptr, host::WM_LBUTTONDOWN, 0, host::MakeLParam(400, 300));
    game->WindowProc(nullptr, host::WM_LBUTTONUP, 0, host::MakeLParam(400, 300));
  }

  GameHarness h;
  CGame* game = nullptr;
  int frames = 0;  // run by RunUntil
};

TEST_F(MovieScreen, AScriptPlaysAMovieAndTheStoryGoesOnAfterIt) {
  Start();
  StartStory();
  CMoviePlayer* player = game->GetMoviePlayer();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->IsPlaying(), 1);
  std::set<uint32_t> shown;
  ASSERT_TRUE(RunUntil([&] {
    if (uint32_t c = ShownCentre()) shown.insert(c);
    return Mode() != mode::kPrintMovie;
  }));
  // The colour steps from blue to red: several of its pictures were shown.
  EXPECT_GE(shown.size(), 2u);
  EXPECT_EQ(player->IsFinished(), 1);
  EXPECT_EQ(player->IsPlaying(), 0) << "the screen stopped it";
  ASSERT_TRUE(RunUntil([this] { return Mode() == mode::kPrintMessage; }));
  EXPECT_EQ(game->GetVariable(kAfter), 1) << "the story went on after the command";
}

TEST_F(MovieScreen, AClickEndsTheMovieUnlessSkippingIsOff) {
  for (const char* noSkip : {"0", "1"}) {
    SCOPED_TRACE(noSkip);
    Start({{"noSKipFlag", noSkip}}, {}, {3});
    StartStory();
    ASSERT_TRUE(RunUntil([this] { return ShownCentre() != 0; }));
    Click();
    const int clicked = frames;
    RunUntil([&] { return frames - clicked >= kFewFrames; });
    const bool skipped = Mode() != mode::kPrintMovie;
    EXPECT_EQ(skipped, noSkip[0] == '0');
    EXPECT_EQ(game->GetVariable(kAfter), skipped ? 1 : 0);
    EXPECT_EQ(game->GetMoviePlayer()->IsFinished(), 0) << "the movie had not ended by itself";
  }
}

TEST_F(MovieScreen, ASkippedMovieGivesWayToTheNextAtOnce) {
  // The long yellow movie is clicked away; the script's next command plays
  // the green one straight after it, whose pictures are shown from its
  // start to its end, and then the story goes on.
  Start({}, {}, {3}, 2);
  StartStory();
  ASSERT_TRUE(RunUntil([this] { return Near(ShownCentre(), 0x00C0C020); }));
  Click();
  std::vector<uint32_t> after;
  ASSERT_TRUE(RunUntil([&] {
    if (uint32_t c = ShownCentre(); c && (after.empty() || after.back() != c)) after.push_back(c);
    return game->GetVariable(kAfter) == 1;
  }));
  ASSERT_FALSE(after.empty()) << "the second movie showed a picture";
  for (uint32_t c : after) EXPECT_TRUE(Near(c, 0x0020C020)) << "only the second movie after the click: " << std::hex << c;
  EXPECT_EQ(game->GetMoviePlayer()->IsFinished(), 1) << "the second movie ended by itself";
  ASSERT_TRUE(RunUntil([this] { return Mode() == mode::kPrintMessage; }));
}

TEST_F(MovieScreen, AMovieThatCannotPlayEndsAtOnce) {
  // The list's entry is no movie (4), or a movie with nothing to decode (5),
  // and even clicks cannot end it.
  for (int32_t entry : {4, 5}) {
    SCOPED_TRACE(entry);
    Start({{"noSKipFlag", "1"}}, {}, {entry});
    game->NewGame(0, 0, -1, 0);
    // None of the movie's ten seconds is played, and the story goes on within
    // a few frames of the start (4), or of the player's finding on its
    // decoding thread that nothing can be played (5).
    int64_t played = 0;
    int known = frames;
    ASSERT_TRUE(RunUntil([&] {
      CMoviePlayer* player = game->GetMoviePlayer();
      played = std::max(played, player->GetCurrentPosition());
      if (entry == 5 && !player->IsFinished()) known = frames;
      return Mode() == mode::kPrintMessage;
    }));
    EXPECT_LE(frames - known, kFewFrames) << "the story goes on at once";
    EXPECT_LE(played, 0) << "the movie's clock ran";
    EXPECT_EQ(game->GetVariable(kAfter), 1);
  }
}

TEST_F(MovieScreen, MoviesSwitchedOffAreSkippedAndTheStoryGoesOn) {
  Start({}, {{"codecErrorRunMode", "0"}});
  game->NewGame(0, 0, -1, 0);
  ASSERT_TRUE(RunUntil([this] { return Mode() == mode::kPrintMessage; }));
  EXPECT_LE(frames, kFewFrames) << "the story goes on at once";
  EXPECT_EQ(game->GetVariable(kAfter), 1);
  EXPECT_EQ(game->GetMoviePlayer()->IsPlaying(), 0) << "nothing was played";

  // Entered by a mode change, the screen goes on to its next mode at once.
  game->SetNextMode(mode::kPrintMovie);
  game->ChangeMode();
  const int entered = frames;
  ASSERT_TRUE(RunUntil([this] { return Mode() == mode::kTitle; }));
  EXPECT_LE(frames - entered, kFewFrames) << "the next mode follows at once";
}

TEST_F(MovieScreen, TheCommandAndTheVariableChooseTheMovie) {
  const struct {
    std::vector<int32_t> values;
    uint32_t colour;
  } cases[] = {
      {{2}, 0x0020C020},  // entry 2
      {{9}, 0x00C02020},  // no entry: the default movie
      {{}, 0},            // no value: entry 1 (the steps)
  };
  for (const auto& c : cases) {
    Start({}, {}, c.values);
    StartStory();
    ASSERT_TRUE(RunUntil([this] { return ShownCentre() != 0; }));
    const uint32_t shown = ShownCentre();
    if (c.colour)
      EXPECT_TRUE(Near(shown, c.colour)) << std::hex << shown;
    else
      EXPECT_GT(shown & 0xFF, (shown >> 16) & 0xFF) << "the steps begin blue: " << std::hex << shown;
  }
}

TEST_F(MovieScreen, AVariableChoosesTheMovieOfAModeChange) {
  const struct {
    int32_t value;
    uint32_t colour;
  } cases[] = {{2, 0x0020C020}, {7, 0x00C02020}, {0, 0x00C02020}};
  for (const auto& c : cases) {
    Start({{"selectByVarFlag", "1"}, {"selectMovieVarName", "which"}});
    game->SetVariable(kChoice, c.value);
    game->SetNextMode(mode::kPrintMovie);
    game->ChangeMode();
    ASSERT_TRUE(RunUntil([this] { return ShownCentre() != 0; }));
    EXPECT_TRUE(Near(ShownCentre(), c.colour)) << c.value << " " << std::hex << ShownCentre();
    ASSERT_TRUE(RunUntil([this] { return Mode() == mode::kTitle; })) << "the next mode follows the movie";
  }
}

TEST_F(MovieScreen, TheCodecCheckProbesItsMovieOnceForTheRun) {
  Start({{"codecCheckFileName", "green.wmv"}});
  EXPECT_EQ(game->CheckCodec(), 4);
  h.Folder().Write("movie/green.wmv", std::vector<uint8_t>(100, 1));
  EXPECT_EQ(game->CheckCodec(), 4) << "the answer is kept";

  Start({{"codecCheckFileName", "missing.wmv"}});
  EXPECT_EQ(game->CheckCodec(), 0);
}

}  // namespace
