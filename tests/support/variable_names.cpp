#include "support/variable_names.h"

#include <algorithm>

namespace testsupport {

const std::vector<std::string>& SpecialVariableNames() {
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
    for (int d = 1; d <= 5; ++d) n.push_back("expmode" + std::to_string(d));
    for (int d = 1; d <= 5; ++d) n.push_back("expcheck" + std::to_string(d));
    return n;
  }();
  return names;
}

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
