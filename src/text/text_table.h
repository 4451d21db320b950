// The reader of every text table of the game (.xtx, and .fxf with every byte
// inverted): a whole file cut into tokens at blanks, tabs, line ends and
// commas. A token holds at most 63 bytes, as the tables are written. Each
// load keeps its tokens, zero-terminated one after another, in one block of
// about the file's size, and the table an index of where each token starts:
// a table takes memory in proportion to its bytes. Callers give the tokens
// their meaning, most of them as key/value pairs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTextTable {
 public:
  static constexpr size_t kMaxTokenBytes = 63;

  CTextTable();
  // Room for this many tokens before the index grows.
  explicit CTextTable(int32_t tokens);
  virtual ~CTextTable();
  CTextTable(const CTextTable&) = delete;
  CTextTable& operator=(const CTextTable&) = delete;

  void Free();
  // Makes room for n more tokens; 0 when n is negative or the room cannot be had.
  int Grow(int32_t n);
  // Appends the tokens of a game file; 1 when the file was read.
  int Load(const char* path, int invert);
  // Appends the tokens of bytes already in memory (the file's contents).
  void Tokenize(const uint8_t* data, size_t size);

  // Token i stays where it is until the table is freed or destroyed.
  const char* GetToken(int32_t i) const;
  int32_t GetCount() const { return count_; }
  int32_t GetCapacity() const { return capacity_; }
  // The game path of the first file loaded into the table; empty for none.
  const std::string& GetPath() const { return path_; }
  int32_t Find(const char* name, int32_t start, int backward) const;
  int32_t FindFrom(const char* name, int32_t step, int32_t start) const;
  int32_t FindKey(const char* key, int ignoreCase) const;

 private:
  const char* Token(int32_t i) const { return tokens_[size_t(i)]; }

  int32_t capacity_ = 0;
  int32_t count_ = 0;
  std::string path_;
  // Where each token starts, in the text block of the load that read it.
  std::unique_ptr<const char*[]> tokens_;
  std::vector<std::unique_ptr<char[]>> texts_;
};
