// The chart files: the grammar, the neutral answers outside a chart, the
// written file reading back to the same chart, refused malformed records and
// the backups of the edit mode.
#include "product/chart_graph.h"

#include <gtest/gtest.h>

#include "base/encoding.h"
#include "host/system_info.h"
#include "support/chart_file_writer.h"
#include "support/game_folder_fixture.h"
#include "support/table_writer.h"
#include "text/text_table.h"

namespace {

using testsupport::ChartNode;
using testsupport::ChartText;

// Chart files are written into a temporary game folder, read by the constructor of CChartGraph,
// and checked through its getters, the recorded boxes and the files it writes. A file must
// therefore be in place before the graph is made. The text is the chart height, then records
// opened by @: id, sub-slot count, x, y, then links as numbers and labels as words. Here 1001 has
// two sub-slots at 100, 50, links to 1002 and 2005, and one label in each list.
constexpr char kExample[] = "1200 @1001 2 100 50 1002 2005 start !A\r\n@1002 1 100 250\r\n";

// The folder holds the chart files of one test, and the recorder keeps the boxes raised while they
// are read, so a test can check both what was said and that nothing was.
struct ChartFolder {
  testsupport::TempGameFolder folder;
  testsupport::RecordedBoxes boxes;
};

TEST(ChartGraph, ReadsTheExampleChart) {
  ChartFolder f;
  f.folder.Write("chart/chart1.xtx", kExample);
  const CChartGraph g(1, 0);
  EXPECT_TRUE(f.boxes.boxes.empty());
  // The file asks for 1200, but a height below 1800 is raised to it.
  EXPECT_EQ(g.GetHeight(), 1800);
  ASSERT_EQ(g.GetNodeCount(), 2);
  EXPECT_EQ(g.GetNodeId(0), 1001);
  EXPECT_EQ(g.GetSubSlotCount(1001), 2);
  EXPECT_EQ(g.GetPosition(1001).x, 100);
  EXPECT_EQ(g.GetPosition(1001).y, 50);
  ASSERT_EQ(g.GetLinkCount(1001), 2);
  EXPECT_EQ(g.GetLink(1001, 0), 1002);
  // A link into another chart is kept although this graph has no node 2005.
  EXPECT_EQ(g.GetLink(1001, 1), 2005);
  // The last argument picks the list: 0 for plain labels, 1 for those written with "!", which is
  // stripped. So "!A" is label 0 of list 1.
  EXPECT_STREQ(g.GetLabel(1001, 0, 0), "start");
  EXPECT_STREQ(g.GetLabel(1001, 0, 1), "A");
  EXPECT_EQ(g.GetLabel(1001, 1, 0), nullptr);
  EXPECT_EQ(g.GetSubSlotCount(1002), 1);
  EXPECT_EQ(g.GetLinkCount(1002), 0);
  // A link within the chart ends at its node, one into another chart low on the map.
  EXPECT_EQ(g.GetLinkEnd(1001, 0).x, 100);
  EXPECT_EQ(g.GetLinkEnd(1001, 0).y, 250);
  EXPECT_EQ(g.GetLinkEnd(1001, 1).x, 100);
  EXPECT_EQ(g.GetLinkEnd(1001, 1).y, 1600);
  EXPECT_EQ(g.GetTotalSubSlots(), 3);
  // Link targets do not count here, otherwise the answer would be 2005.
  EXPECT_EQ(g.GetHighestId(), 1002);
}

TEST(ChartGraph, AnswersNeutrallyOutsideItsRange) {
  ChartFolder f;
  f.folder.Write("chart/chart1.xtx", kExample);
  const CChartGraph g(1, 0);
  // An id of the chart's range without a record is node 0.
  EXPECT_EQ(g.GetNodeIndex(1500), 0);
  // Index 0 is also that of node 1001, so an index alone does not prove that an id is listed;
  // GetNodeId(0) gives 1001, not 1999.
  EXPECT_EQ(g.GetNodeIndex(1999), 0);
  // Chart 1 owns ids 1000 to 1999, so 999 and 2000 lie just past its two ends.
  for (int32_t id : {-1, 0, 999, 2000, 10000, 99999}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(g.GetNodeIndex(id), CChartGraph::kNoNode);
    EXPECT_EQ(g.GetPosition(id).x, 0);
    EXPECT_EQ(g.GetPosition(id).y, 0);
    EXPECT_EQ(g.GetLinkCount(id), 0);
    EXPECT_EQ(g.GetLink(id, 0), CChartGraph::kNoLink);
    EXPECT_EQ(g.GetLinkEnd(id, 0).y, 0);
    EXPECT_EQ(g.GetLabelCount(id, 0), 0);
    EXPECT_EQ(g.GetLabel(id, 0, 0), nullptr);
    EXPECT_EQ(g.GetSubSlotCount(id), 0);
  }
  EXPECT_EQ(g.GetLink(1001, 2), CChartGraph::kNoLink);
  EXPECT_EQ(g.GetLink(1001, -1), CChartGraph::kNoLink);
  // GetNodeId takes an index, not an id; 2 is one past the last of the two nodes.
  EXPECT_EQ(g.GetNodeId(2), 0);
}

TEST(ChartGraph, HoldsFileValuesToTheirRanges) {
  ChartFolder f;
  // 3000 and 3999 are the first and last ids chart 3 can hold. Their numbers lie beyond the limits
  // on both sides, and values out of range are clamped, not refused: no record is lost.
  f.folder.Write("chart/chart3.xtx", "99999999 @3000 0 -5 7 @3999 -4 999999999 -999999999 3000\r\n");
  const CChartGraph g(3, 0);
  EXPECT_EQ(g.GetHeight(), CChartGraph::kMaxHeight);
  EXPECT_EQ(g.GetSubSlotCount(3000), 1);  // a count below 1 is one sub-slot
  EXPECT_EQ(g.GetSubSlotCount(3999), 1);
  EXPECT_EQ(g.GetPosition(3999).x, CChartGraph::kMaxCoordinate);
  EXPECT_EQ(g.GetPosition(3999).y, -CChartGraph::kMaxCoordinate);
  EXPECT_EQ(g.GetLink(3999, 0), 3000);
}

TEST(ChartGraph, WrittenChartsReadBackTheSame) {
  // The samples cover an empty chart, negative coordinates and links, links into another chart, a
  // link listed twice, ids out of ascending order, both label lists full, and a lone "!", which is
  // an empty label in list 1.
  const std::vector<std::vector<ChartNode>> charts = {
      {},
      {{2001, 3, -40, 1700, {2002, 1005, -7}, {"first", "!second", "x", "!y"}}, {2002, 1, 0, 0, {}, {}}},
      {{2500, 8, 150, 300, {2001}, {"a", "b", "c", "!d", "!e", "!f"}}, {2003, 2, 700, 2000, {2500, 2500}, {"!"}}},
  };
  for (int inverted : {0, 1}) {
    for (const auto& nodes : charts) {
      ChartFolder f;
      const std::string text = ChartText(2400, nodes);
      if (inverted)
        f.folder.Write("chart/chart2.fxf", testsupport::InvertBytes(text));
      else
        f.folder.Write("chart/chart2.xtx", text);
      // With 1 the graph reads the .fxf file, whose bytes are inverted; with 0 the plain .xtx.
      const CChartGraph read(2, inverted);
      ASSERT_TRUE(f.boxes.boxes.empty());
      ASSERT_EQ(read.Write(), 1);
      // Write produces the plain .xtx even when the chart came from the .fxf, so the second graph
      // is read with 0.
      const std::vector<uint8_t> written = f.folder.Read("chart/chart2.xtx");
      const std::string writtenText(written.begin(), written.end());
      const CChartGraph again(2, 0);
      EXPECT_EQ(again.Format(), writtenText);
      EXPECT_EQ(again.Format(), read.Format());
      ASSERT_EQ(again.GetNodeCount(), int32_t(nodes.size()));
      for (size_t k = 0; k < nodes.size(); ++k) {
        const ChartNode& n = nodes[k];
        SCOPED_TRACE(n.id);
        EXPECT_EQ(again.GetNodeId(int32_t(k)), n.id);
        EXPECT_EQ(again.GetSubSlotCount(n.id), n.subSlots);
        EXPECT_EQ(again.GetPosition(n.id).x, n.x);
        EXPECT_EQ(again.GetPosition(n.id).y, n.y);
        ASSERT_EQ(again.GetLinkCount(n.id), int32_t(n.links.size()));
        for (size_t j = 0; j < n.links.size(); ++j) EXPECT_EQ(again.GetLink(n.id, int32_t(j)), n.links[j]);
        // One running position per list, as the lists are numbered apart: "first", "!second", "x",
        // "!y" gives "first" and "x" in list 0, "second" and "y" in list 1.
        int32_t lists[2] = {0, 0};
        for (const std::string& label : n.labels) {
          const int32_t list = label[0] == '!' ? 1 : 0;
          // Adding list to the pointer skips the "!" of a list 1 label and nothing of a list 0
          // label.
          EXPECT_STREQ(again.GetLabel(n.id, lists[list]++, list), label.c_str() + list);
        }
        EXPECT_EQ(again.GetLabelCount(n.id, 0), lists[0]);
        EXPECT_EQ(again.GetLabelCount(n.id, 1), lists[1]);
      }
    }
  }
}

TEST(ChartGraph, RefusesWhatHasNoRoomWithAMessage) {
  // nodes is the number of records that survive, and fault the exact text GetFault must give.
  struct Case {
    const char* text;
    int32_t nodes;
    const char* fault;
  };
  // A node outside the chart or listed a second time loses its whole record, while a fourth label
  // in a list costs the label but not the node. The good record survives whether it stands before
  // or after the bad one.
  const Case cases[] = {
      {"1800 @2001 1 0 0 @1005 1 5 5", 1, "node 2001 lies outside chart 1"},
      {"1800 @1000 1 0 0 @999 2 0 0 1000", 1, "node 999 lies outside chart 1"},
      {"1800 @-1 @1001 1 0 0", 1, "node -1 lies outside chart 1"},
      {"1800 junk 7 @1001 1 0 0", 1, "\"junk\" stands before the first node"},
      {"1800 @1001 1 0 0 a b c d !e", 1, "node 1001 has more than three labels in a list"},
      {"1800 @1001 1 0 0 !a !b !c !d", 1, "node 1001 has more than three labels in a list"},
      {"1800 @1001 1 0 0 @1001 5 9 9", 1, "node 1001 is listed twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ChartFolder f;
    f.folder.Write("chart/chart1.xtx", c.text);
    const CChartGraph g(1, 0);
    EXPECT_EQ(g.GetNodeCount(), c.nodes);
    EXPECT_EQ(g.GetFault(), c.fault);
    ASSERT_EQ(f.boxes.boxes.size(), 1u);
    // "chart\chart1.xtxが壊れています"; what is wrong goes to the debug log.
    EXPECT_EQ(f.boxes.boxes[0].text, std::string("chart\\chart1.xtx") + enc::GetBuiltInTexts().fileDamaged);
    // What was refused is not in the chart; the rest is.
    EXPECT_LE(g.GetLabelCount(1001, 0), 3);
    EXPECT_LE(g.GetLabelCount(1001, 1), 3);
    EXPECT_EQ(g.GetSubSlotCount(2001), 0);
  }
}

TEST(ChartGraph, MissingOrEmptyChartHasNoNodes) {
  for (bool missing : {true, false}) {
    ChartFolder f;
    if (!missing) f.folder.Write("chart/chart4.xtx", "");
    const CChartGraph g(4, 0);
    EXPECT_EQ(g.GetHeight(), 1800);
    EXPECT_EQ(g.GetNodeCount(), 0);
    // Ids of its range find no node either.
    EXPECT_EQ(g.GetSubSlotCount(4000), 0);
    EXPECT_EQ(g.GetLinkCount(4000), 0);
    EXPECT_EQ(g.GetTotalSubSlots(), 0);
    // A missing file raises a box, while an empty one is accepted as a chart without nodes.
    EXPECT_EQ(f.boxes.boxes.size(), missing ? 1u : 0u);
    if (missing) {
      EXPECT_EQ(f.boxes.boxes[0].caption, "file not found");
    }
  }
}

// The values run year, month, a third that the backup name leaves out, day, hour, minute, second
// and milliseconds.
host::LocalTime FixedTime() { return {2026, 1, 4, 11, 9, 5, 7, 300}; }

TEST(ChartGraph, BackupCopiesTheChartUnderItsTime) {
  // Numbers are joined without leading zeros: 2026, 1, 11 gives 2026111 and 9, 5, 7 gives 957.
  EXPECT_EQ(CChartGraph::BackupName(1, 2026, 1, 11, 9, 5, 7), "chart\\bak\\chart1_2026111_957.bak");
  EXPECT_EQ(CChartGraph::BackupName(9, 2026, 12, 31, 23, 59, 59), "chart\\bak\\chart9_20261231_235959.bak");
  ChartFolder f;
  f.folder.Write("chart/chart1.xtx", kExample);
  f.folder.MakeFolder("chart/bak");
  // The clock source is shared by the whole process, so it is set just for the backup and taken
  // away again afterwards.
  host::SetLocalTimeSource(&FixedTime);
  const CChartGraph g(1, 0);
  EXPECT_EQ(g.Backup(), 1);
  host::SetLocalTimeSource(nullptr);
  const std::vector<uint8_t> copy = f.folder.Read("chart/bak/chart1_2026111_957.bak");
  // The copy still has the height 1200 that the graph raised to 1800, so Backup copies the file
  // itself and not the chart as read.
  EXPECT_EQ(std::string(copy.begin(), copy.end()), kExample);
}

}  // namespace
