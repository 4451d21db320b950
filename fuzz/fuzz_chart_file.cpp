// libs: game_product
// Reads arbitrary bytes as a chart file and asks every look-up of every id of
// the chart and beyond, then writes the chart as text.
#include <string>

#include "fuzz_seeds.h"
#include "host/message_box.h"
#include "product/chart_graph.h"
#include "support/chart_file_writer.h"
#include "text/text_table.h"

std::vector<std::vector<uint8_t>> FuzzSeeds() {
  using testsupport::ChartText;
  const std::string a = ChartText(2400, {{2001, 3, -40, 1700, {2002, 1005, -7}, {"first", "!second"}},
                                         {2002, 1, 0, 0, {}, {"a", "b", "c", "!d"}}});
  const std::string b = "1200 @2001 2 100 50 2002 3005 start !A @2002 1 100 250";
  return {{a.begin(), a.end()}, {b.begin(), b.end()}};
}

// Volatile, so that the compiler must keep the store and cannot drop the look-ups whose results
// feed it.
volatile int64_t g_sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (host::SetMessageBoxHandler([](auto, auto, int) { return 1; }), true);
  (void)quiet;
  CTextTable tokens;
  tokens.Tokenize(data, size);
  CChartGraph graph(2, tokens, "chart");
  int64_t sum = int64_t(graph.GetHeight()) + graph.GetTotalSubSlots() + graph.GetHighestId();
  // The range starts below the seeds' nodes 2001 and 2002 and ends above their link 3005, so ids
  // with no node are asked for as well.
  for (int32_t id = 1990; id <= 3010; ++id) {
    sum += int64_t(graph.GetNodeIndex(id)) + graph.GetSubSlotCount(id) + graph.GetPosition(id).x;
    // Goes one step past both ends: a node with 2 links is asked for links -1, 0, 1 and 2.
    for (int32_t link = -1; link <= graph.GetLinkCount(id); ++link)
      sum += int64_t(graph.GetLink(id, link)) + graph.GetLinkEnd(id, link).y;
    // Lists and labels are overrun in the same way. A null label is skipped; for any other the
    // first character is read, which for an empty text is its terminator.
    for (int32_t list = -1; list <= 2; ++list)
      for (int32_t label = -1; label <= graph.GetLabelCount(id, list); ++label)
        if (const char* text = graph.GetLabel(id, label, list)) sum += text[0];
  }
  for (int32_t k = -1; k <= graph.GetNodeCount(); ++k) sum += graph.GetNodeId(k);
  // Formatting comes last, and its length joins the sum so that its result is used too.
  sum += int64_t(graph.Format().size());
  g_sink = sum;
  return 0;
}
