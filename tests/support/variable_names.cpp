/*
 * Keeps one ordered list of variable names and derives both the numbers and the table text from
 * it, so the two cannot disagree. A name's position is its number, which makes the order part of
 * the data: a name put in the middle shifts the numbers of those after it.
 */
#include "support/variable_names.h"

#include <algorithm>

#include "product/chart_names.h"

namespace testsupport {

namespace {

// These 28 names come last in the list and take numbers 38 to 65. The constants are shared with
// the product, so a renamed variable is renamed here too.
const char* const kChartVariableNames[] = {
    kSlotOnOffName,    kSlotCompleteName, kSlotEventName,    kCurrentPlaceName, kCatFlagName,
    kCompTotalName,    kCompMapNames[0],  kCompMapNames[1],  kCompMapNames[2],  kCompMapNames[3],
    kCompMapNames[4],  kCompMapNames[5],  kCompMapNames[6],  kCompMapNames[7],  kCompMapNames[8],
    kSeenReserveName,  kLastChosenName,   kSlotNumberName,   kShownMapName,     kMapOnNames[0],
    kMapOnNames[1],    kMapOnNames[2],    kMapOnNames[3],    kMapOnNames[4],    kMapOnNames[5],
    kMapOnNames[6],    kMapOnNames[7],    kMapOpen9Name};

}  // namespace

const std::vector<std::string>& SpecialVariableNames() {
  // Built once, on the first call; later calls return the same vector, so references and iterators
  // into it stay valid.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n = {"rnd",
                                  "date",
                                  "year",
                                  "week",
                                  "holiday",
                                  "systemyear",
                                  "systemmonth",
                                  "systemday",
                                  "systemhour",
                                  "systemminute",
                                  "systemsecond",
                                  "systemweek",
                                  "systemmillisecond",
                                  "mousex",
                                  "mousey",
                                  "trig1",
                                  "trig2",
                                  "trig3",
                                  "click1",
                                  "click2",
                                  "click3",
                                  "wheel",
                                  "mode",
                                  "direct3d",
                                  "pixelshader",
                                  "vertexshader",
                                  "listenbgmmode",
                                  "listenbgmnumber"};
    // The fixed names fill 0 to 27, so expmode1 to expmode5 get 28 to 32 and expcheck1 to
    // expcheck5 get 33 to 37.
    for (int d = 1; d <= 5; ++d) n.push_back("expmode" + std::to_string(d));
    for (int d = 1; d <= 5; ++d) n.push_back("expcheck" + std::to_string(d));
    // Then the variables of the product's chart map and script functions.
    for (const char* name : kChartVariableNames) n.push_back(name);
    return n;
  }();
  return names;
}

// The match is exact, case included: "year" gives 2, "Year" gives -1.
int32_t SpecialVariableNumber(const std::string& name) {
  const auto& names = SpecialVariableNames();
  const auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : int32_t(it - names.begin());
}

std::string SpecialVariableTable(const std::vector<std::string>& leftOut) {
  // A left-out name keeps its place with a name of no meaning, so the others
  // keep their numbers.
  std::string text;
  for (const std::string& name : SpecialVariableNames()) {
    const bool out = std::find(leftOut.begin(), leftOut.end(), name) != leftOut.end();
    text += (out ? "unused_" + name : name) + "\r\n";
  }
  return text;
}

}  // namespace testsupport
