// The variable-name table (spt\var.fxf) of the test games and the demo: the
// special variables that the game computes on reading, then the variables of
// the product's chart map, each at a number of
// its own below 100, so that a script reads them as the game's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// The names in table order: token i names variable i.
const std::vector<std::string>& SpecialVariableNames();
// The number the table gives the name; -1 when it does not hold it.
int32_t SpecialVariableNumber(const std::string& name);
// The table's text (before the byte inversion of the .fxf file), without the
// names listed in left out.
std::string SpecialVariableTable(const std::vector<std::string>& leftOut = {});

}  // namespace testsupport
