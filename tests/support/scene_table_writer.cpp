/*
 * Flattens nested scene groups into a list of words and writes them low byte first behind a size
 * word. SceneTableWords also takes a list made by hand, for tables that the nested form cannot
 * express.
 */
#include "support/scene_table_writer.h"

namespace testsupport {
namespace {

void Put(std::vector<uint8_t>* out, int32_t value) {
  auto v = uint32_t(value);
  for (int i = 0; i < 4; ++i) out->push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> SceneTableWords(const std::vector<int32_t>& words) {
  std::vector<uint8_t> out;
  // The size is in bytes and counts its own word: three words give 16.
  Put(&out, int32_t(4 * (words.size() + 1)));
  for (int32_t w : words) Put(&out, w);
  return out;
}

std::vector<uint8_t> SceneTableBytes(const std::vector<SceneGroup>& groups, std::optional<int32_t> sizeWord) {
  // Each count precedes what it counts. One group with one scene of script 7 and parts 1 and 2
  // gives 1, 1, 7, 2, 1, 2, behind a size of 28.
  std::vector<int32_t> words{int32_t(groups.size())};
  for (const auto& group : groups) {
    words.push_back(int32_t(group.size()));
    for (const auto& scene : group) {
      words.push_back(scene.script);
      words.push_back(int32_t(scene.parts.size()));
      words.insert(words.end(), scene.parts.begin(), scene.parts.end());
    }
  }
  std::vector<uint8_t> out = SceneTableWords(words);
  // A given size word replaces only the first four bytes, so a table can claim a length it does
  // not have.
  if (sizeWord) {
    auto v = uint32_t(*sizeWord);
    for (int i = 0; i < 4; ++i) out[size_t(i)] = uint8_t(v >> (8 * i));
  }
  return out;
}

}  // namespace testsupport
