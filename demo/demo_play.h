// The demo played through as a player plays it, as scripted input for the
// program (GAME_INPUT_SCRIPT, see host/scripted_input.h): the end-to-end test
// runs it and compares the screens it marks, and the screenshot script dumps
// the marked screens of the contact sheet.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace demo {

// The input of a play, written as a player acts: each step comes a number of
// frames after the one before. A mark asks for the checksums of the next 24
// frames (a whole turn of the message cursor's animation) under a name; a
// mark with a sheet position is also one of the contact sheet's screens.
class Play {
 public:
  static constexpr int kMarkFrames = 24;

  explicit Play(int frameLimit) : frameLimit_(frameLimit) {}
  void Click(int x, int y, int wait = 20) { Step(wait, "click " + XY(x, y)); }
  void RightClick(int x, int y, int wait = 20) { Step(wait, "rclick " + XY(x, y)); }
  void Move(int x, int y, int wait = 1) { Step(wait, "move " + XY(x, y)); }
  void Key(const std::string& name, int wait = 20) { Step(wait, "key " + name); }
  void Wheel(int notches, int wait = 20) { Step(wait, "wheel " + std::to_string(notches)); }
  void Wait(int frames) { frame_ += frames; }
  void Mark(const std::string& name, int sheetPosition = 0);
  int Frame() const { return frame_; }

  // The script with the checksums of every mark; with a last frame, the run
  // stops after that frame instead of at the play's end.
  std::string Script(int lastFrame = 0) const;
  // The script that dumps the contact sheet's screens instead, as
  // sheet01.ppm, sheet02.ppm, ... in the order of their positions.
  std::string SheetScript() const;
  // The dumps of the middle frame of the marks named (every mark when none
  // is), as the mark's name with dashes for spaces and ".ppm", to add to a
  // script.
  std::string Dumps(const std::vector<std::string>& names = {}) const;
  static std::string DumpName(const std::string& mark);
  // The first frame of a mark.
  int MarkFrame(const std::string& name) const { return marks_.at(name); }

 private:
  static std::string XY(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
  void Step(int wait, const std::string& what);

  int frameLimit_;
  int frame_ = 0;
  std::string input_;
  std::map<std::string, int> marks_;
  std::map<int, int> sheet_;  // mark frame by sheet position
};

// The first start of a new demo folder: the logo and the title; the story's
// first line in the morning park; the story, saved on page 2, slot 4 by the
// river; the first answer of the choice; the
// history and the system menu; the flow chart's map; the timed choice,
// saved on page 2, slot 5 half way through its time, left to run out; the
// card game; the end and the title again; the configuration
// screen; the extras (the
// CG gallery, a picture and the next, the scene gallery, the music room);
// quit from the title.
Play FirstPlay();
// The start after it: the saved game loaded from the title; the other answer
// of the choice and of the timed choice; the puzzle, solved by clicks on the
// given cells (column and row of its 4 x 4 board: the edge cells of the
// lines to turn, in order, as a player finds them on the board the play
// meets), left at once without them; the end; the timed choice saved in the
// first start loaded from the title and left to run out; the end again; Esc.
Play SecondPlay(const std::vector<std::pair<int, int>>& puzzleCells = {});

}  // namespace demo
