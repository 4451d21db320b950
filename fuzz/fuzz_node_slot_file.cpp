// libs: game_product
// Parses arbitrary bytes as a node slot file and decodes its lists.
#include "fuzz_seeds.h"
#include "product/node_slot_file.h"
#include "sysdata/save_record_header.h"

std::vector<std::vector<uint8_t>> FuzzSeeds() {
  std::vector<uint8_t> status(nodeslot::kGameStatusBytes, 0);
  SaveRecordHeader::Write(status.data(), int32_t(status.size()), 2, "GAMESTATUS", 0);
  std::vector<int32_t> variables(nodeslot::kVariables, 0), off(nodeslot::kOffWords, 0);
  std::vector<uint8_t> choices(nodeslot::kChoiceBytes, 0);
  variables[3] = 9;
  variables[999] = -1;
  choices[1001] = 2;
  off[31] = 0x800;
  return {nodeslot::Build(status, variables, choices, off)};
}

volatile int64_t g_sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nodeslot::Contents contents;
  std::string fault;
  int64_t sum = nodeslot::Parse({data, size}, &contents, &fault) ? 1 : 0;
  sum += int64_t(contents.variables[999]) + contents.choices[9999] + contents.nodeOff[319];
  // The lists' decoders on their own, over the raw bytes.
  std::vector<int32_t> words(4);
  std::vector<uint8_t> bytes(4);
  sum += nodeslot::DecodeWords({data, size - size % 4}, words) + nodeslot::DecodeBytes({data, size}, bytes);
  g_sink = sum + words[3] + bytes[3];
  return 0;
}
