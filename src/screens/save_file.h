// The save file "sav\data%d.sav": the records in their fixed order, each
// opened by a SaveRecordHeader with its size, number and name, and no
// trailer. One reader serves the slot's header view and the full load: it
// checks every record's size, number and name against what this build
// writes and the sum of the sizes against the file's length, and hands out
// the records only when the whole file agrees.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/save_records.h"

namespace savefile {

// What this build writes, and so what it reads.
struct Layout {
  std::string headerName;   // record 0's name
  int32_t omakeClass = 0;   // 1 when record 8 (OMAKECLASS) is written
  std::vector<int32_t> extSizes;  // payload bytes of each extension block
  int32_t picSizeX = 132, picSizeY = 100;
  size_t recordLimit = 0;   // the largest record (the scratch buffer's size)

  size_t MiniCGBytes() const;
};

struct Parsed {
  // Record 0 and INFO are as this build writes them; info is valid then.
  bool infoValid = false;
  // Every record is as this build writes it; records is complete then.
  bool whole = false;
  const uint8_t* info = nullptr;
  const uint8_t* miniCG = nullptr;
  saverec::RecordSet records;
  std::string fault;  // what did not agree, for the log
};

Parsed Parse(std::span<const uint8_t> file, const Layout& layout);

// The file name of save file number n.
std::string FileName(int32_t n);

// The data version stored in INFO and the version test of a file against
// the program: -1 newer, 0 same, 1 older but loadable, 2 too old.
int32_t CompareVersion(int32_t fileVersion, int32_t programVersion, int32_t savedMode, int32_t scriptLevel);

}  // namespace savefile
