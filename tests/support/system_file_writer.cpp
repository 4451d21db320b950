/*
 * Builds a whole system file in memory and lets a test change it in place. The constructor fills a
 * zeroed buffer with one header per block taken from kLayout, then sets the block count. The
 * setters find their bytes through Offset(), write into bytes_ and return the object so that calls
 * can be chained; a later call on the same bytes wins. Truncated() and ResizedBlock() work on
 * copies and leave the writer as it was.
 */
#include "support/system_file_writer.h"

#include <cstring>

namespace testsupport {
namespace {

struct Layout {
  const char* name;  // as stored: 15 bytes, blank-padded
  int32_t number, size;
};
// Rows stand in the order of the Block enum, since a block index picks its row directly. The
// stored numbers are not the indices: they jump from 1 to 5, so index 2 has number 5.
const Layout kLayout[SystemFileWriter::kBlocks] = {
    {"FILE INFO      ", 0, 64},    {"SYSTEM DATA    ", 1, 2048},  {"MES FLAG       ", 5, 32800},
    {"SYSTEMVAR      ", 6, 544},   {"CGFLAG         ", 7, 1312},  {"SCENEFLAG      ", 8, 2080},
    {"FILMFLAG       ", 9, 16416}, {"VOICEFLAG      ", 10, 1056}, {"MOVIEFLAG      ", 11, 1056},
    {"MUSICFLAG      ", 12, 1056},
};

}  // namespace

const char* SystemFileWriter::Name(int block) { return kLayout[block].name; }
int32_t SystemFileWriter::Number(int block) { return kLayout[block].number; }
int32_t SystemFileWriter::Size(int block) { return kLayout[block].size; }

// Sums the sizes of the blocks before this one: block 2 starts at 64 + 2048 = 2112. With kBlocks
// it gives the file's length, 58432.
size_t SystemFileWriter::Offset(int block) {
  size_t at = 0;
  for (int b = 0; b < block; ++b) at += size_t(kLayout[b].size);
  return at;
}

size_t SystemFileWriter::FileSize() { return Offset(kBlocks); }

SystemFileWriter::SystemFileWriter() : bytes_(FileSize(), 0) {
  for (int b = 0; b < kBlocks; ++b) {
    HeaderSize(b, kLayout[b].size);
    HeaderNumber(b, kLayout[b].number);
    HeaderName(b, kLayout[b].name);
  }
  BlockCount(10);
}

// Stores the value little-endian whatever the host's byte order. The bounds check covers the whole
// buffer, not one block, so callers keep within their block.
void SystemFileWriter::Word(size_t at, int32_t value) {
  auto v = uint32_t(value);
  for (int i = 0; i < 4; ++i) bytes_.at(at + size_t(i)) = uint8_t(v >> (8 * i));
}

// The offset counts the 32-byte header too, so the first payload word is at 32, unlike in
// PayloadWord.
SystemFileWriter& SystemFileWriter::SystemWord(int32_t offset, int32_t value) {
  Word(Offset(kSystemData) + size_t(offset), value);
  return *this;
}

SystemFileWriter& SystemFileWriter::SystemText(int32_t offset, std::string_view text) {
  size_t at = Offset(kSystemData) + size_t(offset);
  for (size_t i = 0; i < text.size(); ++i) bytes_.at(at + i) = uint8_t(text[i]);
  // The terminator takes one byte more than the text, and bytes after it keep their old values.
  bytes_.at(at + text.size()) = 0;
  return *this;
}

SystemFileWriter& SystemFileWriter::PayloadWord(int block, int32_t i, int32_t value) {
  Word(Offset(block) + 32 + 4 * size_t(i), value);
  return *this;
}

// Reads the word back before setting the bit, so bits set earlier stay. Bit 37 goes to word 1 as
// bit 5.
SystemFileWriter& SystemFileWriter::FlagBit(int block, int32_t bit) {
  size_t word = Offset(block) + 32 + 4 * size_t(bit / 32);
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(bytes_.at(word + size_t(i))) << (8 * i);
  Word(word, int32_t(v | (1u << (bit % 32))));
  return *this;
}

SystemFileWriter& SystemFileWriter::BlockCount(int32_t count) { return PayloadWord(kFileInfo, 0, count); }

// Changes only the declared size: no bytes move, and Offset() still goes by kLayout.
SystemFileWriter& SystemFileWriter::HeaderSize(int block, int32_t size) {
  Word(Offset(block), size);
  return *this;
}

SystemFileWriter& SystemFileWriter::HeaderNumber(int block, int32_t number) {
  Word(Offset(block) + 4, number);
  return *this;
}

SystemFileWriter& SystemFileWriter::HeaderName(int block, std::string_view name) {
  size_t at = Offset(block) + 16;
  // All 16 bytes are cleared first, so a shorter name leaves no tail of the old one. A 15-byte
  // name keeps a zero at its end; one of 16 or more has none.
  std::memset(&bytes_.at(at), 0, 16);
  for (size_t i = 0; i < name.size() && i < 16; ++i) bytes_[at + i] = uint8_t(name[i]);
  return *this;
}

std::vector<uint8_t> SystemFileWriter::Truncated(size_t n) const {
  return std::vector<uint8_t>(bytes_.begin(), bytes_.begin() + long(n < bytes_.size() ? n : bytes_.size()));
}

// Later blocks move by size - fixed: SYSTEM DATA at 2000 bytes brings them 48 bytes forward. The
// size must not be negative, as it serves as an iterator distance.
std::vector<uint8_t> SystemFileWriter::ResizedBlock(int block, int32_t size, uint8_t fill) const {
  std::vector<uint8_t> out(bytes_.begin(), bytes_.begin() + long(Offset(block)));
  const auto start = bytes_.begin() + long(Offset(block));
  const int32_t fixed = Size(block);
  out.insert(out.end(), start, start + (size < fixed ? size : fixed));
  if (size > fixed) out.insert(out.end(), size_t(size - fixed), fill);
  out.insert(out.end(), start + fixed, bytes_.end());
  // The header copied above still holds the old size, so the new one is written over it.
  for (int i = 0; i < 4; ++i) out[Offset(block) + size_t(i)] = uint8_t(uint32_t(size) >> (8 * i));
  return out;
}

}  // namespace testsupport
