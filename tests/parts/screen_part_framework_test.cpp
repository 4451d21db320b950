// The work-picture pool, the system-picture cache, the screen-part base and
// the animation counter.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "host/scripted_input.h"
#include "parts/anime_counter.h"
#include "parts/screen_part.h"
#include "parts/system_picture_cache.h"
#include "parts/work_picture_pool.h"
#include "support/dwq_writer.h"
#include "support/game_folder_fixture.h"

namespace {

// Checks four screen-drawing helpers on a 64x48 screen, mostly through return values, pixels and
// screen checksums. The screen buffer, its update rectangles and the registered picture cache are
// global, so each test that draws makes its own buffer first and reaches it through
// GetScreenPixels. The pool tests follow one cycle: reserve a slot, save what lies under it, paint
// over it, restore. The screen part runs the same cycle through its own slot numbers. The cache
// tests read pictures from a temporary game folder, and the counter tests need neither screen nor
// files.
constexpr int kW = 64, kH = 48;

uint64_t ScreenChecksum() { return host::ScreenChecksum(GetScreenPixels(), kW, kH); }

void FillScreenPattern() {
  uint32_t* p = GetScreenPixels();
  // The multiplier is odd, so the low 24 bits differ for each of the 3072 pixels. A restore that
  // shifts or misses pixels therefore changes the picture. Pixel 0 is black.
  for (int i = 0; i < kW * kH; ++i) p[i] = uint32_t(i * 2654435761u) & 0x00FFFFFF;
}

void PaintRect(int x, int y, int w, int h, uint32_t colour) {
  uint32_t* p = GetScreenPixels();
  for (int row = y; row < y + h; ++row)
    for (int col = x; col < x + w; ++col)
      if (row >= 0 && row < kH && col >= 0 && col < kW) p[row * kW + col] = colour;
}

class WorkPicturePoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_ = std::make_unique<CScreenBuffer>(kW, kH);
    // The buffer has to exist before its pixels are filled. The pool is a member, so it is built
    // before SetUp makes the screen and destroyed before the screen goes.
    FillScreenPattern();
    ResetUpdateRects();
  }
  std::unique_ptr<CScreenBuffer> screen_;
  CWorkPicturePool pool_;
};

TEST_F(WorkPicturePoolTest, PartsMovingOverTheScreenLeaveItAsItWas) {
  const uint64_t before = ScreenChecksum();
  ASSERT_EQ(pool_.Reserve(0, 16, 16), 1);
  ASSERT_EQ(pool_.Reserve(2, 24, 8), 1);
  // Three frames: each saves under the parts, draws them, and the next frame
  // restores first. One part hangs over the right and bottom edges.
  const int positions[3][4] = {{4, 4, 10, 30}, {50, 40, 0, 0}, {-5, -3, 45, 44}};
  for (const auto& pos : positions) {
    // On the first round nothing is saved yet, and the call must leave the screen alone.
    pool_.RestoreAll();
    EXPECT_EQ(ScreenChecksum(), before);
    // Both saves come before any painting; a save made after it would store the part's own pixels
    // as background.
    ASSERT_EQ(pool_.Save(0, pos[0], pos[1]), 1);
    ASSERT_EQ(pool_.Save(2, pos[2], pos[3]), 1);
    PaintRect(pos[0], pos[1], 16, 16, 0xFF0000);
    PaintRect(pos[2], pos[3], 24, 8, 0x00FF00);
    EXPECT_NE(ScreenChecksum(), before);
  }
  // Emptied so that the count below covers the last RestoreAll alone: one rectangle for each of
  // the two saved slots, even though both parts hang over an edge.
  ResetUpdateRects();
  pool_.RestoreAll();
  EXPECT_EQ(ScreenChecksum(), before);
  EXPECT_EQ(GetUpdateRectCount(), 2);
}

TEST_F(WorkPicturePoolTest, LargePictureIsKeptForASmallerSize) {
  ASSERT_EQ(pool_.Reserve(3, 64, 64), 1);
  // The second Reserve sets the size in use, whatever larger picture the slot already holds. Only
  // 32x16 pixels come back, so x = 32 in row 0 and x = 0 in row 16 keep the paint.
  ASSERT_EQ(pool_.Reserve(3, 32, 16), 1);
  ASSERT_EQ(pool_.Save(3, 0, 0), 1);
  PaintRect(0, 0, kW, kH, 0x123456);
  ResetUpdateRects();
  ASSERT_EQ(pool_.Restore(3), 1);
  int x, y, w, h;
  ASSERT_EQ(GetUpdateRect(0, x, y, w, h), 1);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 16);
  EXPECT_NE(GetScreenPixels()[0], 0x123456u);
  EXPECT_EQ(GetScreenPixels()[32], 0x123456u);
  EXPECT_EQ(GetScreenPixels()[16 * kW], 0x123456u);
}

TEST_F(WorkPicturePoolTest, EmptyUnsavedAndDiscardedSlotsDrawNothing) {
  EXPECT_EQ(pool_.Reserve(-1, 8, 8), 0);
  EXPECT_EQ(pool_.Reserve(32, 8, 8), 0);
  EXPECT_EQ(pool_.Save(5, 0, 0), 0);   // never reserved
  EXPECT_EQ(pool_.Reserve(5, 0, 8), 0);  // no picture of no size
  EXPECT_EQ(pool_.Save(5, 0, 0), 0);
  ASSERT_EQ(pool_.Reserve(6, 8, 8), 1);
  EXPECT_EQ(pool_.Restore(6), 0);  // not saved
  ASSERT_EQ(pool_.Save(6, 0, 0), 1);
  // Slot 6 holds a valid save at this point. Discarding drops it, so the paint below must survive
  // RestoreAll.
  pool_.DiscardAll();
  PaintRect(0, 0, 8, 8, 0xABCDEF);
  const uint64_t painted = ScreenChecksum();
  pool_.RestoreAll();
  EXPECT_EQ(ScreenChecksum(), painted);
  // The rectangles were last reset in SetUp, so zero also covers the refused calls and the
  // successful Save above.
  EXPECT_EQ(GetUpdateRectCount(), 0);
}

TEST(ScreenPartTest, SlotsMapOntoThePoolAndSettingsNeedAHolder) {
  CScreenBuffer screen(kW, kH);
  FillScreenPattern();
  const uint64_t before = ScreenChecksum();
  CWorkPicturePool pool;
  // First pool slot 4, two slots: piece 0 is pool slot 4 and piece 1 is pool slot 5.
  CScreenPart part(&pool, 4, 2);
  EXPECT_EQ(part.SetSlotSize(10, 12, 1), 1);
  EXPECT_EQ(part.SetSlotSize(10, 12, 2), 0);  // past the part's slots
  EXPECT_EQ(part.GetSlotWidth(1), 10);
  EXPECT_EQ(part.GetSlotHeight(1), 12);
  EXPECT_EQ(part.SaveUnder(3, 3, 1), 1);
  PaintRect(3, 3, 10, 12, 0);
  EXPECT_EQ(pool.Restore(4), 0);  // the part's piece 1 is pool slot 5
  EXPECT_EQ(pool.Restore(5), 1);
  EXPECT_EQ(ScreenChecksum(), before);
  int32_t value = 7;
  const char* text = nullptr;
  EXPECT_EQ(part.GetConfigInt(&value, "x"), 0);
  EXPECT_EQ(part.GetConfigString(&text, "x"), 0);
  // A failed read leaves the caller's value as it was, so a default can be set beforehand.
  EXPECT_EQ(value, 7);
  // Piece 1 is still in range with three slots, yet its width drops from 10 to 0: changing the
  // count clears the sizes.
  part.SetSlotCount(3);
  EXPECT_EQ(part.GetSlotWidth(1), 0);
}

TEST(SystemPictureCacheTest, LoadsOnceByExactNameAndCutsLongNames) {
  testsupport::TempGameFolder folder;
  testsupport::DwqPicture dwq;
  dwq.width = 2;
  dwq.height = 1;
  dwq.pixels = {0x112233, 0x445566};
  const std::string longName(34, 'a');
  folder.Write("dwq/sys/cursor.dwq", testsupport::WriteDwq(dwq));
  folder.Write("dwq/sys/" + longName.substr(0, 30) + ".dwq", testsupport::WriteDwq(dwq));

  EXPECT_EQ(FindSystemPicture("cursor"), nullptr);  // no global cache yet
  {
    CSystemPictureCache cache;
    SetGlobalSystemPictureCache(&cache);
    // A null name still gives a picture, and it takes up an entry of its own.
    CPicture* error = cache.Find(nullptr);
    ASSERT_NE(error, nullptr);
    CPicture* cursor = FindSystemPicture("cursor");
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(cursor->IsLoaded());
    EXPECT_EQ(cursor->GetWidth(), 2);
    EXPECT_EQ(cache.Find("cursor"), cursor);
    CPicture* other = cache.Find("missing");  // a missing file gives an empty picture
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, cursor);
    EXPECT_FALSE(other->IsLoaded());
    CPicture* cut = cache.Find(longName.c_str());
    ASSERT_NE(cut, nullptr);
    EXPECT_TRUE(cut->IsLoaded());
    // The same long name finds the stored cut entry instead of adding another.
    EXPECT_EQ(cache.Find(longName.c_str()), cut);
    EXPECT_EQ(cache.Find(longName.substr(0, 30).c_str()), cut);
    EXPECT_NE(cache.Find(longName.substr(0, 29).c_str()), cut);
    // The five entries are the null name, cursor, missing, the 30-letter cut name and the
    // 29-letter name, which has no file. Failed loads are stored too; repeated lookups add
    // nothing.
    EXPECT_EQ(cache.GetCount(), 5);
    // The cache grows past its first 200 entries without losing any.
    for (int i = 0; i < 250; ++i) cache.Find(("n" + std::to_string(i)).c_str());
    // The same pointer after growth means callers can hold on to a picture while entries are
    // added.
    EXPECT_EQ(cache.Find("cursor"), cursor);
    EXPECT_EQ(cache.GetCount(), 255);
  }
  EXPECT_EQ(FindSystemPicture("cursor"), nullptr);  // the cache took itself away
}

TEST(SystemPictureCacheTest, ABrokenPictureShowsTheLoadBoxOnceAndAMissingOneNone) {
  testsupport::TempGameFolder folder;
  folder.Write("dwq/sys/broken.dwq", std::string(80, 'x'));
  // Must be in place before the first Find, which is when the load box appears.
  testsupport::RecordedBoxes boxes;
  CSystemPictureCache cache;
  CPicture* broken = cache.Find("broken");
  ASSERT_NE(broken, nullptr);
  EXPECT_FALSE(broken->IsLoaded());
  // The failed entry is found again without a second load, which keeps the box count at one.
  EXPECT_EQ(cache.Find("broken"), broken);
  cache.Find("missing");
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "sys\\broken");
  EXPECT_EQ(boxes.boxes[0].caption, "SystemCommand LOADDWQ ERROR");
}

struct CounterCase {
  int type, count, framesPerPattern;
  std::vector<int> patterns;  // after each Calc(1), starting from frame 0
};

TEST(AnimeCounterTest, PatternSequences) {
  // Type 0 loops: with 3 patterns of 2 frames, frame 6 is back at pattern 0. Type 2 stays on the
  // last pattern. Type 3 swings back and forth without doubling the end patterns, so 4 patterns
  // repeat after 6 steps, or 12 frames. Type 4 makes that swing once and rests on 0. A single
  // pattern leaves type 3 nothing to swing over, and it stays on 0.
  const CounterCase cases[] = {
      {0, 3, 2, {0, 0, 1, 1, 2, 2, 0, 0, 1}},
      {2, 3, 1, {0, 1, 2, 2, 2, 2}},
      {3, 4, 2, {0, 0, 1, 1, 2, 2, 3, 3, 2, 2, 1, 1, 0, 0, 1}},
      {4, 4, 2, {0, 0, 1, 1, 2, 2, 3, 3, 2, 2, 1, 1, 0, 0, 0, 0}},
      {3, 1, 3, {0, 0, 0, 0, 0}},
      {1, 2, 0, {0, 1, 0, 1}},  // frames per pattern 0 counts as 1
  };
  for (const CounterCase& c : cases) {
    CAnimeCounter counter;
    counter.Set(c.type, c.count, c.framesPerPattern);
    counter.SetCount(0);
    counter.Calc(0);
    std::vector<int> seen;
    for (size_t i = 0; i < c.patterns.size(); ++i) {
      // Read before the step, so entry i is the pattern at frame i.
      seen.push_back(counter.GetPattern());
      counter.Calc(1);
    }
    EXPECT_EQ(seen, c.patterns) << "type " << c.type << " count " << c.count;
  }
}

TEST(AnimeCounterTest, NewCounterAndCrossFadePercent) {
  CAnimeCounter fresh;
  EXPECT_EQ(fresh.GetPattern(), 0);
  EXPECT_EQ(fresh.GetNextPattern(), 0);
  EXPECT_EQ(fresh.GetPercent(), 100);

  CAnimeCounter fade;
  fade.Set(5, 3, 4);
  // With 4 frames per pattern the percentage falls by 25 a frame. Frame 4 starts pattern 1 at 100
  // again, and the next pattern becomes 2.
  const int expectPercent[] = {100, 75, 50, 25, 100};
  const int expectNext[] = {1, 1, 1, 1, 2};
  for (int i = 0; i < 5; ++i) {
    fade.SetCount(i);
    // A step of 0 works out the state for the count just set without moving it on.
    fade.Calc(0);
    EXPECT_EQ(fade.GetPercent(), expectPercent[i]);
    EXPECT_EQ(fade.GetNextPattern(), expectNext[i]);
  }
  // 11 / 4 = 2, the last frame of the last of the three patterns.
  fade.SetCount(11);
  fade.Calc(0);
  EXPECT_EQ(fade.GetPattern(), 2);
  EXPECT_EQ(fade.GetNextPattern(), 0);  // loops round for the fade into the first
}

}  // namespace
