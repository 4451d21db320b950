// The chart progress inside a real game: seen sub-slots, completion
// percentages in the script variables, the current node and the links taken,
// the EXT1 payload, the progress files and the node slot files.
#include "product/chart_progress.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/bytes.h"
#include "base/encoding.h"
#include "core/save_records.h"
#include "host/debug_log.h"
#include "host/game_folder.h"
#include "host/system_info.h"
#include "product/chart_names.h"
#include "product/node_slot_file.h"
#include "support/chart_file_writer.h"
#include "support/game_harness.h"
#include "support/variable_names.h"

namespace {

// These tests run CChartProgress against a game started in a temporary folder. Each writes its
// charts, starts the game, then makes the progress object, which picks up earlier progress files
// as it is made. Marks and node changes go in through its methods; results are read from its
// getters, the script variables, the files under sav/tavrel and the recorded boxes. A second
// progress object on the same game plays the part of the next run, and the clock is fixed so that
// slot files can be compared byte for byte.
const enc::BuiltInTexts& Texts() { return enc::GetBuiltInTexts(); }

using testsupport::ChartNode;
using testsupport::ChartText;

// Looks a script variable's number up by its name, so the tests hold no numbers for the named
// variables.
int32_t Var(const char* name) { return testsupport::SpecialVariableNumber(name); }

host::LocalTime FixedTime() { return {2026, 3, 2, 9, 14, 30, 15, 250}; }

class ChartProgressTest : public ::testing::Test {
 protected:
  // The clock is fixed before the game starts, and the charts are left to each test, which must
  // write them before StartGame.
  void SetUp() override {
    host::SetLocalTimeSource(&FixedTime);
    testsupport::WriteMinimalGameFiles(h.Folder());
  }
  void TearDown() override { host::SetLocalTimeSource(nullptr); }

  // Chart 1: 1001 (3 sub-slots) -> 1002, 1003; 1002 -> 2001; chart 2: 2001.
  void WriteStory() {
    // The sub-slot totals behind the percentages below: chart 1 has 3 + 1 + 1 = 5, chart 2 has 2
    // and chart 9 has 1.
    testsupport::WriteCharts(h.Folder(), {{1, ChartText(1800, {{1001, 3, 300, 100, {1002, 1003}, {"start"}},
                                                              {1002, 1, 300, 400, {2001}, {}},
                                                              {1003, 1, 500, 400, {}, {}}})},
                                         {2, ChartText(1800, {{2001, 2, 300, 100, {}, {}}})},
                                         {9, ChartText(1800, {{9001, 1, 0, 0, {}, {}}})}});
  }
  CCommonGame& StartGame() { return h.Start(); }
  // Reads from the running game, so StartGame must come first.
  int32_t Get(const char* name) { return h.Game().GetVariable(Var(name)); }

  testsupport::GameHarness h;
};

TEST_F(ChartProgressTest, PercentagesShowNoneAndAllOnlyForNoneAndAll) {
  std::vector<ChartNode> nodes;
  // 300 nodes of one sub-slot make a single node worth a third of a percent, which brings out the
  // rounding at both ends.
  for (int32_t n = 0; n < 300; ++n) nodes.push_back({3000 + n, 1, 0, 0, {}, {}});
  testsupport::WriteCharts(h.Folder(), {{3, ChartText(1800, nodes)}});
  CCommonGame& game = StartGame();
  // The second argument is the number of basic charts, those that count toward the total: here
  // charts 1 to 8.
  CChartProgress p(&game, 8, 0);
  struct Step {
    int32_t seen, percent;
  };
  int32_t marked = 0;
  // 1 of 300 is 0.33 % and is raised to 1, while 299 of 300 is 99.67 % and is held at 99. So 0
  // means nothing seen and 100 means everything seen.
  for (const Step& s : {Step{0, 0}, Step{1, 1}, Step{299, 99}, Step{300, 100}}) {
    while (marked < s.seen) p.MarkSeen(3000 + marked++, 1);
    // The names are indexed from 0, so index 2 is chart 3.
    EXPECT_EQ(Get(kCompMapNames[2]), s.percent) << s.seen;
    EXPECT_EQ(Get(kCompTotalName), s.percent) << s.seen;
  }
  // Charts without nodes have no sub-slots and stand at 0 %.
  EXPECT_EQ(p.GetSubSlotTotal(1), 0);
  EXPECT_EQ(Get(kCompMapNames[0]), 0);
  // A total of zero gives 0 instead of a division by zero.
  EXPECT_EQ(CCommonGame::Percent(0, 0), 0);
}

TEST_F(ChartProgressTest, SubSlotsAreSeenOneByOne) {
  WriteStory();
  CChartProgress p(&StartGame(), 8, 0);
  p.MarkSeen(1001, 1);
  p.MarkSeen(1001, 3);
  // Sub-slots count from 1; a number past the node's three is ignored and adds nothing to the
  // count below.
  p.MarkSeen(1001, 9);  // no such sub-slot
  EXPECT_EQ(p.IsSubSlotSeen(1001, 1), 1);
  EXPECT_EQ(p.IsSubSlotSeen(1001, 2), 0);
  EXPECT_EQ(p.IsSubSlotSeen(1001, 3), 1);
  EXPECT_EQ(p.IsAnySubSlotSeen(1001), 1);
  EXPECT_EQ(p.AreAllSubSlotsSeen(1001), 0);
  // A node of one sub-slot is seen whatever sub-slot is named.
  p.MarkSeen(1003, 5);
  EXPECT_EQ(p.IsSubSlotSeen(1003, 1), 1);
  EXPECT_EQ(p.AreAllSubSlotsSeen(1003), 1);
  EXPECT_EQ(p.IsSeen(1002), 0);
  // Two sub-slots of 1001 and one of 1003 make 3, and 3 of 5 is the 60 % checked below.
  EXPECT_EQ(p.GetSeenCount(1), 3);
  EXPECT_EQ(p.GetSubSlotTotal(1), 5);
  EXPECT_EQ(Get(kCompMapNames[0]), 60);
  // Runs after the marks and before IsAllSeen is asked: 1003 has its one sub-slot, while 1001
  // still lacks its second.
  p.ComputeAllSeen();
  EXPECT_EQ(p.IsAllSeen(1003), 1);
  EXPECT_EQ(p.IsAllSeen(1001), 0);
}

TEST_F(ChartProgressTest, OnlyTheBasicChartsCountTowardTheTotal) {
  WriteStory();
  CCommonGame& game = StartGame();
  // With one basic chart, charts 2 and 9 keep percentages of their own but stay out of the total.
  CChartProgress p(&game, 1, 0);
  p.MarkSeen(2001, 1);
  p.MarkSeen(9001, 1);
  EXPECT_EQ(Get(kCompMapNames[1]), 50);
  EXPECT_EQ(Get(kCompMapNames[8]), 100);
  // Two sub-slots have been seen, yet neither lies in chart 1.
  EXPECT_EQ(Get(kCompTotalName), 0);
  p.MarkSeen(1002, 1);
  // One of the five sub-slots of chart 1; those of charts 2 and 9 are in neither part of the
  // fraction.
  EXPECT_EQ(Get(kCompTotalName), 20);
  EXPECT_EQ(p.GetTotalSubSlots(), 5);
  // The recount picks up a node reserved to be marked.
  game.SetVariable(Var(kSeenReserveName), 1003);
  p.RecountCompletion();
  EXPECT_EQ(p.IsSeen(1003), 1);
  // The reservation is cleared once it has been carried out.
  EXPECT_EQ(Get(kSeenReserveName), 0);
  EXPECT_EQ(Get(kCompTotalName), 40);
}

TEST_F(ChartProgressTest, TheCurrentNodeRecordsTheLinkTakenAndItsSlot) {
  WriteStory();
  CCommonGame& game = StartGame();
  CChartProgress p(&game, 8, 0);
  // Names the node the story comes from. SetCurrentNode looks for the new node among its links,
  // and here finds 1003 as the second link of 1001.
  game.SetVariable(Var(kLastChosenName), 1001);
  game.SetVariable(40, 4242);
  p.SetCurrentNode(1003);
  EXPECT_EQ(p.GetCurrentNode(), 1003);
  EXPECT_EQ(p.GetCurrentChart(), 1);
  EXPECT_EQ(Get(kSlotNumberName), 1003);
  EXPECT_EQ(Get(kShownMapName), 1);
  EXPECT_EQ(p.IsSeen(1003), 1);
  // Links are numbered from 0 here, but GetLastChoice counts from 1 because its 0 means no choice.
  // Link 1 is therefore choice 2.
  EXPECT_EQ(p.IsLinkTaken(1001, 1), 1);
  EXPECT_EQ(p.IsLinkTaken(1001, 0), 0);
  EXPECT_EQ(p.GetLastChoice(1001), 2);
  EXPECT_TRUE(h.Folder().Exists("sav/tavrel/chart1/slot1003.dat"));
  // A link into another chart.
  game.SetVariable(Var(kLastChosenName), 1002);
  p.SetCurrentNode(2001);
  // The current chart follows from the node's id, so a link into another chart changes it.
  EXPECT_EQ(p.GetCurrentChart(), 2);
  EXPECT_EQ(p.IsLinkTaken(1002, 0), 1);
  EXPECT_TRUE(h.Folder().Exists("sav/tavrel/chart2/slot2001.dat"));
  // The direct links are those of the current node, when they are on.
  p.SetCurrentNode(1001);
  EXPECT_EQ(p.IsDirectLink(1002), 1);
  p.SetNodeOn(1002, 0);
  // Switching a node off takes it out of the direct links although the chart still links to it.
  EXPECT_EQ(p.IsDirectLink(1002), 0);
  EXPECT_EQ(p.IsDirectLink(1003), 1);
  // 2001 is a link of 1002, not of the current node 1001.
  EXPECT_EQ(p.IsDirectLink(2001), 0);
}

TEST_F(ChartProgressTest, SlotFilesRestoreTheNodeButKeepTheSystemVariables) {
  WriteStory();
  CCommonGame& game = StartGame();
  CChartProgress p(&game, 8, 0);
  // 150 and 999 are restored from a slot, while 250 belongs to the player and keeps its present
  // value. All three are set to tell the cases apart.
  game.SetVariable(150, 11);
  game.SetVariable(250, 22);
  game.SetVariable(999, -33);
  // Switched-off nodes and last choices are part of a slot too, so they are set before
  // SetCurrentNode writes the file.
  p.SetNodeOn(1003, 0);
  p.SetLastChoice(1001, 1);
  p.SetCurrentNode(1002);
  const std::vector<uint8_t> written = h.Folder().Read("sav/tavrel/chart1/slot1002.dat");

  // Everything stored is now changed, so a value that matches afterwards must have come from the
  // file.
  game.SetVariable(150, 0);
  game.SetVariable(250, 77);
  game.SetVariable(999, 0);
  p.SetNodeOn(1003, 1);
  p.ClearLastChoices();
  ASSERT_EQ(p.ReadNodeSlotFile(1002), 1);
  EXPECT_EQ(game.GetVariable(150), 11);
  EXPECT_EQ(game.GetVariable(250), 77);
  EXPECT_EQ(game.GetVariable(999), -33);
  EXPECT_EQ(p.IsNodeOn(1003), 0);
  EXPECT_EQ(p.GetLastChoice(1001), 1);

  // Written again at the same moment, the file is the same byte for byte.
  game.SetVariable(250, 22);
  // Writes the slot of the current node, still 1002. Variable 250 is put back to 22 first so that
  // the state is the one stored before.
  p.WriteNodeSlotFile();
  EXPECT_EQ(h.Folder().Read("sav/tavrel/chart1/slot1002.dat"), written);
  EXPECT_EQ(written[84], 1u);
  // The time of the store stands in the record.
  EXPECT_EQ(written[32], 2026 & 0xFF);
  // The time is stored in words of four bytes from offset 32, in the order of FixedTime: word 0 is
  // the year, word 4 the hour, 14.
  EXPECT_EQ(written[32 + 4 * 4], 14);
}

TEST_F(ChartProgressTest, DamagedSlotFilesRestoreNothing) {
  WriteStory();
  CCommonGame& game = StartGame();
  CChartProgress p(&game, 8, 0);
  game.SetVariable(150, 11);
  p.SetCurrentNode(1002);
  std::vector<uint8_t> file = h.Folder().Read("sav/tavrel/chart1/slot1002.dat");
  // Cutting three bytes off the end leaves the start intact, so a reader that restored as it went
  // would already have changed something.
  file.resize(file.size() - 3);
  h.Folder().Write("sav/tavrel/chart1/slot1002.dat", file);
  // Neither this 5 nor the choice below is what the slot holds, so a partial restore would show.
  game.SetVariable(150, 5);
  p.SetLastChoice(1001, 2);
  // Boxes are counted from here, as earlier steps may have raised some.
  const size_t boxes = h.Boxes().boxes.size();
  EXPECT_EQ(p.ReadNodeSlotFile(1002), 0);
  EXPECT_EQ(game.GetVariable(150), 5);
  EXPECT_EQ(p.GetLastChoice(1001), 2);
  ASSERT_EQ(h.Boxes().boxes.size(), boxes + 1);
  // "sav\tavrel\chart1\slot1002.datが壊れています"
  EXPECT_EQ(h.Boxes().boxes.back().text, std::string("sav\\tavrel\\chart1\\slot1002.dat") + Texts().fileDamaged);
  // A node without a slot file restores nothing, silently.
  EXPECT_EQ(p.ReadNodeSlotFile(1003), 0);
  EXPECT_EQ(h.Boxes().boxes.size(), boxes + 1);
  // One that cannot be read at all says so.
  h.Folder().MakeFolder("sav/tavrel/chart1/slot1003.dat");
  // A folder stands where the file should be: the name exists but cannot be read, which is told
  // apart from a missing slot file.
  EXPECT_EQ(p.ReadNodeSlotFile(1003), 0);
  ASSERT_EQ(h.Boxes().boxes.size(), boxes + 2);
  EXPECT_EQ(h.Boxes().boxes.back().text,
            std::string("sav\\tavrel\\chart1\\slot1003.dat") + Texts().fileUnreadable);
}

// The slot's game status passes the save load's checks before anything of it
// is restored: a sound or voice channel word or the frame time out of range
// is a damaged file.
TEST_F(ChartProgressTest, ASlotWithAStoredNumberOutOfRangeRestoresNothing) {
  WriteStory();
  CCommonGame& game = StartGame();
  CChartProgress p(&game, 8, 0);
  game.SetVariable(150, 11);
  p.SetCurrentNode(1002);
  const std::vector<uint8_t> good = h.Folder().Read("sav/tavrel/chart1/slot1002.dat");
  // Each case replaces one 32-bit word. A channel record is 16 words, so 16 * 4 + 4 is word 1 of
  // the second sound, and 7 * 16 * 4 + 15 * 4 is word 15 of the eighth voice. The accepted cases
  // sit exactly on a limit: 1 << 24 in size for channel words, 60000 for the frame time.
  struct Case {
    const char* what;
    size_t offset;
    int32_t value;
    bool refused;
  } cases[] = {
      {"sound volume past the limit", saverec::kSoundRecordsAt + 2 * 4, INT32_MAX, true},
      {"sound number below the limit", saverec::kSoundRecordsAt + 16 * 4 + 4, INT32_MIN, true},
      {"voice position past the limit", saverec::kVoiceRecordsAt + 3 * 16 * 4 + 3 * 4, (1 << 24) + 1, true},
      {"an unused word of a voice", saverec::kVoiceRecordsAt + 7 * 16 * 4 + 15 * 4, 1, true},
      {"frame time over a minute", saverec::kFrameTime, 60001, true},
      {"negative frame time", saverec::kFrameTime, -1, true},
      {"sound volume at the limit", saverec::kSoundRecordsAt + 2 * 4, -(1 << 24), false},
      {"frame time of a minute", saverec::kFrameTime, 60000, false},
  };
  for (const Case& c : cases) {
    // Starting from the good bytes each time leaves a single wrong word per case.
    std::vector<uint8_t> file = good;
    base::StoreI32(file.data() + c.offset, c.value);
    h.Folder().Write("sav/tavrel/chart1/slot1002.dat", file);
    game.SetVariable(150, 5);
    const size_t boxes = h.Boxes().boxes.size();
    EXPECT_EQ(p.ReadNodeSlotFile(1002), c.refused ? 0 : 1) << c.what;
    // The slot holds 11 and the game 5, so 5 means that nothing was restored.
    EXPECT_EQ(game.GetVariable(150), c.refused ? 5 : 11) << c.what;
    EXPECT_EQ(h.Boxes().boxes.size(), boxes + (c.refused ? 1 : 0)) << c.what;
  }
}

// The slot file is written while the story goes on: the map finds it at
// once, and it is on disk once the queued writes are done.
TEST_F(ChartProgressTest, ASlotFileWrittenMeanwhileIsReadBackAndOnDiskAtTheEnd) {
  WriteStory();
  CCommonGame& game = StartGame();
  // The full path lets the test look at the disk itself.
  const std::string disk = h.Folder().Root() + "/sav/tavrel/chart1/slot1002.dat";
  {
    CChartProgress p(&game, 8, 0);
    // Holds queued writes back, so the slot file stays in the queue while the map asks for it.
    host::PauseQueuedWritesForTesting(true);
    game.SetVariable(150, 11);
    p.SetCurrentNode(1002);
    EXPECT_FALSE(std::filesystem::exists(disk));
    game.SetVariable(150, 5);
    // Nothing is on the disk yet, so the 11 can come only from the queued content.
    ASSERT_EQ(p.ReadNodeSlotFile(1002), 1);
    EXPECT_EQ(game.GetVariable(150), 11);
  }
  // The progress object has gone out of scope by now, and its file is expected on the disk.
  ASSERT_TRUE(h.Folder().Exists("sav/tavrel/chart1/slot1002.dat"));
  game.SetVariable(150, 5);
  // A new object reads the slot again, with 150 changed to 5 so that the restore shows.
  CChartProgress next(&game, 8, 0);
  ASSERT_EQ(next.ReadNodeSlotFile(1002), 1);
  EXPECT_EQ(game.GetVariable(150), 11);
}

TEST_F(ChartProgressTest, ASlotFileThatCannotBeWrittenIsLoggedAndTheOlderOneStays) {
  WriteStory();
  CCommonGame& game = StartGame();
  CChartProgress p(&game, 8, 0);
  game.SetVariable(150, 11);
  p.SetCurrentNode(1002);
  // Slot 1002 now holds 150 as 11; the failing write below would have stored 5.
  const std::vector<uint8_t> older = h.Folder().Read("sav/tavrel/chart1/slot1002.dat");
  ASSERT_FALSE(older.empty());
  // Writes fail from here until -1 is set below.
  host::SetWriteFaultForTesting(100);
  game.SetVariable(150, 5);
  host::EnableDebugLog(true);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(p.WriteNodeSlotFile(), 1);  // handed over; it fails on the writer's thread
  // The failure is reported from the writer's thread, so the log is collected after the queue is
  // done; otherwise the message could be missing.
  host::WaitForQueuedWrites();
  const std::string log = ::testing::internal::GetCapturedStderr();
  host::EnableDebugLog(false);
  host::SetWriteFaultForTesting(-1);
  EXPECT_NE(log.find("[chart] sav\\tavrel\\chart1\\slot1002.dat: the file cannot be written"), std::string::npos)
      << log;
  ASSERT_FALSE(h.Boxes().boxes.empty());
  // "sav\tavrel\chart1\slot1002.datがsaveできませんでした"
  EXPECT_EQ(h.Boxes().boxes.back().text, std::string("sav\\tavrel\\chart1\\slot1002.dat") + Texts().cannotSave);
  EXPECT_EQ(h.Folder().Read("sav/tavrel/chart1/slot1002.dat"), older);
  // 0 is neither the older 11 nor the 5 that failed, so the value read back tells which file was
  // used.
  game.SetVariable(150, 0);
  ASSERT_EQ(p.ReadNodeSlotFile(1002), 1);
  EXPECT_EQ(game.GetVariable(150), 11);
}

TEST_F(ChartProgressTest, TemporaryFilesOfAKilledWriteAreRemovedAtTheStart) {
  WriteStory();
  CCommonGame& game = StartGame();
  // The files are put there before the progress object is made, since its constructor does the
  // cleaning. Names of .save- and six characters are removed, also in the chart folders;
  // .save-notmine has seven after the dash and stays.
  h.Folder().Write("sav/tavrel/.save-Ab12Cd", "half of mita.dat");
  h.Folder().Write("sav/tavrel/chart2/.save-xY34zW", "half of a slot file");
  h.Folder().Write("sav/tavrel/chart2/.save-notmine", "another name");
  CChartProgress p(&game, 8, 0);
  EXPECT_FALSE(h.Folder().Exists("sav/tavrel/.save-Ab12Cd"));
  EXPECT_FALSE(h.Folder().Exists("sav/tavrel/chart2/.save-xY34zW"));
  EXPECT_TRUE(h.Folder().Exists("sav/tavrel/chart2/.save-notmine"));
}

TEST_F(ChartProgressTest, IdsOutsideTheChartsChangeNothing) {
  WriteStory();
  CCommonGame& game = StartGame();
  CChartProgress p(&game, 8, 0);
  p.MarkSeen(1001, 1);
  // The payload holds the switched-off nodes and the last choices, so comparing it before and
  // after shows any stray change to either.
  std::vector<uint8_t> before(CChartProgress::kExtensionBytes);
  p.SaveExtension(before);
  for (int32_t id : {-1, 0, 999, 10000, 99999}) {
    SCOPED_TRACE(id);
    p.MarkSeen(id, 1);
    p.SetNodeOn(id, 0);
    p.SetLastChoice(id, 3);
    p.MarkLinkTaken(id, 0);
    p.SetCurrentNode(id);
    EXPECT_EQ(p.IsSubSlotSeen(id, 1), 0);
    EXPECT_EQ(p.IsAnySubSlotSeen(id), 0);
    EXPECT_EQ(p.AreAllSubSlotsSeen(id), 0);
    EXPECT_EQ(p.IsSeen(id), 0);
    EXPECT_EQ(p.IsOnAndSeen(id), 0);
    EXPECT_EQ(p.IsAllSeen(id), 0);
    // A node of a chart is on until switched off, but an id outside the charts counts as off.
    EXPECT_EQ(p.IsNodeOn(id), 0);
    EXPECT_EQ(p.GetLastChoice(id), 0);
    EXPECT_EQ(p.IsLinkTaken(id, 0), 0);
    EXPECT_EQ(p.IsDirectLink(id), 0);
    EXPECT_EQ(p.ReadNodeSlotFile(id), 0);
    EXPECT_EQ(p.GetGraphOfNode(id), nullptr);
  }
  // The refused ids leave the current node at 1001, where a fresh object starts.
  EXPECT_EQ(p.GetCurrentNode(), 1001);
  EXPECT_EQ(p.GetSeenCount(1), 1);
  std::vector<uint8_t> after(CChartProgress::kExtensionBytes);
  p.SaveExtension(after);
  EXPECT_EQ(after, before);
  // Links above 7 are never recorded.
  p.MarkLinkTaken(1001, 8);
  // A node's taken links share one byte, so 0 to 7 are the links it has bits for.
  EXPECT_EQ(p.IsLinkTaken(1001, 8), 0);
}

TEST_F(ChartProgressTest, TheExtensionPayloadRoundTrips) {
  WriteStory();
  CChartProgress p(&StartGame(), 8, 0);
  p.SetNodeOn(1003, 0);
  // 9999 is the highest id and the last bit used: word 312, bit 15.
  p.SetNodeOn(9999, 0);
  p.SetLastChoice(1001, 2);
  // The filler shows that SaveExtension writes the zero bytes too, instead of relying on a cleared
  // buffer.
  std::vector<uint8_t> payload(CChartProgress::kExtensionBytes, 0xEE);
  p.SaveExtension(payload);
  EXPECT_EQ(payload[1003 / 32 * 4], 0u);
  // One bit per id, set when the node is off. 1003 / 32 is word 31, at byte 124, with remainder
  // 11; in little-endian order bit 11 is bit 3 of byte 125, 0x08.
  EXPECT_EQ(payload[1003 / 32 * 4 + 1], 0x08u);  // bit 11 of word 31
  // The last choices follow at 1280, one byte per id: 1280 + 10000 = 11280 bytes in all.
  EXPECT_EQ(payload[1280 + 1001], 2u);
  p.ClearNodeOff();
  p.ClearLastChoices();
  // Too short a payload restores nothing.
  p.LoadExtension(std::span<const uint8_t>(payload).first(11279));
  // With 11279 bytes, one too few, the payload is refused whole, although the bit of 1003 lies
  // within it.
  EXPECT_EQ(p.IsNodeOn(1003), 1);
  p.LoadExtension(payload);
  EXPECT_EQ(p.IsNodeOn(1003), 0);
  EXPECT_EQ(p.IsNodeOn(9999), 0);
  EXPECT_EQ(p.IsNodeOn(1002), 1);
  EXPECT_EQ(p.GetLastChoice(1001), 2);
}

TEST_F(ChartProgressTest, SeenAndTakenFilesCarryOverToTheNextRun) {
  WriteStory();
  CCommonGame& game = StartGame();
  {
    CChartProgress p(&game, 8, 0);
    p.MarkSeen(1001, 2);
    p.MarkLinkTaken(1002, 0);
    EXPECT_EQ(p.WriteSeenFile(), 1);
    EXPECT_EQ(p.WriteTakenFile(), 1);
  }
  EXPECT_EQ(h.Folder().Read("sav/tavrel/mita.dat").size(), 10004u);
  EXPECT_EQ(h.Folder().Read("sav/tavrel/tsuka.dat").size(), 10000u);
  // Bytes are indexed by id, and sub-slot n is bit n - 1, so sub-slot 2 gives 0x02.
  EXPECT_EQ(h.Folder().Read("sav/tavrel/mita.dat")[1001], 0x02u);
  CChartProgress next(&game, 8, 0);
  EXPECT_EQ(next.IsSubSlotSeen(1001, 2), 1);
  EXPECT_EQ(next.IsLinkTaken(1002, 0), 1);
  EXPECT_EQ(next.GetSeenCount(1), 1);
  // A file of the wrong size is not read, and it is kept aside rather than
  // written over with the empty record.
  h.Folder().Write("sav/tavrel/mita.dat", std::string(100, '\xFF'));
  const size_t boxes = h.Boxes().boxes.size();
  CChartProgress third(&game, 8, 0);
  // Every bit of the bad file is set, so a 1 here would mean that it had been read after all.
  EXPECT_EQ(third.IsSeen(1001), 0);
  ASSERT_EQ(h.Boxes().boxes.size(), boxes + 1);
  EXPECT_EQ(h.Boxes().boxes.back().text, std::string("sav\\tavrel\\mita.dat") + Texts().progressFileSetAside);
  EXPECT_EQ(h.Folder().Read("sav/tavrel/mita.bad"), std::vector<uint8_t>(100, 0xFF));
  // Writing is allowed again because the damaged file has been moved to mita.bad.
  EXPECT_EQ(third.WriteSeenFile(), 1);
  EXPECT_EQ(h.Folder().Read("sav/tavrel/mita.dat").size(), 10004u);
}

// What the player has seen is written when it changes, so a kill loses
// nothing, and a sav removed while the game runs is made again.
TEST_F(ChartProgressTest, EveryChangeReachesTheDiskAndSurvivesSavRemovedDuringTheRun) {
  WriteStory();
  CCommonGame& game = StartGame();
  CChartProgress p(&game, 8, 0);
  // Reads the file anew at each call, so the checks see its latest state.
  const auto seen = [&] { return h.Folder().Read("sav/tavrel/mita.dat"); };
  const auto taken = [&] { return h.Folder().Read("sav/tavrel/tsuka.dat"); };
  p.MarkSeen(1001, 2);
  ASSERT_EQ(seen().size(), 10004u);
  EXPECT_EQ(seen()[1001], 0x02u);
  // Marking a node seen writes mita.dat alone; the two progress files are written apart.
  EXPECT_FALSE(h.Folder().Exists("sav/tavrel/tsuka.dat"));
  std::filesystem::remove_all(h.Folder().Root() + "/sav");
  p.MarkLinkTaken(1002, 1);
  p.MarkSeen(1001, 3);
  ASSERT_EQ(taken().size(), 10000u);
  EXPECT_EQ(taken()[1002], 0x02u);
  ASSERT_EQ(seen().size(), 10004u);
  // Bits 1 and 2 for sub-slots 2 and 3. The first was marked before sav was removed, so the file
  // is written whole from memory.
  EXPECT_EQ(seen()[1001], 0x06u);
  // The story reaching a node writes the node, the link and its slot file.
  game.SetVariable(Var(kLastChosenName), 1001);
  std::filesystem::remove_all(h.Folder().Root() + "/sav");
  p.SetCurrentNode(1003);
  EXPECT_EQ(seen()[1003], 0x01u);
  // 1003 is link 1 of 1001, which is bit 1.
  EXPECT_EQ(taken()[1001], 0x02u);
  EXPECT_TRUE(h.Folder().Exists("sav/tavrel/chart1/slot1003.dat"));
  // What is already marked writes nothing again.
  std::filesystem::remove_all(h.Folder().Root() + "/sav/tavrel");
  p.MarkSeen(1001, 2);
  p.MarkLinkTaken(1002, 1);
  // The folder was just removed, and any write would have made it again.
  EXPECT_FALSE(h.Folder().Exists("sav/tavrel"));
}

// The two progress files are one kind of file, the node slot files another:
// the first failed write of each kind is said, the others only logged.
TEST_F(ChartProgressTest, EachKindOfFileThatCannotBeWrittenIsSaidOnce) {
  WriteStory();
  CCommonGame& game = StartGame();
  CChartProgress p(&game, 8, 0);
  // This write succeeds, so the failures below are the first of their kind.
  p.MarkSeen(1001, 2);
  const size_t boxes = h.Boxes().boxes.size();
  host::EnableDebugLog(true);
  ::testing::internal::CaptureStderr();
  host::SetWriteFaultForTesting(10);
  p.WriteSeenFile();
  p.WriteSeenFile();
  p.WriteTakenFile();
  p.WriteNodeSlotFile();
  p.WriteNodeSlotFile();
  host::SetWriteFaultForTesting(-1);  // after the queued writes, and what they said
  const std::string log = ::testing::internal::GetCapturedStderr();
  host::EnableDebugLog(false);
  // Gathers just the boxes raised since the writes began to fail.
  std::vector<std::string> said;
  for (size_t i = boxes; i < h.Boxes().boxes.size(); ++i) said.push_back(h.Boxes().boxes[i].text);
  const std::string notSaved = Texts().cannotSave;
  // tsuka.dat gets no box because mita.dat has already spoken for the progress files. The slot is
  // that of 1001, the current node of a fresh object.
  EXPECT_EQ(said, (std::vector<std::string>{"sav\\tavrel\\mita.dat" + notSaved,
                                            "sav\\tavrel\\chart1\\slot1001.dat" + notSaved}));
  const std::string failed = ": the file cannot be written";
  // The log still names all three files, so the silent failure can be found there.
  for (const char* name : {"mita.dat", "tsuka.dat", "chart1\\slot1001.dat"})
    EXPECT_NE(log.find(std::string("[chart] sav\\tavrel\\") + name + failed), std::string::npos) << name << log;
  EXPECT_EQ(p.WriteSeenFile(), 1);
}

TEST_F(ChartProgressTest, ADamagedProgressFileThatCannotBeSetAsideIsNeverWrittenOver) {
  WriteStory();
  CCommonGame& game = StartGame();
  // Twice the right size, and all ones: if it were read, link 0 of each node would count as taken.
  const std::string damaged(20000, '\x01');
  h.Folder().Write("sav/tavrel/tsuka.dat", damaged);
  // Occupies tsuka.bad and tsuka.bad1 to tsuka.bad9, leaving no name to move the damaged file to.
  for (int n = 0; n <= 9; ++n) h.Folder().Write("sav/tavrel/tsuka.bad" + (n ? std::to_string(n) : std::string()), "x");
  CChartProgress p(&game, 8, 0);
  EXPECT_EQ(p.IsLinkTaken(1002, 0), 0);
  // The mark stays in memory; the write is refused with 0 because it would destroy the file that
  // could not be moved.
  p.MarkLinkTaken(1002, 0);
  EXPECT_EQ(p.WriteTakenFile(), 0);
  // The ban covers the damaged file alone, and the other progress file is still written.
  EXPECT_EQ(p.WriteSeenFile(), 1);
  ASSERT_FALSE(h.Boxes().boxes.empty());
  EXPECT_EQ(h.Boxes().boxes.back().text, std::string("sav\\tavrel\\tsuka.dat") + Texts().progressFileKept);
  EXPECT_EQ(h.Folder().Read("sav/tavrel/tsuka.dat"), std::vector<uint8_t>(damaged.begin(), damaged.end()));
}

}  // namespace
