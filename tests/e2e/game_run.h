// Runs the real program (game-sjis, or another build of it) in a game
// folder, headless, with a scripted input (GAME_INPUT_SCRIPT) and collects the
// screen checksums and window titles it reports; stderr goes to stderr.txt in the folder (or
// the file the options name). With
// an audio file the sound goes through SDL's disk driver into that file. A
// run that does not end within the time limit is killed and counts as failed.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <map>
#include <string>

#include "support/disk_audio.h"

namespace e2e {

struct GameRun {
  int exitCode = -1;
  std::map<int, uint64_t> checksums;  // by frame
  std::map<int, std::string> titles;  // by frame, in UTF-8
};

struct RunOptions {
  std::string program = GAME_SJIS_PATH;
  std::string audioFile;  // empty: SDL's dummy audio driver
  int timeLimitSeconds = 600;  // only ends a broken run: the slowest takes under a minute, sanitized and loaded
  std::string display = "SDL_VIDEODRIVER=dummy";  // the environment that chooses the display
  std::string errorFile = "stderr.txt";
  std::string environment = "";  // more assignments for the program's environment
};

inline GameRun RunGame(const std::string& folder, const std::string& script, const RunOptions& options = {}) {
  const std::string command = "cd '" + folder + "' && " + options.display + " " +
                              testsupport::AudioDriverAssignments(options.audioFile) + " " + options.environment + " GAME_INPUT_SCRIPT='" +
                              script + "' timeout -s KILL " + std::to_string(options.timeLimitSeconds) + " '" +
                              options.program + "' 2>" + options.errorFile;
  GameRun run;
  FILE* out = popen(command.c_str(), "r");
  if (!out) return run;
  char line[256];
  while (std::fgets(line, sizeof line, out)) {
    int frame = 0, titleStart = 0;
    unsigned long long sum = 0;
    if (std::sscanf(line, "frame %d checksum %llx", &frame, &sum) == 2) run.checksums[frame] = sum;
    if (std::sscanf(line, "frame %d title %n", &frame, &titleStart) == 1 && titleStart > 0) {
      std::string title = line + titleStart;
      if (!title.empty() && title.back() == '\n') title.pop_back();
      run.titles[frame] = title;
    }
  }
  const int status = pclose(out);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace e2e
