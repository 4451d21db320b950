// Writer of picture packs for tests: an index (.gtb) of sorted lower-case
// base names with data offsets, and the data file (.gpk) holding the entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct PackEntry {
  std::string name;  // base name as it goes into the index
  std::vector<uint8_t> data;
};

struct PicturePackFiles {
  std::vector<uint8_t> index;
  std::vector<uint8_t> data;
};

// Entries are sorted by name in byte order, as the game expects.
PicturePackFiles WritePicturePack(std::vector<PackEntry> entries);

}  // namespace testsupport
