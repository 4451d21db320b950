/*
 * Joins pairs into table text and complements bytes: 0x61 becomes 0x9E, and a second pass restores
 * it.
 */
#include "support/table_writer.h"

namespace testsupport {

std::string XtxFromPairs(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string out;
  for (const auto& [k, v] : pairs) out += k + "," + v + "\r\n";
  return out;
}

std::vector<uint8_t> InvertBytes(std::string_view text) {
  std::vector<uint8_t> out(text.begin(), text.end());
  for (auto& b : out) b = uint8_t(~b);
  return out;
}

}  // namespace testsupport
