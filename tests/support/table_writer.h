// Writers for the game's text tables: .xtx as the text stands, .fxf with every
// byte inverted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

// Key/value lines "key,value\r\n" in the given order.
std::string XtxFromPairs(const std::vector<std::pair<std::string, std::string>>& pairs);
std::vector<uint8_t> InvertBytes(std::string_view text);

}  // namespace testsupport
