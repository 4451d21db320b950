// libs: game_product game_screens
// Reads arbitrary bytes as a save file through a save slot of a game: the
// header view, the version test, the drawing of the slot and the full load,
// which either refuses the file or restores it whole.
#include <cstdlib>

#include "core/mode_table.h"
#include "fuzz_seeds.h"
#include "host/message_box.h"
#include "screens/save_slot.h"
#include "support/game_harness.h"
#include "support/save_file_writer.h"
#include "support/table_writer.h"

namespace {

testsupport::SaveFileShape Shape() {
  testsupport::SaveFileShape shape;
  shape.extSizes = {4};
  shape.picSizeX = 8;
  shape.picSizeY = 6;
  return shape;
}

}  // namespace

std::vector<std::vector<uint8_t>> FuzzSeeds() {
  std::vector<testsupport::SaveRecord> records = testsupport::StandardSaveRecords(Shape());
  records[2].Put(116, 2);
  records[2].PutText(1760, "comment");
  records[2].Put(184, 7);
  records[6].PutText(32, "bg\\bg001");
  records[7].PutText(32, "line");
  std::vector<testsupport::SaveRecord> level = records;
  level[2].Put(96, 1);
  std::vector<testsupport::SaveRecord> choice = records;
  choice[2].Put(80, 9);
  choice[2].Put(132, 3);
  choice[2].Put(136, 1);
  return {testsupport::WriteSaveFile(records), testsupport::WriteSaveFile(level), testsupport::WriteSaveFile(choice)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static testsupport::GameHarness* harness = [] {
    host::SetMessageBoxHandler([](auto, auto, int) { return 1; });
    auto* h = new testsupport::GameHarness;
    testsupport::WriteMinimalGameFiles(h->Folder());
    h->Folder().Write("init/dataFile.xtx",
                      testsupport::XtxFromPairs({{"extSaveDataNumber", "1"}, {"extSaveDataSize1", "4"},
                                                 {"picSizeX", "8"}, {"picSizeY", "6"}, {"gameDatePrintFlag", "1"},
                                                 {"addPicPrintFlag", "1"}, {"addPicMultiFlag", "1"},
                                                 {"specialNumberPrintFlag", "1"}, {"commentPrintFlag", "1"}}));
    h->Folder().Write("spt/project.xtx", std::string("sys\r\n"));
    h->Folder().Write("spt/bgmlist.xtx", std::string("a\r\nb\r\n"));
    h->Folder().MakeFolder("sav");
    h->Start();
    return h;
  }();
  static CSaveSlot slot(&harness->Game(), 10, 10, nullptr);
  harness->Folder().Write("sav/data0.sav", std::vector<uint8_t>(data, data + size));
  if (slot.ReadHeader(0) != 1) std::abort();
  (void)slot.CheckVersion();
  slot.Print(slot.IsLoadable() ? 2 : 1, int32_t(size % 3));
  const int loadable = slot.IsLoadable();
  const int mode = slot.Load(0);
  // The header view and the load judge a file alike.
  if ((mode != -1) != (loadable == 1)) std::abort();
  if (mode != -1 && !IsModeNumber(mode)) std::abort();
  return 0;
}
