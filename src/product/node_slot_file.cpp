/*
 * Packs a game record and three lists into one node slot file and takes such a file apart again.
 * Build writes the record at a fixed size, then each list behind its byte length; Parse walks the
 * same layout in the same order. Both sides rely on one zero-run coding, so an encoder and its
 * decoder must change together.
 */
#include "product/node_slot_file.h"

#include <algorithm>
#include <cstdio>

#include "base/bytes.h"
#include "sysdata/save_record_header.h"

namespace nodeslot {

namespace {

void PutWord(std::vector<uint8_t>* out, int32_t v) {
  uint8_t b[4];
  base::StoreI32(b, v);
  out->insert(out->end(), b, b + 4);
}

// One length-prefixed list read at *at; false when it runs past the file or
// past its bound.
bool TakeList(std::span<const uint8_t> file, size_t* at, size_t bound, size_t unit,
              std::span<const uint8_t>* list) {
  // Since *at never passes the end of the file, this subtraction cannot wrap; the same holds for
  // the check after the length is read.
  if (file.size() - *at < 4) return false;
  const int32_t length = base::LoadI32(file.data() + *at);
  *at += 4;
  // The sign is tested before the cast, as a negative length would become a huge size_t.
  if (length < 0 || size_t(length) > bound || size_t(length) % unit != 0) return false;
  if (file.size() - *at < size_t(length)) return false;
  *list = file.subspan(*at, size_t(length));
  *at += size_t(length);
  return true;
}

}  // namespace

// Non-zero words stand as they are and a run of zeros becomes a 0 and its length: 7, 0, 0, 0, 5
// gives 7, 0, 3, 5. A lone zero takes two words, so the result can be longer than the input.
std::vector<uint8_t> EncodeWords(std::span<const int32_t> values) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < values.size();) {
    if (values[i] != 0) {
      PutWord(&out, values[i++]);
      continue;
    }
    size_t run = 0;
    while (i < values.size() && values[i] == 0) ++run, ++i;
    PutWord(&out, 0);
    PutWord(&out, int32_t(run));
  }
  return out;
}

std::vector<uint8_t> EncodeBytes(std::span<const uint8_t> values) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < values.size();) {
    if (values[i] != 0) {
      out.push_back(values[i++]);
      continue;
    }
    // The run length must fit one byte, so longer runs are split: 300 zeros become 0, 255, 0, 45.
    size_t run = 0;
    while (i < values.size() && values[i] == 0 && run < 255) ++run, ++i;
    out.push_back(0);
    out.push_back(uint8_t(run));
  }
  return out;
}

// Returns how many words were filled, which the caller compares with the count it expects; -1
// means the list is not made of whole words.
int64_t DecodeWords(std::span<const uint8_t> list, std::span<int32_t> out) {
  if (list.size() % 4 != 0) return -1;
  const size_t words = list.size() / 4;
  size_t k = 0;
  for (size_t w = 0; w < words && k < out.size(); ++w) {
    const int32_t v = base::LoadI32(list.data() + w * 4);
    if (v != 0) {
      out[k++] = v;
      continue;
    }
    // A zero at the very end has no run length behind it, so decoding stops there and the count
    // stays short.
    if (++w >= words) break;
    const int32_t run = base::LoadI32(list.data() + w * 4);
    if (run <= 0) continue;
    // A run is cut to the room left, so a damaged length cannot write past out.
    const size_t n = std::min(size_t(run), out.size() - k);
    std::fill_n(out.begin() + ptrdiff_t(k), n, 0);
    k += n;
  }
  return int64_t(k);
}

int64_t DecodeBytes(std::span<const uint8_t> list, std::span<uint8_t> out) {
  size_t k = 0;
  for (size_t i = 0; i < list.size() && k < out.size(); ++i) {
    if (list[i] != 0) {
      out[k++] = list[i];
      continue;
    }
    if (++i >= list.size()) break;
    const size_t n = std::min(size_t(list[i]), out.size() - k);
    std::fill_n(out.begin() + ptrdiff_t(k), n, uint8_t(0));
    k += n;
  }
  return int64_t(k);
}

bool Parse(std::span<const uint8_t> file, Contents* out, std::string* fault) {
  auto fail = [fault](const char* why) {
    if (fault) *fault = why;
    return false;
  };
  if (file.size() < kGameStatusBytes) return fail("the file is shorter than its game record");
  if (!SaveRecordHeader::Read(file.data()).Is(int32_t(kGameStatusBytes), 2, "GAMESTATUS", 0))
    return fail("the game record's header is not GAMESTATUS");
  size_t at = kGameStatusBytes;
  std::span<const uint8_t> variables, choices, nodeOff;
  if (!TakeList(file, &at, kMaxVariableList, 4, &variables)) return fail("the variable list's length is wrong");
  if (!TakeList(file, &at, kMaxChoiceList, 1, &choices)) return fail("the last-choice list's length is wrong");
  if (!TakeList(file, &at, kMaxOffList, 4, &nodeOff)) return fail("the node-off list's length is wrong");
  if (at != file.size()) return fail("bytes follow the last list");
  out->gameStatus = file.first(kGameStatusBytes);
  // The lists are decoded straight into out, so after a false return it may be partly overwritten
  // and should not be used.
  if (DecodeWords(variables, out->variables) != int64_t(kVariables)) return fail("the variable list is incomplete");
  if (DecodeBytes(choices, out->choices) != int64_t(kChoiceBytes)) return fail("the last-choice list is incomplete");
  if (DecodeWords(nodeOff, out->nodeOff) != int64_t(kOffWords)) return fail("the node-off list is incomplete");
  return true;
}

std::vector<uint8_t> Build(std::span<const uint8_t> gameStatus, std::span<const int32_t> variables,
                           std::span<const uint8_t> choices, std::span<const int32_t> nodeOff) {
  std::vector<uint8_t> file(gameStatus.begin(), gameStatus.end());
  // Pads or cuts the record to the size after which Parse looks for the first list.
  file.resize(kGameStatusBytes, 0);
  for (const std::vector<uint8_t>& list : {EncodeWords(variables), EncodeBytes(choices), EncodeWords(nodeOff)}) {
    PutWord(&file, int32_t(list.size()));
    file.insert(file.end(), list.begin(), list.end());
  }
  return file;
}

// The chart's folder is the node's thousands: 3012 gives sav\tavrel\chart3\slot3012.dat.
std::string FileName(int32_t node) {
  char name[64];
  std::snprintf(name, sizeof name, "sav\\tavrel\\chart%d\\slot%d.dat", node / 1000, node);
  return name;
}

}  // namespace nodeslot
