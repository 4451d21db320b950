// The cursor animation frame by frame for its eight types, its two ways of
// rounding the cross-fade share, and the pieces of the screen kit that count
// clicks and hovers and lay out paged grids.
#include <gtest/gtest.h>

#include <vector>

#include "input_driver.h"
#include "text/config_file.h"
#include "text/key_family.h"
#include "ui/click_countdown.h"
#include "ui/cursor_animation.h"
#include "ui/hover_tracker.h"
#include "ui/paged_grid.h"

namespace {

// Three parallel lists with one entry for each recorded frame, so a test can compare just the
// column it cares about with a literal list.
struct Frames {
  std::vector<int32_t> frame, next, percent;
};

// Frame, next frame and percent of the first n frames, computed before
// each advance (as the save slots count).
Frames Record(CCursorAnimation& a, int n) {
  Frames f;
  for (int i = 0; i < n; ++i) {
    // UpdateFrame has to come before the getters and Advance after them, so that entry 0 shows the
    // state at counter 0. With the order turned round, each expected list below would be off by
    // one.
    a.UpdateFrame();
    f.frame.push_back(a.GetFrame());
    f.next.push_back(a.GetNextFrame());
    f.percent.push_back(a.GetPercent());
    a.Advance();
  }
  return f;
}

// Three patterns at speed 2, so each pattern lasts two entries. Types 1 and 2 part at the seventh
// entry, where one returns to 0 and the other stays on 2. Back and forth runs 0, 1, 2, 1, which is
// eight entries; type 4 needs twelve entries to show that it then rests on 0, where a loop would
// go on to 1. Types 6 and 7 are used in the tests further down.
TEST(CursorAnimation, TheEightTypesLoopOrStopPlainOrBackAndForth) {
  struct Case {
    int32_t type;
    std::vector<int32_t> frames;
  } cases[] = {
      {1, {0, 0, 1, 1, 2, 2, 0, 0, 1, 1}},
      {2, {0, 0, 1, 1, 2, 2, 2, 2, 2, 2}},
      {3, {0, 0, 1, 1, 2, 2, 1, 1, 0, 0}},
      {4, {0, 0, 1, 1, 2, 2, 1, 1, 0, 0, 0, 0}},
      {5, {0, 0, 1, 1, 2, 2, 0, 0, 1, 1}},
      {8, {0, 0, 1, 1, 2, 2, 1, 1, 0, 0, 0, 0}},
      {0, {0, 0, 1, 1, 2, 2, 0, 0, 1, 1}},   // acts as 1
      {12, {0, 0, 1, 1, 2, 2, 0, 0, 1, 1}},  // acts as 5
  };
  for (const Case& c : cases) {
    CCursorAnimation a;
    a.Set(3, 2, c.type);
    // The length of the expected list sets how many frames are recorded, so a case is made longer
    // just by adding entries.
    EXPECT_EQ(Record(a, int(c.frames.size())).frame, c.frames) << "type " << c.type;
  }
}

// The counter stops at the end of the run: 4 patterns x 3 = 12 for the plain type, and 2 x (4 - 1)
// x 3 = 18 for back and forth, which ends on frame 0 again. A hundred advances go well past both.
TEST(CursorAnimation, StoppingTypesHoldTheirLastFrame) {
  CCursorAnimation plain, pingPong;
  plain.Set(4, 3, 6);
  pingPong.Set(4, 3, 8);
  for (int i = 0; i < 100; ++i) plain.Advance(), pingPong.Advance();
  // One update after a hundred advances must be enough, so the frame has to follow from the
  // counter and not from how often it was updated.
  plain.UpdateFrame();
  pingPong.UpdateFrame();
  EXPECT_EQ(plain.GetFrame(), 3);
  EXPECT_EQ(plain.GetNextFrame(), 3);
  EXPECT_EQ(plain.GetCounter(), 12);
  EXPECT_EQ(pingPong.GetFrame(), 0);
  EXPECT_EQ(pingPong.GetCounter(), 18);
}

TEST(CursorAnimation, TheTwoRoundingsOfTheCrossFadeShare) {
  // Speed 3: the slot scheme gives (3 - K mod 3) x 100 / 3, the choice
  // scheme 100 - (K mod 3) x 100 / 3; they part at K mod 3 = 1 and 2.
  CCursorAnimation slot, choice;
  slot.Set(2, 3, 5, CCursorAnimation::kSlot);
  choice.Set(2, 3, 5, CCursorAnimation::kChoice);
  const Frames s = Record(slot, 6);
  // K = 0, 1, 2 give 300 / 3 = 100, 200 / 3 = 66 and 100 / 3 = 33, each cut down to a whole
  // number.
  EXPECT_EQ(s.percent, (std::vector<int32_t>{100, 66, 33, 100, 66, 33}));
  // With two patterns in a loop, frame 0 fades towards 1 and frame 1 back towards 0.
  EXPECT_EQ(s.next, (std::vector<int32_t>{1, 1, 1, 0, 0, 0}));
  std::vector<int32_t> c;
  for (int i = 0; i < 6; ++i) {
    choice.Step();  // the choice screen counts before it computes
    c.push_back(choice.GetPercent());
  }
  // The first Step already brings K to 1, so the list starts at 100 - 33 = 67, then 100 - 66 = 34,
  // and reaches 100 at K = 3.
  EXPECT_EQ(c, (std::vector<int32_t>{67, 34, 100, 67, 34, 100}));
  // Plain types show each frame whole.
  CCursorAnimation cut;
  cut.Set(2, 3, 1);
  EXPECT_EQ(Record(cut, 3).percent, (std::vector<int32_t>{100, 100, 100}));
}

// Back and forth over n patterns has 2 x (n - 1) places, which is 0 for a single pattern, so no
// step may divide by that length. The first animation keeps its counter at 0 even though Record
// advances it; the choice scheme still counts, and at K = 1 with speed 2 its share is 100 - 100 /
// 2 = 50, a fade from pattern 0 to itself.
TEST(CursorAnimation, OnePatternStandsStillExceptInTheChoiceScheme) {
  CCursorAnimation slot, choice;
  slot.Set(1, 2, 7);
  choice.Set(1, 2, 7, CCursorAnimation::kChoice);  // back and forth over one pattern
  const Frames s = Record(slot, 3);
  EXPECT_EQ(s.frame, (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(s.percent, (std::vector<int32_t>{100, 100, 100}));
  EXPECT_EQ(slot.GetCounter(), 0);
  choice.Step();
  EXPECT_EQ(choice.GetFrame(), 0);
  EXPECT_EQ(choice.GetNextFrame(), 0);
  EXPECT_EQ(choice.GetPercent(), 50);
}

// Three patterns at speed 1 make a round of four places, 0, 1, 2, 1. Step counts first, so the
// list begins at place 1; place 3 folds to frame 1 and place 4 is frame 0 again. The next frame is
// the one a place further on, hence 1 after 0 at the turn.
TEST(CursorAnimation, TheChoiceSchemeFoldsBackAndForth) {
  CCursorAnimation a;
  a.Set(3, 1, 7, CCursorAnimation::kChoice);
  std::vector<int32_t> frames, nexts;
  for (int i = 0; i < 5; ++i) {
    a.Step();
    frames.push_back(a.GetFrame());
    nexts.push_back(a.GetNextFrame());
  }
  EXPECT_EQ(frames, (std::vector<int32_t>{1, 2, 1, 0, 1}));
  EXPECT_EQ(nexts, (std::vector<int32_t>{2, 1, 0, 1, 2}));
}

// ---- Screen kit ----

TEST(ScreenKit, KeyFamiliesDefaultToThePreviousEntry) {
  auto table = uitest::TableOf({{"filenameBG1", "one"}, {"filenameBG3", "three"}, {"areaX2", "50"}, {"areaX4", "-5"}});
  CConfigFile config;
  config.SetTable(table.get());
  // The arguments after the pattern are the first number and how many to read. Numbers 2 and 4
  // have no key and repeat the entry before them.
  EXPECT_EQ(ReadStringFamily(config, "filenameBG%d", 1, 4, "none"),
            (std::vector<std::string>{"one", "one", "three", "three"}));
  // Number 0 has no key and nothing before it, so it takes the given default.
  EXPECT_EQ(ReadStringFamily(config, "filenameBG%d", 0, 2, "none"), (std::vector<std::string>{"none", "one"}));
  EXPECT_EQ(ReadIntFamily(config, "areaX%d", 1, 5, 7), (std::vector<int32_t>{7, 50, 50, -5, -5}));
  // A negative count gives an empty list.
  EXPECT_TRUE(ReadIntFamily(config, "areaX%d", 1, -3, 0).empty());
}

// The phase is 1 as soon as a cell is started and grows by one with each tick; it is 0 for a cell
// that was not clicked. Tick is told the length on each call and returns 1 on the tick that
// reaches it, here the third, after which the phase still reads 4.
TEST(ScreenKit, TheClickCountdownRunsItsFramesAndGivesThePhase) {
  CClickCountdown click;
  EXPECT_EQ(click.Tick(3), 0);  // nothing runs
  click.Start(4);
  EXPECT_EQ(click.PhaseOf(4), 1);
  EXPECT_EQ(click.PhaseOf(5), 0);
  std::vector<int> due;
  for (int i = 0; i < 3; ++i) due.push_back(click.Tick(3));
  EXPECT_EQ(due, (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(click.PhaseOf(4), 4);
  click.Start(CClickCountdown::kPageButtons);
  EXPECT_EQ(click.GetTarget(), -2);
  click.Stop();
  EXPECT_FALSE(click.IsRunning());
}

// Update tells whether the hovered cell changed. The current cell and the one before it both count
// as touched, while leaving for kNone is a change but kNone itself is never a touched cell.
TEST(ScreenKit, TheHoverTrackerKeepsTheCellBefore) {
  CHoverTracker hover;
  hover.Reset();
  EXPECT_TRUE(hover.Update(2));
  EXPECT_FALSE(hover.Update(2));
  EXPECT_TRUE(hover.Update(5));
  EXPECT_EQ(hover.GetPrevious(), 2);
  EXPECT_TRUE(hover.IsTouched(2));
  EXPECT_TRUE(hover.IsTouched(5));
  EXPECT_FALSE(hover.IsTouched(3));
  EXPECT_TRUE(hover.Update(CHoverTracker::kNone));
  EXPECT_FALSE(hover.IsTouched(CHoverTracker::kNone));
}

TEST(ScreenKit, PagedGridsPlaceCellsCountPagesAndHitTest) {
  auto table = uitest::TableOf({{"blockNumberX", "4"}, {"blockNumberY", "3"}, {"printX", "85"}, {"printY", "113"},
                                {"nextX", "166"}, {"nextY", "124"}, {"custom", "1"}, {"dataPrintX6", "7"}});
  CConfigFile config;
  config.SetTable(table.get());
  const CPagedGrid grid(config, {}, {});
  EXPECT_EQ(grid.GetCellsPerPage(), 12);
  // Cell 5 in four columns is column 1, row 1, so it lies one step right and one step down from
  // the first cell.
  EXPECT_EQ(grid.GetCellPosition(5).x, 85 + 166);
  EXPECT_EQ(grid.GetCellPosition(5).y, 113 + 124);
  struct Pages {
    int32_t items, pages;
  } pages[] = {{0, 1}, {1, 1}, {12, 1}, {13, 2}, {120, 10}};
  // An empty list still has one page, and a thirteenth item opens a second page of twelve.
  for (const Pages& p : pages) EXPECT_EQ(grid.PageCount(p.items), p.pages) << p.items;
  // 2 pages x 12 cells + 3 = 27.
  EXPECT_EQ(grid.ItemOf(2, 3), 27);
  // The last pixel inside cell 1, whose 132 x 100 area starts at x = 251 and y = 113. The next
  // check takes the first pixel right of cell 0, which lies in the gap before cell 1 and hits
  // nothing.
  EXPECT_EQ(grid.HitTest({85 + 166 + 131, 113 + 99}, 132, 100), 1);
  EXPECT_EQ(grid.HitTest({85 + 132, 113}, 132, 100), -1);

  CPagedGrid::Keys keys;
  keys.customFlag = "custom";
  keys.customX = "dataPrintX%d";
  keys.customY = "dataPrintY%d";
  const CPagedGrid custom(config, keys, {});
  // The custom keys count from 1, so dataPrintX6 belongs to cell 5. Unlike the key families above,
  // a missing key does not repeat the cell before.
  EXPECT_EQ(custom.GetCellPosition(5).x, 7);
  EXPECT_EQ(custom.GetCellPosition(5).y, 113 + 124);  // a missing key keeps the grid's place
  EXPECT_EQ(custom.GetCellPosition(4).x, 85);

  auto huge = uitest::TableOf({{"blockNumberX", "100000"}, {"blockNumberY", "-4"}});
  config.SetTable(huge.get());
  const CPagedGrid held(config, {}, {});
  // Column and row counts are held between 1 and kMaxCells.
  EXPECT_EQ(held.GetColumns(), CPagedGrid::kMaxCells);
  EXPECT_EQ(held.GetRows(), 1);
  EXPECT_TRUE(IsPageControlBack(0));
  // The page control's value 0 means back, a value v above 0 means page v - 1, and -1 stays -1 for
  // no page.
  EXPECT_EQ(PageOfPageControl(3), 2);
  EXPECT_EQ(PageOfPageControl(-1), -1);
}

}  // namespace
