// Writes scene tables (spt\scene.dat) for tests: a size word, the group
// count, then per group its scene count and scene records (script number,
// part count, part words), all little-endian int32 as stored.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace testsupport {

struct SceneRecord {
  int32_t script;              // negative: the scene is marked
  std::vector<int32_t> parts;  // label + 1; negative: the part does not count
};
using SceneGroup = std::vector<SceneRecord>;

// The file for these groups; the size word is the file's length unless given.
std::vector<uint8_t> SceneTableBytes(const std::vector<SceneGroup>& groups,
                                     std::optional<int32_t> sizeWord = std::nullopt);
// A file from raw words (after the size word, which is the file's length).
std::vector<uint8_t> SceneTableWords(const std::vector<int32_t>& words);

}  // namespace testsupport
