// A game with a story chart for the product's tests: chart 1 holds 1001
// (three sub-slots, links 1002 and 1003), 1002 (link 2001), 1003 and 1004
// (labels "done" and "!hint"); chart 2 holds 2001. The chart functions and
// the "chartmap" command are in the script tables, in the order of
// kFunctionNames, and save record EXT1 has room for the chart state.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "product/chart_map.h"
#include "product/game.h"
#include "support/chart_file_writer.h"
#include "support/effect_harness.h"
#include "support/fake_system_mouse.h"
#include "support/game_harness.h"
#include "support/script_assembler.h"
#include "support/table_writer.h"
#include "support/variable_names.h"

namespace chartgame {

using Keys = std::vector<std::pair<std::string, std::string>>;

inline const char* const kFunctionNames[] = {"mita",      "eraberu",   "slotcomplete", "slotonoff",
                                             "slotevent", "genzaichi", "checkallcomp"};
enum Function { kMita, kEraberu, kSlotComplete, kSlotOnOff, kSlotEvent, kGenzaichi, kCheckAllComp };
constexpr int32_t kChartMapCommand = 0;

inline int32_t Var(const char* name) { return testsupport::SpecialVariableNumber(name); }

inline void WriteChartGame(const testsupport::TempGameFolder& folder, const Keys& chartKeys = {},
                           const Keys& gameKeys = {{"extSaveDataNumber", "1"}, {"extSaveDataSize1", "11280"}}) {
  using testsupport::ChartText;
  testsupport::WriteMinimalGameFiles(folder, gameKeys);
  Keys functions;
  for (const char* name : kFunctionNames) functions.push_back({name, "0"});
  folder.Write("spt/function.xtx", testsupport::XtxFromPairs(functions));
  folder.Write("spt/command.xtx", testsupport::XtxFromPairs({{"chartmap", "0"}}));
  testsupport::WriteCharts(folder, {{1, ChartText(1800, {{1001, 3, 300, 0, {1002, 1003}, {"start"}},
                                                         {1002, 1, 300, 100, {2001}, {}},
                                                         {1003, 1, 500, 100, {}, {}},
                                                         {1004, 1, 100, 100, {}, {"done", "!hint"}}})},
                                    {2, ChartText(1800, {{2001, 1, 300, 100, {}, {}}})}});
  Keys keys = {{"dialogOkPrintX", "0"},       {"dialogOkPrintY", "100"},   {"dialogOkSizeX", "100"},
               {"dialogOkSizeY", "30"},       {"dialogOkClickTime", "1"},  {"dialogCancelPrintX", "150"},
               {"dialogCancelPrintY", "100"}, {"dialogCancelSizeX", "100"}, {"dialogCancelSizeY", "30"},
               {"dialogCancelClickTime", "1"}, {"dialogOkFilename", "ok"},   {"dialogCancelFilename", "cancel"}};
  keys.insert(keys.end(), chartKeys.begin(), chartKeys.end());
  folder.Write("init/chart.xtx", testsupport::XtxFromPairs(keys));
  folder.Write("dwq/sys/ok.dwq", testsupport::CodedPictureFile(1, 100, 30));
  folder.Write("dwq/sys/cancel.dwq", testsupport::CodedPictureFile(2, 100, 30));
}

}  // namespace chartgame
