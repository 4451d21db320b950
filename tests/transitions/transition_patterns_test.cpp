// The transition-pattern set as the transition effect makes it: which class
// every number draws with, the invariant that every pattern starts with the
// old picture whole and ends with the new one without touching anything past
// the screen, how pictures and offsets are accepted, the row random table,
// and the row copy of the span-mask patterns from hand-written records.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/random.h"
#include "transitions/blit_patterns.h"
#include "transitions/pixel_patterns.h"
#include "transitions/row_patterns.h"
#include "transitions/span_shapes.h"
#include "transitions/shatter_pattern.h"
#include "transitions/span_mask_pattern.h"
#include "transitions/star_shapes.h"
#include "transitions/transition_pattern_set.h"
#include "graphics/picture.h"
#include "support/pattern_stage.h"

namespace {

using testsupport::kNewTag;
using testsupport::kOldTag;
using testsupport::MakeIndexedPicture;
using testsupport::PatternStage;

const std::type_info& ClassOf(int n) {
  static const std::type_info* const kClasses[kPatternCount] = {
      &typeid(CCrossFadePattern), &typeid(CCurtainPattern), &typeid(CRowCurtainPattern),
      &typeid(CInterlacePattern), &typeid(CDiagonalSlidePattern), &typeid(CDiagonalPushPattern),
      &typeid(CCirclePattern), &typeid(CCirclePattern), &typeid(CSplitCirclePattern), &typeid(CClockPattern),
      &typeid(CSlideInPattern), &typeid(CSlideInPattern), &typeid(CSlideInPattern), &typeid(CSlideInPattern),
      &typeid(CSlideInPattern), &typeid(CSlideInPattern), &typeid(CSlideInPattern), &typeid(CSlideInPattern),
      &typeid(CDoorPattern), &typeid(CDoorPattern), &typeid(CDoorPattern), &typeid(CDoorPattern),
      &typeid(CSmearPattern), &typeid(CBouncePattern), &typeid(CRandomRowWipePattern),
      &typeid(CRandomRowWipePattern), &typeid(CWavePattern), &typeid(CWavePattern),
      &typeid(CStarPattern), &typeid(CStarPattern), &typeid(CHeartPattern), &typeid(CHeartPattern),
      &typeid(CRotatingStarPattern), &typeid(CRotatingStarPattern), &typeid(CShatterPattern),
      &typeid(CShatterPattern),
      &typeid(CWavyWipePattern), &typeid(CWavyWipePattern), &typeid(CMosaicPattern), &typeid(CRandomRowsPattern),
      &typeid(CAddFadePattern), &typeid(CMirrorRollPattern), &typeid(CFallingRowsPattern),
      &typeid(CFallingRowsPattern), &typeid(CFallingRowsPattern), &typeid(CFallingRowsPattern),
      &typeid(CFallingRowsPattern), &typeid(CFallingRowsPattern), &typeid(CRandomRowWipePattern),
      &typeid(CRandomRowWipePattern), &typeid(CRandomRowWipePattern), &typeid(CRandomRowWipePattern),
      &typeid(CRandomRowWipePattern), &typeid(CRandomRowWipePattern), &typeid(CWavyWipePattern),
      &typeid(CWavyWipePattern), &typeid(CWavyWipePattern), &typeid(CWavyWipePattern), &typeid(CWavyWipePattern),
      &typeid(CWavyWipePattern), &typeid(CMultiplyFadePattern), &typeid(CPushPattern), &typeid(CPushPattern),
      &typeid(CPushPattern), &typeid(CPushPattern), &typeid(CDiagonalWipePattern), &typeid(CDiagonalWipePattern),
      &typeid(CDiagonalWipePattern), &typeid(CDiagonalWipePattern), &typeid(CBandScrollPattern),
      &typeid(CBandScrollPattern), &typeid(CBandScrollPattern), &typeid(CBandScrollPattern),
      &typeid(CBouncePattern), &typeid(CBandScrollPattern), &typeid(CBandScrollPattern),
      &typeid(CBandScrollPattern), &typeid(CBandScrollPattern), &typeid(CRotatingStarPattern),
      &typeid(CRotatingStarPattern),
      &typeid(CZoomThroughPattern), &typeid(CZoomThroughPattern), &typeid(CZoomThroughPattern),
      &typeid(CZoomThroughPattern), &typeid(CZoomBoxPattern), &typeid(CZoomBoxPattern), &typeid(CZoomBoxPattern),
      &typeid(CZoomBoxPattern)};
  return *kClasses[n];
}

// The patterns whose constructor sets the reverse flag.
bool IsReversedByTable(int n) {
  for (int r : {7, 14, 15, 16, 17, 20, 21, 25, 29, 31, 33, 35, 37, 43, 45, 47, 51, 52, 53, 57, 58, 59, 67, 68, 79, 85, 87})
    if (n == r) return true;
  return false;
}

TEST(PatternSet, EveryNumberOfTheTableHasItsClassAndNoOtherNumberHasOne) {
  PatternStage stage;
  for (int n = 0; n < kPatternCount; ++n) {
    CTransitionPattern* pattern = stage.Set().GetPattern(n);
    ASSERT_NE(pattern, nullptr) << n;
    EXPECT_EQ(typeid(*pattern), ClassOf(n)) << n;
  }
  for (int n : {-1, 88, 100, 255, 256, 1000}) EXPECT_EQ(stage.Set().GetPattern(n), nullptr) << n;
}

TEST(PatternSet, NumbersWithoutAPatternDrawNothing) {
  PatternStage stage;
  stage.ClearScreen(0x123456);
  const std::vector<uint32_t> before = stage.ScreenCopy();
  for (int n : {-1, 88, 255, 256, 0x7FFFFFFF}) {
    stage.Draw(n, 5, 10);
    EXPECT_EQ(stage.ScreenCopy(), before) << n;
  }
}

// Every pattern, forward and with its reverse flag turned the other way, on a
// w x h screen, from pictures larger than the screen read at an offset: step
// 0 is the old picture exactly, step = total the new one, and no step writes
// past the screen.
void ExpectEveryPatternToRunFromOldToNew(int w, int h) {
  PatternStage stage(w, h);
  stage.MakePictures(w + 16, h + 12, w + 8, h + 16);
  const PictureOffset oldAt{9, 7}, newAt{8, 16};
  for (int flip = 0; flip < 2; ++flip) {
    for (int n = 0; n < kPatternCount; ++n) {
      CTransitionPattern* pattern = stage.Set().GetPattern(n);
      pattern->SetReverse(IsReversedByTable(n) != (flip == 1));
      for (int total : {1, 2, 7, 10000}) {
        const std::string at = " of pattern " + std::to_string(n) + (flip ? " turned" : "") + " on " +
                               std::to_string(w) + "x" + std::to_string(h);
        stage.ClearScreen(0xFFFFFFFF);
        stage.Draw(n, 0, total, &oldAt, &newAt);
        EXPECT_EQ(stage.DiffersFrom(stage.Old(), oldAt), "") << "step 0 of " << total << at;
        for (int step : {1, total / 2, total - 1}) {
          stage.Draw(n, step, total, &oldAt, &newAt);
          ASSERT_TRUE(stage.GuardsIntact()) << "step " << step << " of " << total << at;
        }
        stage.ClearScreen(0xFFFFFFFF);
        stage.Draw(n, total, total, &oldAt, &newAt);
        EXPECT_EQ(stage.DiffersFrom(stage.New(), newAt), "") << "step " << total << " of " << total << at;
      }
    }
  }
}

TEST(PatternSet, EveryPatternRunsFromTheOldPictureToTheNewOneOnAFullScreen) {
  ExpectEveryPatternToRunFromOldToNew(800, 600);
}

TEST(PatternSet, EveryPatternRunsFromTheOldPictureToTheNewOneOnAnOddScreen) {
  ExpectEveryPatternToRunFromOldToNew(801, 601);
}

TEST(PatternSet, EveryPatternRunsFromTheOldPictureToTheNewOneOnSmallScreens) {
  ExpectEveryPatternToRunFromOldToNew(64, 48);
  ExpectEveryPatternToRunFromOldToNew(37, 23);
}

TEST(PatternSet, StepsAndTotalsOutOfRangeAreHeldToTheEnds) {
  PatternStage stage;
  for (int n : {0, 10, 19, 23, 61, 69, 84}) {
    stage.Draw(n, -5, 10);
    EXPECT_EQ(stage.DiffersFrom(stage.Old()), "") << n;
    stage.Draw(n, 11, 10);
    EXPECT_EQ(stage.DiffersFrom(stage.New()), "") << n;
    stage.Draw(n, 1, 0);  // total 0 counts as 1
    EXPECT_EQ(stage.DiffersFrom(stage.New()), "") << n;
    stage.Draw(n, 0x7FFFFFFF - 1, 0x7FFFFFFF);
    EXPECT_TRUE(stage.GuardsIntact()) << n;
  }
}

// Offsets are moved so that the screen-sized area lies inside the picture; a
// picture smaller than the screen draws nothing.
TEST(PatternSet, OffsetsAreFittedIntoThePictureAndSmallPicturesRefused) {
  struct Case {
    int w, h;
    PictureOffset given;
    bool drawn;
    PictureOffset used;
  } cases[] = {
      {64, 48, {0, 0}, true, {0, 0}},      {80, 60, {5, 4}, true, {5, 4}},
      {80, 60, {30, 20}, true, {16, 12}},  {80, 60, {-3, -9}, true, {0, 0}},
      {80, 60, {-0x7FFFFFFF, 0x7FFFFFFF}, true, {0, 12}},
      {63, 48, {0, 0}, false, {}},         {64, 47, {0, 0}, false, {}},
      {200, 48, {150, 0}, true, {136, 0}},
  };
  for (const Case& c : cases) {
    for (int n : {0, 12, 84}) {  // three ways of preparing: the cross-fade's, the base's, the zoom box's
      PatternStage stage;
      stage.MakePictures(c.w, c.h, 64, 48);
      stage.ClearScreen(0x5A5A5A);
      stage.Draw(n, 0, 4, &c.given, nullptr);
      if (c.drawn)
        EXPECT_EQ(stage.DiffersFrom(stage.Old(), c.used), "") << n << " " << c.w << "x" << c.h;
      else
        EXPECT_EQ(stage.At(10, 10), 0x5A5A5Au) << n << " " << c.w << "x" << c.h;
    }
  }
}

TEST(PatternSet, APatternDrawsNothingWithoutBothPictures) {
  PatternStage stage;
  for (int n = 1; n < kPatternCount; ++n) {
    if (ClassOf(n) == typeid(CCrossFadePattern)) continue;  // it blends the new picture alone
    stage.ClearScreen(0x5A5A5A);
    stage.Set().Draw(n, nullptr, &stage.New(), 2, 4);
    stage.Set().Draw(n, &stage.Old(), nullptr, 2, 4);
    EXPECT_EQ(stage.At(40, 30), 0x5A5A5Au) << n;
  }
}

// Slides, doors, pushes, bounces and bands draw kept 8-bit pictures through
// their palettes: the same screen as the pictures expanded to 32 bits. The
// cross-fade and the zoom box refuse them.
TEST(PatternSet, EightBitPicturesAreDrawnByThePatternsThatAcceptThem) {
  PatternStage stage;
  auto old8 = MakeIndexedPicture(kOldTag, 64, 48, true), new8 = MakeIndexedPicture(kNewTag, 64, 48, true);
  auto old32 = MakeIndexedPicture(kOldTag, 64, 48, false), new32 = MakeIndexedPicture(kNewTag, 64, 48, false);
  ASSERT_TRUE(old8->IsPaletteKept());
  ASSERT_FALSE(old32->IsPaletteKept());
  for (int n : {0, 10, 13, 15, 18, 19, 21, 23, 61, 63, 70, 73, 76, 84, 86}) {
    const bool accepted = n != 0 && n < 84;
    for (int step : {0, 3, 7}) {
      stage.ClearScreen(0x5A5A5A);
      stage.Set().Draw(n, old32.get(), new32.get(), step, 10);
      const std::vector<uint32_t> wide = stage.ScreenCopy();
      stage.ClearScreen(0x5A5A5A);
      stage.Set().Draw(n, old8.get(), new8.get(), step, 10);
      if (accepted)
        EXPECT_EQ(stage.ScreenCopy(), wide) << n << " step " << step;
      else
        EXPECT_EQ(stage.At(20, 20), 0x5A5A5Au) << n;
    }
  }
}

TEST(PatternSet, TheRowRandomTableIsDrawnOnceFromTheGamesGenerator) {
  PatternStage stage;
  base::SeedRandom(77);
  std::vector<int32_t> expected;
  for (int i = 0; i < 2 * 48; ++i) expected.push_back(base::Rand());
  base::SeedRandom(77);
  const int32_t* table = stage.Set().GetRowRandoms();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(std::vector<int32_t>(table, table + 96), expected);
  const uint32_t state = base::RandomState();
  EXPECT_EQ(stage.Set().GetRowRandoms(), table);  // reused, no more draws
  EXPECT_EQ(base::RandomState(), state);
  stage.Set().FillRowRandoms();  // a refill draws the next 96
  EXPECT_NE(std::vector<int32_t>(table, table + 96), expected);
}

// ---- The row copy of the span-mask patterns ----

// A span pattern whose records a test writes, row by row.
class ScriptedSpans : public CSpanMaskPattern {
 public:
  ScriptedSpans(CTransitionPatternSet* set, int runs, int soft, int edge, std::vector<std::vector<int32_t>> rows)
      : CSpanMaskPattern(set), rows_(std::move(rows)) {
    runs_ = runs;
    soft_ = soft;
    edgeWidth_ = edge;
  }
  void BuildSpans(int step, int total) override {
    CSpanMaskPattern::BuildSpans(step, total);
    int32_t* out = Spans();
    for (const auto& row : rows_)
      for (int32_t v : row) *out++ = v;
    lastStep = step;
  }
  int lastStep = -1;

 private:
  std::vector<std::vector<int32_t>> rows_;
};

// Solid pictures on a 16 x 4 screen: old 0x00C86420 everywhere, new 0x00204080.
class SpanCopy : public ::testing::Test {
 protected:
  SpanCopy() : stage(16, 4) {
    old_ = std::make_unique<CPicture>(16, 4, 0);
    new_ = std::make_unique<CPicture>(16, 4, 0);
    std::fill_n(old_->GetPixels(), 64, kOld);
    std::fill_n(new_->GetPixels(), 64, kNew);
  }
  std::vector<uint32_t> Row(int y) const {
    return std::vector<uint32_t>(stage.Screen() + y * 16, stage.Screen() + y * 16 + 16);
  }
  static std::vector<uint32_t> Runs(std::initializer_list<std::pair<int, uint32_t>> runs) {
    std::vector<uint32_t> out;
    for (auto [n, v] : runs) out.insert(out.end(), n, v);
    return out;
  }
  static constexpr uint32_t kOld = 0x00C86420, kNew = 0x00204080;
  PatternStage stage;
  std::unique_ptr<CPicture> old_, new_;
};

TEST_F(SpanCopy, OneCountRowsTakeTheirFirstPixelsFromTheNewPicture) {
  ScriptedSpans p(&stage.Set(), 1, 0, 64, {{0}, {5}, {16}, {99}});
  p.Draw(old_.get(), new_.get(), 3, 8, nullptr, nullptr);
  EXPECT_EQ(p.lastStep, 3);
  EXPECT_EQ(Row(0), Runs({{16, kOld}}));
  EXPECT_EQ(Row(1), Runs({{5, kNew}, {11, kOld}}));
  EXPECT_EQ(Row(2), Runs({{16, kNew}}));
  EXPECT_EQ(Row(3), Runs({{16, kNew}}));  // a count past the row stops at its end
  EXPECT_TRUE(stage.GuardsIntact());
}

TEST_F(SpanCopy, RunRowsAlternateFromTheOldPicture) {
  struct Case {
    int runs;
    std::vector<std::vector<int32_t>> rows;
    std::vector<uint32_t> row0, row3;
  } cases[] = {
      {2, {{4, 12}, {}, {}, {16, 0}}, Runs({{4, kOld}, {12, kNew}}), Runs({{16, kOld}})},
      {3, {{2, 3, 4, 7}, {}, {}, {0, 8, 8, 0}}, Runs({{2, kOld}, {3, kNew}, {4, kOld}, {7, kNew}}),
       Runs({{8, kNew}, {8, kOld}})},
      {6, {{1, 2, 3, 4, 5, 1}, {}, {}, {0, 0, 0, 0, 0, 16}}, Runs({{1, kOld}, {2, kNew}, {3, kOld}, {4, kNew}, {5, kOld}, {1, kNew}}),
       Runs({{16, kNew}})},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<int32_t>> rows = c.rows;
    const size_t per = c.rows[0].size();
    for (auto& r : rows)
      if (r.empty()) r = std::vector<int32_t>(per, 0);
    ScriptedSpans p(&stage.Set(), c.runs, 0, 64, rows);
    p.Draw(old_.get(), new_.get(), 1, 2, nullptr, nullptr);
    EXPECT_EQ(Row(0), c.row0) << c.runs;
    EXPECT_EQ(Row(3), c.row3) << c.runs;
  }
}

TEST_F(SpanCopy, SoftEdgesBlendFromTheStartWeightDownByTheEdgeStep) {
  // Bytes: old (0xC8, 0x64, 0x20), new (0x20, 0x40, 0x80).
  auto blend = [](int wn, int wo) {
    uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
      const int n = (kNew >> shift) & 0xFF, o = (kOld >> shift) & 0xFF;
      out |= uint32_t(std::min((wn * n >> 8) + (wo * o >> 8), 255)) << shift;
    }
    return out;
  };
  struct Case {
    int edge;
    int fall;
  } cases[] = {{64, 4}, {128, 2}, {256, 1}, {0, 64}};  // a width of 0 or less steps by 64
  for (const Case& c : cases) {
    ScriptedSpans p(&stage.Set(), 1, 1, c.edge, {{3, 4, 200, 9}, {0, 0, 0, 16}, {16, 0, 0, 0}, {0, 16, 256, 0}});
    p.Draw(old_.get(), new_.get(), 1, 2, nullptr, nullptr);
    std::vector<uint32_t> row0 = Runs({{3, kNew}});
    for (int i = 0; i < 4; ++i) row0.push_back(blend(200 - i * c.fall, 56 + i * c.fall));
    row0.insert(row0.end(), 9, kOld);
    EXPECT_EQ(Row(0), row0) << c.edge;
    EXPECT_EQ(Row(1), Runs({{16, kOld}}));
    EXPECT_EQ(Row(2), Runs({{16, kNew}}));
    std::vector<uint32_t> row3;
    for (int i = 0; i < 16; ++i) row3.push_back(blend(std::max(256 - i * c.fall, 0), i * c.fall));
    EXPECT_EQ(Row(3), row3) << c.edge;
  }
  // Weights past their ends: the new one stops at 0, the old one keeps
  // rising and the bytes saturate.
  ScriptedSpans p(&stage.Set(), 1, 1, 2, {{0, 16, 256, 0}, {}, {}, {}});
  p.Draw(old_.get(), new_.get(), 1, 2, nullptr, nullptr);
  EXPECT_EQ(stage.At(0, 0), blend(256, 0));
  EXPECT_EQ(stage.At(1, 0), blend(128, 128));
  EXPECT_EQ(stage.At(2, 0), blend(0, 256));
  EXPECT_EQ(stage.At(3, 0), blend(0, 384));
  EXPECT_EQ((stage.At(15, 0) >> 16) & 0xFF, 255u);
}

// A shape that grows with the step: the reverse flag runs it backwards, yet
// step 0 is still the old picture whole and step = total the new one.
TEST_F(SpanCopy, AReversedShapeStillRunsFromOldToNew) {
  class Grow : public CSpanMaskPattern {
   public:
    using CSpanMaskPattern::CSpanMaskPattern;
    void BuildSpans(int step, int total) override {
      for (int y = 0; y < 4; ++y) Spans()[y] = 16 * step / total;
    }
  } p(&stage.Set());
  p.SetReverse(1);
  p.Draw(old_.get(), new_.get(), 0, 4, nullptr, nullptr);
  EXPECT_EQ(Row(2), Runs({{16, kOld}}));
  p.Draw(old_.get(), new_.get(), 1, 4, nullptr, nullptr);
  EXPECT_EQ(Row(2), Runs({{12, kOld}, {4, kNew}}));  // the shape at 3/4, of new over old
  p.Draw(old_.get(), new_.get(), 4, 4, nullptr, nullptr);
  EXPECT_EQ(Row(2), Runs({{16, kNew}}));
}

}  // namespace
