// Save files built from chosen records, so that tests can make this game's
// files, older or foreign ones and damaged ones: each record carries the
// size word, number and name its header gets and the bytes that follow the
// header (of any length, whatever the size word says).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct SaveRecord {
  int32_t size = 0;
  int32_t number = 0;
  std::string name;
  std::vector<uint8_t> payload;  // the bytes after the 32-byte header

  void Put(size_t recordOffset, int32_t value);  // a word at an offset of the whole record
  int32_t At(size_t recordOffset) const;
  void PutText(size_t recordOffset, const std::string& text);
};

// The shape of a file as this engine writes it.
struct SaveFileShape {
  std::string headerName = "SAVEDATA";
  int32_t version = 0;
  int32_t omakeClass = 0;
  std::vector<int32_t> extSizes;
  int32_t picSizeX = 132, picSizeY = 100;
  int32_t savedMode = 10;
};

// Every record of such a file, zero-filled but for INFO, the thumbnail size
// and the saved mode.
std::vector<SaveRecord> StandardSaveRecords(const SaveFileShape& shape);
// The records one after the other, each header written from its fields.
std::vector<uint8_t> WriteSaveFile(const std::vector<SaveRecord>& records);

}  // namespace testsupport
