// The node slot file sav\tavrel\chart%d\slot%d.dat: the game state stored
// when the story passed a node, so that the flow-chart map can return there.
// A GAMESTATUS record as the save file holds it, then three length-prefixed
// lists (the script variables, the last-choice bytes and the node-off words),
// each with its runs of zeros written as the pair (0, run length).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nodeslot {

constexpr size_t kGameStatusBytes = 5024;
constexpr size_t kVariables = 1000;
constexpr size_t kChoiceBytes = 10000;
constexpr size_t kOffWords = 320;
// A list longer than twice its array's coded size is never written.
constexpr size_t kMaxVariableList = kVariables * 4 * 2;
constexpr size_t kMaxChoiceList = kChoiceBytes * 2;
constexpr size_t kMaxOffList = kOffWords * 4 * 2;
constexpr size_t kMaxFileBytes = kGameStatusBytes + 12 + kMaxVariableList + kMaxChoiceList + kMaxOffList;

// The list of int32 words (little-endian): a non-zero value as itself, a run
// of n zeros as the words 0, n.
std::vector<uint8_t> EncodeWords(std::span<const int32_t> values);
// The list of bytes: a non-zero byte as itself, a run of zeros as 0, n with
// n at most 255 (longer runs are split).
std::vector<uint8_t> EncodeBytes(std::span<const uint8_t> values);
// Decode a list into out from its first element, stopping at the end of out
// (pairs 0, n with n <= 0 are skipped; a lone 0 at the end ends the list).
// The number of elements set, or -1 when the list is not whole words.
int64_t DecodeWords(std::span<const uint8_t> list, std::span<int32_t> out);
int64_t DecodeBytes(std::span<const uint8_t> list, std::span<uint8_t> out);

// The parts of a slot file, decoded.
struct Contents {
  std::span<const uint8_t> gameStatus;  // the whole record, header included
  std::vector<int32_t> variables = std::vector<int32_t>(kVariables);
  std::vector<uint8_t> choices = std::vector<uint8_t>(kChoiceBytes);
  std::vector<int32_t> nodeOff = std::vector<int32_t>(kOffWords);
};

// Splits and decodes a slot file; false with the reason when a header, a
// length or a list does not agree with the file (nothing may be restored then).
bool Parse(std::span<const uint8_t> file, Contents* out, std::string* fault);

// The file: the record (kGameStatusBytes, header included) and the three lists.
std::vector<uint8_t> Build(std::span<const uint8_t> gameStatus, std::span<const int32_t> variables,
                           std::span<const uint8_t> choices, std::span<const int32_t> nodeOff);

// "sav\tavrel\chart%d\slot%d.dat" for the node.
std::string FileName(int32_t node);

}  // namespace nodeslot
