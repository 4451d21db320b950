/*
 * Lays a pack out as two byte strings. The index holds the entry count, the name offsets, the data
 * offsets and then the names; the data string holds the entries back to back.
 */
#include "support/picture_pack_writer.h"

#include <algorithm>

#include "base/bytes.h"

namespace testsupport {

PicturePackFiles WritePicturePack(std::vector<PackEntry> entries) {
  // Sorting comes first because both loops rely on one order: the nth name offset and the nth data
  // offset belong to the same entry.
  std::sort(entries.begin(), entries.end(), [](const PackEntry& a, const PackEntry& b) { return a.name < b.name; });
  base::ByteWriter index, names, data;
  index.I32(int32_t(entries.size()));
  for (const PackEntry& e : entries) {
    // Offsets count from the start of the names, not of the index: "ab" and "c" get 0 and 3, the
    // ending zero included.
    index.U32(uint32_t(names.Size()));
    names.Bytes(e.name.data(), e.name.size());
    names.U8(0);
  }
  for (const PackEntry& e : entries) {
    index.U32(uint32_t(data.Size()));
    data.Bytes(e.data);
  }
  index.Bytes(names.Data());
  return {index.Take(), data.Take()};
}

}  // namespace testsupport
