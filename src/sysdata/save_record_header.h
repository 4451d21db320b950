// The 32-byte header that opens every record of a save file and every block of
// the system file: total size of the record, record number, eight zero bytes
// and a 16-byte name (at most 15 bytes, padded, the last byte always zero).
// Save files pad names with zeros, the system file with blanks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct SaveRecordHeader {
  static constexpr size_t kSize = 32;
  static constexpr size_t kNameOffset = 16;
  static constexpr size_t kNameLength = 15;

  int32_t size = 0;
  int32_t number = 0;
  uint8_t name[16] = {};

  // Reads the header at in (kSize bytes).
  static SaveRecordHeader Read(const uint8_t* in);
  // Writes a header at out (kSize bytes): size, number, zeros, and the first
  // 15 bytes of name padded with pad, then a zero.
  static void Write(uint8_t* out, int32_t size, int32_t number, std::string_view name, uint8_t pad);
  // True when size, number and name are those Write would store (the
  // reserved bytes are not compared).
  bool Is(int32_t wantSize, int32_t wantNumber, std::string_view wantName, uint8_t pad) const;
};
