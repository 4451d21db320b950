// The real program on the demo game, headless (SDL's dummy video and audio):
// scripted input through GAME_INPUT_SCRIPT, the screen buffer's checksum at
// chosen frames, and a clean exit when the window is closed.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "demo/demo_game.h"
#include "game_run.h"
#include "host/scripted_input.h"
#include "support/game_folder_fixture.h"
#include "support/table_writer.h"

namespace {

using e2e::GameRun;
using e2e::RunGame;

// A game-sjis started in the folder that runs until it is ended from outside:
// its pid, known once the first frame has run (the scripted run reports it).
struct RunningGame {
  pid_t pid = -1;
  FILE* out = nullptr;
  explicit RunningGame(const std::string& folder) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const std::string command = "cd '" + folder +
                                "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "
                                "GAME_INPUT_SCRIPT='frames 100000000; 1 checksum' exec '" GAME_SJIS_PATH
                                "' 2>stderr.txt";
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(command.c_str()), nullptr};
    if (posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    out = fdopen(pipeEnds[0], "r");
    char line[256];
    if (pid > 0 && !(out && std::fgets(line, sizeof line, out))) pid = -1;
  }
  ~RunningGame() {
    if (pid > 0 && kill(pid, SIGKILL) == 0) waitpid(pid, nullptr, 0);
    if (out) fclose(out);
  }
  // Waits up to the limit for the end: the exit code, or -1 when it is
  // still running or did not exit normally.
  int WaitForExit(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      usleep(10 * 1000);
    }
    return -1;
  }
};

// The demo's start mode, straight into the story (most runs here play the
// story from its start) or on to the logo and the title as the demo ships.
std::string StartSection(bool straightToStory) {
  std::vector<std::pair<std::string, std::string>> keys = {{"fillColorR", std::to_string((demo::kStartColour >> 16) & 0xFF)},
                                 {"fillColorG", std::to_string((demo::kStartColour >> 8) & 0xFF)},
                                 {"fillColorB", std::to_string(demo::kStartColour & 0xFF)}};
  if (straightToStory) keys.push_back({"startupJumpScriptFlag", "1"});
  return testsupport::XtxFromPairs(keys);
}

// Checksums of 24 frames from a frame on: a whole turn of the message
// cursor's animation.
std::string Checksums(int from) {
  std::string s;
  for (int f = from; f < from + 24; ++f) s += std::to_string(f) + " checksum;";
  return s;
}
std::vector<uint64_t> Seen(const GameRun& run, int from) {
  std::vector<uint64_t> sums;
  for (int f = from; f < from + 24; ++f)
    if (run.checksums.count(f)) sums.push_back(run.checksums.at(f));
  return sums;
}
bool Meet(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
  return std::any_of(a.begin(), a.end(), [&](uint64_t v) { return std::find(b.begin(), b.end(), v) != b.end(); });
}

uint64_t FilledScreen(uint32_t colour) {
  std::vector<uint32_t> screen(800 * 600, colour);
  return host::ScreenChecksum(screen.data(), 800, 600);
}

class DemoRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(demo::WriteDemoGame(folder.Root()));
    // Several runs (and a player's demo) may be going at once.
    folder.Write("init/mainControl.xtx", testsupport::XtxFromPairs({{"checkMutexFlag", "0"}}));
    folder.Write("init/nothing.xtx", StartSection(true));
  }
  testsupport::TempGameFolder folder;
};

}  // namespace

TEST_F(DemoRun, TheFirstFrameIsTheStartColourAndTheLimitClosesTheProgramCleanly) {
  // The pointer stays off the screen, so the game mouse is not drawn over the colour.
  const GameRun run = RunGame(folder.Root(), "frames 6; 1 move 900 700; 1 checksum; 6 checksum");
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.checksums.count(1), 1u);
  EXPECT_EQ(run.checksums.at(1), FilledScreen(demo::kStartColour));
  EXPECT_EQ(run.checksums.count(6), 1u);
  // Closing saved the system file.
  EXPECT_TRUE(folder.Exists("sav/sysfile.sav"));
}

TEST_F(DemoRun, TheFirstStartTakesTheShippedSystemFileWithoutABox) {
  const std::vector<uint8_t> shipped = folder.Read("sav/sysfile.org");
  ASSERT_FALSE(shipped.empty());
  const GameRun run = RunGame(folder.Root(), "frames 3");
  EXPECT_EQ(run.exitCode, 0);
  // A scripted run writes every box to stderr; the shipped file is never written.
  const std::vector<uint8_t> errors = folder.Read("stderr.txt");
  EXPECT_EQ(std::string(errors.begin(), errors.end()), "");
  EXPECT_EQ(folder.Read("sav/sysfile.org"), shipped);
  EXPECT_TRUE(folder.Exists("sav/sysfile.sav"));
}

// Clicks in the message window every 15 frames from frame 20, and checksums
// every 15 frames between them.
std::string ClickThrough(int clicks) {
  std::string script = "frames " + std::to_string(20 + 15 * clicks + 30) + ";";
  for (int i = 0; i < clicks; ++i) script += std::to_string(20 + 15 * i) + " click 400 500;";
  for (int f = 10; f <= 20 + 15 * clicks + 30; f += 15) script += std::to_string(f) + " checksum;";
  return script;
}

TEST_F(DemoRun, AnInterruptOrATerminateSignalClosesTheGameAsTheCloseBoxDoes) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    std::filesystem::remove(folder.Root() + "/sav/sysfile.sav");
    RunningGame game(folder.Root());
    ASSERT_GT(game.pid, 0);
    ASSERT_FALSE(folder.Exists("sav/sysfile.sav"));
    ASSERT_EQ(kill(game.pid, signal), 0);
    // The close itself waits 300 ms; the bound only tells an exit from a
    // game that never ends, with room for a sanitizer build on a busy machine.
    EXPECT_EQ(game.WaitForExit(std::chrono::milliseconds(120000)), 0);
    EXPECT_TRUE(folder.Exists("sav/sysfile.sav"));
  }
}

TEST_F(DemoRun, TheStoryPlaysTheSameOnEveryRunAndClicksMoveIt) {
  const GameRun first = RunGame(folder.Root(), ClickThrough(30));
  // The flow chart remembers the scenes seen across runs and shows them; the
  // second run starts from the same chart as the first.
  std::filesystem::remove_all(folder.Root() + "/sav/tavrel");
  const GameRun second = RunGame(folder.Root(), ClickThrough(30));
  ASSERT_EQ(first.exitCode, 0);
  ASSERT_EQ(second.exitCode, 0);
  ASSERT_GT(first.checksums.size(), 30u);
  EXPECT_EQ(first.checksums, second.checksums);
  // The screen changes as the clicks move the story on; a run without clicks
  // shows the same screens until the first click and others after it.
  std::vector<uint64_t> distinct;
  for (const auto& [frame, sum] : first.checksums)
    if (std::find(distinct.begin(), distinct.end(), sum) == distinct.end()) distinct.push_back(sum);
  EXPECT_GT(distinct.size(), 10u);
  const GameRun idle = RunGame(folder.Root(), "frames 200; 10 checksum; 25 checksum; 40 checksum; 100 checksum");
  ASSERT_EQ(idle.exitCode, 0);
  EXPECT_EQ(idle.checksums.at(10), first.checksums.at(10));
  EXPECT_NE(idle.checksums.at(100), first.checksums.at(100));
}

TEST_F(DemoRun, APacedRunKeepsTheGamesOwnPace) {
  // On the virtual clock a frame takes only the time its work takes; paced,
  // each waits for its turn on the machine's clock, as for a player. (A
  // late frame may be skipped there, so its screens are not compared.)
  constexpr int kFrames = 45;
  const auto start = std::chrono::steady_clock::now();
  const GameRun paced = RunGame(folder.Root(), "paced; frames 45; 1 move 900 700; 45 checksum");
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(paced.exitCode, 0);
  EXPECT_EQ(paced.checksums.count(kFrames), 1u);
  EXPECT_GE(took, std::chrono::milliseconds((kFrames - 1) * demo::kFrameTime));
}

TEST_F(DemoRun, EscapeClosesTheProgram) {
  const GameRun run = RunGame(folder.Root(), "frames 2000; 30 key Escape; 20 checksum; 80 checksum");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.checksums.count(20), 1u);
  EXPECT_EQ(run.checksums.count(80), 0u);
}

TEST_F(DemoRun, TheCloseBoxEndsTheRunAtOnce) {
  const GameRun run = RunGame(folder.Root(), "frames 2000; 3 close; 2 checksum; 40 checksum");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.checksums.count(2), 1u);
  EXPECT_EQ(run.checksums.count(40), 0u);
}

// A story saved from the save screen (page 2, slot 4) in one run and loaded
// from the load screen in the next comes back at the same message: the screen
// after the load is one the first run showed at that message (the checksums
// are taken over a whole turn of the message cursor's animation).
TEST_F(DemoRun, AGameSavedInOneRunLoadsBackInTheNext) {
  // The second message; the save screen; the down button; the slot.
  const GameRun first = RunGame(folder.Root(), "frames 220; 20 click 400 500;" + Checksums(80) +
                                                   "120 key S; 150 click 668 570; 180 click 660 150");
  ASSERT_EQ(first.exitCode, 0);
  ASSERT_TRUE(folder.Exists("sav/data15.sav"));
  const GameRun second = RunGame(folder.Root(), "frames 200;" + Checksums(10) +
                                                    "30 key L; 60 click 668 570; 90 click 660 150; 115 move 400 500;" +
                                                    Checksums(130));
  ASSERT_EQ(second.exitCode, 0);
  const std::vector<uint64_t> saved = Seen(first, 80), loaded = Seen(second, 130), start = Seen(second, 10);
  ASSERT_EQ(saved.size(), 24u);
  ASSERT_EQ(loaded.size(), 24u);
  EXPECT_FALSE(Meet(saved, start));  // the new run starts at the first message
  EXPECT_TRUE(Meet(saved, loaded));
  const std::vector<uint8_t> errors = folder.Read("stderr.txt");
  EXPECT_EQ(std::string(errors.begin(), errors.end()), "");
}

// As the demo ships, the start mode gives way to the logo and the logo to
// the title; the title's new game starts the story at its first message, and
// its quit ends the program.
TEST_F(DemoRun, TheDemoStartsWithItsLogoAndTitleWhoseButtonsStartTheStoryOrQuit) {
  constexpr int kNewGameX = 140, kQuitX = 660, kMenuY = 510;
  const GameRun story = RunGame(folder.Root(), "frames 100; 1 move 140 510;" + Checksums(60));
  folder.Write("init/nothing.xtx", StartSection(false));
  const GameRun start = RunGame(folder.Root(), "frames 260; 1 move 900 700; 1 checksum; 50 checksum; 110 checksum;"
                                               "115 click " + std::to_string(kNewGameX) + " " + std::to_string(kMenuY) +
                                               ";" + Checksums(200));
  ASSERT_EQ(start.exitCode, 0);
  ASSERT_EQ(story.exitCode, 0);
  EXPECT_EQ(start.checksums.at(1), FilledScreen(demo::kStartColour));
  const uint64_t logo = start.checksums.at(50), title = start.checksums.at(110);
  EXPECT_NE(logo, start.checksums.at(1));
  EXPECT_NE(title, logo);
  EXPECT_TRUE(Meet(Seen(story, 60), Seen(start, 200)));
  const std::vector<uint8_t> errors = folder.Read("stderr.txt");
  EXPECT_EQ(std::string(errors.begin(), errors.end()), "");

  const GameRun quit = RunGame(folder.Root(), "frames 400; 1 move 900 700; 110 checksum; 115 click " +
                                                  std::to_string(kQuitX) + " " + std::to_string(kMenuY) +
                                                  "; 300 checksum");
  EXPECT_EQ(quit.exitCode, 0);
  EXPECT_EQ(quit.checksums.at(110), title);
  EXPECT_EQ(quit.checksums.count(300), 0u);  // the program ended before
}
