// The node slot file's zero-run coding and its checks: the written examples,
// round trips, lists a damaged file may hold and files refused as a whole.
#include "product/node_slot_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "base/bytes.h"
#include "sysdata/save_record_header.h"

namespace {

std::vector<uint8_t> Words(std::initializer_list<int32_t> words) {
  std::vector<uint8_t> out(words.size() * 4);
  size_t i = 0;
  for (int32_t w : words) base::StoreI32(out.data() + 4 * i++, w);
  return out;
}

TEST(NodeSlotCoding, WritesRunsOfZerosAsPairs) {
  std::vector<int32_t> variables(1000, 0);
  variables[2] = 5;
  const std::vector<uint8_t> list = nodeslot::EncodeWords(variables);
  EXPECT_EQ(list, Words({0, 2, 5, 0, 997}));
  EXPECT_EQ(list.size(), 20u);

  const std::vector<uint8_t> choices(10000, 0);
  std::vector<uint8_t> expected;
  for (int i = 0; i < 39; ++i) expected.insert(expected.end(), {0, 255});
  expected.insert(expected.end(), {0, 55});
  EXPECT_EQ(nodeslot::EncodeBytes(choices), expected);
  EXPECT_EQ(expected.size(), 80u);

  // Non-zero values stand as themselves, negative ones too.
  const std::vector<int32_t> mixed = {-1, 0, 7, 0, 0, 0};
  EXPECT_EQ(nodeslot::EncodeWords(mixed), Words({-1, 0, 1, 7, 0, 3}));
  const std::vector<uint8_t> bytes = {3, 0, 0, 255};
  EXPECT_EQ(nodeslot::EncodeBytes(bytes), (std::vector<uint8_t>{3, 0, 2, 255}));
}

TEST(NodeSlotCoding, RandomValuesRoundTrip) {
  std::mt19937 rng(528);
  for (int round = 0; round < 20; ++round) {
    std::vector<int32_t> words(1000);
    std::vector<uint8_t> bytes(10000);
    // Mostly zeros, in runs of every length, as real progress is.
    for (auto& w : words) w = rng() % 3 == 0 ? int32_t(rng()) : 0;
    for (size_t i = 0; i < bytes.size(); i += 1 + rng() % 600) bytes[i] = uint8_t(rng());
    std::vector<int32_t> wordsBack(words.size(), 99);
    std::vector<uint8_t> bytesBack(bytes.size(), 99);
    EXPECT_EQ(nodeslot::DecodeWords(nodeslot::EncodeWords(words), wordsBack), int64_t(words.size()));
    EXPECT_EQ(nodeslot::DecodeBytes(nodeslot::EncodeBytes(bytes), bytesBack), int64_t(bytes.size()));
    EXPECT_EQ(wordsBack, words);
    EXPECT_EQ(bytesBack, bytes);
  }
}

TEST(NodeSlotCoding, DecodesDamagedListsWithinTheArray) {
  struct Case {
    std::vector<uint8_t> list;
    int64_t decoded;
    std::vector<int32_t> values;  // the four elements afterwards (9 = untouched)
  };
  const Case cases[] = {
      {Words({4, 0}), 1, {4, 9, 9, 9}},            // a lone 0 ends the list
      {Words({0, 0, 6}), 1, {6, 9, 9, 9}},         // the pair 0, 0 is skipped
      {Words({0, -5, 6}), 1, {6, 9, 9, 9}},        // so is a negative run
      {Words({1, 0, 1000000, 2}), 4, {1, 0, 0, 0}},  // a run stops at the end of the array
      {Words({1, 2, 3, 4, 5, 6}), 4, {1, 2, 3, 4}},  // and so does a long list
      {{1, 2, 3}, -1, {9, 9, 9, 9}},                 // not whole words
  };
  for (const Case& c : cases) {
    std::vector<int32_t> out(4, 9);
    EXPECT_EQ(nodeslot::DecodeWords(c.list, out), c.decoded);
    EXPECT_EQ(out, c.values);
  }
  std::vector<uint8_t> out(4, 9);
  EXPECT_EQ(nodeslot::DecodeBytes(std::vector<uint8_t>{0, 0, 5, 0}, out), 1);
  EXPECT_EQ(out, (std::vector<uint8_t>{5, 9, 9, 9}));
  EXPECT_EQ(nodeslot::DecodeBytes(std::vector<uint8_t>{0, 200, 7}, out), 4);
  EXPECT_EQ(out, (std::vector<uint8_t>{0, 0, 0, 0}));
}

// A GAMESTATUS record as the save file has it, with a mark in its payload.
std::vector<uint8_t> StatusRecord() {
  std::vector<uint8_t> record(nodeslot::kGameStatusBytes, 0);
  SaveRecordHeader::Write(record.data(), int32_t(record.size()), 2, "GAMESTATUS", 0);
  base::StoreI32(record.data() + 84, 3);
  record.back() = 0x5A;
  return record;
}

std::vector<uint8_t> GoldenFile() {
  std::vector<uint8_t> file = StatusRecord();
  const auto append = [&file](const std::vector<uint8_t>& part) { file.insert(file.end(), part.begin(), part.end()); };
  // Variables: 7 at 0, -2 at 1, the rest zero.
  append(Words({16}));
  append(Words({7, -2, 0, 998}));
  // Last choices: 1 at node 1001 (after 1001 zeros), 2 at 9999 (after 8997 more).
  std::vector<uint8_t> choices = {0, 255, 0, 255, 0, 255, 0, 236, 1};
  for (int i = 0; i < 35; ++i) choices.insert(choices.end(), {0, 255});
  choices.insert(choices.end(), {0, 72, 2});
  append(Words({int32_t(choices.size())}));
  append(choices);
  // Node off: node 33 (word 1, bit 1).
  append(Words({20}));
  append(Words({0, 1, 2, 0, 318}));
  return file;
}

TEST(NodeSlotFile, BuildsTheFileByteForByte) {
  std::vector<int32_t> variables(1000, 0);
  variables[0] = 7;
  variables[1] = -2;
  std::vector<uint8_t> choices(10000, 0);
  choices[1001] = 1;
  choices[9999] = 2;
  std::vector<int32_t> off(320, 0);
  off[1] = 2;
  const std::vector<uint8_t> file = nodeslot::Build(StatusRecord(), variables, choices, off);
  EXPECT_EQ(file, GoldenFile());

  nodeslot::Contents back;
  std::string fault;
  ASSERT_TRUE(nodeslot::Parse(file, &back, &fault)) << fault;
  EXPECT_EQ(std::vector<uint8_t>(back.gameStatus.begin(), back.gameStatus.end()), StatusRecord());
  EXPECT_EQ(back.variables, variables);
  EXPECT_EQ(back.choices, choices);
  EXPECT_EQ(back.nodeOff, off);
  EXPECT_EQ(nodeslot::FileName(3042), "sav\\tavrel\\chart3\\slot3042.dat");
}

TEST(NodeSlotFile, RefusesDamagedFiles) {
  const std::vector<uint8_t> good = GoldenFile();
  const size_t l1 = nodeslot::kGameStatusBytes;
  const size_t l2 = l1 + 4 + 16;
  const size_t l3 = l2 + 4 + size_t(base::LoadI32(good.data() + l2));
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  const Case cases[] = {
      {"cut inside the record", [](auto& f) { f.resize(100); }},
      {"cut before the first length", [](auto& f) { f.resize(nodeslot::kGameStatusBytes); }},
      {"cut inside a list", [l2](auto& f) { f.resize(l2 + 10); }},
      {"cut at the end", [](auto& f) { f.pop_back(); }},
      {"a byte too many", [](auto& f) { f.push_back(0); }},
      {"another record", [](auto& f) { f[16] = 'X'; }},
      {"a negative length", [l1](auto& f) { base::StoreI32(f.data() + l1, -4); }},
      {"a length of broken words", [l1](auto& f) { base::StoreI32(f.data() + l1, 19); }},
      {"a huge length", [l3](auto& f) { base::StoreI32(f.data() + l3, 0x7FFFFFF0); }},
      {"a list too short for its array", [l1](auto& f) { base::StoreI32(f.data() + l1 + 16, 900); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> file = good;
    c.damage(file);
    nodeslot::Contents back;
    std::string fault;
    EXPECT_FALSE(nodeslot::Parse(file, &back, &fault));
    EXPECT_FALSE(fault.empty());
  }
}

}  // namespace
