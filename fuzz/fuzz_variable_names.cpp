// libs: game_sysdata
// Reads arbitrary bytes as the variable-name table "spt\var.fxf" (every byte
// inverted) as the game loads it, then looks up the names the game asks for
// at start (the special variables, and a token search as for the save's
// special number): each answer is a variable number or -1.
#include <cstdlib>
#include <string>

#include "fuzz_seeds.h"
#include "host/message_box.h"
#include "support/game_folder_fixture.h"
#include "support/table_writer.h"
#include "support/variable_names.h"
#include "sysdata/variable_name_table.h"
#include "text/text_table.h"

std::vector<std::vector<uint8_t>> FuzzSeeds() {
  std::vector<std::vector<uint8_t>> seeds;
  seeds.push_back(testsupport::InvertBytes(testsupport::SpecialVariableTable()));
  seeds.push_back(testsupport::InvertBytes(testsupport::SpecialVariableTable({"date", "month"})));
  std::string many;
  for (int i = 0; i < 1100; ++i) many += "v" + std::to_string(i) + (i % 7 ? "," : "\r\n");
  many += "date";
  seeds.push_back(testsupport::InvertBytes(many));
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (host::SetMessageBoxHandler([](auto, auto, int) { return 1; }), true);
  (void)quiet;
  static testsupport::TempGameFolder* folder = new testsupport::TempGameFolder;
  folder->Write("spt/var.fxf", std::vector<uint8_t>(data, data + size));
  CTextTable table;
  table.Load("spt\\var.fxf", 1);
  const CVariableNameTable names(&table);
  for (const std::string& name : testsupport::SpecialVariableNames()) {
    const int32_t n = names.Find(name.c_str());
    if (n < -1 || n >= CVariableNameTable::kVariableCount) std::abort();
    const int32_t at = table.Find(name.c_str(), -1, 0);
    if (at < -1 || at >= table.GetCount()) std::abort();
  }
  for (int32_t i = 0; i < table.GetCount(); ++i)
    if (!table.GetToken(i)) std::abort();
  return 0;
}
