#include "demo/demo_play.h"

#include <algorithm>

namespace demo {

void Play::Step(int wait, const std::string& what) {
  frame_ += wait;
  input_ += std::to_string(frame_) + " " + what + ";";
}

void Play::Mark(const std::string& name, int sheetPosition) {
  marks_[name] = frame_ + 1;
  if (sheetPosition > 0) sheet_[sheetPosition] = frame_ + 1;
  frame_ += kMarkFrames;
}

std::string Play::Script(int lastFrame) const {
  std::string script = "frames " + std::to_string(lastFrame > 0 ? lastFrame : frameLimit_) + ";" + input_;
  for (const auto& [name, from] : marks_)
    for (int f = from; f < from + kMarkFrames; ++f) script += std::to_string(f) + " checksum;";
  return script;
}

std::string Play::SheetScript() const {
  std::string script = "frames " + std::to_string(frameLimit_) + ";" + input_;
  int n = 0;
  for (const auto& [position, from] : sheet_) {
    const std::string number = std::to_string(++n);
    script += std::to_string(from + kMarkFrames / 2) + " dump sheet" + (n < 10 ? "0" : "") + number + ".ppm;";
  }
  return script;
}

std::string Play::DumpName(const std::string& mark) {
  std::string name = mark;
  std::replace(name.begin(), name.end(), ' ', '-');
  return name + ".ppm";
}

std::string Play::Dumps(const std::vector<std::string>& names) const {
  std::string script;
  auto dump = [&](const std::string& mark, int from) {
    script += std::to_string(from + kMarkFrames / 2) + " dump " + DumpName(mark) + ";";
  };
  if (names.empty())
    for (const auto& [name, from] : marks_) dump(name, from);
  for (const std::string& name : names) dump(name, marks_.at(name));
  return script;
}

namespace {

// Where the demo's buttons are: the title's and the extras menu's row, the
// lines of a choice, the buttons of the save, load and extras screens, the
// system menu's way back, the minigames' exit and the configuration's back.
constexpr int kMenuY = 510, kNewGameX = 140, kLoadX = 270, kConfigX = 400, kExtrasX = 530, kQuitX = 660;
constexpr int kCGX = 140, kScenesX = 270, kMusicX = 400, kTitleX = 530;
constexpr int kAnswerY[3] = {452, 492, 532};
constexpr int kBackX = 740, kBackY = 570, kPageDownX = 668, kPageDownY = 570;
constexpr int kSlotX = 660, kSlotY = 150;  // page 2, slot 4
constexpr int kTimedSlotX = 120, kTimedSlotY = 300;  // page 2, slot 5
constexpr int kMenuBackX = 680, kMenuBackY = 462;
constexpr int kExitX = 750, kExitY = 575;
// The puzzle's board: 4 x 4 tiles over the screen.
constexpr int kTileW = 200, kTileH = 150;
constexpr int kConfigBackX = 730, kConfigBackY = 560;
// A click in the message window goes on in the story and, on the flow
// chart's map, to the next scene; above it the story goes on as well and
// the title has no button there.
constexpr int kStoryX = 400, kStoryY = 500, kAboveY = 300;
// The pointer off the screen: the game's mouse is not drawn.
constexpr int kOffX = 900, kOffY = 700;
// The frame on which the title stands after the logo.
constexpr int kTitleFrame = 110;
// The story's messages up to ユキ's line by the river (the walk and the
// chart's map between), and from the minigame's end to the title.
constexpr int kClicksToTheRiver = 10, kClicksToTheEnd = 8;

// The timed choice back from the save screen or loaded: the pointer in the
// message window, the choice marked 10 frames on, and the next mark when its
// time has run out into its first answer.
void RunOutTimedChoice(Play& p, const std::string& choice, const std::string& answer) {
  p.Move(kStoryX, kStoryY, 1);
  p.Wait(10);
  p.Mark(choice);
  p.Wait(100);
  p.Mark(answer);
}

}  // namespace

Play FirstPlay() {
  Play p(3000);
  p.Move(kOffX, kOffY);
  p.Wait(40);
  p.Mark("logo");
  p.Wait(kTitleFrame - p.Frame());
  p.Mark("title", 1);
  p.Click(kNewGameX, kMenuY, 6);
  p.Move(kStoryX, kStoryY);
  p.Wait(5);
  // The first line waits for its click while the morning fades in.
  p.Wait(40);
  p.Mark("first line", 14);
  for (int i = 0; i < kClicksToTheRiver; ++i) p.Click(kStoryX, kStoryY);
  p.Wait(5);
  p.Mark("river", 2);
  // The save screen: the next page, its fourth slot, back to the story.
  p.Key("S", 1);
  p.Wait(30);
  p.Mark("save screen", 5);
  p.Click(kPageDownX, kPageDownY, 1);
  p.Click(kSlotX, kSlotY, 30);
  p.Click(kBackX, kBackY, 30);
  p.Move(kStoryX, kStoryY, 40);
  p.Mark("river after saving");
  // The choice: the first answer, and the next line of its branch.
  p.Click(kStoryX, kStoryY, 1);
  p.Wait(30);
  p.Mark("choice", 3);
  p.Click(kStoryX, kAnswerY[0], 1);
  p.Wait(20);
  p.Mark("first answer");
  p.Click(kStoryX, kStoryY, 1);
  p.Wait(20);
  p.Mark("stars");
  // The history and back, the system menu and back.
  p.Wheel(1, 1);
  p.Wait(30);
  p.Mark("history", 7);
  p.Wheel(-1, 1);
  p.Wait(30);
  p.Mark("after the history");
  p.Key("M", 1);
  p.Wait(40);
  p.Mark("system menu", 6);
  p.Click(kMenuBackX, kMenuBackY, 1);
  p.Move(kStoryX, kStoryY, 2);
  p.Wait(40);
  p.Mark("after the system menu");
  // On to the movie of the walk on, the chart's map and the night; the timed
  // choice is saved on page 2, slot 5, half way through its time, and then
  // runs out.
  p.Click(kStoryX, kStoryY, 1);
  p.Click(kStoryX, kStoryY);
  p.Click(kStoryX, kStoryY);
  p.Wait(30);
  p.Mark("map", 8);
  p.Click(kStoryX, kStoryY, 1);
  p.Wait(50);
  p.Mark("timed choice", 4);
  // (The save screen shows the time of the save by the river: no checksums there.)
  p.Key("S", 1);
  p.Wait(30);
  p.Click(kTimedSlotX, kTimedSlotY, 1);
  p.Click(kBackX, kBackY, 30);
  RunOutTimedChoice(p, "timed choice after saving", "promise");
  // The card game: a card drawn from the pile, then the exit.
  p.Click(kStoryX, kStoryY, 1);
  p.Click(kStoryX, kStoryY);
  p.Click(kStoryX, kAnswerY[0]);
  p.Wait(80);
  p.Mark("cards", 9);
  p.Click(512, 520, 1);
  p.Wait(30);
  p.Mark("a card drawn");
  p.Click(kExitX, kExitY, 1);
  p.Wait(30);
  p.Mark("back from the cards");
  // To the end of the story and the title.
  for (int i = 0; i < kClicksToTheEnd; ++i) p.Click(kStoryX, kAboveY);
  p.Move(kOffX, kOffY, 40);
  p.Mark("title at the end");
  // The configuration screen and back.
  p.Click(kConfigX, kMenuY, 1);
  p.Wait(30);
  p.Mark("configuration", 13);
  p.Click(kConfigBackX, kConfigBackY, 1);
  p.Move(kOffX, kOffY, 30);
  p.Mark("title after the configuration");
  // The extras: the CG gallery (a card, its page, a picture and the next),
  // the scene gallery, the music room, and back to the title to quit.
  p.Click(kExtrasX, kMenuY, 1);
  p.Wait(30);
  p.Mark("extras");
  p.Click(kCGX, kMenuY, 1);
  p.Wait(30);
  p.Mark("CG cards");
  p.Click(400, 240, 1);
  p.Wait(30);
  p.Mark("CG page", 10);
  p.Click(160, 160, 1);
  p.Wait(30);
  p.Mark("CG picture");
  p.Click(400, 300, 1);
  p.Wait(30);
  p.Mark("next CG picture");
  for (int i = 0; i < 3; ++i) p.RightClick(400, 300, 30);
  p.Click(kScenesX, kMenuY, 30);
  p.Wait(30);
  p.Mark("scene cards");
  p.Click(400, 240, 1);
  p.Wait(30);
  p.Mark("scene page", 11);
  for (int i = 0; i < 2; ++i) p.RightClick(400, 300, 30);
  p.Click(kMusicX, kMenuY, 30);
  p.Wait(30);
  p.Mark("music room", 12);
  p.Click(kBackX, kBackY, 1);
  p.Click(kTitleX, kMenuY, 30);
  p.Click(kQuitX, kMenuY, 40);
  p.Wait(100);
  p.Mark("after quitting");
  return p;
}

Play SecondPlay(const std::vector<std::pair<int, int>>& puzzleCells) {
  Play p(2600);
  p.Move(kOffX, kOffY);
  p.Wait(kTitleFrame - p.Frame());
  p.Mark("title");
  // The load screen (its slot shows the save time, so no checksums there).
  p.Click(kLoadX, kMenuY, 6);
  p.Click(kPageDownX, kPageDownY, 30);
  p.Click(kSlotX, kSlotY, 30);
  p.Move(kStoryX, kStoryY, 40);
  p.Wait(20);
  p.Mark("river loaded");
  p.Click(kStoryX, kStoryY, 1);
  p.Wait(30);
  p.Mark("choice");
  p.Click(kStoryX, kAnswerY[1], 1);
  p.Wait(20);
  p.Mark("second answer");
  // The last line by the river, the movie, the map.
  p.Click(kStoryX, kStoryY, 1);
  p.Click(kStoryX, kStoryY);
  p.Click(kStoryX, kStoryY);
  p.Wait(30);
  p.Mark("map");
  // The timed choice's second answer, its two lines, the puzzle.
  p.Click(kStoryX, kStoryY, 1);
  p.Click(kStoryX, kAnswerY[1], 60);
  p.Wait(20);
  p.Mark("umbrella");
  p.Click(kStoryX, kStoryY, 1);
  p.Click(kStoryX, kStoryY);
  p.Click(kStoryX, kStoryY);
  p.Click(kStoryX, kAnswerY[2]);
  p.Wait(80);
  // The puzzle's page of rules, and the puzzle after a click.
  p.Mark("puzzle rules");
  p.Click(kStoryX, kStoryY, 1);
  p.Wait(20);
  p.Mark("puzzle");
  if (!puzzleCells.empty()) {
    for (const auto& [col, row] : puzzleCells) p.Click(col * kTileW + kTileW / 2, row * kTileH + kTileH / 2, 6);
    p.Move(kOffX, kOffY, 1);
    p.Wait(30);
    p.Mark("puzzle solved");
  }
  p.Click(kExitX, kExitY, 1);
  p.Wait(30);
  p.Mark("back from the puzzle");
  for (int i = 0; i < kClicksToTheEnd; ++i) p.Click(kStoryX, kAboveY);
  p.Move(kOffX, kOffY, 40);
  p.Mark("title at the end");
  // The timed choice saved in the first start, loaded from the title: its
  // time runs out again from where it was saved, and its first answer is
  // taken; then no minigame, and on to the end.
  p.Click(kLoadX, kMenuY, 6);
  p.Wait(30);
  p.Click(kTimedSlotX, kTimedSlotY, 1);
  RunOutTimedChoice(p, "timed choice loaded", "promise after loading");
  p.Click(kStoryX, kStoryY, 1);
  p.Click(kStoryX, kStoryY);
  p.Click(kStoryX, kAnswerY[1]);
  p.Wait(30);
  p.Mark("next time");
  for (int i = 0; i < kClicksToTheEnd; ++i) p.Click(kStoryX, kAboveY);
  p.Move(kOffX, kOffY, 40);
  p.Mark("title at the second end");
  p.Key("Escape", 1);
  p.Wait(100);
  p.Mark("after quitting");
  return p;
}

}  // namespace demo
