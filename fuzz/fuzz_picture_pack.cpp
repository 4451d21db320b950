// libs: game_graphics
// Takes arbitrary bytes as a picture-pack index and looks names up in it.
#include <string>

#include "fuzz_seeds.h"
#include "graphics/picture_pack.h"
#include "support/picture_pack_writer.h"

// Seeds are the index halves of two packs, the second with one entry that has no data. An index
// that loads is searched for its own names, their base forms, one fixed name and an empty one.
std::vector<std::vector<uint8_t>> FuzzSeeds() {
  return {testsupport::WritePicturePack({{"bg01", {1, 2, 3}}, {"bg02", {4}}, {"sc_title", {5, 6}}}).index,
          testsupport::WritePicturePack({{"a", {}}}).index};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> image(data, data + size);
  PictureIndex index;
  // A refused index ends the run before any query.
  if (!index.Load(image)) return 0;
  for (int i = 0; i < index.Count(); ++i) {
    std::string name = index.Name(i);
    (void)index.Find(name);
    (void)index.Find(BasePictureName(name));
    (void)index.DataOffset(i);
    (void)index.EntrySize(i);
  }
  (void)index.Find("bg01");
  (void)index.Find("");
  return 0;
}
