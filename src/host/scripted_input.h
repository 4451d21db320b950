// A scripted run for end-to-end tests and screenshots. When the environment
// variable GAME_INPUT_SCRIPT holds an input script, the program runs on a
// virtual clock (time moves only when the main loop sleeps, so every frame
// sees the same elapsed times on any machine), takes its input from the
// script at chosen frames and reports the screen buffer at chosen frames.
//
// The script is a list of commands separated by ';' or line ends; frames
// count from 1 (to 100000000), and input "at F" arrives before frame F runs:
//   frames N          close the window after frame N (default 3000)
//   paced             the frames keep the game's own pace on the machine's
//                     clock instead of the virtual one (to measure a play as
//                     a player sees it; times then differ from run to run)
//   F click X Y       left button down before frame F, up before F + 1
//   F rclick X Y      the same with the right button
//   F move X Y        the pointer moves to (X, Y)
//   F wheel N         N notches of the wheel (positive: turned away from the
//                     player, as to scroll back)
//   F key NAME        a key (SDL's key name) down before F, up before F + 1
//   F close           the window's close box before frame F
//   F checksum        after frame F, "frame F checksum <16 hex digits>" on stdout
//   F title           after frame F, "frame F title <the window's title>" on
//                     stdout, in UTF-8 as the window system holds it
//   F dump NAME       after frame F, the screen as a binary PPM picture NAME
//                     (a plain name ending in .ppm) at the top of the game folder
// A scripted run answers every message box at once with its default button
// (the box goes to stderr), so nothing waits for a person, also under a
// display. Without the variable nothing changes; a script that does not parse is
// reported on stderr and the program runs normally. A build made without
// GAME_SCRIPTED_INPUT ignores the variable.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/clock.h"
#include "host/window.h"

namespace host {

// The screen's checksum: 64-bit FNV-1a over the red, green and blue bytes of
// every pixel (bits 24-31 carry no colour and are left out), row by row.
uint64_t ScreenChecksum(const uint32_t* pixels, int width, int height);

// A clock that stands still until it is slept on.
class VirtualClock final : public Clock {
 public:
  uint32_t NowMs() override { return now_; }
  void SleepMs(uint32_t ms) override { now_ += ms; }

 private:
  uint32_t now_ = 0;
};

class ScriptedInput {
 public:
  enum class Kind { kClick, kRightClick, kMove, kWheel, kKey, kClose, kChecksum, kTitle, kDump };
  struct Step {
    int32_t frame = 0;
    Kind kind = Kind::kClick;
    int x = 0, y = 0;
    std::string name;  // key name or dump file name
  };

  // The script of GAME_INPUT_SCRIPT; null when the variable is unset or empty
  // or the script does not parse (then the reason goes to stderr).
  static std::unique_ptr<ScriptedInput> FromEnvironment();
  // Null on a malformed script, with the reason in *error.
  static std::unique_ptr<ScriptedInput> Parse(std::string_view text, std::string* error);

  // The virtual clock, or the machine's when the script is paced.
  Clock& GetClock();
  bool IsPaced() const { return paced_; }
  int32_t FrameLimit() const { return frameLimit_; }
  const std::vector<Step>& Steps() const { return steps_; }

  // The input of frame 1, before the main loop starts.
  void Begin(const Window& window);
  // After each frame: the reports of that frame, then the input of the next.
  // A close that the game ignores is followed by a quit request 100 frames later.
  void AfterFrame(const Window& window, const uint32_t* pixels, int width, int height);
  int32_t FramesRun() const { return framesRun_; }

 private:
  void PushInput(const Window& window, int32_t frame);

  VirtualClock clock_;
  std::vector<Step> steps_;
  int32_t frameLimit_ = 3000;
  bool paced_ = false;
  int32_t framesRun_ = 0;
  int32_t closedAt_ = -1;
};

}  // namespace host
