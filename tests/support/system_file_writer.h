// Writes system files (sav\sysfile.sav) for tests from chosen field values,
// block by block from the file's layout: ten blocks, each a 32-byte header
// (size, number, eight zeros, a blank-padded name) and its payload. Payloads
// start all zero; the corruption helpers change a header or cut the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class SystemFileWriter {
 public:
  // Block indices in file order.
  enum Block {
    kFileInfo, kSystemData, kMesFlag, kSystemVar, kCGFlag, kSceneFlag, kFilmFlag, kVoiceFlag, kMovieFlag,
    kMusicFlag, kBlocks
  };
  static const char* Name(int block);
  static int32_t Number(int block);
  static int32_t Size(int block);
  // Offset of a block from the start of the file, and the whole length.
  static size_t Offset(int block);
  static size_t FileSize();

  SystemFileWriter();

  // SYSTEM DATA fields by their offset from the start of the block.
  SystemFileWriter& SystemWord(int32_t offset, int32_t value);
  SystemFileWriter& SystemText(int32_t offset, std::string_view text);
  // Word i of a block's payload, and bit k of a flag block (bit k mod 32 of word k / 32).
  SystemFileWriter& PayloadWord(int block, int32_t i, int32_t value);
  SystemFileWriter& FlagBit(int block, int32_t bit);
  // FILE INFO's block count (10 unless set).
  SystemFileWriter& BlockCount(int32_t count);

  // Header corruptions of one block.
  SystemFileWriter& HeaderSize(int block, int32_t size);
  SystemFileWriter& HeaderNumber(int block, int32_t number);
  SystemFileWriter& HeaderName(int block, std::string_view name);

  // The file with one block stored at another size, as a build with a
  // shorter or longer block writes it: cut to its first size bytes, or
  // followed by size - fixed size bytes of fill.
  std::vector<uint8_t> ResizedBlock(int block, int32_t size, uint8_t fill = 0) const;

  std::vector<uint8_t> Bytes() const { return bytes_; }
  // The file cut to its first n bytes.
  std::vector<uint8_t> Truncated(size_t n) const;

 private:
  void Word(size_t at, int32_t value);
  std::vector<uint8_t> bytes_;
};

}  // namespace testsupport
