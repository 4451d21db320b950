// The product game's chart hooks: the seven script functions as the script
// machine calls them, the new-game hook and its game mouse switch, the chart
// state in save record EXT1 and the start-up check of that record.
#include <gtest/gtest.h>

#include "base/encoding.h"
#include "host/text_codec.h"
#include "parts/game_mouse.h"
#include "product/chart_names.h"
#include "chart_game_fixture.h"

namespace {

using namespace chartgame;

// Each test writes a small game into the harness folder, starts it, and then acts as the script
// machine would, calling functions by number and reading the answers back from script variables or
// from the chart progress. The files have to be written before Start, and Start has to run before
// the other helpers, since they all go through the pointer it sets. The later tests drive the
// new-game hook and the save record hooks directly on the same game object.
class GameChartTest : public ::testing::Test {
 protected:
  CGame& Start() {
    game = &h.Start();
    return *game;
  }
  void Call(Function f, std::vector<int32_t> args) {
    game->UserFunction(int32_t(f), int32_t(args.size()), args.empty() ? nullptr : args.data());
  }
  int32_t Get(const char* name) { return game->GetVariable(Var(name)); }
  CChartProgress& Progress() { return game->GetChartMap()->GetProgress(); }

  testsupport::GameHarness h;
  CGame* game = nullptr;
};

TEST(ChartNames, TheShiftJisNamesReadAsWritten) {
  struct Case {
    const char* bytes;
    const char* readable;
  };
  const Case cases[] = {{kSlotOnOffName, "スロット・ＯＮＯＦＦ"},  {kSlotCompleteName, "スロット・コンプリート"},
                        {kSlotEventName, "スロット・ＥＶＥＮＴ"},  {kCurrentPlaceName, "現在地"},
                        {kCatFlagName, "ねこ専用フラグ"},           {kCompTotalName, "コンプ・ＭＡＰＴＯＴＡＬ"},
                        {kCompMapNames[0], "コンプ・ＭＡＰ１"},      {kCompMapNames[8], "コンプ・ＭＡＰ９"},
                        {kSeenReserveName, "見た予約"},             {kLastChosenName, "最終選択地"},
                        {kSlotNumberName, "スロット番号"},          {kShownMapName, "今表示しているマップ"},
                        {kMapOnNames[0], "ＯＮ・チャートマップ１"}, {kMapOnNames[7], "ＯＮ・チャートマップ８"},
                        {kMapOpen9Name, "ＯＰＥＮ・チャートマップ９"}};
  for (const Case& c : cases) EXPECT_EQ(host::ToUtf8(c.bytes), c.readable);
}

TEST_F(GameChartTest, TheChartFunctionsReachTheProgress) {
  WriteChartGame(h.Folder());
  Start();
  ASSERT_NE(game->GetChartMap(), nullptr);
  EXPECT_TRUE(h.BoxLines().empty());
  struct Step {
    Function f;
    std::vector<int32_t> args;
    const char* variable;  // null: the call sets no variable
    int32_t value;
  };
  // The steps share one game, so their order matters: each answer depends on the marks left by
  // earlier steps. Node 1001 has its event answer after sub-slot 1, but is complete only once
  // sub-slots 2 and 3 are seen too.
  const Step steps[] = {
      {kSlotEvent, {1001}, kSlotEventName, 0},
      {kMita, {1001}, nullptr, 0},  // one argument: sub-slot 1
      {kSlotEvent, {1001}, kSlotEventName, 1},
      {kSlotComplete, {1001}, kSlotCompleteName, 0},
      {kMita, {1001, 2}, nullptr, 0},
      {kMita, {1001, 3}, nullptr, 0},
      {kSlotComplete, {1001}, kSlotCompleteName, 1},
      {kSlotOnOff, {1003}, kSlotOnOffName, 1},
      {kEraberu, {1003, 0}, nullptr, 0},
      {kSlotOnOff, {1003}, kSlotOnOffName, 0},
      {kEraberu, {1003}, nullptr, 0},  // one argument: on
      {kSlotOnOff, {1003}, kSlotOnOffName, 1},
      {kGenzaichi, {1002}, kCurrentPlaceName, 1002},
      {kSlotComplete, {1002}, kSlotCompleteName, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(kFunctionNames[s.f]);
    Call(s.f, s.args);
    if (s.variable) {
      EXPECT_EQ(Get(s.variable), s.value);
    }
  }
  EXPECT_EQ(Progress().GetCurrentNode(), 1002);
  // Setting the current place did more than fill its variable: it completed node 1002 without a
  // kMita call, set the slot number and wrote the node's slot file, in the folder of chart 1002 /
  // 1000 = 1.
  EXPECT_EQ(Get(kSlotNumberName), 1002);
  EXPECT_TRUE(h.Folder().Exists("sav/tavrel/chart1/slot1002.dat"));
  // Four of the six sub-slots of chart 1 are seen.
  EXPECT_EQ(Get(kCompMapNames[0]), 66);
  game->SetVariable(Var(kSeenReserveName), 1004);
  Call(kCheckAllComp, {});
  // The reserved node 1004 now counts as seen, and the reservation is cleared. Percentages are
  // cut, not rounded: 4 * 100 / 6 gives 66 and 5 * 100 / 6 gives 83.
  EXPECT_EQ(Get(kCompMapNames[0]), 83);
  EXPECT_EQ(Get(kSeenReserveName), 0);
}

TEST_F(GameChartTest, IdsOfNoChartPassThroughEveryFunction) {
  WriteChartGame(h.Folder());
  Start();
  Call(kMita, {1001});
  // The ids lie on both sides of the valid range; 10000 is the first past the 10000 choice bytes,
  // and 999 falls below chart 1.
  for (int32_t id : {-1, 0, 999, 10000, 99999}) {
    SCOPED_TRACE(id);
    for (int f = kMita; f <= kCheckAllComp; ++f) Call(Function(f), {id, 0});
    Call(kMita, {id});
    EXPECT_EQ(Get(kSlotOnOffName), 0);
    EXPECT_EQ(Get(kSlotCompleteName), 0);
    EXPECT_EQ(Get(kSlotEventName), 0);
    // The place variable takes even an id of no chart, while the current node checked below stays
    // at 1001.
    EXPECT_EQ(Get(kCurrentPlaceName), id);
  }
  // No call with no arguments reads past them either.
  for (int f = kMita; f <= kCheckAllComp; ++f) Call(Function(f), {});
  EXPECT_EQ(Progress().GetCurrentNode(), 1001);
  EXPECT_EQ(Progress().GetSeenCount(1), 1);
  EXPECT_EQ(Progress().IsSeen(0), 0);
}

TEST_F(GameChartTest, AbsentNamesAreNeverCalled) {
  WriteChartGame(h.Folder());
  // Only "slotevent" is in the table, at number 0.
  h.Folder().Write("spt/function.xtx", testsupport::XtxFromPairs({{"slotevent", "0"}}));
  // The replaced table must be in place before the start. The calls below skip the Call helper
  // because it sends enum values, which this table no longer matches.
  Start();
  const int32_t args[] = {1001};
  game->UserFunction(0, 1, args);
  EXPECT_EQ(Get(kSlotEventName), 0);
  game->UserFunction(-1, 1, args);  // the number an absent name would have
  game->UserFunction(1, 1, args);
  EXPECT_EQ(Progress().IsSeen(1001), 0);
}

TEST_F(GameChartTest, ANewGameForgetsThePlayButNotTheSeenMarks) {
  WriteChartGame(h.Folder());
  Start();
  Call(kMita, {1004});
  Call(kEraberu, {1003, 0});
  Progress().SetLastChoice(1001, 2);
  Progress().MarkLinkTaken(1001, 1);
  game->NewGame(0, 0, -1, 0);
  EXPECT_EQ(Progress().IsSeen(1004), 1);
  EXPECT_EQ(Progress().IsLinkTaken(1001, 1), 1);
  // Node 1003 was switched off above, so being on again shows the reset; seen nodes and taken
  // links outlive it.
  EXPECT_EQ(Progress().IsNodeOn(1003), 1);
  EXPECT_EQ(Progress().GetLastChoice(1001), 0);
}

TEST_F(GameChartTest, TheCatFlagGivesTheGameMouseItsAfterImages) {
  WriteChartGame(h.Folder());
  Start();
  ASSERT_NE(game->GetGameMouse(), nullptr);
  struct Case {
    int32_t flag, mode;
  };
  // Only the low ten bits of the flag count: 1552 and -496 both leave 528 under a mask of 1023. A
  // plain remainder would keep -496 negative and miss the match.
  for (const Case& c : {Case{528, CGameMouse::kAfterImages}, Case{528 + 1024, CGameMouse::kAfterImages},
                        Case{529, CGameMouse::kNone}, Case{0, CGameMouse::kNone}, Case{-1024 + 528, CGameMouse::kAfterImages}}) {
    SCOPED_TRACE(c.flag);
    // Starting from a third mode proves that the new game sets the mode in both outcomes, kNone
    // included.
    game->GetGameMouse()->SetSpecialMode(CGameMouse::kSparks);
    game->SetVariable(Var(kCatFlagName), c.flag);
    game->NewGame(0, 0, -1, 0);
    EXPECT_EQ(game->GetGameMouse()->GetSpecialMode(), c.mode);
  }
}

TEST_F(GameChartTest, SaveRecordExt1CarriesThePlaysChartState) {
  WriteChartGame(h.Folder());
  Start();
  Call(kEraberu, {1003, 0});
  Progress().SetLastChoice(1002, 1);
  // The state takes 320 words of node-off bits, 1280 bytes, then 10000 choice bytes, together
  // 11280. The 16 bytes after it are a guard.
  std::vector<uint8_t> payload(11280 + 16, 0xAB);
  game->SaveExtensionBlock(payload.data(), 1);  // another record: untouched
  EXPECT_EQ(payload[0], 0xAB);
  game->SaveExtensionBlock(payload.data(), 0);
  // Node 1003 is bit 11 of word 31, which starts at byte 124. Stored low byte first, that is bit 3
  // of byte 125, or 0x08.
  EXPECT_EQ(payload[1003 / 32 * 4 + 1], 0x08);
  EXPECT_EQ(payload[1280 + 1002], 1);
  EXPECT_EQ(payload[11280], 0xAB);  // nothing past the configured size
  // The state in memory is reset first, so the values checked after loading can only come from the
  // payload.
  game->NewGame(0, 0, -1, 0);
  EXPECT_EQ(Progress().IsNodeOn(1003), 1);
  game->LoadExtensionBlock(payload.data(), 0);
  EXPECT_EQ(Progress().IsNodeOn(1003), 0);
  EXPECT_EQ(Progress().GetLastChoice(1002), 1);
}

TEST_F(GameChartTest, ARecordTooSmallForTheChartIsReportedAndNeverOverrun) {
  // The first round configures no extension record, the second one of 1000 bytes, well short of
  // the 11280 needed.
  for (const Keys& keys : {Keys{}, Keys{{"extSaveDataNumber", "1"}, {"extSaveDataSize1", "1000"}}}) {
    WriteChartGame(h.Folder(), {}, keys);
    Start();
    const std::vector<std::string> lines = h.BoxLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::string("WARNING: ") + enc::GetBuiltInTexts().chartNeedsExtension);
    if (!keys.empty()) {
      std::vector<uint8_t> payload(1000 + 4, 0xAB);
      game->SaveExtensionBlock(payload.data(), 0);
      EXPECT_EQ(payload[1000], 0xAB);
    }
    h.Stop();
    // The boxes are emptied between rounds so that the count of exactly one warning holds for each
    // start.
    h.Boxes().boxes.clear();
  }
  // A game whose charts hold no node has nothing to keep and is not warned.
  testsupport::WriteMinimalGameFiles(h.Folder());
  testsupport::WriteCharts(h.Folder(), {});
  Start();
  EXPECT_TRUE(h.BoxLines().empty());
}

}  // namespace
