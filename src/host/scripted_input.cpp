/*
 * Turns script text into steps sorted by frame and plays them into SDL's event queue around the
 * main loop. Parse does all the checking up front, so the playing half works on steps that are
 * already in range. Begin queues the input of frame 1; after that, one AfterFrame call per
 * finished frame counts the frame, prints or writes its reports and queues the input of the next.
 * The frame counter and the frame of the first close carry over between these calls, so a skipped
 * or doubled call shifts everything that follows.
 */
#include "host/scripted_input.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "host/game_folder.h"
#include "host/message_box.h"
#include "host/synthetic_events.h"
#include "host/text_codec.h"

namespace host {
namespace {

// Counted from the first close: one queued for frame 3001 is followed by the quit request for
// frame 3101.
constexpr int32_t kQuitAfterIgnoredClose = 100;
// Frames beyond this are refused, so frame arithmetic never overflows.
constexpr int32_t kLastFrame = 100000000;

// Empty parts are dropped, so a run of separators acts as one: "5  close" split at blanks gives
// "5" and "close". The parts are views into the text and live no longer than it does.
std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(separators, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The whole word has to be a number: "12a" stops before its end and fails, as do an empty word, a
// leading plus sign and a value too large for an int.
bool ToInt(std::string_view s, int* out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, *out);
  return ec == std::errc() && p == end;
}

struct CommandName {
  std::string_view word;
  ScriptedInput::Kind kind;
  int operands;  // after the command word
  bool numbers;  // the operands are numbers (otherwise one name)
};
// Parse stores operands by their shape: two numbers go to x and y, one number to x, one name to
// name. A row with another shape needs a new branch there.
constexpr CommandName kCommands[] = {
    {"click", ScriptedInput::Kind::kClick, 2, true}, {"rclick", ScriptedInput::Kind::kRightClick, 2, true},
    {"move", ScriptedInput::Kind::kMove, 2, true},   {"wheel", ScriptedInput::Kind::kWheel, 1, true},
    {"key", ScriptedInput::Kind::kKey, 1, false},    {"close", ScriptedInput::Kind::kClose, 0, false},
    {"checksum", ScriptedInput::Kind::kChecksum, 0, false}, {"title", ScriptedInput::Kind::kTitle, 0, false},
    {"dump", ScriptedInput::Kind::kDump, 1, false},
};

// Each pixel gives three bytes, red first, and its top byte is dropped: 0x00112233 is written as
// 11 22 33.
bool WritePpm(const std::string& name, const uint32_t* pixels, int width, int height) {
  const std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  std::vector<uint8_t> bytes(header.begin(), header.end());
  bytes.reserve(bytes.size() + size_t(width) * size_t(height) * 3);
  for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
    bytes.push_back(uint8_t(pixels[i] >> 16));
    bytes.push_back(uint8_t(pixels[i] >> 8));
    bytes.push_back(uint8_t(pixels[i]));
  }
  return WriteGameFileReplacing(name, bytes);
}

}  // namespace

// The size itself is not hashed, so the same run of pixels gives the same sum as 2 by 3 or 3 by 2.
// A pixel 0x00FF8001 feeds in FF, 80 and 01, in that order.
uint64_t ScreenChecksum(const uint32_t* pixels, int width, int height) {
  uint64_t hash = 0xCBF29CE484222325ull;
  // Without a picture the sum is the bare start value, so a checksum step still prints its line.
  if (!pixels || width <= 0 || height <= 0) return hash;
  const size_t count = size_t(width) * size_t(height);
  for (size_t i = 0; i < count; ++i) {
    for (int shift : {16, 8, 0}) {
      hash ^= (pixels[i] >> shift) & 0xFF;
      hash *= 0x100000001B3ull;
    }
  }
  return hash;
}

std::unique_ptr<ScriptedInput> ScriptedInput::FromEnvironment() {
#ifndef GAME_SCRIPTED_INPUT
  return nullptr;
#endif
  const char* text = std::getenv("GAME_INPUT_SCRIPT");
  if (!text || !*text) return nullptr;
  std::string error;
  // The box handler below is set only once the script has parsed; a refused script leaves message
  // boxes as they were.
  std::unique_ptr<ScriptedInput> script = Parse(text, &error);
  if (!script) {
    std::fprintf(stderr, "GAME_INPUT_SCRIPT ignored: %s\n", error.c_str());
    return script;
  }
  // Nobody is there to answer a box: it goes to stderr and takes its default.
  SetMessageBoxHandler([](std::string_view boxText, std::string_view caption, int type) {
    std::fprintf(stderr, "[%s] %s\n", ToUtf8(caption).c_str(), ToUtf8(boxText).c_str());
    // The low four bits choose the set of buttons, so they are compared apart from the flags above
    // them.
    return (type & 0xF) == kMbYesNo ? kIdYes : kIdOk;
  });
  return script;
}

// The virtual clock is a member, so the reference must not be used after this object is gone.
Clock& ScriptedInput::GetClock() { return paced_ ? SystemClock() : clock_; }

// The first bad line ends the parse and discards the steps read so far, so a script runs whole or
// not at all. The error pointer is written without a check and must not be null.
std::unique_ptr<ScriptedInput> ScriptedInput::Parse(std::string_view text, std::string* error) {
  auto script = std::make_unique<ScriptedInput>();
  // Commands are separated before comments are recognised, so a comment ends at a semicolon too:
  // "# a; 5 close" still closes at frame 5.
  for (std::string_view line : Split(text, ";\n")) {
    std::vector<std::string_view> words = Split(line, " \t\r");
    if (words.empty() || words[0][0] == '#') continue;
    auto fail = [&](const char* why) {
      *error = std::string(why) + ": \"" + std::string(line) + "\"";
      return nullptr;
    };
    if (words[0] == "frames") {
      // The number is stored directly in the script, so of several frames commands the last one
      // counts.
      if (words.size() != 2 || !ToInt(words[1], &script->frameLimit_) || script->frameLimit_ < 1 ||
        script->frameLimit_ > kLastFrame)
        return fail("the frame limit needs one number from 1 to 100000000");
      continue;
    }
    if (words[0] == "paced") {
      if (words.size() != 1) return fail("paced takes no operand");
      script->paced_ = true;
      continue;
    }
    Step step;
    if (!ToInt(words[0], &step.frame) || step.frame < 1 || step.frame > kLastFrame)
      return fail("a command starts with a frame from 1 to 100000000");
    if (words.size() < 2) return fail("a frame without a command");
    const CommandName* command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                              [&](const CommandName& c) { return c.word == words[1]; });
    if (command == std::end(kCommands)) return fail("unknown command");
    // The 2 stands for the frame and the command word: a click has two operands and so needs
    // exactly four words.
    if (int(words.size()) != 2 + command->operands) return fail("wrong number of operands");
    step.kind = command->kind;
    if (command->numbers && command->operands == 2 && (!ToInt(words[2], &step.x) || !ToInt(words[3], &step.y)))
      return fail("a position needs two numbers");
    if (command->numbers && command->operands == 1 && !ToInt(words[2], &step.x))
      return fail("a wheel turn needs a number of notches");
    // Copied, because the words are views into the caller's text while the step is kept.
    if (!command->numbers && command->operands == 1) step.name = std::string(words[2]);
    // A dump only ever writes a picture at the top of the game folder.
    if (step.kind == Kind::kDump &&
        (step.name.size() < 5 || !step.name.ends_with(".ppm") || step.name.find_first_of("/\\:") != std::string::npos))
      return fail("a dump is a plain file name ending in .ppm");
    script->steps_.push_back(step);
  }
  // Stable, so steps of one frame keep their order in the script. Sorting by frame also puts a
  // release before the next press: with "4 key A; 5 key A", the input of frame 5 is A up, then A
  // down.
  std::stable_sort(script->steps_.begin(), script->steps_.end(),
                   [](const Step& a, const Step& b) { return a.frame < b.frame; });
  return script;
}

void ScriptedInput::Begin(const Window& window) { PushInput(window, 1); }

// Scans the whole list for each frame and matches a step at its own frame and, for presses, at the
// one after. With "7 click 40 30", the call for frame 7 queues the motion and the button down, and
// the call for frame 8 queues the button up.
void ScriptedInput::PushInput(const Window& window, int32_t frame) {
  for (const Step& s : steps_) {
    const bool now = s.frame == frame, before = s.frame + 1 == frame;
    switch (s.kind) {
      case Kind::kClick:
      case Kind::kRightClick: {
        const int button = s.kind == Kind::kClick ? 0 : 1;
        if (now) {
          // The motion goes first, so the pointer is already at the spot when the button goes
          // down.
          PushMouseMotion(window, s.x, s.y);
          PushMouseButton(window, button, true, s.x, s.y);
        }
        if (before) PushMouseButton(window, button, false, s.x, s.y);
        break;
      }
      case Kind::kMove:
        if (now) PushMouseMotion(window, s.x, s.y);
        break;
      case Kind::kWheel:
        if (now) PushMouseWheel(window, s.x);
        break;
      case Kind::kKey:
        if (now) PushKeyEvent(window, s.name.c_str(), true);
        if (before) PushKeyEvent(window, s.name.c_str(), false);
        break;
      case Kind::kClose:
        if (now) {
          PushWindowEvent(window, WindowEventKind::kClose);
          // Only the first close starts the countdown to the quit request; later ones do not put
          // it off.
          if (closedAt_ < 0) closedAt_ = frame;
        }
        break;
      // Reports need the finished picture, so AfterFrame handles them.
      case Kind::kChecksum:
      case Kind::kTitle:
      case Kind::kDump:
        break;
    }
  }
  // Tested after the steps, so a close from the script, even one for this same frame, takes the
  // place of the one at the limit.
  if (frame == frameLimit_ + 1 && closedAt_ < 0) {
    PushWindowEvent(window, WindowEventKind::kClose);
    closedAt_ = frame;
  }
  // Tests for equality, so the request goes out for one frame and is not repeated.
  if (closedAt_ >= 0 && frame == closedAt_ + kQuitAfterIgnoredClose) PushQuitEvent();
}

void ScriptedInput::AfterFrame(const Window& window, const uint32_t* pixels, int width, int height) {
  // Counted up before use, so the first call reports on frame 1.
  const int32_t frame = ++framesRun_;
  for (const Step& s : steps_) {
    if (s.frame != frame) continue;
    if (s.kind == Kind::kChecksum) {
      std::printf("frame %d checksum %016llx\n", int(frame),
                  static_cast<unsigned long long>(ScreenChecksum(pixels, width, height)));
      // Flushed at once, so that a reader on a pipe gets the line even if the program later ends
      // abruptly.
      std::fflush(stdout);
    } else if (s.kind == Kind::kTitle) {
      std::printf("frame %d title %s\n", int(frame), window.GetTitle().c_str());
      std::fflush(stdout);
    } else if (s.kind == Kind::kDump && pixels && !WritePpm(s.name, pixels, width, height)) {
      // A failed write is reported and the run goes on; with no pixels the dump is passed over
      // without a message.
      std::fprintf(stderr, "frame %d: the screen could not be written to %s\n", int(frame), s.name.c_str());
    }
  }
  PushInput(window, frame + 1);
}

}  // namespace host
