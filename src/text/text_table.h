// The reader of every text table of the game (.xtx, and .fxf with every byte
// inverted): a whole file cut into tokens at blanks, tabs, line ends and
// commas, each kept in a 64-byte slot. Callers give the tokens their meaning,
// most of them as key/value pairs.
#pragma once

#include <cstdint>
#include <string>

#include "host/aligned_buffer.h"

class CTextTable {
 public:
  static constexpr int kSlotSize = 64;

  CTextTable();
  explicit CTextTable(int32_t slots);
  virtual ~CTextTable();
  CTextTable(const CTextTable&) = delete;
  CTextTable& operator=(const CTextTable&) = delete;

  void Free();
  // Adds n empty slots; 0 when n is negative or the array cannot be grown.
  int Grow(int32_t n);
  // Appends the tokens of a game file; 1 when the file was read.
  int Load(const char* path, int invert);
  // Appends the tokens of bytes already in memory (the file's contents).
  void Tokenize(const uint8_t* data, size_t size);

  const char* GetToken(int32_t i) const;
  int32_t GetCount() const { return count_; }
  int32_t GetCapacity() const { return capacity_; }
  // The game path of the first file loaded into the table; empty for none.
  const std::string& GetPath() const { return path_; }
  int32_t Find(const char* name, int32_t start, int backward) const;
  int32_t FindFrom(const char* name, int32_t step, int32_t start) const;
  int32_t FindKey(const char* key, int ignoreCase) const;

 private:
  char* Slot(int32_t i) const { return reinterpret_cast<char*>(slots_.Data()) + size_t(i) * kSlotSize; }
  bool SlotIsEmpty(int32_t i) const { return Slot(i)[0] == 0; }
  // Grows a full table while it is being read: by as many slots as it has.
  int GrowForMore();

  int32_t capacity_ = 0;
  int32_t count_ = 0;
  std::string path_;
  // Whole pages that come zero: a table touches only the slots its tokens fill.
  host::AlignedBuffer slots_;
};
