/*
 * Reads, writes and compares a record header made of two 32-bit integers and a fixed-length name
 * field. Comparison builds the expected name field with the writer, so both follow the same
 * cutting and padding.
 */
#include "sysdata/save_record_header.h"

#include <cstring>

#include "base/bytes.h"

SaveRecordHeader SaveRecordHeader::Read(const uint8_t* in) {
  SaveRecordHeader h;
  h.size = base::LoadI32(in);
  h.number = base::LoadI32(in + 4);
  std::memcpy(h.name, in + kNameOffset, sizeof h.name);
  return h;
}

void SaveRecordHeader::Write(uint8_t* out, int32_t size, int32_t number, std::string_view name, uint8_t pad) {
  base::StoreI32(out, size);
  base::StoreI32(out + 4, number);
  std::memset(out + 8, 0, kSize - 8);
  // A longer name is cut, and one that fills the field has no terminator.
  size_t n = name.size() < kNameLength ? name.size() : kNameLength;
  std::memcpy(out + kNameOffset, name.data(), n);
  std::memset(out + kNameOffset + n, pad, kNameLength - n);
}

bool SaveRecordHeader::Is(int32_t wantSize, int32_t wantNumber, std::string_view wantName, uint8_t pad) const {
  if (size != wantSize || number != wantNumber) return false;
  uint8_t want[kSize];
  Write(want, wantSize, wantNumber, wantName, pad);
  return std::memcmp(name, want + kNameOffset, sizeof name) == 0;
}
